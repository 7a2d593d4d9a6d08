#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree, unpacks it into
# a scratch root the way dpkg would lay it out, and checks what a user gets:
# the files in their places, dependencies apt can satisfy, metadata that
# validates in its installed form, and a program that starts, paints and
# exits cleanly.
#
# Usage: check-deb.sh <build dir> <cpack> <firstpaint preload library> <app id>
set -euo pipefail

build_dir=$1 cpack=$2 preload=$3 app_id=$4

scratch=$(mktemp -d "${TMPDIR:-/tmp}/cpc-deb.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# --- build and unpack -------------------------------------------------------
(cd "$build_dir" && "$cpack" --config CPackConfig.cmake -G DEB -B "$scratch/out") >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log" >&2
  echo "FAIL: cpack" >&2
  exit 1
}
shopt -s nullglob
debs=("$scratch"/out/*.deb)
shopt -u nullglob
if ((${#debs[@]} != 1)); then
  cat "$scratch/cpack.log" >&2
  echo "FAIL: expected one .deb, got ${#debs[@]}" >&2
  exit 1
fi
deb=${debs[0]}
echo "package: $(basename "$deb")"
root="$scratch/root"
dpkg-deb -x "$deb" "$root"

# --- files: exactly these, nothing stray --------------------------------------
expected=(
  "usr/bin/Project1"
  "usr/share/applications/$app_id.desktop"
  "usr/share/metainfo/$app_id.metainfo.xml"
  "usr/share/doc/combat-power-calculator/copyright"
  "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
)
for size in 16 24 32 48 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . -type f -printf '%P\n' | sort) ||
  fail "package contents differ from the expected list (< expected, > packaged)"

[[ -x $root/usr/bin/Project1 ]] || fail "usr/bin/Project1 is not executable"
file -b "$root/usr/bin/Project1" | grep -q '^ELF .*executable' || fail "usr/bin/Project1 is not an ELF executable"
file -b "$root/usr/bin/Project1" | grep -q 'not stripped' && fail "usr/bin/Project1 is not stripped"
for size in 16 24 32 48 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [[ -f $png ]] && { file -b "$png" | grep -q "^PNG image data, $size x $size," ||
    fail "${size}x${size} icon is $(file -b "$png")"; }
done
svg="$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
[[ -f $svg ]] && { file -b "$svg" | grep -q 'SVG' || fail "scalable icon is $(file -b "$svg")"; }

# --- desktop entry and metainfo, as installed ----------------------------------
desktop="$root/usr/share/applications/$app_id.desktop"
if [[ -f $desktop ]]; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
  entry() { sed -n "s/^$1=//p" "$desktop"; }
  [[ $(entry Icon) == "$app_id" ]] || fail "Icon=$(entry Icon), the theme holds $app_id"
  [[ -x $root/usr/bin/$(entry Exec | cut -d' ' -f1) ]] || fail "Exec=$(entry Exec) is not an installed program"
fi
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"

# --- control fields ----------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Version) == 1.0.0.0 ]] || fail "Version: $(field Version)"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "Architecture: $(field Architecture)"
[[ -n $(field Maintainer) && -n $(field Description) ]] || fail "Maintainer or Description missing"

# Every dependency must name a Debian package, installed here in a version that
# meets its constraint: the program runs below on exactly these packages.
depends=$(field Depends)
echo "Depends: $depends"
declare -A named=()
IFS=',' read -ra relations <<<"$depends"
for relation in "${relations[@]}"; do
  relation=${relation# }
  satisfied=0 why=""
  IFS='|' read -ra alternatives <<<"$relation"
  for alt in "${alternatives[@]}"; do
    if [[ ! $alt =~ ^[[:space:]]*([a-z0-9][a-z0-9+.-]+)(:any)?[[:space:]]*(\(([<>=]+)[[:space:]]*([^\)[:space:]]+)\))?[[:space:]]*$ ]]; then
      why="not a Debian package relation"
      continue
    fi
    name=${BASH_REMATCH[1]} op=${BASH_REMATCH[4]} want=${BASH_REMATCH[5]}
    named[$name]=1
    have=$(dpkg-query -W -f='${db:Status-Status} ${Version}\n' "$name" 2>/dev/null | sed -n 's/^installed //p' | head -n1 || true)
    if [[ -z $have ]]; then
      why="no such package is installed"
    elif [[ -z $op ]] || dpkg --compare-versions "$have" "$op" "$want"; then
      satisfied=1
    else
      why="installed version is $have"
    fi
  done
  ((satisfied)) || fail "dependency '$relation': $why"
done
for must in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6 fonts-noto-cjk; do
  [[ -n ${named[$must]:-} ]] || fail "Depends lacks $must"
done

# --- the installed program starts, paints its window and exits ------------------
if [[ -x $root/usr/bin/Project1 ]]; then
  rc=0
  env -u CPC_FIRSTPAINT_STAY LD_PRELOAD="$preload" CPC_FIRSTPAINT_OUT="$scratch/firstpaint" \
    QT_QPA_PLATFORM=offscreen timeout 60 "$root/usr/bin/Project1" || rc=$?
  ((rc == 0)) || fail "installed Project1 exited with $rc"
  [[ -s $scratch/firstpaint ]] || fail "installed Project1 painted no frame"
fi

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "package checks passed"
