#!/usr/bin/env bash
# The reading of the source commit (cmake/SourceCommit.cmake) on fixture trees, as a table:
# a checkout names its HEAD; "+dirty" only when a tracked file's content differs (changed,
# staged or removed), and an untracked file is named as such but leaves the text as it is;
# two commits never read alike, a shallow clone reads as its origin, and a folder that is no
# checkout of its own (a tarball, or unpacked inside another checkout) names none. What the
# build writes and what the script prints agree, and it rewrites its files only when what
# they say changes, so a build of the same commit recompiles nothing.
# Usage: CheckSourceCommit.sh <cmake> <SourceCommit.cmake> <work folder>
set -u
export LC_ALL=C

cmake=$1 script=$2 work=$3
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"

print() { # <tree> <what>: what the script prints
  "$cmake" -DSOURCE_DIR="$1" -DVERSION=1.2.3 -DPRINT="$2" -P "$script" || fail "SourceCommit.cmake -DPRINT=$2 fails on $1"
}
out_of() { echo "$work/out/${1#"$work"/}"; } # <tree>: where its reading goes, outside it
read_commit() {                              # <tree>: writes the reading for the build and prints its version text
  "$cmake" -DSOURCE_DIR="$1" -DOUTPUT_DIR="$(out_of "$1")" -DVERSION=1.2.3 -P "$script" >/dev/null ||
    fail "SourceCommit.cmake fails on $1"
  sed -n 's/^#define KIVO_VERSION_TEXT "\(.*\)"$/\1/p' "$(out_of "$1")/KivoSourceCommit.h"
}
expect() { # <what> <tree> <expected commit> <expected changes, a line each>
  local what=$1 tree=$2 commit=$3 changes=$4 text=1.2.3 got
  [[ -z $commit ]] || text="1.2.3 (commit $commit)"
  got=$(read_commit "$tree")
  [[ $got == "$text" ]] || fail "$what: the build reads '$got', not '$text'"
  got=$(print "$tree" text)
  [[ $got == "$text" ]] || fail "$what: -DPRINT=text says '$got', not '$text'"
  got=$(print "$tree" commit)
  [[ $got == "$commit" ]] || fail "$what: -DPRINT=commit says '$got', not '$commit'"
  got=$(print "$tree" changes)
  [[ $got == "$changes" ]] || fail "$what: -DPRINT=changes says [$got], not [$changes]"
}
head_of() { git -C "$1" rev-parse HEAD | cut -c1-12; }

work_folder "$work"
export GIT_AUTHOR_NAME=test GIT_AUTHOR_EMAIL=test@example.invalid GIT_COMMITTER_NAME=test \
  GIT_COMMITTER_EMAIL=test@example.invalid GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
tree=$work/tree
mkdir -p "$tree/sub"
echo one >"$tree/file"
echo inner >"$tree/sub/file"

expect "no checkout" "$tree" "" ""
git -C "$tree" init -q && git -C "$tree" add . && git -C "$tree" commit -qm one
first=$(head_of "$tree")
expect "a checkout" "$tree" "$first" ""
grep -qx "set(KIVO_SOURCE_COMMIT_HASH \"$(git -C "$tree" rev-parse HEAD)\")" "$(out_of "$tree")/source-commit.cmake" ||
  fail "source-commit.cmake does not hold the full hash"
expect "a folder inside the checkout" "$tree/sub" "" ""

touch -d '2000-01-01' "$(out_of "$tree")/KivoSourceCommit.h" "$(out_of "$tree")/source-commit.cmake"
read_commit "$tree" >/dev/null
[[ $(stat -c %Y "$(out_of "$tree")/KivoSourceCommit.h") == "$(date -d 2000-01-01 +%s)" ]] ||
  fail "a second reading of the same commit rewrote KivoSourceCommit.h"

echo untracked >"$tree/new"
mkdir "$tree/newdir" && echo untracked >"$tree/newdir/a;b"
touch "$tree/file"
expect "untracked files and a touched one" "$tree" "$first" $'untracked new\nuntracked newdir/'
echo two >"$tree/file"
expect "a changed tracked file" "$tree" "$first+dirty" $'dirty file\nuntracked new\nuntracked newdir/'
[[ $(stat -c %Y "$(out_of "$tree")/KivoSourceCommit.h") != "$(date -d 2000-01-01 +%s)" ]] ||
  fail "a changed reading did not rewrite KivoSourceCommit.h"
git -C "$tree" checkout -q file && git -C "$tree" add new
expect "a new file staged" "$tree" "$first+dirty" $'dirty new\nuntracked newdir/'
git -C "$tree" rm -q --cached new && rm -r "$tree/new" "$tree/newdir" && rm "$tree/sub/file"
expect "a removed tracked file" "$tree" "$first+dirty" "dirty sub/file"
git -C "$tree" commit -qam two
second=$(head_of "$tree")
expect "the next commit" "$tree" "$second" ""
[[ $first != "$second" ]] || fail "two commits read alike"

git clone -q --depth 1 "file://$tree" "$work/shallow"
expect "a shallow clone" "$work/shallow" "$second" ""

finish "ok: the source commit reads as it should in every fixture tree"
