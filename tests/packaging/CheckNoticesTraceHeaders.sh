#!/usr/bin/env bash
# The archive script traces a package's headers that a build reaches from its own folder:
# an object compiled against nlohmann/json's headers through a link in the build folder, and
# one compiled against a copy of them there, are each described as holding code of
# nlohmann-json3-dev, and refused when the notices do not name it; an object compiled
# against a header of the build's own that has a package header's name but other bytes is
# not. The objects are compiled here as the build compiles (-ffile-prefix-map, so that the
# debug information names the folders "." and "build"), each in an archive folder of its own.
# Usage: CheckNoticesTraceHeaders.sh <source dir> <C++ compiler> <objdump> <work folder>
set -u
export LC_ALL=C

source_dir=$1 cxx=$2 objdump=$3 work=$4
describe=$source_dir/packaging/describe_archive.py
json_headers=/usr/include/nlohmann
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"

# describe <case> <notices.json>: describes the archive folder of the case's object.
describe() {
  /usr/bin/python3 "$describe" --staged="$work/$1/staged" --archive="$1" --product=test \
    --description=test --version=0 --version-text=0 --epoch=0 --newlines=UNIX \
    --shipped="$work/$1/shipped.txt" --objdump="$objdump" --source-dir="$work/src" \
    --binary-dir="$work/build" --notices="$2"
}

work_folder "$work"
mkdir -p "$work/src" "$work/build/linked" "$work/build/copied" "$work/build/own/nlohmann"
ln -s "$json_headers" "$work/build/linked/nlohmann"
cp -r "$json_headers" "$work/build/copied/nlohmann"
cat >"$work/build/own/nlohmann/json.hpp" <<'EOF'
// The build's own header, named as nlohmann/json's main header is.
inline int Tripled(int value) { return value * 3; }
EOF
cat >"$work/src/json.cpp" <<'EOF'
#include <nlohmann/json.hpp>
int FieldCount(const char *text) { return static_cast<int>(nlohmann::json::parse(text).size()); }
EOF
cat >"$work/src/own.cpp" <<'EOF'
#include <nlohmann/json.hpp>
int Nine() { return Tripled(3); }
EOF
# The notices without nlohmann/json's entry.
/usr/bin/python3 - "$source_dir/packaging/notices.json" "$work/unnamed.json" <<'EOF'
import json
import sys
with open(sys.argv[1], encoding="utf-8") as f:
    notices = json.load(f)
notices["notices"] = [n for n in notices["notices"] if "nlohmann-json3-dev" not in n["packages"]]
with open(sys.argv[2], "w", encoding="utf-8") as f:
    json.dump(notices, f)
EOF

# case, its source, and whether it holds code of nlohmann-json3-dev
cases="linked json.cpp yes
copied json.cpp yes
own own.cpp no"
while read -r case source holds; do
  mkdir -p "$work/$case/staged"
  object=$work/build/$case.o
  (cd "$work/build" && "$cxx" -std=c++17 -g -O1 -c "-ffile-prefix-map=$work/src=." \
    "-ffile-prefix-map=$work/build=build" -I "$work/build/$case" "$work/src/$source" -o "$object") ||
    {
      fail "$case: $source does not compile"
      continue
    }
  cp "$object" "$work/$case/staged/"
  printf '%s\t%s\t\n' "$case.o" "$object" >"$work/$case/shipped.txt"
  if describe "$case" "$source_dir/packaging/notices.json" >"$work/$case/named.out" 2>&1; then
    if grep -q "^   $case.o holds, from nlohmann-json3-dev " "$work/$case/staged/THIRD-PARTY-NOTICES"; then
      [[ $holds == yes ]] || fail "$case: the notices name nlohmann-json3-dev for a header of the build's own"
    else
      [[ $holds == no ]] || fail "$case: the notices do not name nlohmann-json3-dev, only [ $(grep ' holds, from ' "$work/$case/staged/THIRD-PARTY-NOTICES")]"
    fi
  else
    fail "$case: the archive script refuses it with every package named: $(cat "$work/$case/named.out")"
  fi
  if describe "$case" "$work/unnamed.json" >"$work/$case/unnamed.out" 2>&1; then
    [[ $holds == no ]] || fail "$case: the archive script describes it with nlohmann/json unnamed"
  else
    [[ $holds == yes ]] || fail "$case: the archive script refuses it: $(cat "$work/$case/unnamed.out")"
    grep -q 'nlohmann-json3-dev' "$work/$case/unnamed.out" ||
      fail "$case: the refusal does not name nlohmann-json3-dev: $(cat "$work/$case/unnamed.out")"
  fi
done <<<"$cases"

finish "ok: headers reached through a link or a copy in the build folder are traced to nlohmann-json3-dev, a header of the build's own is not"
