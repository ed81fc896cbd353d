#!/usr/bin/env bash
# Sets up and builds the add-ins and the stand-in server, then runs the stand-in server
# on each sample scenario: every console line and every message the Kivo task would read
# from "MQ$KIVO" is printed under the scenario line that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$(nproc)"
for scenario in examples/*.scn; do
  echo "##### ${scenario}"
  build/linux/bin/server "$scenario"
  echo
done
