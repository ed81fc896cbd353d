#!/usr/bin/env bash
# Every script a user runs answers --help: its usage on standard output, beginning with
# "usage:", nothing on standard error, status 0, and nothing else done (a script that
# ignored the option would be stopped after a while).
# Usage: CheckScriptsHelp.sh <scripts folder>
set -u
export LC_ALL=C
failures=0
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
for script in "$1"/*.sh; do
    name=$(basename "$script")
    out=$(timeout 30 bash "$script" --help 2>"$errors")
    status=$?
    err=$(cat "$errors")
    ((status == 0)) || { echo "FAIL: $name --help exits with $status"; failures=$((failures + 1)); }
    [[ $out == usage:* ]] || { echo "FAIL: $name --help does not print its usage first"; failures=$((failures + 1)); }
    [[ -z $err ]] || { echo "FAIL: $name --help writes to standard error: $err"; failures=$((failures + 1)); }
done
((failures == 0)) && echo "ok: every script in $1 answers --help"
exit $((failures > 0))
