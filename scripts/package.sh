#!/usr/bin/env bash
# Builds the calculator (Release) and its Debian package; prints the .deb's path.
# Install it with: sudo apt install ./<that path>
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh" build
build="$root/build/package"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/deb/*.deb
(cd "$build" && cpack -G DEB -B "$build/deb" >/dev/null)
ls "$build"/deb/*.deb
