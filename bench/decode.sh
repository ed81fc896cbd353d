#!/usr/bin/env bash
# The decoder's figures, after building the linux preset: messages per second through the
# C interface over the golden mix, into the opaque message and into JSON (decode_bench,
# Google Benchmark), and lines per second of kivo-decode on a file of one million such lines
# (best of three runs, one core), then the instructions each costs under callgrind, the
# stable figure.
# Usage: bench/decode.sh [BUILD_DIR]   (default build/linux)
set -euo pipefail
cd "$(dirname "$0")/.."

readonly lines=1000000

# collected <program> <argument>...: the instructions callgrind counts in a run of it
# (kivo-decode exits with 1: the mix holds ambiguous messages).
collected() {
  { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null || true; } |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

# An argument starting with - is an option; the others are folders, cases or kinds of run.
for argument in "$@"; do
  case "$argument" in
    -h | --help)
      cat <<'EOF'
usage: bench/decode.sh [BUILD_DIR]
  the decoder's rates (Google Benchmark, and kivo-decode on a million lines) and its
  instructions under callgrind, with the programs of BUILD_DIR (default build/linux,
  which the linux preset builds)
EOF
      exit 0
      ;;
    -*)
      echo "decode.sh: unknown option $argument (see --help)" >&2
      exit 2
      ;;
  esac
done
build=${1:-build/linux}
bin=$build/bin
for program in decode_bench kivo-decode golden_messages; do
  [[ -x $bin/$program ]] || {
    echo "no $bin/$program: build the linux preset first" >&2
    exit 2
  }
done
work=$build/decode-bench
mkdir -p "$work"

# The golden mix: every message of the golden scenarios that fits on a line.
"$bin/golden_messages" extract --lines tests/golden/*.out tests/golden/examples/*.out >"$work/mix.txt"
mix=$(wc -l <"$work/mix.txt")
awk -v total=$lines '{ m[NR] = $0 } END { for (i = 0; i < total; ++i) print m[i % NR + 1] }' \
  "$work/mix.txt" >"$work/million.txt"
echo "golden mix: $mix messages; $work/million.txt: $lines lines, $(($(wc -c <"$work/million.txt") / 1000000)) MB"

echo "=== the C interface (Google Benchmark)"
taskset -c 0 "$bin/decode_bench" "$work/mix.txt" --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "^(Message|Json).*_median"

echo "=== kivo-decode on $lines lines, best of three"
best=0
for _ in 1 2 3; do
  start=$(date +%s%N)
  taskset -c 0 "$bin/kivo-decode" "$work/million.txt" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  rate=$((lines * 1000000000 / (end - start)))
  ((rate > best)) && best=$rate
done
echo "kivo-decode: $best lines per second"

if command -v valgrind >/dev/null; then
  echo "=== instructions under callgrind"
  awk 'length($0) <= 1024' "$work/mix.txt" >"$work/typical.txt"
  typical=$(wc -l <"$work/typical.txt")
  for form in message json; do
    for set in mix:$mix typical:$typical; do
      file=$work/${set%%:*}.txt count=${set#*:}
      a=$(collected "$bin/decode_bench" --rounds $form "$file" 10)
      b=$(collected "$bin/decode_bench" --rounds $form "$file" 110)
      echo "C interface, $form: $(((b - a) / (100 * count))) instructions per message of $file"
    done
  done
  head -n 10000 "$work/million.txt" >"$work/ten-thousand.txt"
  head -n 110000 "$work/million.txt" >"$work/hundred-ten-thousand.txt"
  a=$(collected "$bin/kivo-decode" "$work/ten-thousand.txt")
  b=$(collected "$bin/kivo-decode" "$work/hundred-ten-thousand.txt")
  echo "kivo-decode: $(((b - a) / 100000)) instructions per line"
fi
