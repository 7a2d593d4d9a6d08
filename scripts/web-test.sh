#!/usr/bin/env bash
# Every check of the web page; exits non-zero when one fails. Installs the
# Debian and npm packages it needs, builds (scripts/web/build.sh), then:
# - the number, rules, CSV and pasted-block tests as WebAssembly, under Node (ctest);
# - the same bits: the native rules' results for their tables and generated
#   inputs against the module's, under Node;
# - the page in Debian's Chromium, headless: the player's steps, CSV files
#   (the table of decodings both front ends run, limits, formulas),
#   kept work, a phone's viewport, the single-file page from file://, the
#   friend grid's undo, import question and blocks, results out of date,
#   tips as text, the grid's keys and drawn records, the page as an app
#   (installability, offline, a new build taken whole), a touch phone's
#   keyboard, totals in view and reflow, and axe-core on both pages in the
#   light and dark schemes and forced colours, share links with their QR
#   codes (zbarimg) (screenshots go to build/web/screenshots);
# - the player's steps again in Debian's Firefox ESR, through puppeteer-core.
# Runs as root or not, with no display; the tests get a scratch home.
# The native rules' driver of the same-bits check is CPC_RULES_DRIVER when
# that names a built program (scripts/test.sh passes build/test's); else it
# is built here, in build/web/native.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/web"
step() { echo "== $* ($(date -u +%T))" >&2; }

step "Build"
"$root/scripts/web/build.sh"
if [[ ! -x ${CPC_RULES_DRIVER:-} ]]; then
  cmake -S "$root" -B "$build/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCPC_NO_GUI=ON -DCPC_BUILD_TESTS=ON -DCPC_WERROR=ON >/dev/null
  nice cmake --build "$build/native" -j2 --target rules_json_driver
  CPC_RULES_DRIVER="$build/native/tests/rules/rules_json_driver"
fi
export CPC_RULES_DRIVER
# The desktop's session files, for the checks across the front ends, from the
# desktop's test tree where there is one (scripts/test.sh makes it first).
if [[ -f "$root/build/test/CMakeCache.txt" ]]; then
  nice cmake --build "$root/build/test" -j2 --target session_files_driver
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/config" "$scratch/cache" "$scratch/data"
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" \
  XDG_DATA_HOME="$scratch/data"

step "C++ tests as WebAssembly under Node"
(cd "$build/wasm" && ctest -j2 --output-on-failure)

step "Same bits, the page in Chromium and Firefox ESR, accessibility"
cd "$root"
# One file at a time, in this order: the browsers would compete for 2 cores.
failed=()
for check in same-bits page form grid figures files generals advice share safety app phone accessibility firefox; do
  CPC_WEB_BUILD="$build" node --test "web/.out/test/$check.test.js" || failed+=("$check")
done
if ((${#failed[@]})); then
  step "Failed: ${failed[*]}"
  exit 1
fi
step "All web checks passed"
