#!/usr/bin/env bash
# Makes the release archives from this checkout: builds the linux and windows presets, runs
# their whole test suites (the archive checks among them) and writes
# kivo-addins-<version>-linux-x86_64.tar.gz and kivo-addins-<version>-windows-x64.zip into
# dist/, and beside them the Kivo team's contract package,
# kivo-contract-<version>-linux-x86_64.tar.gz. The same commit always gives the same
# archives, byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --windows

if [[ -n $(git status --porcelain 2>/dev/null) ]]; then
  echo "note: the working tree has changes that are not committed; the archives hold them" >&2
fi

jobs=$(nproc)
rm -rf dist
mkdir dist
for preset in linux windows; do
  echo "=== ${preset}"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
  package_dir="$PWD/build/${preset}/release"
  rm -rf "$package_dir"
  cpack --preset "$preset" -B "$package_dir"
  find "$package_dir" -maxdepth 1 -type f -name 'kivo-addins-*' -exec cp {} dist/ \;
done

# The contract package, from the linux build the loop above made and tested.
rm -rf build/linux/release-contract
cpack --preset contract -B "$PWD/build/linux/release-contract"
cp build/linux/release-contract/kivo-contract-*.tar.gz dist/

echo "=== dist/"
(cd dist && sha256sum -- *)
