#!/usr/bin/env bash
# Builds the add-ins a second time, in another folder, and checks that they, their debug
# files (and a DLL's PDB) and the archives CPack makes of them (and the Windows installer)
# are, byte for byte, those of this build. The second archives are made in another time
# zone and with another umask, which must not matter either.
# Usage: CheckReproducible.sh <cmake> <cpack> <second build folder> <this build's archives folder>
#            [--addin <this build's add-in>]... -- <configure arguments>...
set -u
export LC_ALL=C

cmake=$1 cpack=$2 tree=$3 archives=$4
shift 4
files=()
while (($# >= 2)) && [[ $1 == --addin ]]; do
    files+=("$2")
    [[ -f $2.debug ]] && files+=("$2.debug")
    [[ $2 == *.dll && -f ${2%.dll}.pdb ]] && files+=("${2%.dll}.pdb")
    shift 2
done
[[ ${1:-} == -- ]] || { echo "usage: see the top of $0"; exit 2; }
shift
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

checksum() { sha256sum <"$1" | cut -d' ' -f1; }
archives_in() { (cd "$1" && find . -maxdepth 1 -type f \( -name '*.tar.gz' -o -name '*.zip' -o -name '*.msi' \) | sed 's|^\./||' | sort); }

rm -rf "$tree"
mkdir -p "$tree"
log=$tree.log
# All of it, as every archive's component may need something of its own built.
if ! { "$cmake" "$@" -B "$tree" && "$cmake" --build "$tree"; } >"$log" 2>&1; then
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
made_here=$(archives_in "$archives") made_there=$(archives_in "$tree/package")
[[ $made_here == "$made_there" ]] || fail "archives [ $(tr '\n' ' ' <<<"$made_here")] here, [ $(tr '\n' ' ' <<<"$made_there")] from $tree"
for archive in $made_here; do
    cmp "$archives/$archive" "$tree/package/$archive" || fail "$archive differs from the one made in $tree"
done

if ((failures > 0)); then exit 1; fi
echo "ok: ${files[*]##*/} and $(tr '\n' ' ' <<<"$made_here")are the same from $tree"
