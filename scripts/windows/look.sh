#!/usr/bin/env bash
# Screenshots of the look window (bench/windows/look_window.cpp) under Wine
# at 100 and 200 percent display scale, beside each other in one picture.
# Usage: scripts/windows/look.sh <look_window.exe> <output.png>
set -euo pipefail
win="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run --auto-servernum --server-args="-screen 0 2000x1400x24" bash "$0" "$@"
fi
exe="$1"
out="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
source "$win/at-scale.sh"
for percent in 100 200; do
  show_at_scale "$scratch/wine-$percent" "$percent" LookWindow "$exe"
  import -window "$window" "$scratch/look-$percent.png"
  close_shown
done
convert "$scratch/look-100.png" "$scratch/look-200.png" -background white -gravity north +append "$out"
echo "$out"
