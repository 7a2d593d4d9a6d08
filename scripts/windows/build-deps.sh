#!/usr/bin/env bash
# Cross-builds, once, the static libraries the Windows build and its tests
# link besides Qt: GoogleTest from the source Debian's libgtest-dev ships,
# and libcsv and libqrencode from Debian's source packages. All go into one
# prefix under the cache folder, keyed by their Debian versions. Prints the
# prefix. (zlib is the copy the static Qt carries.)
# Usage: scripts/windows/build-deps.sh <cache folder>
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cache="$1"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"

gtest_version=$(dpkg-query -W -f='${Version}' libgtest-dev)
csv_version=$(apt-cache showsrc libcsv | sed -n 's/^Version: //p' | head -n1)
qr_version=$(apt-cache showsrc qrencode | sed -n 's/^Version: //p' | head -n1)
prefix="$cache/deps-gtest-$gtest_version-csv-$csv_version-qrencode-$qr_version"
if [[ -e $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi

work="$cache/build-deps"
rm -rf "$work" "$prefix"
mkdir -p "$work/csv-src" "$work/qr-src"
{
  cmake -S /usr/src/googletest -B "$work/gtest" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF
  nice cmake --build "$work/gtest" -j"$(nproc)"
  cmake --install "$work/gtest"

  # libcsv is one C file and its header: no need for its autotools here.
  (cd "$work/csv-src" && apt-get source -qq libcsv)
  csv=$(find "$work/csv-src" -maxdepth 1 -type d -name 'libcsv-*' | head -n1)
  mkdir -p "$prefix/include" "$prefix/lib"
  x86_64-w64-mingw32-gcc-posix -O2 -c "$csv/libcsv.c" -I"$csv" -o "$work/libcsv.o"
  x86_64-w64-mingw32-ar rcs "$prefix/lib/libcsv.a" "$work/libcsv.o"
  cp "$csv/csv.h" "$prefix/include/"

  # libqrencode's library is nine C files; its configure would define only
  # the version. A mirror without the Debian part of the source still has
  # the upstream archive.
  (cd "$work/qr-src" && { apt-get source -qq qrencode || tar xf qrencode_*.orig.tar.*; })
  qr=$(find "$work/qr-src" -maxdepth 1 -type d -name 'qrencode-*' | head -n1)
  upstream=${qr_version%-*}
  for c in bitstream mask mmask mqrspec qrencode qrinput qrspec rsecc split; do
    x86_64-w64-mingw32-gcc-posix -O2 -DSTATIC_IN_RELEASE=static -DMAJOR_VERSION="${upstream%%.*}" \
      -DMINOR_VERSION="$(cut -d. -f2 <<<"$upstream")" -DMICRO_VERSION="${upstream##*.}" -DVERSION="\"$upstream\"" \
      -c "$qr/$c.c" -o "$work/qr-$c.o"
  done
  x86_64-w64-mingw32-ar rcs "$prefix/lib/libqrencode.a" "$work"/qr-*.o
  cp "$qr/qrencode.h" "$prefix/include/"
} >"$work.log" 2>&1 || { tail -n 40 "$work.log" >&2; exit 1; }
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
