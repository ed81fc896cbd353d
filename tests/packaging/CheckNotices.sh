#!/usr/bin/env bash
# Checks an unpacked archive's THIRD-PARTY-NOTICES against the links that made its files:
# every object a shipped file's link took from outside the build (from GNU ld's map or
# lld's log of the link: the objects loaded by name and the members taken from archives)
# must be named, with the package of this machine it came from, on the file's line of the
# notices,
#   "   <file> holds, from <package> <version>: ... <object> ..."
# and a debug file <file>.debug on its own line the same way. A link record that names no
# object fails, since every link takes the C runtime's start files. The records are read
# here on their own, apart from the archive scripts that wrote the notices.
# Usage: CheckNotices.sh <unpacked archive's folder> <shipped-binaries.txt> <build dir>
set -u
export LC_ALL=C

folder=$1 registry=$2 build_dir=$(realpath "$3")
notices=$folder/THIRD-PARTY-NOTICES
[[ -f $notices ]] || { echo "FAIL: $folder holds no THIRD-PARTY-NOTICES"; exit 1; }
failures=0 checked=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The objects of a link, one a line: "<file>" or "<archive>(<member>)". From GNU ld's map:
# its "Archive member included" list and its LOAD lines. From lld's log of the link: each
# "Loaded <archive's name>(<member>) for ..." in the archive of that name it says it read
# ("Reading <archive>"), and each object it read by name; "?" when no archive of that name
# was read.
linked_objects() {
    awk '
        /^Archive member included/ { members = 1; next }
        members && /^[^ \t]/ { if ($0 ~ /^.*\.a\(.*\)$/) { print; next } members = 0 }
        /^LOAD \/.*\.(o|obj)$/ { print $2 }
        /^ld\.lld[^: ]*: Reading [^()]*$/ {
            path = $3
            if (path ~ /\.a$/) { name = path; sub(/.*\//, "", name); archive[name] = path }
            else if (path ~ /\.(o|obj)$/) print path
        }
        /^ld\.lld[^: ]*: Loaded [^ ]*\.a\(.*\) for / {
            member = $3; name = member; sub(/\(.*/, "", name); sub(/^[^(]*/, "", member)
            print ((name in archive) ? archive[name] : "?" name) member
        }
    ' "$1" | sort -u
}

declare -A owner_of
package_of() {
    local path=$1
    if [[ -z ${owner_of[$path]+set} ]]; then
        owner_of[$path]=$(dpkg-query -S "$path" 2>/dev/null | head -n 1 | sed -E 's/^([^:,]+).*/\1/')
        [[ -n ${owner_of[$path]} ]] ||
            owner_of[$path]=$(dpkg-query -S "$(realpath "$path")" 2>/dev/null | head -n 1 | sed -E 's/^([^:,]+).*/\1/')
    fi
    echo "${owner_of[$path]}"
}

while IFS=$'\t' read -r name built map; do
    [[ -n $map ]] || continue
    while read -r shipped; do
        [[ -n $shipped ]] || continue
        objects=$(linked_objects "$map")
        [[ -n $objects ]] || fail "$(basename "$map") names no object: it is no GNU ld map or lld log of a link"
        while read -r object; do
            [[ -n $object ]] || continue
            [[ $object != '?'* ]] || { fail "$shipped links ${object#?}, from an archive $(basename "$map") does not say it read"; continue; }
            file=${object%%(*}
            [[ $file == /* ]] || file=$build_dir/$file
            file=$(realpath -m -s "$file")
            [[ $file == "$build_dir"/* || $file =~ \.(ltrans[0-9]*\.ltrans|debug\.temp)\.o$ ]] && continue
            if [[ $object == *'('*')' ]]; then
                what="$(basename "$file")(${object#*(}"
            else
                what=$(basename "$file")
            fi
            package=$(package_of "$file")
            checked=$((checked + 1))
            if [[ -z $package ]]; then
                fail "$shipped links $object, which no package of this machine installed"
            elif ! tr -d '\r' <"$notices" | grep -F "   $shipped holds, from $package " | grep -qE ": (.* )?${what//[.()+]/.}(,| |\$)"; then
                fail "$shipped links $what from $package; THIRD-PARTY-NOTICES does not name it"
            fi
        done <<<"$objects"
    done < <(cd "$folder" && find . -type f \( -name "$name" -o -name "$name.debug" \) | sed 's|^\./||')
done <"$registry"

if ((failures > 0)); then exit 1; fi
echo "ok: THIRD-PARTY-NOTICES of $(basename "$folder") names all $checked linked objects from elsewhere"
