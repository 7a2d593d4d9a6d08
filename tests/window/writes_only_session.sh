#!/usr/bin/env bash
# The real program, started as a user starts it and shut down cleanly after
# its first painted frame, writes its session file in its data folder and
# nothing else; started with --fresh it writes nothing at all. While it runs
# it also holds a lock file beside the session and listens on a local socket
# in TMPDIR (generals/SingleCopy.h); both are gone when it ends.
#
# Each run has a scratch home, scratch XDG folders and a scratch TMPDIR.
# Afterwards they must hold the session file and its folders, or nothing for
# --fresh. Where strace is installed the runs are traced as well, and any file
# the program opens for writing, creates, renames or removes outside its data
# folder (anywhere, for --fresh) fails the test (devices excepted). A
# sanitizer build is not traced; there the program's exit status carries its
# leak check instead.
#
# Usage: writes_only_session.sh PROGRAM FIRSTPAINT_MODULE
set -euo pipefail
program=$1
firstpaint=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
places=(HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR TMPDIR)

sanitized=0
readelf -d "$program" 2>/dev/null | grep -q 'libasan' && sanitized=1
tracing=0
if ((sanitized)); then
  # The preload module is not instrumented and is loaded first. LeakSanitizer
  # cannot run under a tracer: in this build its leak check at exit replaces
  # the trace.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
elif command -v strace >/dev/null && strace -qq -o /dev/null true 2>/dev/null; then
  tracing=1
else
  echo "strace not available: only the scratch folders are checked"
fi

fail=0
# check_run NAME EXPECTED_LEFT [PROGRAM ARGUMENTS...]
# EXPECTED_LEFT lists, one a line, what the scratch folders hold afterwards.
check_run() {
  local name=$1 expected=$2
  shift 2
  local scratch=$work/$name
  mkdir -m 0700 "$scratch"
  local place
  for place in "${places[@]}"; do
    mkdir -m 0700 "$scratch/$place"
    export "$place=$scratch/$place"
  done
  local data=$scratch/XDG_DATA_HOME/CombatPower/Project1
  local report=$work/$name-firstpaint.txt trace=$work/$name-trace.txt
  local run=(env QT_QPA_PLATFORM=offscreen LD_PRELOAD="$firstpaint" CPC_FIRSTPAINT_OUT="$report" "$program" "$@")
  ((tracing)) && run=(strace -f -qq -o "$trace" -e trace=%file -e signal=none "${run[@]}")

  local status=0
  timeout 60 "${run[@]}" || status=$?
  if ((status != 0)); then
    echo "FAIL ($name): the program exited with status $status"
    fail=1
  fi
  if [[ ! -s $report ]]; then
    echo "FAIL ($name): the program never painted its window"
    fail=1
  fi

  local left
  left=$(find "$scratch" -mindepth 2 -print | sed "s|^$scratch/||" | sort)
  if [[ $left != "$expected" ]]; then
    echo "FAIL ($name): the scratch folders hold"
    echo "${left:-(nothing)}"
    echo "instead of"
    echo "${expected:-(nothing)}"
    fail=1
  fi

  if ((tracing)); then
    # Lines of the traced program only: the preload's report is the
    # harness's. Without --fresh, the data folder and the folders above it
    # inside XDG_DATA_HOME may be made and written in, and the local socket
    # made and removed (Qt makes it in a folder of its own first, to give it
    # its permissions before anyone can connect).
    local writes allowed='"/dev/'
    [[ -n $expected ]] && allowed+="|\"$scratch/XDG_DATA_HOME/CombatPower(/Project1)?[/\"]|\"$scratch/TMPDIR/(combat-power-[0-9a-f]+|\\.[A-Za-z0-9]{6}(/s)?)\""
    writes=$(grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_TMPFILE|^[0-9]+ +(creat|mkdir|mkdirat|rename|renameat2?|unlink|unlinkat|rmdir|link|linkat|symlink|symlinkat|truncate|chmod|fchmodat|utimensat)\(' "$trace" \
      | grep -v -E "$allowed|\"$report\"" \
      | grep -v -E '= -1 E' || true)
    if [[ -n $writes ]]; then
      echo "FAIL ($name): the program writes:"
      echo "$writes"
      fail=1
    fi
  fi
  if [[ -n $expected && -f $data/session.json ]] && ! grep -q '"combat-power-session"' "$data/session.json"; then
    echo "FAIL ($name): the session file is not one"
    fail=1
  fi
}

check_run session "$(printf '%s\n' XDG_DATA_HOME/CombatPower XDG_DATA_HOME/CombatPower/Project1 \
  XDG_DATA_HOME/CombatPower/Project1/session.json)"
check_run fresh "" --fresh

if ((fail == 0)); then
  echo "the program wrote its session file only, and nothing with --fresh$( ((tracing)) && echo " (traced)")"
fi
exit "$fail"
