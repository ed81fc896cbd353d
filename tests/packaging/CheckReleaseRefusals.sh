#!/usr/bin/env bash
# What scripts/release.sh refuses, shown with --check on fixture checkouts that hold its
# files and a CMakeLists.txt and CHANGELOG.md of their own (never the project's own
# state): a clean commit tagged v<version> (annotated) whose changelog names its version as
# the newest release passes; entries under [Unreleased], a changed or an untracked file, a
# version the changelog does not name as its newest release, a missing, lightweight or
# misplaced tag and a folder that is no checkout are refused; --snapshot takes all but the
# last and names the archives <version>-snapshot.<commit>[+dirty], +dirty for a changed
# file and not for an untracked one.
# Usage: CheckReleaseRefusals.sh <source dir> <work folder>
set -u
export LC_ALL=C
source_dir=$1 work=$2
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"
export GIT_AUTHOR_NAME=test GIT_AUTHOR_EMAIL=test@example.invalid GIT_COMMITTER_NAME=test \
  GIT_COMMITTER_EMAIL=test@example.invalid GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1

released='# Changelog

## [Unreleased]

## [1.2.0] - 2027-01-10

- what changed

## [1.1.0] - 2026-12-22

- the first release
'
fixture() { # <name> <CMake version> <changelog>: a fresh committed checkout, tagged v<version>
  local tree=$work/$1
  rm -rf "$tree"
  mkdir -p "$tree/scripts" "$tree/packaging" "$tree/cmake"
  cp "$source_dir/scripts/release.sh" "$tree/scripts/"
  cp "$source_dir/cmake/SourceCommit.cmake" "$tree/cmake/"
  cp "$source_dir/packaging/ChangelogVersion.sh" "$tree/packaging/"
  printf 'cmake_minimum_required(VERSION 3.25)\nproject(kivo VERSION %s LANGUAGES C CXX)\n' "$2" >"$tree/CMakeLists.txt"
  printf '%s' "$3" >"$tree/CHANGELOG.md"
  git -C "$tree" init -q && git -C "$tree" add . && git -C "$tree" commit -qm fixture
  git -C "$tree" tag -a "v$2" -m "Release $2"
  echo "$tree"
}
expect() { # <what> <tree> <status> <text in the output> <release.sh arguments>...
  local what=$1 tree=$2 status=$3 text=$4
  shift 4
  local output got
  output=$(cd "$tree" && bash scripts/release.sh --check "$@" 2>&1)
  got=$?
  ((got == status)) || fail "$what: release.sh --check $* exits with $got, not $status: $output"
  [[ $output == *"$text"* ]] || fail "$what: the output does not say '$text': $output"
}

work_folder "$work"
tree=$(fixture clean 1.2.0 "$released")
commit=$(git -C "$tree" rev-parse HEAD | cut -c1-12)
expect "a clean release" "$tree" 0 "the archives of 1.2.0 (commit $commit)"
expect "a clean snapshot" "$tree" 0 "the archives of 1.2.0-snapshot.$commit " --snapshot

tree=$(fixture unreleased 1.2.0 "${released/'## [Unreleased]'/$'## [Unreleased]\n\n- not yet released'}")
commit=$(git -C "$tree" rev-parse HEAD | cut -c1-12)
expect "entries under [Unreleased]" "$tree" 1 "holds entries under [Unreleased]"
expect "a snapshot with entries under [Unreleased]" "$tree" 0 "1.2.0-snapshot.$commit " --snapshot

tree=$(fixture changed 1.2.0 "$released")
commit=$(git -C "$tree" rev-parse HEAD | cut -c1-12)
echo "# changed" >>"$tree/CMakeLists.txt"
expect "a changed file" "$tree" 1 "the tree differs from its commit $commit:"$'\n'"dirty CMakeLists.txt"
expect "a snapshot of a changed tree" "$tree" 0 "1.2.0-snapshot.$commit+dirty" --snapshot

tree=$(fixture untracked 1.2.0 "$released")
commit=$(git -C "$tree" rev-parse HEAD | cut -c1-12)
touch "$tree/stray"
expect "an untracked file" "$tree" 1 "the tree differs from its commit $commit:"$'\n'"untracked stray"
expect "a snapshot with an untracked file" "$tree" 0 "the archives of 1.2.0-snapshot.$commit " --snapshot

tree=$(fixture behind 1.3.0 "$released")
expect "a version the changelog does not name" "$tree" 1 "the newest release of CHANGELOG.md is 1.2.0"

# The tag: missing, lightweight, or naming an earlier commit.
tree=$(fixture untagged 1.2.0 "$released")
git -C "$tree" tag -d v1.2.0 >/dev/null
commit=$(git -C "$tree" rev-parse HEAD | cut -c1-12)
expect "no tag" "$tree" 1 'no tag v1.2.0: tag the release'"'"'s commit with git tag -a v1.2.0'
expect "a snapshot without a tag" "$tree" 0 "1.2.0-snapshot.$commit " --snapshot
git -C "$tree" tag v1.2.0
expect "a lightweight tag" "$tree" 1 "v1.2.0 is a lightweight tag"
tree=$(fixture moved-on 1.2.0 "$released")
tagged=$(git -C "$tree" rev-parse HEAD | cut -c1-12)
git -C "$tree" commit -q --allow-empty -m later
expect "a tag on an earlier commit" "$tree" 1 "v1.2.0 names the commit $tagged, not this one"

tree=$(fixture no-checkout 1.2.0 "$released")
rm -rf "$tree/.git"
expect "no checkout" "$tree" 1 "no git checkout of its own"
expect "a snapshot of no checkout" "$tree" 1 "no git checkout of its own" --snapshot

finish "ok: release.sh refuses what it should, and --snapshot names the archives by the commit"
