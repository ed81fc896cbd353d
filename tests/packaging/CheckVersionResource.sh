#!/usr/bin/env bash
# Checks what a DLL's properties show, read through Windows' own version calls
# (show_file_version under the emulator): the fixed versions, its description and names,
# and texts that name the version with the source commit (ExpectedVersionText.sh).
# Usage: CheckVersionResource.sh <emulator> <show_file_version> <folder> <DLL> <name>
#            <description> <source dir> <version> [<product>]
# <DLL> may be a program too, and a path below the folder; <product> defaults to the
# add-ins' "Kivo server add-ins".
set -u
export LC_ALL=C
emulator=$1 show=$2 folder=$3 dll=$4 name=$5 description=$6 source_dir=$7 version=$8
product=${9:-Kivo server add-ins}
text=$(bash "$(dirname "$0")/ExpectedVersionText.sh" "$source_dir" "$version")
fixed=$version.0
expected="file version $fixed
product version $fixed
FileDescription: $description
FileVersion: $text
InternalName: $name
OriginalFilename: $(basename "$dll")
ProductName: $product
ProductVersion: $text"
actual=$(cd "$folder" && $emulator "$show" "$dll" | tr -d '\r')
if [[ $actual != "$expected" ]]; then
  diff -u --label expected --label "$dll" <(echo "$expected") <(echo "$actual")
  echo "FAIL: $dll shows other version texts"
  exit 1
fi
echo "ok: $dll shows $name $text"
