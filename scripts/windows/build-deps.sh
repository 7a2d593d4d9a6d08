#!/usr/bin/env bash
# Cross-builds, once, the static libraries the Windows build and its tests
# link besides Qt: GoogleTest from the source Debian's libgtest-dev ships,
# into a prefix under the cache folder keyed by its Debian version, and the
# core's libcsv and libqrencode from Debian's source packages
# (scripts/core-c-libs.sh), into another. Prints the two prefixes as a CMake
# list, for CMAKE_PREFIX_PATH. (zlib is the copy the static Qt carries.)
# Usage: scripts/windows/build-deps.sh <cache folder>
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cache="$1"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"

gtest="$cache/gtest-$(dpkg-query -W -f='${Version}' libgtest-dev)"
if [[ ! -e $gtest/.complete ]]; then
  work="$cache/build-gtest"
  rm -rf "$work" "$gtest"
  {
    cmake -S /usr/src/googletest -B "$work" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$gtest" -DBUILD_SHARED_LIBS=OFF &&
      nice cmake --build "$work" -j"$(nproc)" &&
      cmake --install "$work"
  } >"$work.log" 2>&1 || { tail -n 40 "$work.log" >&2; exit 1; }
  rm -rf "$work"
  touch "$gtest/.complete"
fi

libs=$("$root/scripts/core-c-libs.sh" "$cache" x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-ar -O2)
echo "$gtest;$libs"
