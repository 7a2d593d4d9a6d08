# Sourced by the screenshot scripts: starts a Windows program under Wine at a
# display scale and finds its window.
#   show_at_scale <prefix folder> <percent> <window title> <program.exe> [arguments...]
# sets `pid` (the program) and `window` (its window, once shown and settled);
# close_shown ends the program.
show_at_scale() {
  local prefix="$1" percent="$2" title="$3"
  shift 3
  # A new prefix at the wanted DPI (96 is 100%).
  "$win/wine.sh" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d $((96 * percent / 100)) /f >/dev/null
  "$win/wine.sh" "$prefix" "$@" &
  pid=$!
  window=$(timeout 120 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1)
  sleep 2
}

close_shown() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
