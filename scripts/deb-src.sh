#!/usr/bin/env bash
# Makes Debian's source archive known to apt when `apt-get source <package>`
# cannot find the package yet: the same mirrors as the binary packages, with
# the deb-src type.
# Usage: scripts/deb-src.sh <source package>
set -euo pipefail
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
apt-cache showsrc "$1" 2>/dev/null | grep -q "^Package: $1\$" && exit 0

echo "Adding Debian's source packages to apt (deb-src)" >&2
shopt -s nullglob
for list in /etc/apt/sources.list.d/*.sources; do
  grep -q '^Types: deb$' "$list" || continue
  sed 's/^Types: deb$/Types: deb-src/' "$list" |
    "${sudo_cmd[@]}" tee "/etc/apt/sources.list.d/deb-src-${list##*/}" >/dev/null
done
if [[ -e /etc/apt/sources.list ]]; then
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
    "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/deb-src.list >/dev/null
fi
"${sudo_cmd[@]}" apt-get update -qq
