#!/usr/bin/env bash
# Checks that a Linux add-in carries its name and version as a read-only text, the source
# commit named as ExpectedVersionText.sh says: `strings` finds the line exactly, and it lies
# in the library's read-only data.
# Usage: CheckVersionText.sh <add-in .so> <name> <source dir> <version>
set -u
export LC_ALL=C
library=$1 name=$2
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"
text="$name $(bash "$(dirname "$0")/ExpectedVersionText.sh" "$3" "$4")"
strings -a "$library" | grep -qxF "$text" || fail "strings does not find '$text' in $library"
readelf --string-dump=.rodata "$library" | sed -E 's/^ +\[ *[0-9a-f]+\]  //' | grep -qxF "$text" ||
  fail "'$text' is not in the read-only data of $library"
finish "ok: $(basename "$library") carries '$text'"
