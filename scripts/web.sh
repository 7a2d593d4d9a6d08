#!/usr/bin/env bash
# Builds the web page and serves it on http://localhost:8080 with a plain
# static server, until Ctrl+C. Prints the path of the single-file page,
# which works opened from a file too.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/web/build.sh"
echo "Single-file page: $root/build/web/combat-power.html"
echo "Serving build/web/site on http://localhost:8080 (Ctrl+C stops)"
exec python3 -m http.server 8080 --bind 127.0.0.1 -d "$root/build/web/site"
