#!/usr/bin/env bash
# Builds the add-ins a second time, in another folder, and checks that they and the archive
# CPack makes of them are, byte for byte, those of this build. The second archive is made
# in another time zone and with another umask, which must not matter either.
# Usage: CheckReproducible.sh <cmake> <cpack> <second build folder> <this build's archive>
#            [--addin <target> <this build's file>]... -- <configure arguments>...
set -u
export LC_ALL=C

cmake=$1 cpack=$2 tree=$3 archive=$4
shift 4
targets=() files=()
while (($# >= 3)) && [[ $1 == --addin ]]; do
    targets+=("$2")
    files+=("$3")
    shift 3
done
[[ ${1:-} == -- ]] || { echo "usage: see the top of $0"; exit 2; }
shift
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

checksum() { sha256sum <"$1" | cut -d' ' -f1; }

rm -rf "$tree"
mkdir -p "$tree"
log=$tree.log
if ! { "$cmake" "$@" -B "$tree" && "$cmake" --build "$tree" --target "${targets[@]}"; } >"$log" 2>&1; then
    cat "$log"
    echo "FAIL: the second build failed"
    exit 1
fi

for file in "${files[@]}"; do
    name=$(basename "$file")
    here=$(checksum "$file") there=$(checksum "$tree/bin/$name")
    [[ $here == "$there" ]] || fail "$name: $here here, $there from $tree"
done

if ! (umask 027 && TZ=Pacific/Kiritimati "$cpack" --config "$tree/CPackConfig.cmake" -B "$tree/package") >>"$log" 2>&1; then
    cat "$log"
    echo "FAIL: cpack failed in $tree"
    exit 1
fi
cmp "$archive" "$tree/package/$(basename "$archive")" || fail "$(basename "$archive") differs from the one made in $tree"

if ((failures > 0)); then exit 1; fi
echo "ok: ${files[*]##*/} and $(basename "$archive") are the same from $tree"
