#!/usr/bin/env bash
# test-lib.sh, which every test script's verdict passes through, run by small scripts that
# source it as the tests do: a failed check makes the script's status 1 with its FAIL line
# and no ok line, also when later checks pass; no failure prints the ok line with status 0;
# the subject heads each FAIL line; work_folder empties the folder it is given (a name with a
# space and a leading "-" too) and removes its temporary one when the script exits, whatever
# its status. Its own verdict is counted here, not by test-lib.sh.
# Usage: CheckTestLib.sh <test-lib.sh> <work folder>
set -u
export LC_ALL=C

lib=$(realpath -- "$1") work=$2
problems=0

problem() {
  echo "FAIL: $*"
  problems=$((problems + 1))
}

# run <case> <script body>: runs the body after sourcing test-lib.sh; sets out and status.
run() {
  printf 'source %q\n%s\n' "$lib" "$2" >"$work/case.sh"
  out=$(cd "$work" && bash case.sh 2>&1)
  status=$?
}

# expect <case> <status> <output> <script body>
expect() {
  run "$1" "$4"
  [[ $status == "$2" && $out == "$3" ]] ||
    problem "$1: status $status and [$out], not $2 and [$3]"
}

rm -rf -- "$work"
mkdir -p -- "$work"

expect "no failure" 0 "ok: all" 'finish "ok: all"'
expect "a failure, then checks that pass" 1 "FAIL: one" 'fail one; true; finish "ok: all"'
expect "two failures" 1 $'FAIL: one\nFAIL: two' 'fail one; fail two; finish "ok: all"'
expect "a failure counted" 0 "2" 'fail one >/dev/null; fail two >/dev/null; echo "$failures"'
expect "a subject" 1 "FAIL: lib.so: no symbol" 'subject=lib.so; fail "no symbol"; finish ok'

given="$work/- given folder"
mkdir -p "$given/old"
: >"$given/old/stale"
expect "a given folder made afresh" 0 "empty" \
  "work_folder $(printf '%q' "$given"); [[ \$work == $(printf '%q' "$given") && -d \$work && -z \$(ls -A \"\$work\") ]] && echo empty"
[[ -d $given && ! -e $given/old ]] || problem "a given folder made afresh: $given holds $(ls -A "$given")"

for verdict in 'finish ok' 'fail bad; finish ok'; do
  run "a temporary folder" "work_folder; echo \"\$work\" >made; [[ -d \$work ]] || echo missing; $verdict"
  made=$(cat "$work/made")
  [[ -n $made && ! -e $made && $out != *missing* ]] ||
    problem "a temporary folder, after '$verdict': made [$made], there after the exit: $([[ -e $made ]] && echo yes || echo no), output [$out]"
done

((problems == 0)) || exit 1
echo "ok: test-lib.sh fails a script that failed a check, and makes and removes its work folders"
