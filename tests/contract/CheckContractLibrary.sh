#!/usr/bin/env bash
# Checks the contract's C library as a program's loader sees it: it exports exactly the
# functions of its list, which are exactly the functions kivo_decode.h declares, and nothing
# of its C++ inside. Linux: the SONAME libkivo-contract.so.<major>, no run path, and no C++
# runtime needed (libstdc++, libgcc_s), only the C library. Windows: the names at the
# ordinals 1, 2, ... in the list's order, and imports from KERNEL32.dll and msvcrt.dll only.
# Usage: CheckContractLibrary.sh <library> <export list> <kivo_decode.h> <major version>
# OBJDUMP names mingw-w64's objdump for a DLL (default x86_64-w64-mingw32-objdump).
set -u
export LC_ALL=C

library=$1 export_list=$2 header=$3 major=$4
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"
subject=$(basename "$library")

listed=$(grep -E '^[a-z_]' "$export_list" | tr -d '\r')
declared=$(grep -oE '^KIVO_API [^(]*[ *]kivo_[a-z_]+\(' "$header" | sed -E 's/.*[ *](kivo_[a-z_]+)\($/\1/' | sort)
[[ $declared == "$(sort <<<"$listed")" ]] ||
  fail "kivo_decode.h declares [ $(tr '\n' ' ' <<<"$declared")], the list has [ $(sort <<<"$listed" | tr '\n' ' ')]"

[[ -f $library ]] || {
  echo "FAIL: no file $library"
  exit 1
}
if [[ $library == *.dll ]]; then
  objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
  headers=$("$objdump" -p "$library") || {
    echo "FAIL: $objdump cannot read $library"
    exit 1
  }
  # The name table: "[index] name", each index + the ordinal base being its ordinal.
  exported=$(awk '
        /Export Address Table -- Ordinal Base/ { base = $NF; next }
        /^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
        on && NF == 0 { on = 0 }
        on && /^\t\[ *[0-9]+\] / { s = $0; sub(/^\t\[ */, "", s); sub(/\].*/, "", s); print s + base, $NF }
        ' <<<"$headers" | sort -n)
  expected=$(awk '{ print NR, $1 }' <<<"$listed")
  [[ $exported == "$expected" ]] ||
    fail "exports [ $(tr '\n' ' ' <<<"$exported")] instead of [ $(tr '\n' ' ' <<<"$expected")]"
  dlls=$(awk '/^\tDLL Name: / { print tolower($3) }' <<<"$headers" | sort -u | tr '\n' ' ')
  [[ $dlls == "kernel32.dll msvcrt.dll " ]] || fail "imports from [ $dlls] instead of KERNEL32.dll and msvcrt.dll"
else
  dynamic=$(readelf -d -W "$library") || {
    echo "FAIL: readelf cannot read $library"
    exit 1
  }
  soname=$(sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p' <<<"$dynamic")
  [[ $soname == "libkivo-contract.so.$major" ]] || fail "SONAME [$soname] instead of libkivo-contract.so.$major"
  # Dynamic symbol rows: Num: Value Size Type Bind Vis Ndx Name[@version]
  exported=$(readelf --dyn-syms -W "$library" |
    awk '$1 ~ /^[0-9]+:$/ && NF >= 8 && $5 != "LOCAL" && $7 != "UND" { sub(/@.*/, "", $8); print $8 }' | sort)
  [[ $exported == "$(sort <<<"$listed")" ]] ||
    fail "exports [ $(comm -23 <(echo "$exported") <(sort <<<"$listed") | tr '\n' ' ')] beyond the list and lacks [ $(comm -13 <(echo "$exported") <(sort <<<"$listed") | tr '\n' ' ')]"
  needed=$(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic" | sort | tr '\n' ' ')
  for library_needed in $needed; do
    case $library_needed in
      libc.so.6 | libm.so.6 | ld-linux-x86-64.so.2) ;;
      *) fail "needs $library_needed" ;;
    esac
  done
  if grep -Eq '\((RPATH|RUNPATH)\)' <<<"$dynamic"; then fail "has a run path"; fi
fi

finish "ok: $(basename "$library") exports the $(wc -l <<<"$listed") functions of kivo_decode.h and nothing else"
