#!/usr/bin/env bash
# Prints the web page's size (gzip) and speed in headless Chromium against
# their targets: at most 300 KB for the page, its service worker and icons;
# the first calculation possible within 1 s, on a first visit and on a later
# one from the service worker's cache; one calculation under 1 ms; a circle of
# 10,000 records imported, calculated and switched to, each under 1 s. Builds
# first (scripts/web/build.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
"$root/scripts/web/build.sh" >/dev/null
cd "$root"
CPC_WEB_BUILD="$root/build/web" node web/.out/bench/page.bench.js
