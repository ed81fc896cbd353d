#!/usr/bin/env bash
# Checks that the committed table of escaped code points is what its generator writes:
#   CheckEscapedCodePoints.sh make_escaped_code_points.py EscapedCodePoints.cpp
# Exit status 77 (skipped) when this Python's Unicode version is not the table's.
set -euo pipefail

readonly SKIPPED=77

generator=$1
table=$2

python_version=$(python3 -c 'import unicodedata; print(unicodedata.unidata_version)')
if ! grep -qF "database $python_version " "$table"; then
  echo "skipped: python3 has Unicode $python_version, the table another version"
  exit "$SKIPPED"
fi
if ! python3 "$generator" | diff -u "$table" -; then
  echo "FAIL: $table is not what $generator writes" >&2
  exit 1
fi
echo "the table is what its generator writes (Unicode $python_version)"
