#!/usr/bin/env bash
# The build's reading of the source commit (cmake/SourceCommit.cmake) on fixture trees, as
# a table: a checkout names its HEAD, "+dirty" only when a tracked file's content differs,
# two commits never read alike, a shallow clone reads as its origin, and a folder that is
# no checkout of its own (a tarball, or unpacked inside another checkout) names none. The
# reading agrees with ExpectedVersionText.sh, which the archive tests use, and it rewrites
# its files only when what they say changes, so a build of the same commit recompiles
# nothing.
# Usage: CheckSourceCommit.sh <cmake> <SourceCommit.cmake> <work folder>
set -u
export LC_ALL=C

cmake=$1 script=$2 work=$3
expected_text=$(dirname "$0")/ExpectedVersionText.sh
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"

work_folder "$work"
export GIT_AUTHOR_NAME=test GIT_AUTHOR_EMAIL=test@example.invalid GIT_COMMITTER_NAME=test \
    GIT_COMMITTER_EMAIL=test@example.invalid GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
tree=$work/tree
mkdir -p "$tree/sub"
echo one >"$tree/file"
echo inner >"$tree/sub/file"

read_commit() { # <tree>: writes the reading into <tree>.out and prints its version text
    "$cmake" -DSOURCE_DIR="$1" -DOUTPUT_DIR="$1.out" -DVERSION=1.2.3 -P "$script" >/dev/null ||
        fail "SourceCommit.cmake fails on $1"
    sed -n 's/^#define KIVO_VERSION_TEXT "\(.*\)"$/\1/p' "$1.out/KivoSourceCommit.h"
}
expect() { # <what> <tree> <expected version text>
    local got
    got=$(read_commit "$2")
    [[ $got == "$3" ]] || fail "$1: reads '$got', not '$3'"
    [[ $(bash "$expected_text" "$2" 1.2.3) == "$3" ]] || fail "$1: ExpectedVersionText.sh says '$(bash "$expected_text" "$2" 1.2.3)'"
}
head_of() { git -C "$1" rev-parse HEAD | cut -c1-12; }

expect "no checkout" "$tree" "1.2.3"
git -C "$tree" init -q && git -C "$tree" add . && git -C "$tree" commit -qm one
first=$(head_of "$tree")
expect "a checkout" "$tree" "1.2.3 (commit $first)"
grep -qx "set(KIVO_SOURCE_COMMIT_HASH \"$(git -C "$tree" rev-parse HEAD)\")" "$tree.out/source-commit.cmake" ||
    fail "source-commit.cmake does not hold the full hash"
expect "a folder inside the checkout" "$tree/sub" "1.2.3"

touch -d '2000-01-01' "$tree.out/KivoSourceCommit.h" "$tree.out/source-commit.cmake"
read_commit "$tree" >/dev/null
[[ $(stat -c %Y "$tree.out/KivoSourceCommit.h") == "$(date -d 2000-01-01 +%s)" ]] ||
    fail "a second reading of the same commit rewrote KivoSourceCommit.h"

echo untracked >"$tree/new"
touch "$tree/file"
expect "an untracked file and a touched one" "$tree" "1.2.3 (commit $first)"
echo two >"$tree/file"
expect "a changed tracked file" "$tree" "1.2.3 (commit $first+dirty)"
[[ $(stat -c %Y "$tree.out/KivoSourceCommit.h") != "$(date -d 2000-01-01 +%s)" ]] ||
    fail "a changed reading did not rewrite KivoSourceCommit.h"
git -C "$tree" commit -qam two
second=$(head_of "$tree")
expect "the next commit" "$tree" "1.2.3 (commit $second)"
[[ $first != "$second" ]] || fail "two commits read alike"

git clone -q --depth 1 "file://$tree" "$work/shallow"
expect "a shallow clone" "$work/shallow" "1.2.3 (commit $second)"

finish "ok: the source commit reads as it should in every fixture tree"
