#!/usr/bin/env bash
# Every script a user runs answers --help with its usage on standard output, beginning with
# "usage:", nothing on standard error and status 0, and refuses an unknown option with
# status 2 and nothing on standard output; neither does anything else. Each script runs as
# a copy in an empty tree of its own, so that one that ignored an option would act on that
# tree instead of the sources (and would be stopped after a while); the files its folder's
# lib/ holds, which scripts source, are copied beside it.
# Usage: CheckScriptsHelp.sh FOLDER_OR_SCRIPT...   (a folder: its *.sh and *.py files)
set -u
export LC_ALL=C
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"
work_folder

# run <copy> <argument>: sets out, err and status. A script runs as its usage says: python3
# for *.py, bash for the others.
run() {
  local interpreter=bash
  [[ $1 == *.py ]] && interpreter=python3
  out=$(timeout 30 "$interpreter" "$1" "$2" 2>"$work/err")
  status=$?
  err=$(cat "$work/err")
}

shopt -s nullglob
scripts=()
for path in "$@"; do
  if [[ -d $path ]]; then scripts+=("$path"/*.sh "$path"/*.py); else scripts+=("$path"); fi
done
checked=0
for script in "${scripts[@]}"; do
  name=$(basename "$(dirname "$script")")/$(basename "$script")
  # Two folders down, so that the script's own `cd "$(dirname "$0")/.."` (or /../..)
  # stays inside its tree.
  tree=$work/$checked
  copy=$tree/a/b/$name
  mkdir -p "$(dirname "$copy")"
  cp "$script" "$copy"
  if [[ -d $(dirname "$script")/lib ]]; then cp -r "$(dirname "$script")/lib" "$(dirname "$copy")/"; fi
  checked=$((checked + 1))

  run "$copy" --help
  ((status == 0)) || fail "$name --help exits with $status"
  [[ $out == usage:* ]] || fail "$name --help does not print its usage first"
  [[ -z $err ]] || fail "$name --help writes to standard error: $err"

  run "$copy" --no-such-option
  ((status == 2)) || fail "$name --no-such-option exits with $status, not 2"
  [[ -z $out ]] || fail "$name --no-such-option writes to standard output: $out"
  [[ -n $err ]] || fail "$name --no-such-option says nothing on standard error"
done
((checked > 0)) || fail "no script found in $*"
finish "ok: $checked scripts answer --help and refuse an unknown option"
