#!/usr/bin/env bash
# The real program, started as a user starts it and shut down cleanly after
# its first painted frame, must leave no file and no setting behind.
#
# It runs with a scratch home, scratch XDG folders and a scratch TMPDIR, which
# must still be empty afterwards. Where strace is installed the run is traced
# as well, and any file the program opens for writing, creates, renames or
# removes anywhere fails the test (devices excepted). A sanitizer build is not
# traced; there the program's exit status carries its leak check instead.
#
# Usage: writes_nothing.sh PROGRAM FIRSTPAINT_MODULE
set -euo pipefail
program=$1
firstpaint=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scratch=$work/scratch
mkdir -m 0700 "$scratch"
places=(HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR TMPDIR)
for place in "${places[@]}"; do
  mkdir -m 0700 "$scratch/$place"
  export "$place=$scratch/$place"
done

report=$work/firstpaint.txt
trace=$work/trace.txt
run=(env QT_QPA_PLATFORM=offscreen LD_PRELOAD="$firstpaint" CPC_FIRSTPAINT_OUT="$report" "$program")
traced=0
sanitized=0
readelf -d "$program" 2>/dev/null | grep -q 'libasan' && sanitized=1
if ((sanitized)); then
  # The preload module is not instrumented and is loaded first. LeakSanitizer
  # cannot run under a tracer: in this build its leak check at exit replaces
  # the trace.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
elif command -v strace >/dev/null && strace -qq -o /dev/null true 2>/dev/null; then
  traced=1
  run=(strace -f -qq -o "$trace" -e trace=%file -e signal=none "${run[@]}")
fi

status=0
timeout 60 "${run[@]}" || status=$?
fail=0
if ((status != 0)); then
  echo "FAIL: the program exited with status $status"
  fail=1
fi
if [[ ! -s $report ]]; then
  echo "FAIL: the program never painted its window"
  fail=1
fi

left=$(find "$scratch" -mindepth 2 -print)
if [[ -n $left ]]; then
  echo "FAIL: files written during the run:"
  echo "$left"
  fail=1
fi

if ((traced)); then
  # Lines of the traced program only: the preload's report is the harness's.
  writes=$(grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|^[0-9]+ +(creat|mkdir|mkdirat|rename|renameat2?|unlink|unlinkat|rmdir|link|linkat|symlink|symlinkat|truncate|chmod|fchmodat|utimensat)\(' "$trace" \
    | grep -v -E '"/dev/|'"\"$report\"" \
    | grep -v -E '= -1 E' || true)
  if [[ -n $writes ]]; then
    echo "FAIL: the program writes:"
    echo "$writes"
    fail=1
  fi
elif ((!sanitized)); then
  echo "strace not available: only the scratch folders were checked"
fi

if ((fail == 0)); then
  echo "the program wrote nothing: scratch folders empty$( ((traced)) && echo ", no write in the trace")"
fi
exit "$fail"
