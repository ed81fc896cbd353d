#!/usr/bin/env bash
# Sets up and builds the add-ins and the stand-in server, then runs the stand-in server
# on each sample scenario: every console line and every message the Kivo task would read
# from "MQ$KIVO" is printed under the scenario line that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  -h|--help)
    echo "usage: bash scripts/demo.sh"
    echo "  installs what the build needs (scripts/install-deps.sh), builds the linux preset and"
    echo "  runs build/linux/bin/server on every scenario in examples/, printing each scenario's"
    echo "  console lines and the messages the Kivo task would read from MQ\$KIVO"
    exit 0 ;;
  "") ;;
  *) echo "demo.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$(nproc)"
for scenario in examples/*.scn; do
  echo "##### ${scenario}"
  build/linux/bin/server "$scenario"
  echo
done
