#!/usr/bin/env bash
# Builds the rules as WebAssembly with Debian's emscripten: the page's module
# (rules.js + rules.wasm, and rules-single.js) and the C++ tests of the number
# and rules libraries, which ctest then runs under Node. GoogleTest is built
# for WebAssembly once, from the source Debian's libgtest-dev ships, into a
# folder keyed by its version.
# Usage: scripts/web/build-wasm.sh <build folder>
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
mkdir -p "$1"
build="$(cd "$1" && pwd)"
# Debian's emscripten finds its JavaScript tools (acorn) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
jobs=2

gtest="$build/gtest-$(dpkg-query -W -f='${Version}' libgtest-dev)"
if [[ ! -e $gtest/.complete ]]; then
  rm -rf "$gtest" "$build/gtest-build"
  {
    emcmake cmake -S /usr/src/googletest -B "$build/gtest-build" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$gtest" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON \
      -DCMAKE_CXX_FLAGS=-fexceptions
    nice cmake --build "$build/gtest-build" -j"$jobs"
    cmake --install "$build/gtest-build"
  } >"$build/gtest-build.log" 2>&1 || { tail -n 40 "$build/gtest-build.log" >&2; exit 1; }
  rm -rf "$build/gtest-build"
  touch "$gtest/.complete"
fi

# Exceptions carry every conversion error out of number_text, so they are on
# throughout; the reference texts of the number tests print long doubles.
# Node of today fetches the module as a URL unless told not to.
emcmake cmake -S "$root" -B "$build/wasm" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCPC_NO_GUI=ON -DCPC_BUILD_TESTS=ON -DCPC_WERROR=ON \
  -DCMAKE_CXX_FLAGS=-fexceptions -DCMAKE_EXE_LINKER_FLAGS="-fexceptions -sALLOW_MEMORY_GROWTH=1 -sPRINTF_LONG_DOUBLE=1" \
  -DCMAKE_FIND_ROOT_PATH="$gtest" -DGTest_DIR="$gtest/lib/cmake/GTest" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" >/dev/null
nice cmake --build "$build/wasm" -j"$jobs"
