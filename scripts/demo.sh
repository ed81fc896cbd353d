#!/usr/bin/env bash
# Sets up and builds the add-ins and the stand-in server, then runs the stand-in server
# on each sample scenario: every console line and every message the Kivo task would read
# from "MQ$KIVO" is printed under the scenario line that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/jobs-option.sh
source scripts/lib/jobs-option.sh

# Only what the demonstration runs: not the tests, the benchmarks or the fuzz targets.
readonly targets=(standin_server kivoEmBridge kivoDbHook kivo-decode)
readonly log=build/demo-build.log

usage() {
  echo "usage: bash scripts/demo.sh [-j N]"
  echo "  installs what the build needs (scripts/install-deps.sh; it needs no npm registry),"
  echo "  builds the add-ins, the stand-in server and kivo-decode in the linux preset (its"
  echo "  output goes to build/demo-build.log and is shown only if the build fails), explains"
  echo "  the words of the server's output and runs build/linux/bin/server on every scenario"
  echo "  in examples/, printing the console lines and messages the Kivo task would read"
  echo "  from MQ\$KIVO under the scenario line that caused them"
  echo "  -j N   build with N jobs (default: every core, $(nproc) here)"
}

# The linux preset, configured and built for the demonstration's targets alone.
build() {
  cmake --preset linux && cmake --build --preset linux -j "$jobs" --target "${targets[@]}"
}

read_jobs_options demo.sh "$@"

bash scripts/install-deps.sh

mkdir -p build
echo "building the add-ins, the stand-in server and kivo-decode (output in $log)"
if ! build >"$log" 2>&1; then
  cat "$log"
  echo "demo.sh: the build failed; its output is above and in $log" >&2
  exit 1
fi

# The legend's count is what the add-in registers, as the server reports it on a load.
registrations=$(printf 'load extmgr kivoEmBridge\n' | build/linux/bin/server /dev/stdin |
  sed -n 's/^  live registrations: //p')
[[ -n $registrations ]] || {
  echo "demo.sh: the stand-in server did not report the add-in's registrations" >&2
  exit 1
}
registrations_entry=$(printf '%-25s' "live registrations: $registrations")

cat <<EOF

How to read what follows: each scenario line is echoed as "> LINE" (# starts a
comment), and what it caused is indented under it.
  console: TEXT            a line an add-in wrote on the server console
  MQ\$KIVO: TEXT (N bytes)  a message on the Kivo task's queue as the task reads
                           it (bytes outside 0x20-0x7e as \xNN), and its length
  misuse: TEXT             a host call the stand-in host refused: a value the
                           real host does not take
  F returned N             what the add-in's function F answered the host:
    MainEntryPoint 0         loaded and set up
    EMHandlerProc 725        carry on with the operation, whatever happened
    kivoNoteOpen 0, ...      a database hook: the operation goes on
  ${registrations_entry}the add-in's Extension Manager hooks, with their
                           event ids; "flags 2": each runs after its operation;
                           "recursion id 0x0107": the host's id that keeps a
                           handler from being called again from inside itself
  hook vector: 3=kivoTerm  the members of the host's database hook vector
                           (from 1) the add-in filled, and the callback in each
  calls: MQOpen 2, ...     how often the add-ins called each host function
The scenario language is described in examples/README.md.
EOF

for scenario in examples/*.scn; do
  echo
  echo "##### ${scenario}"
  build/linux/bin/server "$scenario"
done
