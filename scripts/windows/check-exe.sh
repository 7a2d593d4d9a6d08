#!/usr/bin/env bash
# Reads back what Windows sees of Project1.exe: its icon sizes, version and
# manifest resources, and the DLLs it imports, which must all be Windows' own
# (present in the Wine prefix's system32, or API sets), none of MinGW's or Qt's.
# Usage: scripts/windows/check-exe.sh <Project1.exe> <Wine test folder>
set -euo pipefail
exe="$1"
system32="$2/wine/drive_c/windows/system32"
fail() { echo "check-exe: $*" >&2; exit 1; }

echo "Resources of ${exe##*/}:"
wrestool --list "$exe" | sed 's/^/  /'

# The icon group's directory: a 6-byte header with the count, then 14 bytes
# an image, the first its width (0 for 256).
sizes=$(wrestool --extract --raw --type=14 --name=MAINICON "$exe" | od -An -tu1 -v |
        awk '{ for (i = 1; i <= NF; ++i) b[n++] = $i }
             END { for (k = 0; k < b[4] + 256 * b[5]; ++k) { w = b[6 + 14 * k]; print w ? w : 256 } }' |
        sort -n | tr '\n' ' ')
echo "  icon sizes: $sizes"
[[ $sizes == "16 24 32 48 256 " ]] || fail "icon sizes are '$sizes'"

# The version block's strings, UTF-16: each key, then (after padding) its value.
version=$(wrestool --extract --raw --type=16 "$exe" | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr '\0' '\n' |
          awk 'key && NF { print; key = 0 } /(FileVersion|ProductVersion)$/ { key = 1 }' | sort -u)
echo "  file and product version: $version"
[[ $version == 1.0.0.0 ]] || fail "version is '$version'"

manifest=$(wrestool --extract --raw --type=24 "$exe")
for want in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' 'level="asInvoker"' \
            '>PerMonitorV2<' '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a'; do
  grep -qF "$want" <<<"$manifest" || fail "manifest lacks $want"
done
echo "  manifest: common controls 6.0.0.0, asInvoker, PerMonitorV2, Windows 10/11"

dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | sort -u)
echo "Imported DLLs: $(tr '\n' ' ' <<<"$dlls")"
while read -r dll; do
  [[ $dll != lib* && $dll != Qt* ]] || fail "imports $dll"
  # api-ms-win-* names are API sets, which the Windows loader resolves.
  [[ ${dll,,} == api-ms-win-* || -e $system32/${dll,,} ]] ||
    fail "imports $dll, which is not a Windows system DLL"
done <<<"$dlls"
