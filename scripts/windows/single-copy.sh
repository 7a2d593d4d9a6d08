#!/usr/bin/env bash
# Two copies of the real program under Wine on an X server, on one data
# folder (scripts/windows.sh runs this under xvfb-run):
#  - the first copy shows its window, "Form1";
#  - a second copy finds that window and ends within seconds with exit code
#    0, opening no window of its own (a copy that found none would show its
#    box and wait);
#  - the first copy keeps running.
# Whether the window then has the focus is not read here: Wine leaves the
# focus of its windows on X to a window manager, and moves none without one.
# Usage: scripts/windows/single-copy.sh <Project1.exe> <scratch folder>
set -euo pipefail
win="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exe="$1"
scratch="$2"
first=
end_first() {
  [[ -n $first ]] && kill "$first" 2>/dev/null
  WINEPREFIX="$scratch/prefix/wine" wineserver -k 2>/dev/null || true
}
fail() {
  echo "single-copy: $*" >&2
  import -window root "$scratch/failure.png" 2>/dev/null && echo "single-copy: screen in $scratch/failure.png" >&2
  end_first
  exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch"
# The prefix is made first: on a busy machine that alone can take minutes.
"$win/wine.sh" "$scratch/prefix" cmd /c exit
"$win/wine.sh" "$scratch/prefix" "$exe" &
first=$!
timeout 120 xdotool search --sync --onlyvisible --name '^Form1$' >/dev/null || fail "no window Form1"
echo "single-copy: the first copy shows Form1"

start=$(date +%s.%N)
"$win/wine.sh" "$scratch/prefix" "$exe" &
second=$!
timeout 60 tail --pid="$second" -f /dev/null || fail "the second copy did not end"
rc=0
wait "$second" || rc=$?
[[ $rc -eq 0 ]] || fail "the second copy ended with exit code $rc"
printf 'single-copy: the second copy ended with exit code 0 after %.1f s\n' "$(echo "$(date +%s.%N) - $start" | bc)"
[[ $(xdotool search --onlyvisible --name '^Form1$' | wc -l) -eq 1 ]] || fail "more than one Form1"
kill -0 "$first" 2>/dev/null || fail "the first copy ended"
echo "single-copy: the first copy still runs"
end_first
