#!/usr/bin/env bash
# Installs the Debian packages a step needs, only those that are missing.
# Usage: scripts/deps.sh build|test|windows|web
set -euo pipefail

build_pkgs=(cmake g++ make qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev libcsv-dev nlohmann-json3-dev libqrencode-dev zlib1g-dev fonts-noto-cjk)
# The tests; the aarch64 cross compiler and qemu-user run the Qt-free ones
# on that processor, with GoogleTest, libcsv and libqrencode built from
# Debian's source (apt-get source, from dpkg-dev).
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
           desktop-file-utils appstream dpkg-dev file strace
           g++-aarch64-linux-gnu qemu-user googletest zbar-tools)
# The Windows build (scripts/windows.sh): the cross compiler, the tools of
# the .ico and the installer, Wine and a virtual X server for the tests.
windows_pkgs=(g++-mingw-w64-x86-64-posix ninja-build dpkg-dev libgtest-dev icoutils nsis zip
              wine wine64 fonts-wine libxrandr2 libxrender1 libxi6 libxcursor1 libxfixes3
              xvfb xauth xdotool imagemagick tesseract-ocr)
# The web page (scripts/web.sh): the rules as WebAssembly and their tests
# under Node, the native rules beside them, the browser of its checks, and
# rsvg-convert for the page's icons, drawn from the program's own.
web_pkgs=(cmake g++ make libgtest-dev nlohmann-json3-dev libqrencode-dev emscripten dpkg-dev python3 chromium firefox-esr fonts-noto-cjk
          librsvg2-bin)

want=("${build_pkgs[@]}")
[[ "${1:-build}" == web ]] && want=("${web_pkgs[@]}")
[[ "${1:-build}" == test ]] && want+=("${test_pkgs[@]}")
[[ "${1:-build}" == windows ]] && want+=("${windows_pkgs[@]}")

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js may come from elsewhere than Debian's packages (with npm inside):
# only its commands count.
if [[ "${1:-build}" == web ]]; then
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
fi
((${#missing[@]})) || exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
