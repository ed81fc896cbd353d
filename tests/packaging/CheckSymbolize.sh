#!/usr/bin/env bash
# Checks scripts/symbolize.py on a shipped add-in and its debug file, unpacked side by side
# as an administrator would: an offset inside an export (taken from the file's own export
# table, so the image base is the script's to add) and one inside a function that is no
# export (from the debug file's symbols) resolve to their functions and source files, with
# llvm-symbolizer and with addr2line, also given as NAME+0xN and with the debug file alone;
# an address instead of an offset, a debug file of another build, a missing debug file and a
# wrong command line are refused with their status.
# For a DLL with a PDB file, llvm-symbolizer also resolves through the PDB alone, and another
# DLL's PDB in its place is refused.
# Usage: CheckSymbolize.sh <symbolize.py> <add-in> <its debug file> <export> <its source>
#                          <internal function> <its source> [<its PDB> <another DLL's PDB>]
set -u
export LC_ALL=C

symbolize=$1 shipped=$2 debug=$3
export_name=$4 export_source=$5 function=$6 function_source=$7 pdb=${8:-} other_pdb=${9:-}
name=$(basename "$shipped")
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"
subject=$name

# The last frame is the function the address lies in; the others were inlined into it.
expect_frame() { # <case> <function> <source> <symbolize arguments>...
  local what=$1 function=$2 source=${3#./} out status last
  shift 3
  out=$(python3 "$symbolize" "$@" 2>&1)
  status=$?
  last=$(tail -n 1 <<<"$out")
  last=${last//\\//} # a PDB names its sources with backslashes
  if ((status != 0)); then
    fail "$what: status $status: $out"
  elif [[ ! $last =~ ^\ +(\(inlined\ by\)\ )?(\(anonymous\ namespace\)::)?${function}(\(.*\))?\ at\ (.*[/\\])?${source}:[0-9]+ ]]; then
    fail "$what: the last frame is not $function in $source: $out"
  else
    echo "$what: $(paste -sd' ' <<<"$out" | tr -s ' ')"
  fi
}
expect_refusal() { # <case> <status> <text> <symbolize arguments>...
  local what=$1 expected=$2 text=$3 out status
  shift 3
  out=$(python3 "$symbolize" "$@" 2>&1)
  status=$?
  if ((status != expected)); then
    fail "$what: status $status instead of $expected: $out"
  elif [[ $out != *"$text"* ]]; then
    fail "$what: does not say '$text': $out"
  fi
}
hex() { printf '0x%x' "$1"; }

work_folder
mkdir "$work/unpacked"
cp "$shipped" "$debug" "$work/unpacked/"
file=$work/unpacked/$name
debug_copy=$work/unpacked/$(basename "$debug")

if [[ $(od -An -tx1 -N2 "$shipped" | tr -d ' ') == 4d5a ]]; then
  objdump=x86_64-w64-mingw32-objdump
  headers=$("$objdump" -p "$shipped")
  image_base=$((16#$(awk '$1 == "ImageBase" { print $2; exit }' <<<"$headers")))
  # The export's RVA: its name's index in the name table, plus the ordinal base, is its
  # ordinal; the address table lists each ordinal's RVA.
  export_offset=$(awk -v n="$export_name" '
        /Export Address Table -- Ordinal Base/ { base = $NF; next }
        /^\t\[ *[0-9]+\] \+base\[ *[0-9]+\]/ {
            s = $0; sub(/.*\+base\[ */, "", s); sub(/\].*/, "", s); rva[s + 0] = $(NF - 2); next
        }
        /^\[Ordinal\/Name Pointer\] Table/ { names = 1; next }
        names && NF == 0 { names = 0 }
        names && $NF == n { s = $0; sub(/^\t\[ */, "", s); sub(/\].*/, "", s); ordinal = s + base }
        END { if (ordinal in rva) print rva[ordinal] }' <<<"$headers")
  export_offset=$((16#$export_offset))
else
  image_base=0
  export_offset=$(readelf --dyn-syms -W "$shipped" | awk -v n="$export_name" '$8 == n { print $2; exit }')
  export_offset=$((16#$export_offset))
fi
((export_offset > 0)) || {
  echo "FAIL: $name: no export $export_name"
  exit 1
}

# The middle of the internal function, from its first instruction to its last, as gdb
# disassembles it through the debug file beside the add-in.
read -r start end < <(gdb -nx -batch -ex "disassemble $function" "$file" 2>/dev/null |
  awk '/^ +0x[0-9a-f]+ / { a = $1; if (first == "") first = a } END { if (first != "") print first, a }')
[[ -n ${start:-} && -n ${end:-} ]] || {
  echo "FAIL: $name: gdb finds no function $function through $(basename "$debug")"
  exit 1
}
function_offset=$((start + (end - start) / 2 - image_base))

# llvm-symbolizer 14 misnames functions of the Linux add-ins, which are optimised at the link
# as one (symbolize.py says why): on Linux only binutils is the script's to use.
tools=(addr2line)
((image_base != 0)) && tools=(llvm-symbolizer addr2line)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || {
    fail "$tool is not installed (scripts/install-deps.sh installs it)"
    continue
  }
  expect_frame "$tool, export" "$export_name" "$export_source" --tool "$tool" "$file" "$(hex $((export_offset + 4)))"
  expect_frame "$tool, function" "$function" "$function_source" --tool "$tool" "$file" "$(hex "$function_offset")"
  expect_frame "$tool, named export" "$export_name" "$export_source" --tool "$tool" "$file" "$export_name+0x4"
  # A name with a namespace (contract::ReadMessage) is no NAME+0x form: its offset serves.
  [[ $function == *::* ]] ||
    expect_frame "$tool, named function" "$function" "$function_source" --tool "$tool" "$file" "$function+0x4"
done
expect_frame "debug file alone" "$function" "$function_source" "$debug_copy" "$(hex "$function_offset")"

# With a DLL, the address a debugger shows is the image base plus the offset; on Linux, an
# address in the process.
if ((image_base != 0)); then
  address=$((image_base + function_offset))
else
  address=$((0x7f0000000000 + function_offset))
fi
expect_refusal "an address for an offset" 1 "is not in the code" "$file" "$(hex "$address")"
expect_refusal "no such function" 1 "no function kivoNoSuchFunction" "$file" kivoNoSuchFunction+0x4
expect_refusal "not hexadecimal" 2 "not hexadecimal" "$file" 1234
expect_refusal "unknown option" 2 "unknown option --offset" --offset 0x10 "$file"
expect_refusal "no offset" 2 "needs a file and at least one offset" "$file"

# One byte of the debug file inverted.
middle=$(($(stat -c %s "$debug") / 2))
byte=$(od -An -tu1 -j "$middle" -N1 "$debug" | tr -d ' ')
printf '%b' "\\$(printf '%03o' $((byte ^ 0xff)))" | dd of="$debug_copy" bs=1 seek="$middle" conv=notrunc status=none
cmp -s "$debug" "$debug_copy" && fail "the debug file's copy did not change"
expect_refusal "changed debug file" 1 "is not the debug file of" "$file" "$(hex "$function_offset")"
rm "$debug_copy"
expect_refusal "no debug file" 1 "no debug file $(basename "$debug") beside" "$file" "$(hex "$function_offset")"

if [[ -n $pdb ]]; then
  pdb_copy=$work/unpacked/$(basename "$pdb")
  cp "$pdb" "$pdb_copy"
  expect_frame "PDB alone" "$function" "$function_source" --tool llvm-symbolizer "$file" "$(hex "$function_offset")"
  expect_frame "PDB alone, export" "$export_name" "$export_source" "$file" "$export_name+0x4"
  cp "$other_pdb" "$pdb_copy"
  expect_refusal "another DLL's PDB" 1 "is not the PDB of" "$file" "$(hex "$function_offset")"
fi

finish "ok: $name resolves through $(basename "$debug")"
