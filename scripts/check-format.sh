#!/usr/bin/env bash
# Fails when a tracked C or C++ file differs from what clang-format makes of it with the
# tree's .clang-format; prints each such file and the change it needs.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  -h | --help)
    echo "usage: bash scripts/check-format.sh [--fix]"
    echo "  checks every tracked .cpp, .h and .c file against .clang-format (clang-format 14)"
    echo "  --fix   rewrites the files in place instead"
    echo "exit status: 0 formatted (or fixed), 1 some file is not, 2 clang-format is missing"
    echo "  or an unknown option"
    exit 0
    ;;
  "" | --fix) ;;
  *)
    echo "check-format.sh: unknown option $1 (see --help)" >&2
    exit 2
    ;;
esac
if (($# > 1)); then
  echo "check-format.sh: one option at most (see --help)" >&2
  exit 2
fi

command -v clang-format >/dev/null || {
  echo "check-format: clang-format is not installed" >&2
  exit 2
}
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
if [[ "${1:-}" == "--fix" ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi
status=0
for f in "${files[@]}"; do
  if ! clang-format "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" -; then status=1; fi
done
[[ $status -eq 0 ]] && echo "check-format: ${#files[@]} files formatted"
exit $status
