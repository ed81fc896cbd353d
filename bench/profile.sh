#!/usr/bin/env bash
# Where one event's instructions go: callgrind runs the case at two counts and every
# function's instructions are taken per event (the difference divided by the difference of
# the counts), so loading and set-up cancel out. Inlined code is counted under the file it
# comes from, as callgrind_annotate shows it.
# Usage: bench/profile.sh CASE [addin|baseline|limit] [BUILD_DIR]   (default addin, build/linux)
set -euo pipefail
cd "$(dirname "$0")/.."

# An argument starting with - is an option; the others are folders, cases or kinds of run.
for argument in "$@"; do
  case "$argument" in
    -h | --help)
      cat <<'EOF'
usage: bench/profile.sh CASE [addin|baseline|limit] [BUILD_DIR]
  where one event of CASE spends its instructions, function by function, in the add-in
  (default), the baseline or the limit, with the event_bench of BUILD_DIR (default
  build/linux, which the linux preset builds)
EOF
      exit 0
      ;;
    -*)
      echo "profile.sh: unknown option $argument (see --help)" >&2
      exit 2
      ;;
  esac
done
name=${1:?usage: bench/profile.sh CASE [addin|baseline|limit] [BUILD_DIR]}
measured=${2:-addin}
build=${3:-build/linux}
bench=$build/bin/event_bench
[[ -x $bench ]] || {
  echo "no $bench: build the linux preset first" >&2
  exit 2
}
command -v valgrind >/dev/null || {
  echo "valgrind is missing (scripts/install-deps.sh)" >&2
  exit 2
}

entries=0
[[ $name == */* ]] && entries=${name#*/}
if ((entries >= 1000)); then short=2 long=12; else short=100 long=1100; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for count in $short $long; do
  valgrind --tool=callgrind --callgrind-out-file="$work/$count" "$bench" --run "$name" "$count" \
    "$measured" >/dev/null 2>&1
  callgrind_annotate --auto=no --threshold=100 "$work/$count" 2>/dev/null |
    sed -n 's/^ *\([0-9,]*\) ([^)]*) *\([^=].*:.*\)$/\1\t\2/p' |
    awk -F'\t' -v OFS='\t' '{ gsub(",", "", $1); print }' >"$work/$count.txt"
done

awk -F'\t' -v n=$((long - short)) '
  NR == FNR { before[$2] = $1; next }
  { per = ($1 - before[$2]) / n; if (per >= 0.5) { printf "%8.1f  %s\n", per, $2; total += per } }
  END { printf "%8.1f  in all\n", total }' "$work/$short.txt" "$work/$long.txt" |
  sed 's| \[[^]]*\]$||; s|build/\./||; s|\./[^:]*/||' | sort -rn
