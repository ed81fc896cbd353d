#!/usr/bin/env bash
# Prints the version text a file built from this source tree must carry after its name, as
# cmake/SourceCommit.cmake reads the tree now: a build whose text went stale, or lost its
# commit, differs from it. The cases of the reading are CheckSourceCommit.sh's.
# Usage: ExpectedVersionText.sh <source dir> <version>
# CMAKE_COMMAND names the cmake that runs it (default: cmake).
set -u
source_dir=$1 version=$2
"${CMAKE_COMMAND:-cmake}" -DSOURCE_DIR="$source_dir" -DVERSION="$version" -DPRINT=text \
  -P "$source_dir/cmake/SourceCommit.cmake"
