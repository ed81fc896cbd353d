#!/usr/bin/env bash
# Checks a shipped add-in against its debug file, as unpacked from the two archives: the
# add-in carries no debug sections and no symbol table, but a .gnu_debuglink naming the
# debug file (and on Linux the build ID the debug file has too); put side by side, gdb
# finds a function of the add-in that is no export, with its source line, through the
# debug file alone.
# Usage: CheckDebugFile.sh <add-in> <its debug file> <function> <its source file>
# OBJDUMP names the objdump that reads the add-in (default objdump).
set -u
export LC_ALL=C

addin=$1 debug=$2 function=$3 source=$4
objdump=${OBJDUMP:-objdump}
name=$(basename "$addin")
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"
subject=$name

sections=$("$objdump" -h "$addin") || {
  echo "FAIL: $objdump cannot read $addin"
  exit 1
}
debug_sections=$(awk '$2 ~ /^\.(z?debug_|stab)/ { print $2 }' <<<"$sections" | tr '\n' ' ')
[[ -z $debug_sections ]] || fail "carries debug sections [ $debug_sections]"
"$objdump" -t "$addin" | grep -qx 'no symbols' || fail "carries a symbol table"
grep -q ' \.gnu_debuglink ' <<<"$sections" || fail "has no .gnu_debuglink"
# The link is the debug file's name, a zero, padding and a checksum.
link_hex=$("$objdump" -s -j .gnu_debuglink "$addin" | awk '/^ [0-9a-f]+ / { print $2 $3 $4 $5 }' | tr -d '\n')
name_hex=$(printf '%s' "$(basename "$debug")" | od -An -tx1 | tr -d ' \n')00
[[ $link_hex == "$name_hex"* ]] || fail ".gnu_debuglink does not name $(basename "$debug")"

if [[ $("$objdump" -f "$addin") == *elf64* ]]; then
  build_id() { readelf -n "$1" | sed -n 's/.*Build ID: *//p'; }
  shipped_id=$(build_id "$addin") debug_id=$(build_id "$debug")
  [[ -n $shipped_id ]] || fail "has no GNU build ID"
  [[ $shipped_id == "$debug_id" ]] || fail "build ID $shipped_id, its debug file's ${debug_id:-none}"
fi

work_folder
side_by_side=$work
cp "$addin" "$side_by_side/"
where() { gdb -nx -batch -ex "info line $function" "$side_by_side/$name" 2>&1; }
alone=$(where)
[[ $alone != *"of \"$source\""* ]] || fail "gdb finds $function without the debug file: $alone"
cp "$debug" "$side_by_side/"
found=$(where)
if [[ $found =~ Line\ [0-9]+\ of\ \"$source\" ]]; then
  echo "gdb: $found"
else
  fail "gdb does not find $function in $source through $(basename "$debug"): $found"
fi

finish "ok: $name resolves through $(basename "$debug")"
