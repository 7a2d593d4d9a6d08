#!/usr/bin/env bash
# Builds, once, the C libraries the Qt-free core links, libcsv and
# libqrencode, for a target other than this machine (WebAssembly, Windows,
# aarch64), from Debian's source packages: their C files alone, compiled
# with the target's C compiler and put in static archives with its `ar`; no
# need for their autotools. Both go into one prefix (include/, lib/) under
# the given folder, keyed by their Debian versions. Prints the prefix.
# Usage: scripts/core-c-libs.sh <folder> <C compiler> <ar> [compiler flags...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mkdir -p "$1"
folder="$(cd "$1" && pwd)"
cc=$2 ar=$3
shift 3
flags=("$@")

# apt-get source needs Debian's source archive.
"$root/scripts/deb-src.sh" libcsv >&2
"$root/scripts/deb-src.sh" qrencode >&2
debian_version() { apt-cache showsrc "$1" | sed -n 's/^Version: //p' | head -n1; }
csv_version=$(debian_version libcsv)
qr_version=$(debian_version qrencode)
prefix="$folder/csv-$csv_version-qrencode-$qr_version"
if [[ -e $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi

# Built in a folder of its own and moved into place whole, so that a build
# running beside this one never sees half a prefix.
# What the compilers say goes to a log, whose end goes to the standard error
# (kept as 3, since a failure exits from within the redirection) when the
# build fails.
work=$(mktemp -d "$folder/.build-XXXXXX")
log="$work/build.log"
exec 3>&2
trap 'status=$?; ((status == 0)) || tail -n 40 "$log" >&3; rm -rf "$work"' EXIT
mkdir -p "$work/prefix/include" "$work/prefix/lib"

# One library from one source package. A mirror without the Debian part of a
# source still has the upstream archive, which holds the library as Debian
# builds it.
# Usage: library <source package> <library> <header> <C files...> [-- <more flags...>]
library() {
  local package=$1 library=$2 header=$3 src files=() more=() objects=()
  shift 3
  while (($#)) && [[ $1 != -- ]]; do files+=("$1"); shift; done
  (($#)) && shift
  more=("$@")
  mkdir -p "$work/$package"
  (cd "$work/$package" && { apt-get source -qq "$package" || tar xf "${package}"_*.orig.tar.*; })
  src=$(find "$work/$package" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n1)
  for c in "${files[@]}"; do
    "$cc" "${flags[@]}" "${more[@]}" -I"$src" -c "$src/$c.c" -o "$work/$package/$c.o"
    objects+=("$work/$package/$c.o")
  done
  "$ar" rcs "$work/prefix/lib/$library.a" "${objects[@]}"
  cp "$src/$header" "$work/prefix/include/"
}

{
  # libcsv: one C file.
  library libcsv libcsv csv.h libcsv
  # libqrencode: its library's C files (not the command-line tool's), with
  # the version its configure would define.
  upstream=${qr_version%-*}
  library qrencode libqrencode qrencode.h bitstream mask mmask mqrspec qrencode qrinput qrspec rsecc split -- \
    -DSTATIC_IN_RELEASE=static -DMAJOR_VERSION="${upstream%%.*}" -DMINOR_VERSION="$(cut -d. -f2 <<<"$upstream")" \
    -DMICRO_VERSION="${upstream##*.}" -DVERSION="\"$upstream\""
} >"$log" 2>&1

touch "$work/prefix/.complete"
mv -T "$work/prefix" "$prefix" 2>/dev/null || [[ -e $prefix/.complete ]]
echo "$prefix"
