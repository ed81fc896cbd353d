#!/usr/bin/env bash
# Configures and builds the project a second time, from an empty folder, for the checks
# that compare a second build with this one: all of it, as every archive's component may
# need something of its own built. It runs beside the suite's other tests, so it takes
# KIVO_JOBS jobs (scripts/test-all.sh sets it), 4 when that is not set. Its output goes to
# <folder>.log and is shown when the build fails.
# Usage: SecondBuild.sh <cmake> <empty folder to build in> <configure arguments>...
set -u

default_jobs=4

cmake=$1 tree=$2
shift 2
jobs=${KIVO_JOBS:-$default_jobs}
if [[ ! $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "FAIL: KIVO_JOBS is \"$jobs\", not a number of jobs"
  exit 2
fi
rm -rf "$tree"
mkdir -p "$tree"
log=$tree.log
if ! { "$cmake" "$@" -B "$tree" && "$cmake" --build "$tree" -j "$jobs"; } >"$log" 2>&1; then
  cat "$log"
  echo "FAIL: the second build failed"
  exit 1
fi
echo "ok: built again in $tree with $jobs jobs"
