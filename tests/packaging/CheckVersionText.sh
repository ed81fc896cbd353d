#!/usr/bin/env bash
# Checks that a Linux add-in carries its version as a read-only text: `strings` finds the
# line exactly, and it lies in the library's read-only data.
# Usage: CheckVersionText.sh <add-in .so> <text>
set -u
export LC_ALL=C
library=$1 text=$2
failures=0
strings -a "$library" | grep -qxF "$text" || { echo "FAIL: strings does not find '$text' in $library"; failures=1; }
readelf --string-dump=.rodata "$library" | grep -qE "^ +\[ *[0-9a-f]+\]  ${text//./\\.}$" ||
    { echo "FAIL: '$text' is not in the read-only data of $library"; failures=1; }
((failures == 0)) && echo "ok: $(basename "$library") carries '$text'"
exit $failures
