#!/usr/bin/env bash
# The real program under Wine on an X server (scripts/windows.sh runs this
# under xvfb-run), renamed MYCALC.EXE as a user may rename it:
#  - its main window, "Form1", shows;
#  - Calculation of the initial inputs shows 168.7 (read off the screen);
#  - a merit that is no number brings up the error box, titled "Mycalc";
#  - closing the window ends the program with exit code 0.
# Usage: scripts/windows/smoke.sh <Project1.exe> <scratch folder>
set -euo pipefail
win="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exe="$1"
scratch="$2"
pid=
fail() {
  echo "smoke: $*" >&2
  import -window root "$scratch/failure.png" 2>/dev/null && echo "smoke: screen in $scratch/failure.png" >&2
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  exit 1
}
# The text on the window, as OCR reads it from a doubled screenshot.
window_text() {
  import -window "$form" -resize 200% "$scratch/window.png"
  tesseract "$scratch/window.png" - 2>/dev/null
}
# Clicks at a point of the window given in window pixels.
click() { xdotool mousemove --window "$form" "$1" "$2" click 1; sleep 0.3; }

rm -rf "$scratch"
mkdir -p "$scratch"
cp "$exe" "$scratch/MYCALC.EXE"
# The prefix is made first: on a busy machine that alone can take minutes.
"$win/wine.sh" "$scratch/prefix" cmd /c exit
"$win/wine.sh" "$scratch/prefix" "$scratch/MYCALC.EXE" &
pid=$!

form=$(timeout 120 xdotool search --sync --onlyvisible --name '^Form1$' | head -n1) || fail "no window Form1"
echo "smoke: Form1 shown"
sleep 1
if grep -q '168\.7' <<<"$(window_text)"; then fail "168.7 shown before any calculation"; fi

# Positions in the window at 100% scale, as the form lays it out.
calculation=(469 38)
merit=(220 38)
click "${calculation[@]}"
grep -q '168\.7' <<<"$(window_text)" || fail "no 168.7 after Calculation"
echo "smoke: Calculation shows 168.7"

click "${merit[@]}"
xdotool key ctrl+a
xdotool type abc
click "${calculation[@]}"
box=$(timeout 30 xdotool search --sync --onlyvisible --name '^Mycalc$' | head -n1) || fail "no error box titled Mycalc"
echo "smoke: error box titled Mycalc"
xdotool windowfocus --sync "$box" key Return
timeout 30 bash -c "while xdotool search --onlyvisible --name '^Mycalc\$' >/dev/null; do sleep 0.2; done" ||
  fail "the error box stayed open"

xdotool windowfocus --sync "$form" key alt+F4
rc=0
timeout 60 tail --pid="$pid" -f /dev/null || fail "the program did not end after its window was closed"
wait "$pid" || rc=$?
[[ $rc -eq 0 ]] || fail "exit code $rc after closing"
pid=
echo "smoke: closed, exit code 0"
