#!/usr/bin/env bash
# Instructions per event for every benchmark case, the add-in beside its one-snprintf
# baseline, counted by callgrind: a count of instructions is the same on a busy machine as
# on an idle one. Each case runs at two lengths and the difference is divided by the
# difference of the lengths, so loading and set-up cancel out.
# Usage: bench/instructions.sh [BUILD_DIR] [CASE...]   (default build/linux, every case)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/linux}
shift || true
bench=$build/bin/event_bench
[[ -x $bench ]] || { echo "no $bench: build the linux preset first" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is missing (scripts/install-deps.sh)" >&2; exit 2; }

cases=("$@")
if ((${#cases[@]} == 0)); then
  cases=(event2 event5 event47 event83 event136 event13 noteopen
         event24/1000 event24/10000 event24/100000 event24/1000000
         event83/2 event83/100 event83/10000)
fi

collected() {  # case count [baseline]
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bench" --run "$@" 2>&1 |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

per_event() {  # case short long [baseline]
  local name=$1 short=$2 long=$3
  shift 3
  local a b
  a=$(collected "$name" "$short" "$@")
  b=$(collected "$name" "$long" "$@")
  echo $(( (b - a) / (long - short) ))
}

printf '%-18s %14s %14s %7s %14s %14s\n' case add-in baseline ratio "add-in/entry" "baseline/entry"
for name in "${cases[@]}"; do
  entries=0
  [[ $name == */* ]] && entries=${name#*/}
  # Long lists cost millions of instructions an event: fewer events suffice.
  if ((entries >= 100000)); then short=1 long=3
  elif ((entries >= 1000)); then short=2 long=12
  else short=100 long=1100
  fi
  addin=$(per_event "$name" $short $long)
  baseline=$(per_event "$name" $short $long baseline)
  ratio=$(awk -v a="$addin" -v b="$baseline" 'BEGIN { printf "%.2f", a / b }')
  if ((entries > 0)); then
    printf '%-18s %14d %14d %7s %14.1f %14.1f\n' "$name" "$addin" "$baseline" "$ratio" \
      "$(awk -v a="$addin" -v n="$entries" 'BEGIN { print a / n }')" \
      "$(awk -v a="$baseline" -v n="$entries" 'BEGIN { print a / n }')"
  else
    printf '%-18s %14d %14d %7s\n' "$name" "$addin" "$baseline" "$ratio"
  fi
done
