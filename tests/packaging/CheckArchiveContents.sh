#!/usr/bin/env bash
# Checks an unpacked release archive: one folder of the archive's name holding exactly the
# files given and SHA256SUMS, which lists every other file once, as `sha256sum -c` reads
# it, with the files' checksums. An INSTALL.txt must begin with the version, a CHANGELOG.md
# must have a section for it.
# Usage: CheckArchiveContents.sh <unpacked folder> <archive's folder> <version> <file>...
set -u
export LC_ALL=C

unpacked=$1 top=$2 version=$3
shift 3
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

listed_at_top=$(ls -A "$unpacked")
[[ $listed_at_top == "$top" ]] || { echo "FAIL: the archive holds [ $listed_at_top ], not one folder $top"; exit 1; }
folder=$unpacked/$top

expected=$(printf '%s\n' "$@" SHA256SUMS | sort)
actual=$(cd "$folder" && find . -mindepth 1 | sed 's|^\./||' | sort)
[[ $actual == "$expected" ]] || fail "$top holds [ $(tr '\n' ' ' <<<"$actual")] instead of [ $(tr '\n' ' ' <<<"$expected")]"

sums=$folder/SHA256SUMS
malformed=$(grep -Evx '[0-9a-f]{64}  [^ /]+' "$sums")
[[ -z $malformed ]] || fail "SHA256SUMS has lines not of the form '<checksum>  <file>': $malformed"
summed=$(sed 's/^[0-9a-f]*  //' "$sums" | sort)
[[ $summed == "$(grep -vx SHA256SUMS <<<"$expected")" ]] || fail "SHA256SUMS lists [ $(tr '\n' ' ' <<<"$summed")]"
(cd "$folder" && sha256sum --check --strict --quiet SHA256SUMS) || fail "sha256sum -c SHA256SUMS fails"

if [[ -f $folder/INSTALL.txt ]]; then
    head -n 1 "$folder/INSTALL.txt" | grep -qF " $version " || fail "INSTALL.txt does not begin with the version $version"
fi
if [[ -f $folder/CHANGELOG.md ]]; then
    grep -qE "^## \[${version//./\\.}\] - [0-9]{4}-[0-9]{2}-[0-9]{2}" "$folder/CHANGELOG.md" ||
        fail "CHANGELOG.md has no section '## [$version] - <date>'"
fi

if ((failures > 0)); then exit 1; fi
echo "ok: $top"
