#!/usr/bin/env bash
# Checks that a Windows program imports from exactly the given DLLs (names in lower case).
# Usage: CheckImports.sh <program> <dll>...   OBJDUMP names mingw-w64's objdump.
set -u
export LC_ALL=C
program=$1
shift
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
imports=$("$objdump" -p "$program" | awk '/^\tDLL Name: / { print tolower($3) }' | sort -u | tr '\n' ' ')
expected=$(printf '%s\n' "$@" | sort -u | tr '\n' ' ')
if [[ $imports != "$expected" ]]; then
  echo "FAIL: $(basename "$program") imports from [ $imports] instead of [ $expected]"
  exit 1
fi
echo "ok: $(basename "$program") imports from [ $imports] alone"
