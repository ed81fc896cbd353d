#!/usr/bin/env bash
# Checks that the stack protector guards the functions of an add-in that hold buffers: every
# function whose frame takes 256 bytes or more (the size of the add-ins' path, name and line
# buffers) checks the stack guard. On Linux such a function reads the C library's guard at
# %fs:0x28; in a DLL it calls the add-in's own __stack_chk_fail when the guard differs on
# return. Where each function begins and ends comes from the add-in's unwind table (.eh_frame
# on Linux, .pdata in a DLL), so the stripped file is checked as it ships; a DLL's debug file
# says where __stack_chk_fail lies.
# Usage: CheckStackProtector.sh <add-in> [<its debug file>, needed for a DLL]
set -u
export LC_ALL=C

library=$1 debug=${2:-}
name=$(basename "$library")
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"
subject=$name
readonly buffer_frame=256

# Function ranges as "start end" in hexadecimal, the end excluded.
if [[ $(od -An -tx1 -N2 "$library" | tr -d ' ') == 4d5a ]]; then
  objdump=x86_64-w64-mingw32-objdump
  ranges=$("$objdump" -p "$library" | awk '
        /^The Function Table/ { table = 1; next }
        table && NF == 0 { table = 0 }
        table && $1 ~ /^[0-9a-f]+:$/ { print $2, $3 }')
  [[ -n $debug ]] || {
    echo "FAIL: $name: a DLL needs its debug file to find __stack_chk_fail"
    exit 1
  }
  fail_address=$(gdb -nx -batch -ex "info address __stack_chk_fail" "$debug" 2>/dev/null |
    sed -n 's/.* is a function at address 0x\([0-9a-f]*\)\.$/\1/p')
  [[ -n $fail_address ]] ||
    {
      echo "FAIL: $name: no stack protector (no function __stack_chk_fail in $(basename "$debug"))"
      exit 1
    }
  guard_check="(call|jmp) +0x0*${fail_address#0x}$"
else
  objdump=objdump
  ranges=$(readelf --debug-dump=frames -W "$library" | sed -n 's/.* FDE .*pc=\([0-9a-f]*\)\.\.\([0-9a-f]*\)$/\1 \2/p')
  guard_check='%fs:0x28'
fi
[[ -n $ranges ]] || {
  echo "FAIL: $name: no unwind table to find its functions in"
  exit 1
}

# Each function's largest stack adjustment and whether it checks the guard; an adjustment
# outside every range counts as a function of its own, at that address.
report=$("$objdump" -d --no-show-raw-insn "$library" |
  awk -v guard="$guard_check" -v list="$(sort <<<"$ranges")" '
    function hex(s,    v, i) { v = 0; s = tolower(s); for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1; return v }
    BEGIN { n = split(list, lines, "\n"); for (i = 1; i <= n; i++) { split(lines[i], r, " "); from[i] = hex(r[1]); to[i] = hex(r[2]); label[i] = r[1] } }
    /^ *[0-9a-f]+:\t/ {
        a = $1; sub(/:$/, "", a); address = hex(a)
        while (i_at < n && to[i_at + 1] <= address) i_at++
        key = (i_at < n && from[i_at + 1] <= address) ? label[i_at + 1] : "outside:" a
        if (match($0, /sub +\$0x[0-9a-f]+,%rsp/)) {
            s = substr($0, RSTART, RLENGTH); sub(/.*\$0x/, "", s); sub(/,.*/, "", s)
            if (hex(s) > frame[key]) frame[key] = hex(s)
        }
        if ($0 ~ guard) guarded[key] = 1
    }
    BEGIN { i_at = 0 }
    END { for (k in frame) printf "%s %d %d\n", k, frame[k], (k in guarded) }')

protected=0
while read -r start frame checks; do
  [[ -n $start ]] || continue
  ((frame >= buffer_frame)) || continue
  if ((checks)); then
    protected=$((protected + 1))
  else
    fail "the function at 0x${start#outside:} has a frame of $frame bytes and no stack protector (scripts/symbolize.py names it)"
  fi
done <<<"$report"
((protected + failures > 0)) || {
  echo "FAIL: $name: no function has a frame of $buffer_frame bytes, so this check shows nothing"
  exit 1
}
finish "ok: $name: the $protected functions with frames of $buffer_frame bytes or more check the stack guard"
