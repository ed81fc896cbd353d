#!/usr/bin/env bash
# Checks a built Windows add-in as a server's loader sees it: exactly the exports of its
# list, by name, at the ordinals 1, 2, ... in the list's order; imports from nNOTES.dll,
# KERNEL32.dll and msvcrt.dll only; from nNOTES.dll only host functions, each by name; and
# the loader's protections: a relocatable image with high-entropy addresses and data
# execution prevention (DYNAMIC_BASE, HIGH_ENTROPY_VA, NX_COMPAT), with the base relocations
# without which the loader cannot move it.
# Usage: CheckWindowsAddin.sh <add-in .dll> <export list> <host function list>
# OBJDUMP names mingw-w64's objdump (default x86_64-w64-mingw32-objdump).
set -u
export LC_ALL=C

library=$1
export_list=$2
host_list=$3
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
readonly allowed_dlls="kernel32.dll msvcrt.dll nnotes.dll"
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"
subject=$(basename "$library")

names_in() { # one name a line; comments and blank lines skipped
  grep -E '^[A-Za-z_]' "$1" | tr -d '\r'
}

[[ -f $library ]] || {
  echo "FAIL: no file $library"
  exit 1
}
headers=$("$objdump" -p "$library") || {
  echo "FAIL: $objdump cannot read $library"
  exit 1
}

# Exports as "ordinal name" in ordinal order. The name table gives each name's index in the
# address table; an address without a name is listed as "ordinal (no name)".
exported=$(awk '
    /Export Address Table -- Ordinal Base/ { base = $NF; next }
    /^\t\[ *[0-9]+\] \+base\[ *[0-9]+\]/ {
        s = $0; sub(/.*\+base\[ */, "", s); sub(/\].*/, "", s); address[s + 0] = 1; next
    }
    /^\[Ordinal\/Name Pointer\] Table/ { inNames = 1; next }
    inNames && NF == 0 { inNames = 0 }
    inNames && /^\t\[ *[0-9]+\] / {
        s = $0; sub(/^\t\[ */, "", s); sub(/\].*/, "", s); name[s + base] = $NF
    }
    END {
        for (o in address) if (!(o in name)) name[o] = "(no name)"
        for (o in name) print o, name[o]
    }' <<<"$headers" | sort -n)
expected=$(names_in "$export_list" | awk '{ print NR, $1 }')
if [[ $exported != "$expected" ]]; then
  fail "exports differ from $(basename "$export_list"): [ $(tr '\n' ' ' <<<"$exported")] instead of [ $(tr '\n' ' ' <<<"$expected")]"
fi

# Imports as "dll hint-or-ordinal name", the name empty for an import by ordinal.
imports=$(awk '
    /^\tDLL Name: / { dll = tolower($3); print dll, "-", "(dll)"; next }
    /^\tvma: / { next }
    NF == 0 { dll = "" }
    dll != "" && /^\t[0-9a-f]+\t/ { print dll, $2 + 0, ($3 == "" || $3 == "<none>" ? "(ordinal)" : $3) }
    ' <<<"$headers")

dlls=$(awk '$3 == "(dll)" { print $1 }' <<<"$imports" | sort -u)
for dll in $dlls; do
  [[ " $allowed_dlls " == *" $dll "* ]] || fail "imports from $dll"
done
grep -qx nnotes.dll <<<"$dlls" || fail "does not import nNOTES.dll"

host_functions=$(names_in "$host_list")
while read -r dll hint name; do
  [[ $dll == nnotes.dll && $name != "(dll)" ]] || continue
  if [[ $name == "(ordinal)" ]]; then
    fail "imports ordinal $hint from nNOTES.dll instead of a name"
  elif ! grep -qxF "$name" <<<"$host_functions"; then
    fail "imports $name from nNOTES.dll, which is not a host function"
  fi
done <<<"$imports"

# objdump lists each flag of DllCharacteristics on a line of its own under it.
characteristics=$(awk '/^DllCharacteristics/ { on = 1; next } on && /^\t\t/ { print $1; next } { on = 0 }' <<<"$headers")
for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
  grep -qx "$flag" <<<"$characteristics" || fail "DllCharacteristics lack $flag"
done

# Data directory 5 is the base relocation table: "Entry 5 <address> <size> Base Relocation ...".
relocations=$(awk '$1 == "Entry" && $2 == 5 { print $4 }' <<<"$headers")
[[ -n $relocations && ! $relocations =~ ^0+$ ]] || fail "has no base relocations, so the loader cannot move it (DYNAMIC_BASE has no effect)"

finish "ok: $(basename "$library")"
