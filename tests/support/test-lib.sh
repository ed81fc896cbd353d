# Sourced by the test scripts, right after their arguments are read: fail() reports a failed
# check and counts it in failures, finish ends the script with its status, and work_folder
# gives it a work folder of its own, made afresh.
#   source "$(dirname "$0")/../support/test-lib.sh"   (the path from the script's folder)
# shellcheck shell=bash

failures=0
# What every failure of the script is about, when it checks one file: "FAIL: <subject>: ...".
subject=""

# fail <text>...: one line "FAIL: <text>" on standard output; the script goes on.
fail() {
  echo "FAIL: ${subject:+$subject: }$*"
  failures=$((failures + 1))
}

# finish <ok line>: exits 1 when a check failed (its FAIL line says which), and otherwise
# prints the ok line and exits 0.
finish() {
  ((failures == 0)) || exit 1
  echo "$*"
  exit 0
}

# work_folder [<folder>]: sets work to the folder the suite gave the test, removed with all
# it holds and made again, so that nothing of an earlier run is read; without one, to a
# temporary folder removed when the script exits (a script that sets its own EXIT trap
# after this removes it there).
work_folder() {
  if (($# > 0)); then
    work=$1
    rm -rf -- "${work:?}"
    mkdir -p -- "$work" || {
      echo "FAIL: cannot make the work folder $work"
      exit 1
    }
  else
    temporary_work=$(mktemp -d) || {
      echo "FAIL: cannot make a temporary folder"
      exit 1
    }
    trap 'rm -rf -- "$temporary_work"' EXIT
    work=$temporary_work
  fi
}
