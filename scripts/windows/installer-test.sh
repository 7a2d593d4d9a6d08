#!/usr/bin/env bash
# The installer as a user meets it, under Wine in a prefix of its own: it
# carries the icon and the version; run silently (/S) without administrator
# rights it installs Project1.exe for the user, a Start menu shortcut and an
# entry in the list of installed programs; its uninstaller, silent too,
# removes all three.
# Usage: scripts/windows/installer-test.sh <setup.exe> <scratch folder>
set -euo pipefail
win="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
setup="$1"
scratch="$2"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\CombatPowerCalculator'
fail() { echo "installer-test: $*" >&2; exit 1; }
run() { "$win/wine.sh" "$scratch" "$@"; }
settle() { WINEPREFIX="$scratch/wine" wineserver -w; }

wrestool --list --type=14 "$setup" | grep -q . || fail "the installer has no icon"
wrestool --extract --raw --type=16 "$setup" | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr '\0' '\n' |
  grep -a -q -x 1.0.0.0 || fail "the installer's version is not 1.0.0.0"

rm -rf "$scratch"
run "$setup" /S
settle
users="$scratch/wine/drive_c/users"
installed=$(echo "$users"/*/AppData/Local/Programs/CombatPowerCalculator/Project1.exe)
shortcut=$(echo "$users"/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/战斗力计算器.lnk)
[[ -f $installed ]] || fail "Project1.exe not installed in the user's programs folder"
[[ -f $shortcut ]] || fail "no Start menu shortcut 战斗力计算器"
entry=$(run reg query "$key" 2>/dev/null | tr -d '\r') || fail "no installed-programs entry"
for want in 'DisplayVersion    REG_SZ    1.0.0.0' 'UninstallString    REG_SZ' 'QuietUninstallString'; do
  grep -qF "$want" <<<"$entry" || fail "the installed-programs entry lacks: $want"
done
# reg.exe prints Chinese as "?" to a pipe: the name is read from the saved
# registry, where Wine writes it as UTF-16 escapes.
grep -qF '"DisplayName"="\x6218\x6597\x529b\x8ba1\x7b97\x5668"' "$scratch/wine/user.reg" ||
  fail "the installed-programs entry is not named 战斗力计算器"
echo "installer: installed per user, shortcut and installed-programs entry present"

run "${installed%/*}/Uninstall.exe" /S
settle
[[ ! -e $installed && ! -e $shortcut ]] || fail "the uninstaller left files behind"
if run reg query "$key" >/dev/null 2>&1; then fail "the uninstaller left its entry"; fi
echo "installer: uninstalled silently, nothing left"
