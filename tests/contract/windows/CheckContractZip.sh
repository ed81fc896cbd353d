#!/usr/bin/env bash
# The Windows contract zip as the Kivo team gets it: CPack makes it from this build tree; it
# holds one folder of its name with exactly the DLL, its two import libraries, the C header,
# kivo-decode.exe, the documents, README.txt, CHANGELOG.md, LICENSE, THIRD-PARTY-NOTICES,
# sbom.cdx.json and SHA256SUMS, the checksums of all the others, which verify; and its
# notices name the JSON library kivo-decode.exe holds code of. (That a second build gives
# the same zips is tests/packaging's release.contract_reproducible.)
# Usage: CheckContractZip.sh <cpack> <build tree> <work folder> <archive's top folder>
set -u
export LC_ALL=C

(($# == 4)) || {
  echo "usage: see the top of $0"
  exit 2
}
cpack=$1 tree=$2 work=$3 top=$4
archive=$top.zip
# shellcheck source=SCRIPTDIR/../../support/test-lib.sh
source "$(dirname "$0")/../../support/test-lib.sh"

work_folder "$work"
log=$work/log
"$cpack" --config "$tree/CPackContractConfig.cmake" -B "$work/package" >"$log" 2>&1 || {
  cat "$log"
  echo "FAIL: cpack failed"
  exit 1
}
[[ -f $work/package/$archive ]] || {
  cat "$log"
  echo "FAIL: cpack made no $archive"
  exit 1
}
mkdir -p "$work/unpacked"
(cd "$work/unpacked" && unzip -q "../package/$archive") || fail "$archive cannot be unpacked"
[[ $(ls -A "$work/unpacked") == "$top" ]] || fail "$archive does not hold one folder $top"

expected="CHANGELOG.md
LICENSE
README.txt
SHA256SUMS
THIRD-PARTY-NOTICES
bin/kivo-contract.dll
bin/kivo-decode.exe
include/kivo/kivo_decode.h
lib/kivo-contract.lib
lib/libkivo-contract.dll.a
sbom.cdx.json
share/doc/kivo-contract/decoded-message.schema.json
share/doc/kivo-contract/messages.json
share/doc/kivo-contract/messages.md
share/doc/kivo-contract/sample-messages.txt"
held=$(cd "$work/unpacked/$top" && find . -type f | sed 's|^\./||' | sort)
[[ $held == "$expected" ]] || fail "$archive holds [ $(tr '\n' ' ' <<<"$held")]"
(cd "$work/unpacked/$top" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not verify"
[[ $(grep -c . "$work/unpacked/$top/SHA256SUMS") == $(($(wc -l <<<"$expected") - 1)) ]] ||
  fail "SHA256SUMS does not list every other file"
grep -q $'\r$' "$work/unpacked/$top/README.txt" || fail "README.txt has no Windows line ends"
# kivo-decode.exe holds code of nlohmann/json's headers, which the build reaches through a
# link in its own folder.
grep -q '^   bin/kivo-decode.exe holds, from nlohmann-json3-dev ' "$work/unpacked/$top/THIRD-PARTY-NOTICES" ||
  fail "THIRD-PARTY-NOTICES does not name nlohmann-json3-dev for bin/kivo-decode.exe"

finish "ok: $archive holds the DLL, its import libraries, the header and kivo-decode.exe, checked"
