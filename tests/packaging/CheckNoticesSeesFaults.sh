#!/usr/bin/env bash
# The notices checks see what they are for: CheckNotices.sh fails on an archive whose
# THIRD-PARTY-NOTICES lost a file's line, on a link that took an object from a library the
# notices do not name (here GoogleTest's, added to a copy of an add-in's link record), and
# on a link record it cannot read (an empty one); and the archive script that writes the
# notices refuses to describe the last two at all.
# Usage: CheckNoticesSeesFaults.sh <unpacked add-in archive folder> <shipped-binaries.txt>
#            <build dir> <source dir> <work folder>
set -u
export LC_ALL=C

folder=$1 registry=$2 build_dir=$3 source_dir=$4 work=$5
check=$(dirname "$0")/CheckNotices.sh
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work"
bash "$check" "$folder" "$registry" "$build_dir" >/dev/null || fail "the archive itself does not pass"

cp -a "$folder" "$work/lost-line"
addin=$(grep -m1 -o '^   [^ ]* holds, from libgcc' "$folder/THIRD-PARTY-NOTICES" | awk '{print $1}')
[[ -n $addin ]] || addin=$(grep -m1 -o '^   [^ ]* holds, from gcc-mingw' "$folder/THIRD-PARTY-NOTICES" | awk '{print $1}')
sed -i "/^   $addin holds, from \(libgcc\|gcc-mingw\)/d" "$work/lost-line/THIRD-PARTY-NOTICES"
bash "$check" "$work/lost-line" "$registry" "$build_dir" >"$work/lost-line.out" &&
    fail "the check passes notices without the line of $addin"

library=$(dpkg-query -L libgtest-dev | grep -m1 '/libgtest\.a$')
awk -F'\t' -v map="$work/unnamed.map" -v OFS='\t' '$3 != "" { print $1, $2, map }' "$registry" >"$work/unnamed.txt"
addin_map=$(awk -F'\t' -v name="$addin" '$1 == name { print $3 }' "$registry")
if grep -q '^ld\.lld[^: ]*: Reading ' "$addin_map"; then
    { cat "$addin_map"; echo "ld.lld: Reading $library"
      echo "ld.lld: Loaded $(basename "$library")(gtest-all.cc.o) for testing::Test::Run"; } >"$work/unnamed.map"
else
    { echo "Archive member included to satisfy reference by file (symbol)"; echo
      echo "$library(gtest-all.cc.o)"; echo "                              x.o (testing::Test::Run)"
      echo; cat "$addin_map"; } >"$work/unnamed.map"
fi
bash "$check" "$folder" "$work/unnamed.txt" "$build_dir" >"$work/unnamed.out" &&
    fail "the check passes a link that took $library(gtest-all.cc.o)"
grep -q 'libgtest-dev' "$work/unnamed.out" || fail "the check does not name libgtest-dev: $(cat "$work/unnamed.out")"

# A link record the checks cannot read (here an empty one) is a fault, not a link that took
# nothing from elsewhere.
: >"$work/empty.map"
awk -F'\t' -v map="$work/empty.map" -v OFS='\t' '$3 != "" { print $1, $2, map }' "$registry" >"$work/empty.txt"
bash "$check" "$folder" "$work/empty.txt" "$build_dir" >"$work/empty.out" &&
    fail "the check passes a link record that names no object"
grep -q 'names no object' "$work/empty.out" || fail "the check does not say the record names no object: $(cat "$work/empty.out")"

staged=$work/staged
mkdir "$staged"
cp "$folder/$addin" "$staged/"
if /usr/bin/python3 "$source_dir/packaging/describe_archive.py" --staged="$staged" --archive=test \
        --product=test --description=test --version=0 --version-text=0 --epoch=0 --newlines=UNIX \
        --shipped="$work/unnamed.txt" --objdump="${OBJDUMP:-objdump}" --source-dir="$source_dir" \
        --binary-dir="$build_dir" --notices="$source_dir/packaging/notices.json" >"$work/describe.out" 2>&1; then
    fail "the archive script describes a link from a library the notices do not name"
fi
grep -q 'libgtest-dev' "$work/describe.out" || fail "the archive script does not name libgtest-dev: $(cat "$work/describe.out")"
if /usr/bin/python3 "$source_dir/packaging/describe_archive.py" --staged="$staged" --archive=test \
        --product=test --description=test --version=0 --version-text=0 --epoch=0 --newlines=UNIX \
        --shipped="$work/empty.txt" --objdump="${OBJDUMP:-objdump}" --source-dir="$source_dir" \
        --binary-dir="$build_dir" --notices="$source_dir/packaging/notices.json" >"$work/describe-empty.out" 2>&1; then
    fail "the archive script describes a link from a record that names no object"
fi
grep -q 'names no object' "$work/describe-empty.out" || fail "the archive script does not say the record names no object: $(cat "$work/describe-empty.out")"

if ((failures > 0)); then exit 1; fi
echo "ok: a lost line, an unnamed library and an empty link record fail the notices check, and the archive script refuses the last two"
