#!/usr/bin/env bash
# The contract package as the Kivo team gets it. From this build tree: the default install
# holds the two add-ins alone; the component "contract" installs into a fresh prefix, where
# a C program builds against it through pkg-config and a C++ program through
# find_package(KivoContract 1.0), and each decodes a message of each header and a refused
# one; the archive CPack makes holds what the component installs; and a second build of
# the contract, in another folder, gives the same archive byte for byte.
# Usage: CheckContractPackage.sh <cmake> <cpack> <build tree> <work folder> <C compiler>
#            <archive name> <add-in file>... -- <configure arguments of a second build>...
set -u
export LC_ALL=C

cmake=$1 cpack=$2 tree=$3 work=$4 cc=$5 archive=$6
shift 6
addins=()
while (($#)) && [[ $1 != -- ]]; do
    addins+=("$1")
    shift
done
shift
here=$(cd "$(dirname "$0")" && pwd)
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

listing() { (cd "$1" && find . -type f | sed 's|^\./||' | sort); }

rm -rf "$work"
mkdir -p "$work"
log=$work/log

"$cmake" --install "$tree" --prefix "$work/default" >"$log" 2>&1 || fail "the default install failed"
[[ $(listing "$work/default") == "$(printf '%s\n' "${addins[@]}" | sort)" ]] ||
    fail "the default install holds [ $(listing "$work/default" | tr '\n' ' ')], not the add-ins alone"

prefix=$work/prefix
"$cmake" --install "$tree" --component contract --prefix "$prefix" >>"$log" 2>&1 || { cat "$log"; fail "installing the component contract failed"; exit 1; }
"$prefix/bin/kivo-decode" --version | grep -q '^kivo-decode .* (contract ' || fail "the installed kivo-decode does not run"

# C, through pkg-config: the flags as pkg-config gives them, nothing else.
flags=$(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --cflags --libs kivo-contract) || fail "pkg-config does not find kivo-contract"
if "$cc" -std=c99 -Wall -Werror "$here/consumer.c" $flags -o "$work/c-consumer" >>"$log" 2>&1; then
    "$work/c-consumer" | diff -u "$here/consumer.c.out" - || fail "the C consumer's output differs"
else
    cat "$log"
    fail "the C consumer does not build against the package"
fi

# C++, through find_package.
if "$cmake" -S "$here/cxx" -B "$work/cxx-build" -G Ninja "-DCMAKE_PREFIX_PATH=$prefix" \
        -DCMAKE_BUILD_TYPE=Release >>"$log" 2>&1 &&
    "$cmake" --build "$work/cxx-build" >>"$log" 2>&1; then
    "$work/cxx-build/consumer" | diff -u "$here/consumer.cpp.out" - || fail "the C++ consumer's output differs"
else
    cat "$log"
    fail "the C++ consumer does not build against the package"
fi

# The archive holds exactly what the component installs, in one folder of its name.
"$cpack" --config "$tree/CPackContractConfig.cmake" -B "$work/package" >>"$log" 2>&1 || { cat "$log"; fail "cpack failed"; exit 1; }
mkdir -p "$work/unpacked"
tar -xzf "$work/package/$archive" -C "$work/unpacked" || fail "$archive cannot be unpacked"
top=${archive%.tar.gz}
[[ $(ls -A "$work/unpacked") == "$top" ]] || fail "$archive does not hold one folder $top"
# Besides, every archive has THIRD-PARTY-NOTICES, sbom.cdx.json and SHA256SUMS (tests/packaging).
[[ $(listing "$work/unpacked/$top" | grep -vxE 'THIRD-PARTY-NOTICES|sbom\.cdx\.json|SHA256SUMS') == "$(listing "$prefix")" ]] ||
    fail "$archive holds [ $(listing "$work/unpacked/$top" | tr '\n' ' ')]"

# The same from a second build of the contract alone, in another folder, packed in another
# time zone with another umask.
second=$work/second-build
if "$cmake" "$@" -B "$second" >>"$log" 2>&1 && "$cmake" --build "$second" --target kivo-decode >>"$log" 2>&1 &&
    (umask 027 && TZ=Pacific/Kiritimati "$cpack" --config "$second/CPackContractConfig.cmake" -B "$second/package") >>"$log" 2>&1; then
    cmp "$work/package/$archive" "$second/package/$archive" || fail "$archive differs when built in $second"
else
    cat "$log"
    fail "the second build failed"
fi

if ((failures > 0)); then exit 1; fi
echo "ok: $archive, installed and used from C and C++, the same from a second build"
