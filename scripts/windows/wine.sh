#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix of its own, made on first use,
# with a scratch home so that Wine never touches the user's: the emulator of
# the Windows test builds, and the way the smoke test and the benchmark start
# Project1.exe.
# Usage: scripts/windows/wine.sh <prefix folder> <program.exe> [arguments...]
#
# Wine passes no QT_* variable from Linux to a Windows program, so the
# prefix's own environment (HKCU\Environment) carries them: CPC_WINE_QT_ENV
# (e.g. "QT_QPA_PLATFORM=offscreen QT_FORCE_STDERR_LOGGING=1") is written
# there; a prefix made with other values is made anew.
set -euo pipefail
prefix="$(realpath -m "$1")"
shift

export WINEPREFIX="$prefix/wine"
export HOME="$prefix/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_STATE_HOME="$HOME/.local/state"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko download prompts, and no menu entries on the Linux side
# for the shortcuts the installer makes.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"

qt_env="${CPC_WINE_QT_ENV:-}"
# The prefix's marker names what it was made with; another one is made anew.
marker="2 $qt_env"
ready() { [[ -e $prefix/.ready && $(<"$prefix/.ready") == "$marker" ]]; }
if ! ready; then
  (
    exec 9>"$prefix.lock"
    flock 9
    ready && exit 0
    rm -rf "$prefix"
    mkdir -p "$HOME"
    wineboot --init >/dev/null 2>&1
    wineserver -w
    fonts="$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/*.ttf "$fonts/"
    ln -sf /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc "$fonts/"
    ln -sf /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc "$fonts/"
    # Chinese text in title bars and message boxes: Tahoma falls back to the
    # CJK font, as Windows' own font linking does.
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
      /v Tahoma /t REG_MULTI_SZ /d 'NotoSansCJK-Regular.ttc,Noto Sans CJK SC' /f >/dev/null 2>&1
    # The offscreen platform draws with FreeType from this folder.
    for pair in QT_QPA_FONTDIR='C:\windows\Fonts' $qt_env; do
      wine reg add 'HKCU\Environment' /v "${pair%%=*}" /d "${pair#*=}" /f >/dev/null 2>&1
    done
    # A program that faults ends there, rather than waiting in a debugger
    # that nobody will ever look at.
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
      /v Debugger /d false /f >/dev/null 2>&1
    wineserver -w
    echo "$marker" >"$prefix/.ready"
  )
fi
# The server outlives each program by a while: the tests start hundreds of
# short programs one after another, and one that connects just as the server
# leaves fails. (Started here, or already running: then this one just ends.)
wineserver --persistent=10 2>/dev/null || true
if [[ -z ${CPC_WINE_RETRY:-} ]]; then
  exec wine "$@"
fi
# For the tests (CPC_WINE_RETRY set): Wine itself now and then fails a
# program on a busy machine: the program dies before it prints anything, or
# Wine faults in it as it ends. Such a run is tried once more; a program
# that fails on its own fails the second time too.
log_out="$(mktemp)" log_err="$(mktemp)"
trap 'rm -f "$log_out" "$log_err"' EXIT
for attempt in 1 2; do
  status=0
  wine "$@" >"$log_out" 2>"$log_err" || status=$?
  (( status != 0 && attempt == 1 )) || break
  if [[ -s $log_out || -s $log_err ]] && ! grep -q '^wine: Unhandled' "$log_err"; then
    break
  fi
  echo "wine.sh: Wine failed $1 (status $status); once more" >&2
done
cat "$log_out"
cat "$log_err" >&2
exit "$status"
