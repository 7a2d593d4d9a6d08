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

# The core's C libraries, libcsv (the page's CSV parser as it is the
# desktop's) and libqrencode (the share link's QR code on both front ends),
# built for WebAssembly once from Debian's source packages.
libs=$("$root/scripts/core-c-libs.sh" "$build" emcc emar -Oz)

# Exceptions carry every conversion error out of number_text, so they are on
# throughout; the reference texts of the number tests print long doubles.
# Node of today fetches the module as a URL unless told not to.
emcmake cmake -S "$root" -B "$build/wasm" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCPC_NO_GUI=ON -DCPC_BUILD_TESTS=ON -DCPC_WERROR=ON \
  -DCMAKE_CXX_FLAGS=-fexceptions -DCMAKE_EXE_LINKER_FLAGS="-fexceptions -sALLOW_MEMORY_GROWTH=1 -sPRINTF_LONG_DOUBLE=1" \
  -Dgtest_disable_pthreads=ON -DCMAKE_FIND_ROOT_PATH="$libs" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" >/dev/null
nice cmake --build "$build/wasm" -j"$jobs"
