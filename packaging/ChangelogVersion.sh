#!/usr/bin/env bash
# Checks that a version is the newest release of a changelog: its first release heading,
# "## [<version>] - <YYYY-MM-DD>", below "## [Unreleased]" if that is there, with every
# later heading an older version than the one above it. Says what is wrong otherwise.
# Usage: ChangelogVersion.sh <CHANGELOG.md> <version>
set -u
export LC_ALL=C
changelog=$1 version=$2

mapfile -t headings < <(grep -E '^## \[' "$changelog" | grep -vx '## \[Unreleased\]')
if ((${#headings[@]} == 0)); then
  echo "$changelog has no release heading '## [<version>] - <date>'"
  exit 1
fi
previous=""
for heading in "${headings[@]}"; do
  if [[ ! $heading =~ ^'## ['([0-9]+\.[0-9]+\.[0-9]+)'] - '[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]]; then
    echo "$changelog: '$heading' is no heading '## [<version>] - <YYYY-MM-DD>'"
    exit 1
  fi
  release=${BASH_REMATCH[1]}
  if [[ -n $previous && $(printf '%s\n%s\n' "$release" "$previous" | sort -V | tail -n 1) != "$previous" ||
  $release == "$previous" ]]; then
    echo "$changelog: $release is listed below $previous, which is not newer"
    exit 1
  fi
  previous=$release
done
newest=$(sed -E 's/^## \[([^]]+)\].*/\1/' <<<"${headings[0]}")
if [[ $newest != "$version" ]]; then
  echo "the version is $version, but the newest release of $changelog is $newest"
  exit 1
fi
