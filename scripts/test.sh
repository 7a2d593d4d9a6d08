#!/usr/bin/env bash
# Builds everything with the tests, fuzzers and benchmarks, and runs every
# test (unit, window, packaging, a bounded fuzzing pass) through ctest; then
# cross-builds the Qt-free libraries and their tests for aarch64 and runs
# them under qemu-user; then the web page's checks (scripts/web-test.sh).
# The arguments go to both ctest runs.
# CPC_FUZZ_SECONDS sets each fuzzer's time (default 60).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh" test
jobs="$(nproc)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

build="$root/build/test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCPC_BUILD_TESTS=ON -DCPC_BUILD_BENCH=ON -DCPC_WERROR=ON -DCPC_FUZZ_SECONDS="${CPC_FUZZ_SECONDS:-60}" \
  -DCPC_FUZZ_BUILD_DIR="$root/build/fuzz" -DCPC_ASAN_BUILD_DIR="$root/build/asan" >/dev/null
# The libFuzzer targets need clang and a build of their own.
cmake -S "$root" -B "$root/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCPC_BUILD_FUZZ=ON -DCPC_WERROR=ON >/dev/null
cmake --build "$root/build/fuzz" -j"$jobs"
# The random-use test runs a second time under ASan, UBSan and LeakSanitizer.
cmake --preset asan -S "$root" >/dev/null
cmake --build "$root/build/asan" -j"$jobs" --target test_monkey
cmake --build "$build" -j"$jobs"
(cd "$build" && ctest --output-on-failure -j"$jobs" "$@")

# The number and rules libraries and the core on a processor without the
# x87: the same tables, cross-built for aarch64 and run under qemu-user. The
# core's libcsv and libqrencode are built for aarch64 once, into the cache.
arm="$root/build/aarch64"
arm_libs=$("$root/scripts/core-c-libs.sh" "${XDG_CACHE_HOME:-$HOME/.cache}/combat-power-calculator/aarch64" \
  aarch64-linux-gnu-gcc aarch64-linux-gnu-ar -O2)
cmake -S "$root" -B "$arm" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" -DCMAKE_PREFIX_PATH="$arm_libs" \
  -DCPC_NO_GUI=ON -DCPC_BUILD_TESTS=ON -DCPC_WERROR=ON >/dev/null
cmake --build "$arm" -j"$jobs"
(cd "$arm" && ctest --output-on-failure -j"$jobs" "$@")

# The web page: the same libraries as WebAssembly, the page in browsers; the
# native rules it compares with are build/test's.
CPC_RULES_DRIVER="$build/tests/rules/rules_json_driver" bash "$root/scripts/web-test.sh"
