#!/usr/bin/env bash
# Builds every configuration and runs its whole test suite: the Linux deliverables, the
# sanitizer builds and the Windows build (mingw-w64) under Wine. Prints one line per suite
# and, for a suite that fails, its failures in full; each build's and each suite's whole
# output goes to a log it names. Fails when anything failed.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/jobs-option.sh
source scripts/lib/jobs-option.sh

readonly logs=build/test-all

usage() {
  echo "usage: bash scripts/test-all.sh [-j N]"
  echo "  installs what the builds and tests need (scripts/install-deps.sh --windows --schemas;"
  echo "  the schemas come from the npm registry), then builds and tests each preset in turn:"
  echo "  linux, linux-asan, linux-tsan and windows (under Wine). It prints one line per"
  echo "  preset, with ctest's closing line (\"100% tests passed, ...\"), and the failures in"
  echo "  full; the whole output is in $logs/PRESET.build.log and $logs/PRESET.test.log"
  echo "  -j N   build with N jobs and run N tests at once; the suite's second build of the"
  echo "         project takes N jobs too (KIVO_JOBS) (default: every core, $(nproc) here)"
  echo "exit status: 0 when every suite passed, 1 when a build or a test failed"
}

# What a failed build printed, without the configure step's notes and ninja's progress.
build_failures() {
  grep -vE '^-- |^\[[0-9]+/[0-9]+\] ' "$1" || true
}

# What a failed suite printed, without the start and the pass of each test that passed and
# the time per label.
test_failures() {
  awk '/^ *Start +[0-9]+: / || /^Test project / { next }
       /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .* (Passed|\*\*\*Skipped) +[0-9.]+ sec$/ { next }
       /^Label Time Summary:/ { labels = 1; next }
       labels && /^$/ { labels = 0; next }
       !labels { print }' "$1"
}

read_jobs_options test-all.sh "$@"

bash scripts/install-deps.sh --windows --schemas

mkdir -p "$logs"
# The job count of the tests that build the project again (tests/packaging/SecondBuild.sh).
export KIVO_JOBS=$jobs
failed=()
for preset in linux linux-asan linux-tsan windows; do
  build_log=$logs/$preset.build.log
  test_log=$logs/$preset.test.log
  printf '%-11s ' "$preset"
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$jobs"; } \
    >"$build_log" 2>&1; then
    echo "the build failed ($build_log):"
    build_failures "$build_log"
    failed+=("$preset")
    continue
  fi
  # ctest's status decides; its closing line only reports.
  status=0
  ctest --preset "$preset" -j "$jobs" >"$test_log" 2>&1 || status=$?
  summary=$(grep -E '^[0-9]+% tests passed' "$test_log" | tail -n 1 || true)
  echo "${summary:-ctest ended with status $status} ($test_log)"
  if ((status != 0)); then
    test_failures "$test_log"
    failed+=("$preset")
  fi
done

if ((${#failed[@]})); then
  echo "=== failed: ${failed[*]}"
  exit 1
fi
echo "=== all suites passed"
