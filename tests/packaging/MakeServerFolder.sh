#!/usr/bin/env bash
# Makes a server's program folder afresh: the stand-in server program and host library,
# and the add-ins copied in as the administrator copies them from the unpacked archive.
# Usage: MakeServerFolder.sh <folder> <file>...
set -eu
folder=$1
shift
rm -rf "$folder"
mkdir -p "$folder"
cp "$@" "$folder"
