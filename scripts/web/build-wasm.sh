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

# libcsv, the page's CSV parser as it is the desktop's, built for WebAssembly
# once from Debian's source package into a folder keyed by its version. It is
# one C file and its header: no need for its autotools.
"$root/scripts/deb-src.sh" libcsv
csv_version=$(apt-cache showsrc libcsv | sed -n 's/^Version: //p' | head -n1)
csv="$build/libcsv-$csv_version"
if [[ ! -e $csv/.complete ]]; then
  rm -rf "$csv" "$build/libcsv-src"
  mkdir -p "$build/libcsv-src" "$csv/include" "$csv/lib"
  (cd "$build/libcsv-src" && apt-get source -qq libcsv >/dev/null 2>&1)
  src=$(find "$build/libcsv-src" -mindepth 1 -maxdepth 1 -type d -name 'libcsv-*' | head -n1)
  emcc -Oz -c "$src/libcsv.c" -I"$src" -o "$build/libcsv-src/libcsv.o"
  emar rcs "$csv/lib/libcsv.a" "$build/libcsv-src/libcsv.o"
  cp "$src/csv.h" "$csv/include/"
  rm -rf "$build/libcsv-src"
  touch "$csv/.complete"
fi

# Exceptions carry every conversion error out of number_text, so they are on
# throughout; the reference texts of the number tests print long doubles.
# Node of today fetches the module as a URL unless told not to.
emcmake cmake -S "$root" -B "$build/wasm" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCPC_NO_GUI=ON -DCPC_BUILD_TESTS=ON -DCPC_WERROR=ON \
  -DCMAKE_CXX_FLAGS=-fexceptions -DCMAKE_EXE_LINKER_FLAGS="-fexceptions -sALLOW_MEMORY_GROWTH=1 -sPRINTF_LONG_DOUBLE=1" \
  -Dgtest_disable_pthreads=ON -DCMAKE_FIND_ROOT_PATH="$csv" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" >/dev/null
nice cmake --build "$build/wasm" -j"$jobs"
