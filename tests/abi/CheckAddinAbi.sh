#!/usr/bin/env bash
# Checks a built Linux add-in as a server's loader sees it: exactly the exports of its list,
# only libnotes.so and libc.so.6 needed, no run path, host functions bound without symbol
# versions, nothing from glibc newer than GLIBC_2.17, and its own exports bound to itself.
# And hardened: bound at load (BIND_NOW) with its relocations then read-only (GNU_RELRO), a
# stack that is not executable, position-independent code (a shared object without text
# relocations), the stack protector's import, and the C library's formatting calls in their
# fortified form. Control-flow protection is documented as not in effect, and the check holds
# that state: a file that gains the IBT/SHSTK marker fails until the documents say so.
# Usage: CheckAddinAbi.sh <add-in .so> <export list> <host function list>
set -u
export LC_ALL=C

library=$1
export_list=$2
host_list=$3
readonly oldest_glibc_minor=17
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"
subject=$(basename "$library")

names_in() { # one name a line; comments and blank lines skipped
  grep -E '^[A-Za-z_]' "$1" | tr -d '\r' | sort -u
}

# "GLIBC_2.17" and older; anything else (GLIBC_PRIVATE, another library's version) is not.
glibc_version_ok() {
  [[ $1 =~ ^GLIBC_([0-9]+)\.([0-9]+)(\.[0-9]+)?$ ]] || return 1
  local major=${BASH_REMATCH[1]} minor=${BASH_REMATCH[2]}
  ((major < 2 || (major == 2 && minor <= oldest_glibc_minor)))
}

[[ -f $library ]] || {
  echo "FAIL: no file $library"
  exit 1
}
dynamic=$(readelf -d -W "$library") || {
  echo "FAIL: readelf cannot read $library"
  exit 1
}
segments=$(readelf -l -W "$library")
symbols=$(readelf --dyn-syms -W "$library")
versions=$(readelf -V -W "$library")

# Dynamic symbol rows: Num: Value Size Type Bind Vis Ndx Name[@version]
rows=$(awk '$1 ~ /^[0-9]+:$/ && NF >= 8 { print $5, $7, $8 }' <<<"$symbols")

exported=$(awk '$1 != "LOCAL" && $2 != "UND" { sub(/@.*/, "", $3); print $3 }' <<<"$rows" | sort -u)
expected=$(names_in "$export_list")
if [[ $exported != "$expected" ]]; then
  extra=$(comm -23 <(echo "$exported") <(echo "$expected") | tr '\n' ' ')
  missing=$(comm -13 <(echo "$exported") <(echo "$expected") | tr '\n' ' ')
  fail "exports differ from $(basename "$export_list"): extra [ ${extra}] missing [ ${missing}]"
fi

needed=$(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic" | sort | tr '\n' ' ')
[[ $needed == "libc.so.6 libnotes.so " ]] || fail "needs [ ${needed}] instead of libnotes.so and libc.so.6"

if grep -Eq '\((RPATH|RUNPATH)\)' <<<"$dynamic"; then
  fail "has a run path: $(grep -E '\((RPATH|RUNPATH)\)' <<<"$dynamic" | sed 's/.*: //')"
fi

host_functions=$(names_in "$host_list")
# What the toolchain's start files reference weakly; they need not resolve.
toolchain_weak="__gmon_start__ _ITM_deregisterTMCloneTable _ITM_registerTMCloneTable"
while read -r bind ndx name; do
  [[ $ndx == UND && -n $name ]] || continue
  symbol=${name%%@*}
  version=""
  [[ $name == *@* ]] && version=${name##*@}
  if grep -qxF "$symbol" <<<"$host_functions"; then
    [[ -z $version ]] || fail "host function $symbol is bound to version $version"
  elif [[ -n $version ]]; then
    glibc_version_ok "$version" || fail "$symbol binds to $version, newer than GLIBC_2.$oldest_glibc_minor or not glibc"
  elif [[ $bind == WEAK && " $toolchain_weak " == *" $symbol "* ]]; then
    :
  else
    fail "$symbol binds to neither a host function nor glibc"
  fi
done <<<"$rows"

# The add-in's own functions are reached directly, never through the dynamic symbol table:
# a relocation against one of its export names would bind to whichever library in the
# process exported that name first (every extension-manager add-in exports EMHandlerProc).
relocated=$(readelf -r -W "$library" | awk 'NF >= 5 && $1 ~ /^[0-9a-f]+$/ { sub(/@.*/, "", $5); print $5 }' | sort -u)
for name in $(comm -12 <(echo "$relocated") <(echo "$expected")); do
  fail "reaches its own export $name through a dynamic relocation, so another library's $name can take its place"
done

# Version needs: only libc.so.6, and only old enough versions of it.
while read -r file; do
  [[ $file == libc.so.6 ]] || fail "needs symbol versions of $file"
done < <(sed -n 's/.*File: \([^ ]*\).*/\1/p' <<<"$versions")
while read -r version; do
  glibc_version_ok "$version" || fail "needs version $version"
done < <(sed -n '/Version needs/,$ s/.*Name: \([^ ]*\).*/\1/p' <<<"$versions")

# Hardening. With _FORTIFY_SOURCE=2 every call of a formatting function goes to its __*_chk
# form, whatever the compiler knows of its buffer; a plain one means a unit built without it.
grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || fail "not bound at load (no BIND_NOW)"
grep -Eq '^ *GNU_RELRO ' <<<"$segments" || fail "no read-only relocations (no GNU_RELRO)"
stack=$(awk '$1 == "GNU_STACK" { print $7 }' <<<"$segments")
[[ -n $stack && $stack != *E* ]] || fail "executable stack (GNU_STACK ${stack:-missing})"
[[ $(readelf -hW "$library" | awk '$1 == "Type:" { print $2 }') == DYN ]] || fail "not a shared object (ELF type is not DYN)"
grep -Eq '\(TEXTREL\)|\(FLAGS\).*TEXTREL' <<<"$dynamic" && fail "has text relocations (code that is not position-independent)"
# The linker marks a file for IBT and SHSTK only when every object in it carries the marker;
# Debian 12's crti.o and crtn.o do not, so the add-ins have no .note.gnu.property.
if readelf -nW "$library" | grep -Eq 'x86 feature:.*(IBT|SHSTK)'; then
  fail "carries the IBT/SHSTK marker: control-flow protection is now in effect, which cmake/hardening.cmake, the README and docs/administration.md say it is not (update them and this check)"
fi
imported=$(awk '$2 == "UND" { sub(/@.*/, "", $3); print $3 }' <<<"$rows" | sort -u)
grep -qx __stack_chk_fail <<<"$imported" || fail "no stack protector (no import of __stack_chk_fail)"
readonly always_fortified="asprintf dprintf fprintf printf snprintf sprintf syslog vasprintf vdprintf vfprintf vprintf vsnprintf vsprintf vsyslog"
for name in $always_fortified; do
  grep -qx "$name" <<<"$imported" && fail "calls $name unfortified (built without _FORTIFY_SOURCE=2, no __${name}_chk)"
done

finish "ok: $(basename "$library")"
