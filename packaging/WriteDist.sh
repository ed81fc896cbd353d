#!/usr/bin/env bash
# The last step of a release: copies every archive (*.tar.gz, *.zip, *.msi) of the given package
# folders into the dist folder, writes SHA256SUMS of every archive there, and, given a GPG
# key, a detached ASCII signature of each archive and of SHA256SUMS beside it (<file>.asc).
# The dist folder must be new or empty; GNUPGHOME chooses the keyring as usual.
# Usage: WriteDist.sh [--gpg-key <key id>] <dist folder> <package folder>...
set -euo pipefail
export LC_ALL=C

gpg_key=""
if [[ ${1:-} == --gpg-key ]]; then
  gpg_key=${2:?--gpg-key needs a key id}
  shift 2
fi
dist=${1:?usage: WriteDist.sh [--gpg-key <key id>] <dist folder> <package folder>...}
shift

mkdir -p "$dist"
if [[ -n $(ls -A "$dist") ]]; then
  echo "WriteDist.sh: $dist is not empty" >&2
  exit 2
fi
for folder in "$@"; do
  find "$folder" -maxdepth 1 -type f \( -name '*.tar.gz' -o -name '*.zip' -o -name '*.msi' \) -exec cp {} "$dist/" \;
done

cd "$dist"
mapfile -t archives < <(find . -maxdepth 1 -type f \( -name '*.tar.gz' -o -name '*.zip' -o -name '*.msi' \) |
  sed 's|^\./||' | sort)
if ((${#archives[@]} == 0)); then
  echo "WriteDist.sh: no archive in $*" >&2
  exit 1
fi
sha256sum -- "${archives[@]}" >SHA256SUMS

if [[ -n $gpg_key ]]; then
  for file in "${archives[@]}" SHA256SUMS; do
    gpg --batch --yes --local-user "$gpg_key" --armor --detach-sign --output "$file.asc" "$file"
  done
fi
