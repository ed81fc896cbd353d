#!/usr/bin/env bash
# Prints the version text a file built from this source tree must carry after its name:
# "<version> (commit <12 hex digits>[+dirty])" in a git checkout of its own, "+dirty" when a
# tracked file differs from HEAD, and "<version>" alone elsewhere. Written apart from the
# build's own reading (cmake/SourceCommit.cmake), so that a build whose text went stale or
# lost its commit is seen.
# Usage: ExpectedVersionText.sh <source dir> <version>
set -u
source_dir=$1 version=$2
git=(git --no-optional-locks -C "$source_dir")
top=$("${git[@]}" rev-parse --show-toplevel 2>/dev/null) &&
    [[ $(realpath "$top") == "$(realpath "$source_dir")" ]] &&
    commit=$("${git[@]}" rev-parse HEAD 2>/dev/null) || { echo "$version"; exit 0; }
commit=${commit:0:12}
[[ -z $("${git[@]}" status --porcelain --untracked-files=no) ]] || commit+=+dirty
echo "$version (commit $commit)"
