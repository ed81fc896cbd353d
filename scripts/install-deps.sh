#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages the build and the tests need and that are
# missing. With --windows also the Windows cross build (clang 16 and lld 16 over mingw-w64's
# headers and libraries), Wine, zip and unzip for the Windows archives, wixl and msitools for
# the Windows installer, osslsigncode and openssl for signing the DLLs, and lld for linking
# the test program with the MSVC ABI (compiled by clang for x86_64-pc-windows-msvc). With --schemas it also brings, with npm,
# CycloneDX's JSON schemas into build/deps/: only the tests of the archives' bills of
# materials read them (scripts/test-all.sh and scripts/release.sh ask for them), so the
# build and the demo never need the npm registry. With them come the code generators and the
# compiler of the test of the TypeScript readers made from the schema of a decoded message.
set -euo pipefail

packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libbenchmark-dev binutils
  diffutils file valgrind nlohmann-json3-dev clang-format clang-tidy gdb gnupg
  python3-jsonschema pkg-config python3 llvm shellcheck shfmt)
windows_packages=(g++-mingw-w64-x86-64 clang-16 lld-16 googletest wine wine64 zip unzip
  wixl msitools osslsigncode openssl lld)

# CycloneDX's published JSON schemas, as the npm package @cyclonedx/cyclonedx-library ships
# them (res/schema, with the SPDX and JSF schemas they refer to): its tarball, fetched by npm
# or put into build/deps/ by hand, and checked against the integrity pinned here, gives its
# schema files and license alone; nothing of it is run.
cyclonedx_package=@cyclonedx/cyclonedx-library
cyclonedx_version=10.3.0
cyclonedx_integrity=sha512-RIT28sp1U0PCHaaeF3yNRwk6Jig/XJ8UsYAVOMYaHQ+0VVOvsjcp0PTWQFLUqJFF8XMud+Kdq6G+wtDAh+QJFA==
cyclonedx_tarball=cyclonedx-cyclonedx-library-$cyclonedx_version.tgz
deps_dir=$(cd "$(dirname "$0")/.." && pwd)/build/deps
schema_dir=$deps_dir/cyclonedx-library-$cyclonedx_version

# quicktype, json-schema-to-typescript and typescript, for the test of the TypeScript readers
# made from docs/decoded-message.schema.json: the package.json and package-lock.json of
# tests/contract/typescript pin every package with its integrity; npm ci installs them into
# build/deps/schema-readers.
readers_manifest_dir=$(cd "$(dirname "$0")/.." && pwd)/tests/contract/typescript
readers_dir=$deps_dir/schema-readers
readers_tools=(quicktype json2ts tsc)
# The oldest Node.js the pinned tools run on is the "engines" range of that package.json, in
# the one form ">=MAJOR.MINOR.PATCH" that node_too_old reads.
readers_engines_form='^>=[0-9]+\.[0-9]+\.[0-9]+$'

usage() {
  echo "usage: bash scripts/install-deps.sh [--windows] [--schemas]"
  echo "  installs with apt-get (through sudo unless run as root) the Debian packages the Linux"
  echo "  build and its tests need and that are not installed yet"
  echo "  --windows   also those of the Windows build: mingw-w64, clang 16 and lld 16, Wine, zip,"
  echo "              unzip, wixl, msitools, osslsigncode, openssl, lld"
  echo "  --schemas   also CycloneDX's JSON schemas, into build/deps/, for the tests of the"
  echo "              archives' bills of materials (scripts/test-all.sh and scripts/release.sh"
  echo "              ask for them): fetched from the npm registry with npm (installed when"
  echo "              missing), or unpacked from $cyclonedx_tarball when build/deps/ holds it;"
  echo "              and, with npm, quicktype, json-schema-to-typescript and typescript, as"
  echo "              tests/contract/typescript/package-lock.json pins them, for the test of the"
  echo "              schema's TypeScript readers"
}

# apt_install <package>...: installs them, through sudo unless run as root.
apt_install() {
  local sudo=""
  [[ $(id -u) -eq 0 ]] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$@"
}

# schemas_failed <what failed>: says it, what needs the schemas and how to get them; exits 1.
schemas_failed() {
  cat >&2 <<EOF
install-deps.sh: $1
  That was to bring CycloneDX's JSON schemas ($cyclonedx_package@$cyclonedx_version from the
  npm registry) into $schema_dir/.
  Only the tests of the archives' bills of materials need them (release.sbom_is_valid_cyclonedx
  and release.contract_sbom_is_valid_cyclonedx, which scripts/test-all.sh and
  scripts/release.sh run); the build, the other tests and scripts/demo.sh do without them.
  To get them: run "bash scripts/install-deps.sh --schemas" where npm reaches its registry
  ("npm config get registry" says which one it asks); or fetch the tarball elsewhere with
  "npm pack $cyclonedx_package@$cyclonedx_version", copy $cyclonedx_tarball into
  $deps_dir/ and run "bash scripts/install-deps.sh --schemas" again, which checks it
  against the integrity pinned in this script and unpacks it.
EOF
  exit 1
}

