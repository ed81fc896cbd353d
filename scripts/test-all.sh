#!/usr/bin/env bash
# Builds every configuration and runs its whole test suite: the Linux deliverables, the
# sanitizer builds and the Windows build (mingw-w64) under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  -h|--help)
    echo "usage: bash scripts/test-all.sh"
    echo "  installs what the builds need (scripts/install-deps.sh --windows), then builds and"
    echo "  tests each preset in turn: linux, linux-asan, linux-tsan and windows (under Wine)"
    echo "exit status: 0 when every suite passed"
    exit 0 ;;
  "") ;;
  *) echo "test-all.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh --windows

jobs=$(nproc)
presets=(linux linux-asan linux-tsan windows)
for preset in "${presets[@]}"; do
  echo "=== ${preset}"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "=== all suites passed"
