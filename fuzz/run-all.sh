#!/usr/bin/env bash
# Runs each built fuzz target for SECONDS from its seed corpus; builds nothing.
# Usage: fuzz/run-all.sh SECONDS [BUILD_DIR [TARGET...]]   (BUILD_DIR defaults
# to build/fuzz, the fuzz preset's; the targets to all five: str_to_float
# str_to_int float_to_str extended circle_file). Exits non-zero when any target finds a
# crash, a sanitizer report or a broken invariant; the input is left in the
# printed artifacts directory.
set -u

seconds=${1:?usage: $0 SECONDS [BUILD_DIR]}
here=$(cd "$(dirname "$0")" && pwd)
build=${2:-$here/../build/fuzz}
targets=("${@:3}")
((${#targets[@]})) || targets=(str_to_float str_to_int float_to_str extended circle_file)

work=$(mktemp -d "${TMPDIR:-/tmp}/cpc-fuzz.XXXXXX")
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

failed=()
for t in "${targets[@]}"; do
    bin=$build/fuzz/fuzz_$t
    if [ ! -x "$bin" ]; then
        echo "fuzz_$t is not built in $build (configure with the fuzz preset and build first)" >&2
        failed+=("$t")
        continue
    fi
    # New inputs go to a scratch corpus so the committed seeds stay as they are.
    mkdir -p "$work/$t/corpus" "$work/$t/artifacts"
    echo "== fuzz_$t for ${seconds}s"
    # A fixed seed keeps the test run repeatable; CPC_FUZZ_SEED=0 lets
    # libFuzzer draw one.
    if ! "$bin" -seed="${CPC_FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/$t/artifacts/" "$work/$t/corpus" "$here/corpus/$t" \
        >"$work/$t/log" 2>&1; then
        failed+=("$t")
        tail -n 40 "$work/$t/log"
    else
        grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' "$work/$t/log"
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzzing FAILED: ${failed[*]} (logs and artifacts in $work)" >&2
    exit 1
fi
rm -rf "$work"
echo "fuzzing passed: ${targets[*]}"
