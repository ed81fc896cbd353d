#!/usr/bin/env bash
# Runs the add-in check on a library built with known faults: it must fail, and report
# each fault given as a pattern.
# Usage: ExpectAbiFaults.sh <check script> <library> <export list> <host list> <pattern>...
set -u
check=$1 library=$2 exports=$3 hosts=$4
shift 4
output=$(bash "$check" "$library" "$exports" "$hosts")
status=$?
echo "$output"
if ((status == 0)); then
  echo "FAIL: the check passed a library with known faults"
  exit 1
fi
missed=0
for pattern in "$@"; do
  if ! grep -Eq -- "$pattern" <<<"$output"; then
    echo "FAIL: the check did not report: $pattern"
    missed=1
  fi
done
exit $missed
