#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages the build and the tests need and that are
# missing. With --windows also the Windows cross build (clang 16 and lld 16 over mingw-w64's
# headers and libraries), Wine, zip and unzip for the Windows archives, osslsigncode and
# openssl for signing the DLLs, and lld for linking the test program with the MSVC ABI
# (compiled by clang for x86_64-pc-windows-msvc). It also brings, with npm, CycloneDX's JSON
# schemas for the test of the archives' bills of materials, and (scripts/fetch-schema-readers.sh)
# the code generators and compiler of the test of the schema's TypeScript readers, into
# build/deps/.
set -euo pipefail

case "${1:-}" in
  -h|--help)
    echo "usage: bash scripts/install-deps.sh [--windows]"
    echo "  installs with apt-get (through sudo unless run as root) the Debian packages the Linux"
    echo "  build and its tests need and that are not installed yet"
    echo "  --windows   also those of the Windows build: mingw-w64, clang 16 and lld 16, Wine, zip,"
    echo "              unzip, osslsigncode, openssl, lld"
    echo "  and, with npm, CycloneDX's JSON schemas into build/deps/ (for the archives' tests)"
    echo "  and the tools of the test of the schema's TypeScript readers (fetch-schema-readers.sh)"
    exit 0 ;;
  ""|--windows) ;;
  *) echo "install-deps.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
esac
if (($# > 1)); then echo "install-deps.sh: one option at most (see --help)" >&2; exit 2; fi

packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libbenchmark-dev binutils
          diffutils file valgrind nlohmann-json3-dev clang-format clang-tidy gdb gnupg
          python3-jsonschema pkg-config python3 llvm)
if [[ "${1:-}" == "--windows" ]]; then
  packages+=(g++-mingw-w64-x86-64 clang-16 lld-16 googletest wine wine64 zip unzip osslsigncode
             openssl lld)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# CycloneDX's published JSON schemas, as the npm package @cyclonedx/cyclonedx-library ships
# them (res/schema, with the SPDX and JSF schemas they refer to): its tarball, fetched by npm
# and checked against the integrity pinned here, gives its schema files and license alone;
# nothing of it is run.
cyclonedx_version=10.3.0
cyclonedx_integrity=sha512-RIT28sp1U0PCHaaeF3yNRwk6Jig/XJ8UsYAVOMYaHQ+0VVOvsjcp0PTWQFLUqJFF8XMud+Kdq6G+wtDAh+QJFA==
schema_dir=$(cd "$(dirname "$0")/.." && pwd)/build/deps/cyclonedx-library-$cyclonedx_version
if [[ ! -f $schema_dir/res/schema/bom-1.6.SNAPSHOT.schema.json ]]; then
  if ! command -v npm >/dev/null; then
    echo "installing: npm"
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends npm
  fi
  echo "fetching: @cyclonedx/cyclonedx-library@$cyclonedx_version (its JSON schemas)"
  download=$(mktemp -d)
  trap 'rm -rf "$download"' EXIT
  (cd "$download" && NPM_CONFIG_UPDATE_NOTIFIER=false npm pack --silent --ignore-scripts \
     "@cyclonedx/cyclonedx-library@$cyclonedx_version" >/dev/null)
  tarball=$download/cyclonedx-cyclonedx-library-$cyclonedx_version.tgz
  integrity=$(python3 -c 'import base64, hashlib, sys
print("sha512-" + base64.b64encode(hashlib.sha512(open(sys.argv[1], "rb").read()).digest()).decode())' "$tarball")
  if [[ $integrity != "$cyclonedx_integrity" ]]; then
    echo "install-deps.sh: $tarball is not the tarball pinned here ($integrity)" >&2
    exit 1
  fi
  tar -xzf "$tarball" -C "$download" package/LICENSE package/res/schema
  rm -rf "$schema_dir"
  mkdir -p "$schema_dir/res"
  cp "$download/package/LICENSE" "$schema_dir/"
  cp -r "$download/package/res/schema" "$schema_dir/res/"
fi

# quicktype, json-schema-to-typescript and typescript for the test of the readers generated
# from the schema of a decoded message, pinned by a committed package-lock.json.
bash "$(dirname "$0")/fetch-schema-readers.sh"
