#!/usr/bin/env bash
# Builds every configuration and runs its whole test suite: the Linux deliverables, the
# sanitizer builds and the Windows build (mingw-w64) under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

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
