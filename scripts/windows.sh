#!/usr/bin/env bash
# Builds the calculator for 64-bit Windows on Debian 12 and tests it under
# Wine: Project1.exe (one self-contained file), the portable zip and the
# per-user installer. Prints their paths, one per line, at its end.
#
# The first run installs the Debian packages it needs, adds Debian's source
# archive to apt when it is missing, and builds a static Qt from Debian's
# qt6-base source (cached under ${XDG_CACHE_HOME:-$HOME/.cache}); later runs
# reuse that Qt.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
win="$root/scripts/windows"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/combat-power-calculator/windows"
out="$root/build/windows"
version=1.0.0.0
step() { echo "== $* ($(date -u +%T))" >&2; }

step "Debian packages"
"$root/scripts/deps.sh" windows
# apt-get source needs Debian's source archive.
"$root/scripts/deb-src.sh" qt6-base

step "Static Qt for Windows"
qt=$("$win/build-qt.sh" "$cache")
step "GoogleTest, libcsv and libqrencode for Windows"
deps=$("$win/build-deps.sh" "$cache")

# One tree for the program, its tests and the bare window of the start-up
# benchmark. The Qt-free tests join as they are added under tests/. The
# tests run under Wine in a prefix whose environment selects the offscreen
# platform, with Qt's messages on stderr.
qt_env="CPC_WINE_QT_ENV=QT_QPA_PLATFORM=offscreen QT_FORCE_STDERR_LOGGING=1"
step "Build"
cmake -S "$root" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_PREFIX_PATH="$deps" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="env;CPC_WINE_RETRY=1;$qt_env;bash;$win/wine.sh;$out/wine-tests" \
  -DCPC_BUILD_TESTS=ON -DCPC_BUILD_BENCH=ON >/dev/null
nice cmake --build "$out/build" -j"$(nproc)"
exe="$out/build/Project1.exe"

step "Tests under Wine"
# One Wine server for the whole run: the tests start hundreds of short
# programs, and one that connects just as an idle server leaves dies without
# a word. The prefix is made first, since making it waits for its server.
env "$qt_env" bash "$win/wine.sh" "$out/wine-tests" cmd.exe /c exit
test_server() { WINEPREFIX="$out/wine-tests/wine" wineserver "$@"; }
test_server -k 2>/dev/null || true
test_server -w
test_server -p
trap 'test_server -k 2>/dev/null || true' EXIT
(cd "$out/build" && ctest --output-on-failure -j"$(nproc)" --timeout 600)
"$win/check-exe.sh" "$exe" "$out/wine-tests"
test_server -k 2>/dev/null || true
trap - EXIT
on_display() { xvfb-run --auto-servernum --server-args="-screen 0 1600x1200x24" "$@"; }
on_display "$win/smoke.sh" "$exe" "$out/smoke"
on_display "$win/single-copy.sh" "$exe" "$out/single-copy"

step "Packages"
dist="$out/dist"
rm -rf "$dist"
mkdir -p "$dist"
x86_64-w64-mingw32-strip -o "$dist/Project1.exe" "$exe"
zip="$dist/CombatPowerCalculator-$version-win64.zip"
(cd "$dist" && zip -q -X "$zip" Project1.exe)
setup="$dist/CombatPowerCalculator-$version-setup.exe"
makensis -INPUTCHARSET UTF8 -V2 -DEXE="$dist/Project1.exe" -DICON="$out/build/src/Project1.ico" \
  -DEXE_KB=$(( $(stat -c %s "$dist/Project1.exe") / 1024 )) -DOUTFILE="$setup" \
  "$root/packaging/windows/installer.nsi" >/dev/null
on_display "$win/installer-test.sh" "$setup" "$out/installer-test"

step "Done"
printf '%s\n' "$dist/Project1.exe" "$zip" "$setup"