# Brings the schemas into $schema_dir, unless they are there.
install_schemas() {
  [[ ! -f $schema_dir/res/schema/bom-1.6.SNAPSHOT.schema.json ]] || return 0
  download=$(mktemp -d)
  trap 'rm -rf "$download"' EXIT
  local tarball=$deps_dir/$cyclonedx_tarball
  if [[ -f $tarball ]]; then
    echo "unpacking: $tarball (CycloneDX's JSON schemas)"
  else
    if ! command -v npm >/dev/null; then
      echo "installing: npm"
      apt_install npm || schemas_failed "installing npm with apt-get failed."
    fi
    echo "fetching: $cyclonedx_package@$cyclonedx_version (its JSON schemas)"
    if ! (cd "$download" && NPM_CONFIG_UPDATE_NOTIFIER=false npm pack --loglevel=error \
      --ignore-scripts "$cyclonedx_package@$cyclonedx_version" >/dev/null 2>npm.log); then
      # npm's first lines say what went wrong; the rest is its stack and a log's name.
      head -n 4 "$download/npm.log" | sed 's/^/  /' >&2
      schemas_failed "fetching $cyclonedx_package@$cyclonedx_version with npm failed (npm's words above)."
    fi
    tarball=$download/$cyclonedx_tarball
  fi
  local integrity
  integrity=$(python3 -c 'import base64, hashlib, sys
print("sha512-" + base64.b64encode(hashlib.sha512(open(sys.argv[1], "rb").read()).digest()).decode())' "$tarball")
  [[ $integrity == "$cyclonedx_integrity" ]] ||
    schemas_failed "$tarball is not the tarball pinned here (its integrity is $integrity)."
  tar -xzf "$tarball" -C "$download" package/LICENSE package/res/schema ||
    schemas_failed "$tarball holds no package/LICENSE and package/res/schema."
  rm -rf "$schema_dir"
  mkdir -p "$schema_dir/res"
  cp "$download/package/LICENSE" "$schema_dir/"
  cp -r "$download/package/res/schema" "$schema_dir/res/"
}

# readers_failed <what failed>: says it, what needs the tools and how to get them; exits 1.
readers_failed() {
  cat >&2 <<EOF
install-deps.sh: $1
  That was to install, with npm ci, the packages $readers_manifest_dir/package-lock.json
  pins (quicktype, json-schema-to-typescript, typescript) into $readers_dir/.
  Only the test contract.schema_typescript_readers needs them, and it is skipped without
  them. To get them: run "bash scripts/install-deps.sh --schemas" where npm reaches its
  registry ("npm config get registry" says which one it asks), or where npm's cache already
  holds those packages.
EOF
  exit 1
}

# node_too_old: true when the node on PATH is older than the readers' tools need (the
# "engines" range of their package.json); node_found and node_needed then say which versions.
node_too_old() {
  node_needed=$(python3 -c 'import json, sys
print(json.load(open(sys.argv[1], encoding="utf-8")).get("engines", {}).get("node", ""))' \
    "$readers_manifest_dir/package.json")
  [[ $node_needed =~ $readers_engines_form ]] ||
    readers_failed "$readers_manifest_dir/package.json gives node the range \"$node_needed\", not the form >=MAJOR.MINOR.PATCH."
  node_found=$(node --version 2>/dev/null) || node_found=
  [[ $node_found =~ ^v[0-9]+\.[0-9]+\.[0-9]+ ]] || {
    node_found="of no version it tells (\"node --version\" said \"$node_found\")"
    return 0
  }
  # sort -V -C succeeds when the needed version sorts first, or the two are the same.
  ! printf '%s\n%s\n' "${node_needed#>=}" "${node_found#v}" | sort -V -C
}

# True when $readers_dir holds what the committed lock pins, each tool included.
readers_installed() {
  cmp -s "$readers_manifest_dir/package-lock.json" "$readers_dir/package-lock.json" || return 1
  local tool
  for tool in "${readers_tools[@]}"; do
    [[ -x $readers_dir/node_modules/.bin/$tool ]] || return 1
  done
}

# Brings the readers' tools into $readers_dir, unless they are there: npm ci checks every
# tarball against the integrity the lock records and stops on a difference, and runs no
# package's script. They are installed beside the folder and moved into its place whole, so
# that a failed fetch leaves no folder that looks fetched.
install_schema_readers() {
  readers_installed && return 0
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "installing: nodejs npm"
    apt_install nodejs npm || readers_failed "installing nodejs and npm with apt-get failed."
  fi
  if node_too_old; then
    readers_failed "$(command -v node) is Node.js $node_found; the pinned tools need Node.js $node_needed
  (the \"engines\" of $readers_manifest_dir/package.json). Put a node that new first on
  PATH (Debian 12's own nodejs package is new enough)."
  fi
  echo "fetching: quicktype, json-schema-to-typescript, typescript" \
    "(as $readers_manifest_dir/package-lock.json pins them)"
  mkdir -p "$deps_dir"
  local staging
  staging=$(mktemp -d "$readers_dir.XXXXXX")
  cp "$readers_manifest_dir/package.json" "$readers_manifest_dir/package-lock.json" "$staging/"
  if ! (cd "$staging" && NPM_CONFIG_UPDATE_NOTIFIER=false npm ci --ignore-scripts --no-audit \
    --no-fund --loglevel=error >npm.log 2>&1); then
    # npm's first lines say what went wrong; the rest is its stack and a log's name.
    head -n 4 "$staging/npm.log" | sed 's/^/  /' >&2
    rm -rf "$staging"
    readers_failed "npm ci failed (npm's words above)."
  fi
  rm "$staging/npm.log"
  chmod 755 "$staging"
  rm -rf "$readers_dir"
  mv "$staging" "$readers_dir"
}

windows=0 schemas=0
while (($#)); do
  case "$1" in
    -h | --help)
      usage
      exit 0
      ;;
    --windows) windows=1 ;;
    --schemas) schemas=1 ;;
    *)
      echo "install-deps.sh: unknown option $1 (see --help)" >&2
      exit 2
      ;;
  esac
  shift
done

((windows == 0)) || packages+=("${windows_packages[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  apt_install "${missing[@]}"
fi

((schemas == 0)) || install_schemas
((schemas == 0)) || install_schema_readers
