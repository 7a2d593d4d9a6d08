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
for percent in 100 200; do
  prefix="$scratch/wine-$percent"
  "$win/wine.sh" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d $((96 * percent / 100)) /f >/dev/null
  "$win/wine.sh" "$prefix" "$exe" &
  pid=$!
  window=$(timeout 120 xdotool search --sync --onlyvisible --name '^LookWindow$' | head -n1)
  sleep 2
  import -window "$window" "$scratch/look-$percent.png"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
convert "$scratch/look-100.png" "$scratch/look-200.png" -background white -gravity north +append "$out"
echo "$out"
