#!/usr/bin/env bash
# Checks an unpacked release archive: one folder of the archive's name holding exactly the
# files given, LICENSE (the project's, as in the sources), THIRD-PARTY-NOTICES, sbom.cdx.json
# and SHA256SUMS, which lists every other file once, as `sha256sum -c` reads it, with the
# files' checksums. A symbolic link (a shared library's names) counts as a file and must
# lead to one inside the folder. Every library and program in it names its version and
# source commit (ExpectedVersionText.sh); unless the archive is a debug archive (its name
# ends in -debug), none keeps debug information. An INSTALL.txt or README.txt must begin
# with the version, an INSTALL.txt name the guide beside it, a CHANGELOG.md must have a
# section for it; with --crlf every text file the archive adds ends its lines with CR LF.
# Usage: CheckArchiveContents.sh [--crlf] <unpacked folder> <archive's folder> <version>
#            <source dir> <file>...  (or '*': any files besides the four every archive has)
# OBJDUMP names the objdump that reads the archive's binaries (default objdump).
set -u
export LC_ALL=C

crlf=0
[[ ${1:-} == --crlf ]] && {
  crlf=1
  shift
}
unpacked=$1 top=$2 version=$3 source_dir=$4
shift 4
objdump=${OBJDUMP:-objdump}
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"

listed_at_top=$(ls -A "$unpacked")
[[ $listed_at_top == "$top" ]] || {
  echo "FAIL: the archive holds [ $listed_at_top ], not one folder $top"
  exit 1
}
folder=$unpacked/$top

actual=$(cd "$folder" && find . -mindepth 1 \( -type f -o -type l \) | sed 's|^\./||' | sort)
while read -r link; do
  [[ -n $link ]] || continue
  target=$(realpath -e "$folder/$link" 2>/dev/null)
  [[ -n $target && $target == "$(realpath "$folder")"/* && -f $target ]] ||
    fail "$link is a link that leads to no file of the archive"
done < <(cd "$folder" && find . -mindepth 1 -type l | sed 's|^\./||')
if [[ $* == '*' ]]; then
  # Whatever the archive's components install, checked elsewhere, and what every archive adds.
  expected=$({
    printf '%s\n' LICENSE THIRD-PARTY-NOTICES sbom.cdx.json SHA256SUMS
    grep -vxE 'LICENSE|THIRD-PARTY-NOTICES|sbom\.cdx\.json|SHA256SUMS' <<<"$actual"
  } | sort)
else
  expected=$(printf '%s\n' "$@" LICENSE THIRD-PARTY-NOTICES sbom.cdx.json SHA256SUMS | sort)
fi
[[ $actual == "$expected" ]] || fail "$top holds [ $(tr '\n' ' ' <<<"$actual")] instead of [ $(tr '\n' ' ' <<<"$expected")]"

sums=$folder/SHA256SUMS
malformed=$(grep -Evx '[0-9a-f]{64}  [^ ]+' "$sums")
[[ -z $malformed ]] || fail "SHA256SUMS has lines not of the form '<checksum>  <file>': $malformed"
summed=$(sed 's/^[0-9a-f]*  //' "$sums" | sort)
[[ $summed == "$(grep -vx SHA256SUMS <<<"$expected")" ]] || fail "SHA256SUMS lists [ $(tr '\n' ' ' <<<"$summed")]"
(cd "$folder" && sha256sum --check --strict --quiet SHA256SUMS) || fail "sha256sum -c SHA256SUMS fails"

text=$(bash "$(dirname "$0")/ExpectedVersionText.sh" "$source_dir" "$version")
text_pattern=$(sed 's/[.()+]/\\&/g' <<<"$text")
while read -r name; do
  file=$folder/$name
  # A debug file keeps the sections of the read-only data without their bytes.
  [[ $name == *.debug ]] && continue
  kind=$(head -c 8 "$file" | od -An -c | tr -d ' ')
  case $kind in
    177ELF*) ;;
    MZ*) ;;
    '!<arch>\n') ;;
    *) continue ;;
  esac
  strings -a "$file" | grep -qE "^[A-Za-z][A-Za-z-]* $text_pattern\$" ||
    fail "$name does not carry the version text '<name> $text'"
  if [[ $top != *-debug ]]; then
    debug_sections=$("$objdump" -h "$file" 2>/dev/null | awk '$2 ~ /^\.(z?debug_|stab)/ { print $2 }' | sort -u | tr '\n' ' ')
    [[ -z $debug_sections ]] || fail "$name keeps debug information [ $debug_sections]"
  fi
done <<<"$actual"

for notes in INSTALL.txt README.txt; do
  [[ -f $folder/$notes ]] || continue
  head -n 1 "$folder/$notes" | grep -qF " $text " || fail "$notes does not begin with the version $text"
done
if [[ -f $folder/INSTALL.txt && -f $folder/administration.md ]]; then
  grep -qw 'administration\.md' "$folder/INSTALL.txt" || fail "INSTALL.txt does not name administration.md"
fi
if [[ -f $folder/LICENSE ]]; then
  tr -d '\r' <"$folder/LICENSE" | cmp -s - "$source_dir/LICENSE" || fail "LICENSE is not the project's"
fi
if [[ -f $folder/CHANGELOG.md ]]; then
  grep -qE "^## \[${version//./\\.}\] - [0-9]{4}-[0-9]{2}-[0-9]{2}" "$folder/CHANGELOG.md" ||
    fail "CHANGELOG.md has no section '## [$version] - <date>'"
fi
if ((crlf)); then
  for name in INSTALL.txt README.txt CHANGELOG.md administration.md LICENSE THIRD-PARTY-NOTICES; do
    [[ -f $folder/$name ]] || continue
    bare=$(grep -c $'[^\r]$\|^$' "$folder/$name")
    ((bare == 0)) || fail "$name has $bare lines that do not end in CR LF"
  done
fi

finish "ok: $top"
