#!/usr/bin/env bash
# Runs the stack guard probe on a built Windows add-in: the guard's address in the image is
# its address in the debug file's DWARF, as gdb reads it, less the DLL's image base.
# Usage: CheckStackGuardSeeded.sh <runner> <stack_guard_probe.exe> <add-in .dll> <its .debug file>
set -u
export LC_ALL=C

runner=$1 probe=$2 dll=$3 debug=$4
address=$(gdb -nx -batch -ex "info address __stack_chk_guard" "$debug" 2>/dev/null |
  sed -n 's/.* at address 0x\([0-9a-f]*\)\.$/\1/p')
[[ -n $address ]] || {
  echo "FAIL: no __stack_chk_guard in $(basename "$debug")"
  exit 1
}
image_base=$(x86_64-w64-mingw32-objdump -p "$dll" | awk '$1 == "ImageBase" { print $2; exit }')
[[ $image_base =~ ^[0-9a-f]+$ ]] || {
  echo "FAIL: cannot read the image base of $(basename "$dll")"
  exit 1
}
exec "$runner" "$probe" "$dll" "$(printf '%x' $((16#$address - 16#$image_base)))"
