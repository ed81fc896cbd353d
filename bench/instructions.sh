#!/usr/bin/env bash
# Instructions per event for every benchmark case, the add-in beside its one-snprintf
# baseline and its limit (the same host calls and a constant message of the same length:
# no add-in costs less), counted by callgrind: a count of instructions is the same on a busy
# machine as on an idle one. Each case runs at two lengths and the difference is divided by
# the difference of the lengths, so loading and set-up cancel out. "notification" is the
# host's own cost of a notification whose handler returns at once; every event's figures
# include it.
# Usage: bench/instructions.sh [BUILD_DIR] [CASE...]   (default build/linux, every case)
set -euo pipefail
cd "$(dirname "$0")/.."

collected() { # case count [baseline]
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bench" --run "$@" 2>&1 |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

per_event() { # case short long [baseline]
  local name=$1 short=$2 long=$3
  shift 3
  local a b
  a=$(collected "$name" "$short" "$@")
  b=$(collected "$name" "$long" "$@")
  echo $(((b - a) / (long - short)))
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "-"; else printf "%.2f", a / b }'; }
per_entry() { awk -v a="$1" -v n="$2" 'BEGIN { printf "%.1f", a / n }'; }

# An argument starting with - is an option; the others are folders, cases or kinds of run.
for argument in "$@"; do
  case "$argument" in
    -h | --help)
      cat <<'EOF'
usage: bench/instructions.sh [BUILD_DIR] [CASE...]
  instructions per event of each CASE (default every case) beside its baseline and its
  limit, counted by callgrind, with the event_bench of BUILD_DIR (default build/linux,
  which the linux preset builds)
EOF
      exit 0
      ;;
    -*)
      echo "instructions.sh: unknown option $argument (see --help)" >&2
      exit 2
      ;;
  esac
done
build=${1:-build/linux}
shift || true
bench=$build/bin/event_bench
[[ -x $bench ]] || {
  echo "no $bench: build the linux preset first" >&2
  exit 2
}
command -v valgrind >/dev/null || {
  echo "valgrind is missing (scripts/install-deps.sh)" >&2
  exit 2
}

cases=("$@")
if ((${#cases[@]} == 0)); then
  cases=(notification event2 event5 event47 event83 event136 event13 noteopen
    event24/1000 event24/10000 event24/30000 event24/100000 event24/1000000
    event83/2 event83/100 event83/10000)
fi

printf '%-16s %11s %11s %11s %8s %8s %10s %10s %10s\n' case add-in baseline limit \
  "÷base" "÷limit" "add/entry" "base/entry" "lim/entry"
for name in "${cases[@]}"; do
  entries=0
  [[ $name == */* ]] && entries=${name#*/}
  # Long lists cost millions of instructions an event: fewer events suffice.
  if ((entries >= 100000)); then
    short=1 long=3
  elif ((entries >= 1000)); then
    short=2 long=12
  else
    short=100 long=1100
  fi
  addin=$(per_event "$name" $short $long)
  baseline=$(per_event "$name" $short $long baseline)
  limit=$(per_event "$name" $short $long limit)
  line=$(printf '%-16s %11d %11d %11d %8s %8s' "$name" "$addin" "$baseline" "$limit" \
    "$(ratio "$addin" "$baseline")" "$(ratio "$addin" "$limit")")
  if ((entries > 0)); then
    line+=$(printf ' %10s %10s %10s' "$(per_entry "$addin" "$entries")" \
      "$(per_entry "$baseline" "$entries")" "$(per_entry "$limit" "$entries")")
  fi
  echo "$line"
done
