#!/usr/bin/env bash
# Checks a shipped DLL against its PDB file, as unpacked from the two archives: the DLL's
# CodeView record names the PDB by its file name alone (no build folder, so that a debugger
# looks for it on its own symbol path) and carries the PDB's signature and age, by which
# WinDbg and Visual Studio accept it. (CheckSymbolize.sh reads functions and lines from it.)
# Usage: CheckPdbFile.sh <DLL> <its PDB file>
set -u
export LC_ALL=C

dll=$1 pdb=$2
name=$(basename "$dll")
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"
subject=$name

record=$(llvm-readobj --coff-debug-directory "$dll") || {
  echo "FAIL: llvm-readobj cannot read $dll"
  exit 1
}
summary=$(llvm-pdbutil dump -summary "$pdb") || {
  echo "FAIL: llvm-pdbutil cannot read $pdb"
  exit 1
}
named=$(sed -n 's/.*PDBFileName: //p' <<<"$record")
[[ $named == "$(basename "$pdb")" ]] || fail "its CodeView record names '$named', not $(basename "$pdb")"

# The record holds the GUID's bytes in memory order; the PDB shows it as a GUID, whose first
# three fields are little-endian numbers.
read -r -a g <<<"$(sed -n 's/.*PDBGUID: (\(.*\))/\1/p' <<<"$record")"
record_guid="${g[3]}${g[2]}${g[1]}${g[0]}-${g[5]}${g[4]}-${g[7]}${g[6]}-${g[8]}${g[9]}-${g[10]}${g[11]}${g[12]}${g[13]}${g[14]}${g[15]}"
pdb_guid=$(sed -n 's/.*GUID: {\(.*\)}/\1/p' <<<"$summary")
[[ ${pdb_guid^^} == "${record_guid^^}" ]] || fail "its CodeView record carries the signature {$record_guid}, the PDB {$pdb_guid}"
record_age=$(sed -n 's/.*PDBAge: //p' <<<"$record")
pdb_age=$(sed -n 's/^ *Age: //p' <<<"$summary")
[[ $record_age == "$pdb_age" ]] || fail "its CodeView record carries age $record_age, the PDB $pdb_age"

finish "ok: $name names $(basename "$pdb") and carries its signature {$pdb_guid} and age $pdb_age"
