#!/usr/bin/env bash
# The seam through which a build uses another host's interface header
# (-DKIVO_HOST_INCLUDE_DIR), tried twice with copies of our own notesapi.h in a folder
# elsewhere: the copy as it is must build both add-ins, and must be the header they were
# compiled with; a copy whose DWORD has 8 bytes must fail to compile, with the layout
# check's message (common/HostLayout.h).
# Usage: CheckHostHeaderSeam.sh [work folder]   (default: a temporary one, removed after)
set -u
export LC_ALL=C
cd "$(dirname "$0")/../.." || exit
case "${1:-}" in
  -h | --help)
    echo "usage: bash tests/abi/CheckHostHeaderSeam.sh [WORK_FOLDER]"
    echo "  builds both add-ins against a copy of notesapi/notesapi.h in another folder, and"
    echo "  checks that a copy whose DWORD has 8 bytes fails with the layout check's message;"
    echo "  the builds go to WORK_FOLDER (default: a temporary folder, removed after)"
    echo "exit status: 0 when both hold"
    exit 0
    ;;
  -*)
    echo "CheckHostHeaderSeam.sh: unknown option $1 (see --help)" >&2
    exit 2
    ;;
esac
if (($# > 1)); then
  echo "CheckHostHeaderSeam.sh: one work folder at most (see --help)" >&2
  exit 2
fi
# Sourced once the options are read: a copy of this script alone still answers --help.
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source tests/support/test-lib.sh
jobs=${KIVO_JOBS:-4}

# build <name> <header>: configures and builds the add-ins against a copy of <header>;
# its output goes to <work>/<name>.log.
build() {
  local name=$1 header=$2
  rm -rf "${work:?}/$name"
  mkdir -p "$work/$name/host"
  cp "$header" "$work/$name/host/notesapi.h"
  {
    cmake -S . -B "$work/$name/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKIVO_BUILD_TESTS=OFF "-DKIVO_HOST_INCLUDE_DIR=$work/$name/host" &&
      cmake --build "$work/$name/build" -j "$jobs" --target kivoEmBridge kivoDbHook -- -k 0
  } >"$work/$name.log" 2>&1
}

# A folder given on the command line is the user's: only the builds' own folders in it are
# removed and made again.
if (($# > 0)); then
  work=$1
else
  work_folder
fi

if build same notesapi/notesapi.h; then
  commands=$(ninja -C "$work/same/build" -t commands kivoEmBridge kivoDbHook | grep -E 'kivo(EmBridge|DbHook)\.cpp')
  grep -qF -- "-I$work/same/host" <<<"$commands" || fail "the add-ins were not compiled with the header in $work/same/host"
  grep -qF -- "/notesapi " <<<"$commands" && fail "the add-ins were compiled with notesapi/ as well"
else
  cat "$work/same.log"
  fail "the add-ins do not build against a copy of notesapi/notesapi.h"
fi

sed 's/^typedef uint32_t DWORD;$/typedef uint64_t DWORD;/' notesapi/notesapi.h >"$work/wide-dword.h"
grep -q '^typedef uint64_t DWORD;$' "$work/wide-dword.h" || fail "cannot make a header with an 8-byte DWORD"
if build wide-dword "$work/wide-dword.h"; then
  fail "the add-ins build against a header whose DWORD has 8 bytes"
else
  message=$(grep -m1 -F "host layout: DWORD must be an unsigned 32-bit integer" "$work/wide-dword.log")
  if [[ -n $message ]]; then
    echo "as it should, a DWORD of 8 bytes fails: $message"
  else
    grep -E 'error' "$work/wide-dword.log" | head -n 5
    fail "the build against an 8-byte DWORD failed without the layout check's message"
  fi
fi

finish "ok: the add-ins build against another folder's notesapi.h, and the layout check stops a wrong one"
