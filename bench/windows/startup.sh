#!/usr/bin/env bash
# Windows figures, after scripts/windows.sh: the size of Project1.exe and of
# the portable zip, and the start-up to the first painted frame under Wine
# (on a virtual X server) against the bare window holding the same form,
# built the same way (bench/startup/baseline_window.cpp).
# Usage: bench/windows/startup.sh [runs]   (default 7; the median is shown)
#
# The first frame is the windows platform's first backing-store flush, which
# Qt's own logging reports (qt.qpa.backingstore, platform option verbose=2):
# nothing in either program is there for the benchmark.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run --auto-servernum --server-args="-screen 0 1600x1200x24" bash "$0" "$@"
fi
runs="${1:-7}"
out="$root/build/windows"
dist="$out/dist"
program="$dist/Project1.exe"
baseline="$out/build/startup_baseline.exe"
scratch="$out/bench"
[[ -f $program && -f $baseline ]] || { echo "Run scripts/windows.sh first." >&2; exit 1; }

size() { stat -c %s "$1"; }
mb() { awk -v b="$1" 'BEGIN { printf "%.2f MB", b / 1048576 }'; }
zip=$(echo "$dist"/CombatPowerCalculator-*-win64.zip)
printf 'Project1.exe            %s\n' "$(mb "$(size "$program")")"
printf 'portable zip            %s   (target <= 10 MB)\n' "$(mb "$(size "$zip")")"

rm -rf "$scratch"
export CPC_WINE_QT_ENV="QT_QPA_PLATFORM=windows:verbose=2 QT_LOGGING_RULES=qt.qpa.backingstore=true QT_FORCE_STDERR_LOGGING=1"
# Milliseconds from launch to the first flush of a window.
first_paint_ms() {
  local fifo="$scratch.stderr" start pid
  rm -f "$fifo"
  mkfifo "$fifo"
  start=$(date +%s%N)
  "$root/scripts/windows/wine.sh" "$scratch" "$1" 2>"$fifo" >/dev/null &
  pid=$!
  if ! timeout 120 grep -m1 -q 'flush' <"$fifo"; then
    kill "$pid" 2>/dev/null || true
    echo "no first frame reported by $1" >&2
    exit 1
  fi
  echo $(( ($(date +%s%N) - start) / 1000000 ))
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The prefix is made, and each program loaded once, before anything counts.
first_paint_ms "$program" >/dev/null
first_paint_ms "$baseline" >/dev/null
p=() b=()
for ((i = 0; i < runs; i++)); do
  p+=("$(first_paint_ms "$program")")
  b+=("$(first_paint_ms "$baseline")")
done
pm=$(printf '%s\n' "${p[@]}" | median)
bm=$(printf '%s\n' "${b[@]}" | median)
printf 'first paint, Project1   %s ms (median of %s: %s)\n' "$pm" "$runs" "${p[*]}"
printf 'first paint, bare form  %s ms (median of %s: %s)\n' "$bm" "$runs" "${b[*]}"
awk -v p="$pm" -v b="$bm" 'BEGIN { printf "ratio                   %.2fx   (target <= 1.5x)\n", p / b }'
WINEPREFIX="$scratch/wine" wineserver -k 2>/dev/null || true
