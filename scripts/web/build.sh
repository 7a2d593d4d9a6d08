#!/usr/bin/env bash
# Builds the web page into build/web: the rules' WebAssembly module and the
# C++ tests beside it (build/web/wasm), the TypeScript, the static site
# (build/web/site) and the single-file page (build/web/combat-power.html).
# Installs the Debian and npm packages it needs first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
"$root/scripts/deps.sh" web
build="$root/build/web"
mkdir -p "$build"

# The npm packages exactly as package-lock.json has them.
stamp="$root/web/node_modules/.installed-lock.json"
if ! cmp -s "$root/web/package-lock.json" "$stamp" 2>/dev/null; then
  (cd "$root/web" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$root/web/package-lock.json" "$stamp"
fi
"$root/scripts/web/build-wasm.sh" "$build"
(cd "$root/web" && npx tsc -p tsconfig.json && npx tsc -p worker/tsconfig.json)
node "$root/web/build.mjs" "$build" "$build/wasm/web/module"
