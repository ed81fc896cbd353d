#!/usr/bin/env bash
# Checks that the second build of the project (SecondBuild.sh, in another folder) gives
# the archives of one CPack configuration (CPackConfig.cmake: the add-ins',
# CPackContractConfig.cmake: the contract's; the add-ins' Windows installer among them) and
# the add-ins named, with their debug files (and a DLL's PDB), byte for byte as this build
# does. The second archives are made in
# another time zone and with another umask, which must not matter either.
# Usage: CheckReproducible.sh <cpack> <second build folder> <CPack configuration file name>
#            <folder for its archives> <this build's archives folder>
#            [--addin <this build's add-in>]...
set -u
export LC_ALL=C

cpack=$1 tree=$2 config=$3 second_archives=$4 archives=$5
shift 5
files=()
while (($# >= 2)) && [[ $1 == --addin ]]; do
  files+=("$2")
  [[ -f $2.debug ]] && files+=("$2.debug")
  [[ $2 == *.dll && -f ${2%.dll}.pdb ]] && files+=("${2%.dll}.pdb")
  shift 2
done
(($# == 0)) || {
  echo "usage: see the top of $0"
  exit 2
}
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"

checksum() { sha256sum <"$1" | cut -d' ' -f1; }
archives_in() { (cd "$1" && find . -maxdepth 1 -type f \( -name '*.tar.gz' -o -name '*.zip' -o -name '*.msi' \) | sed 's|^\./||' | sort); }

rm -rf "$second_archives"
mkdir -p "$second_archives"
log=$second_archives.log
: >"$log"

for file in "${files[@]}"; do
  name=$(basename "$file")
  here=$(checksum "$file") there=$(checksum "$tree/bin/$name")
  [[ $here == "$there" ]] || fail "$name: $here here, $there from $tree"
done

if ! (umask 027 && TZ=Pacific/Kiritimati "$cpack" --config "$tree/$config" -B "$second_archives") >>"$log" 2>&1; then
  cat "$log"
  echo "FAIL: cpack failed in $tree"
  exit 1
fi
made_here=$(archives_in "$archives") made_there=$(archives_in "$second_archives")
[[ $made_here == "$made_there" ]] || fail "archives [ $(tr '\n' ' ' <<<"$made_here")] here, [ $(tr '\n' ' ' <<<"$made_there")] from $tree"
for archive in $made_here; do
  cmp "$archives/$archive" "$second_archives/$archive" || fail "$archive differs from the one made in $tree"
done

finish "ok: $(printf '%s ' "${files[@]##*/}")$(tr '\n' ' ' <<<"$made_here")are the same from $tree"
