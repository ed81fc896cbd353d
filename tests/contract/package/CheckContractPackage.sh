#!/usr/bin/env bash
# The contract package as the Kivo team gets it. From this build tree: the default install
# holds the two add-ins alone; the component "contract" installs into a fresh prefix, where
# kivo-decode needs only the C library, a C program builds against it through pkg-config
# (the shared library, and a static link with --static) and through a C-only CMake project
# (Kivo::contract_c, and Kivo::contract with the C++ runtime the package names), a C++
# program through find_package(KivoContract 1.0) (Kivo::contract), and each decodes a
# message of each header and a refused one; the package's version is the project's and the
# contract's is given beside it; and the archive CPack makes holds what the component
# installs. (That a second build gives the same archives is tests/packaging's
# release.contract_reproducible.)
# Usage: CheckContractPackage.sh <cmake> <cpack> <build tree> <work folder> <C compiler>
#            <archive name> <project version> <contract version> <add-in file>...
set -u
export LC_ALL=C

cmake=$1 cpack=$2 tree=$3 work=$4 cc=$5 archive=$6 version=$7 contract_version=$8
shift 8
addins=("$@")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../../support/test-lib.sh
source "$(dirname "$0")/../../support/test-lib.sh"

listing() { (cd "$1" && find . -type f | sed 's|^\./||' | sort); }

work_folder "$work"
log=$work/log

"$cmake" --install "$tree" --prefix "$work/default" >"$log" 2>&1 || fail "the default install failed"
[[ $(listing "$work/default") == "$(printf '%s\n' "${addins[@]}" | sort)" ]] ||
  fail "the default install holds [ $(listing "$work/default" | tr '\n' ' ')], not the add-ins alone"

prefix=$work/prefix
"$cmake" --install "$tree" --component contract --prefix "$prefix" >>"$log" 2>&1 || {
  cat "$log"
  fail "installing the component contract failed"
  exit 1
}
"$prefix/bin/kivo-decode" --version | grep -q '^kivo-decode .* (contract ' || fail "the installed kivo-decode does not run"

# What a program of each kind needs at run time, from its dynamic section.
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' '; }

# kivo-decode carries its C++ runtime inside, as the shared library does: it needs only the
# C library (glibc's libc, libm and loader).
for library_needed in $(needed "$prefix/bin/kivo-decode"); do
  case $library_needed in
    libc.so.6 | libm.so.6 | ld-linux-x86-64.so.2) ;;
    *) fail "the installed kivo-decode needs $library_needed" ;;
  esac
done

# C, through pkg-config: the flags as pkg-config gives them, nothing else. The program needs
# the shared library and the C library, no C++ runtime.
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
flags=$(pkg-config --cflags --libs kivo-contract) || fail "pkg-config does not find kivo-contract"
[[ $(pkg-config --modversion kivo-contract) == "$version" ]] || fail "pkg-config gives version $(pkg-config --modversion kivo-contract), not $version"
[[ $(pkg-config --variable=contract_version kivo-contract) == "$contract_version" ]] || fail "pkg-config gives no contract_version $contract_version"
if "$cc" -std=c99 -Wall -Werror "$here/consumer.c" $flags -o "$work/c-consumer" >>"$log" 2>&1; then
  LD_LIBRARY_PATH=$prefix/lib "$work/c-consumer" | diff -u "$here/consumer.c.out" - || fail "the C consumer's output differs"
  [[ $(needed "$work/c-consumer") == "libc.so.6 libkivo-contract.so.1 " ]] || fail "the C consumer needs [ $(needed "$work/c-consumer")]"
else
  cat "$log"
  fail "the C consumer does not build against the package"
fi
# The same linked statically, with the flags of pkg-config --static: nothing needed at all.
static_flags=$(pkg-config --static --cflags --libs kivo-contract)
if "$cc" -static -std=c99 -Wall -Werror "$here/consumer.c" $static_flags -o "$work/c-static" >>"$log" 2>&1; then
  "$work/c-static" | diff -u "$here/consumer.c.out" - || fail "the static C consumer's output differs"
  [[ -z $(needed "$work/c-static") ]] || fail "the static C consumer needs [ $(needed "$work/c-static")]"
else
  cat "$log"
  fail "the C consumer does not link statically with pkg-config --static"
fi

# C, through a CMake project that knows no C++ (project(... LANGUAGES C)), with the shared
# library and with the static one.
if "$cmake" -S "$here/c" -B "$work/c-build" -G Ninja "-DCMAKE_PREFIX_PATH=$prefix" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER="$cc" >"$work/c-build.log" 2>&1 &&
  "$cmake" --build "$work/c-build" >>"$work/c-build.log" 2>&1; then
  "$work/c-build/consumer" | diff -u "$here/consumer.c.out" - || fail "the C-only CMake consumer's output differs"
  "$work/c-build/consumer_static" | diff -u "$here/consumer.c.out" - ||
    fail "the C-only CMake consumer of the static library (Kivo::contract) gives another output"
  grep -q -- "-- KivoContract $version, contract $contract_version\$" "$work/c-build.log" ||
    fail "find_package gives no KivoContract $version with contract $contract_version"
else
  cat "$work/c-build.log"
  fail "the C-only CMake consumer does not build against the package"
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
"$cpack" --config "$tree/CPackContractConfig.cmake" -B "$work/package" >>"$log" 2>&1 || {
  cat "$log"
  fail "cpack failed"
  exit 1
}
mkdir -p "$work/unpacked"
tar -xzf "$work/package/$archive" -C "$work/unpacked" || fail "$archive cannot be unpacked"
top=${archive%.tar.gz}
[[ $(ls -A "$work/unpacked") == "$top" ]] || fail "$archive does not hold one folder $top"
# Besides, every archive has LICENSE, THIRD-PARTY-NOTICES, sbom.cdx.json and SHA256SUMS
# (tests/packaging).
[[ $(listing "$work/unpacked/$top" | grep -vxE 'LICENSE|THIRD-PARTY-NOTICES|sbom\.cdx\.json|SHA256SUMS') == "$(listing "$prefix")" ]] ||
  fail "$archive holds [ $(listing "$work/unpacked/$top" | tr '\n' ' ')]"

finish "ok: $archive, installed and used from C (shared, static, CMake) and C++"
