#!/usr/bin/env bash
# Builds the rules as WebAssembly with Debian's emscripten: the page's module
# (rules.js + rules.wasm, and rules-single.js) and the C++ tests of the number
# and rules libraries, which ctest then runs under Node (GoogleTest built
# along, from the source Debian's libgtest-dev ships, without threads).
# Usage: scripts/web/build-wasm.sh <build folder>
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
mkdir -p "$1"
build="$(cd "$1" && pwd)"
# Debian's emscripten finds its JavaScript tools (acorn) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
jobs=2

# A C library of Debian's, built for WebAssembly once from its source
# package into a folder keyed by its version, from its C files alone: no need
# for its autotools. A mirror without the Debian part of a source still has
# the upstream archive, which holds the library as Debian builds it.
# Usage: from_debian_source <source package> <library> <header> <C files...> -- <emcc flags...>
# Sets `prefix` to the folder.
from_debian_source() {
  local package=$1 library=$2 header=$3 version src files=() flags=() objects=()
  shift 3
  while (($#)) && [[ $1 != -- ]]; do files+=("$1"); shift; done
  (($#)) && shift
  flags=("$@")
  "$root/scripts/deb-src.sh" "$package"
  version=$(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | head -n1)
  prefix="$build/$package-$version"
  [[ -e $prefix/.complete ]] && return
  rm -rf "$prefix" "$build/$package-src"
  mkdir -p "$build/$package-src" "$prefix/include" "$prefix/lib"
  (cd "$build/$package-src" && { apt-get source -qq "$package" >/dev/null 2>&1 || tar xf "${package}"_*.orig.tar.*; })
  src=$(find "$build/$package-src" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n1)
  for c in "${files[@]}"; do
    emcc -Oz "${flags[@]}" -I"$src" -c "$src/$c.c" -o "$build/$package-src/$c.o"
    objects+=("$build/$package-src/$c.o")
  done
  emar rcs "$prefix/lib/$library.a" "${objects[@]}"
  cp "$src/$header" "$prefix/include/"
  rm -rf "$build/$package-src"
  touch "$prefix/.complete"
}

# libcsv, the page's CSV parser as it is the desktop's: one C file.
from_debian_source libcsv libcsv csv.h libcsv
csv=$prefix
# libqrencode, the share link's QR code on both front ends: its library's C
# files (not the command-line tool's), with the version its configure would
# define.
"$root/scripts/deb-src.sh" qrencode
qr_upstream=$(apt-cache showsrc qrencode | sed -n 's/^Version: //p' | head -n1)
qr_upstream=${qr_upstream%-*}
from_debian_source qrencode libqrencode qrencode.h bitstream mask mmask mqrspec qrencode qrinput qrspec rsecc split -- \
  -DSTATIC_IN_RELEASE=static -DMAJOR_VERSION="${qr_upstream%%.*}" -DMINOR_VERSION="$(cut -d. -f2 <<<"$qr_upstream")" \
  -DMICRO_VERSION="${qr_upstream##*.}" -DVERSION="\"$qr_upstream\""
qr=$prefix

# Exceptions carry every conversion error out of number_text, so they are on
# throughout; the reference texts of the number tests print long doubles.
# Node of today fetches the module as a URL unless told not to.
emcmake cmake -S "$root" -B "$build/wasm" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCPC_NO_GUI=ON -DCPC_BUILD_TESTS=ON -DCPC_WERROR=ON \
  -DCMAKE_CXX_FLAGS=-fexceptions -DCMAKE_EXE_LINKER_FLAGS="-fexceptions -sALLOW_MEMORY_GROWTH=1 -sPRINTF_LONG_DOUBLE=1" \
  -Dgtest_disable_pthreads=ON -DCMAKE_FIND_ROOT_PATH="$csv;$qr" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" >/dev/null
nice cmake --build "$build/wasm" -j"$jobs"
