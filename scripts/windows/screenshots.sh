#!/usr/bin/env bash
# Screenshots of both pages of Project1.exe under Wine at a display scale
# (100 or 200 percent), after a Calculation of the initial inputs.
# Usage: scripts/windows/screenshots.sh <Project1.exe> <output folder> <percent>
set -euo pipefail
win="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run --auto-servernum --server-args="-screen 0 2000x1400x24" bash "$0" "$@"
fi
exe="$1"
shots="$2"
percent="$3"
scratch="$shots/wine-$percent"
mkdir -p "$shots"
rm -rf "$scratch"
source "$win/at-scale.sh"
show_at_scale "$scratch" "$percent" Form1 "$exe"
form="$window"
# Calculation, then the second page's tab: their places at 100% scale.
click() { xdotool mousemove --window "$form" $(($1 * percent / 100)) $(($2 * percent / 100)) click 1; sleep 1; }
click 469 38
import -window "$form" "$shots/windows-$percent-personal.png"
click 125 11
import -window "$form" "$shots/windows-$percent-friends.png"
close_shown
rm -rf "$scratch"
ls "$shots"/windows-"$percent"-*.png
