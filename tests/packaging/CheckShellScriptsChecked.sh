#!/usr/bin/env bash
# scripts/check-shell.sh, run as a copy in a fixture checkout of its own, checks every kind
# of shell script it is for and nothing else: a finding in a *.sh file, a *.sh.in template
# (bash without a first line of its own), .ci/run, a file without extension run by bash and
# a template run by sh fails it, naming the file; on the clean tree it passes, counting
# exactly those files, with a Python program and a file that is not tracked left out, and a
# variable that a sourced file sets is known through the file it sources; a script indented
# otherwise than shfmt -i 2 -ci lays it out fails too, with the difference shown.
# Usage: CheckShellScriptsChecked.sh <scripts/check-shell.sh> <work folder>
set -u
export LC_ALL=C

script=$1
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"

# An unchecked cd is a finding at warning level in sh and in bash alike.
readonly finding='cd "$(dirname "$0")"'

# The clean fixture: each kind of script once, and what must be left out.
make_tree() {
  rm -rf "$tree"
  mkdir -p "$tree/scripts" "$tree/.ci" "$tree/tools" "$tree/lib"
  cp "$script" "$tree/scripts/check-shell.sh"
  printf '#!/usr/bin/env bash\nset -u\necho plain\n' >"$tree/tools/plain.sh"
  printf 'set -u\nvalue='\''@VALUE@'\''\n[[ -n $value ]] && echo "$value"\n' >"$tree/tools/template.sh.in"
  printf '#!/usr/bin/env bash\nset -u\nexec bash tools/plain.sh\n' >"$tree/.ci/run"
  printf '#!/bin/bash\nset -u\necho tool\n' >"$tree/tools/tool"
  printf '#!/bin/sh\nexec "@PROGRAM@" "$@"\n' >"$tree/tools/runner.in"
  printf '#!/usr/bin/env python3\nif [[ x ]]; then fi\n' >"$tree/tools/program.py"
  printf '# shellcheck shell=bash disable=SC2034\nsetting=1\n' >"$tree/lib/settings.sh"
  printf '#!/usr/bin/env bash\nset -u\n# shellcheck source=SCRIPTDIR/settings.sh\nsource "$(dirname "$0")/settings.sh"\necho "$setting"\n' \
    >"$tree/lib/user.sh"
  git -C "$tree" init -q && git -C "$tree" add . && git -C "$tree" commit -qm fixture
  printf '#!/usr/bin/env bash\n%s\n' "$finding" >"$tree/tools/untracked.sh"
}

# check: runs the copy; sets status and out.
check() {
  out=$(bash "$tree/scripts/check-shell.sh" 2>&1)
  status=$?
}

work_folder "$2"
export GIT_AUTHOR_NAME=test GIT_AUTHOR_EMAIL=test@example.invalid GIT_COMMITTER_NAME=test \
  GIT_COMMITTER_EMAIL=test@example.invalid GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
tree=$work/tree
make_tree
check
[[ $status == 0 && $out == "check-shell: 8 scripts, no finding" ]] ||
  fail "the clean tree: status $status, [$out] (8 scripts expected, the untracked one left out)"

# A finding in each kind of script, one at a time, added after the first line that runs it.
while IFS='|' read -r file; do
  make_tree
  sed -i "1a $finding" "$tree/$file"
  git -C "$tree" commit -qam finding
  check
  [[ $status == 1 && $out == *"In $file line "*SC2164* ]] ||
    fail "a finding in $file: status $status, [$out]"
done <<'EOF_CASES'
tools/plain.sh
tools/template.sh.in
.ci/run
tools/tool
tools/runner.in
EOF_CASES

# A script indented by four spaces.
make_tree
printf '#!/usr/bin/env bash\nset -u\nif true; then\n    echo four\nfi\n' >"$tree/tools/plain.sh"
git -C "$tree" commit -qam layout
check
[[ $status == 1 && $out == *"tools/plain.sh"* && $out == *"+  echo four"* ]] ||
  fail "a script indented by four: status $status, [$out]"

finish "ok: check-shell.sh checks every *.sh, *.sh.in, .ci/run and sh or bash script, and nothing else, for findings and layout"
