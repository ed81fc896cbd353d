#!/usr/bin/env bash
# Brings, with npm, the code generators and the compiler of the test of the TypeScript
# readers made from docs/decoded-message.schema.json (quicktype, json-schema-to-typescript,
# typescript) into build/deps/schema-readers, exactly as tests/contract/typescript's
# package-lock.json pins them: `npm ci` checks every tarball against the integrity the lock
# records and stops on a difference, and no package's install script is run. Installs
# nodejs and npm with apt-get when they are missing. Does nothing when the folder already
# holds what the committed lock names. scripts/install-deps.sh runs it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
manifest_dir=$root/tests/contract/typescript
readers_dir=$root/build/deps/schema-readers
tools=(quicktype json2ts tsc)

# True when the folder holds the committed lock and every tool it is fetched for.
fetched() {
  cmp -s "$manifest_dir/package-lock.json" "$readers_dir/package-lock.json" || return 1
  local tool
  for tool in "${tools[@]}"; do
    [[ -x $readers_dir/node_modules/.bin/$tool ]] || return 1
  done
}

install_node() {
  command -v node >/dev/null && command -v npm >/dev/null && return 0
  echo "installing: nodejs npm"
  local sudo=""
  [[ $(id -u) -eq 0 ]] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends nodejs npm
}

case "${1:-}" in
  -h|--help)
    echo "usage: bash scripts/fetch-schema-readers.sh"
    echo "  installs with npm, as tests/contract/typescript/package-lock.json pins them, the"
    echo "  tools of the test of the schema's TypeScript readers into build/deps/schema-readers"
    exit 0 ;;
  "") ;;
  *) echo "fetch-schema-readers.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
esac

fetched && exit 0
install_node
echo "fetching: quicktype, json-schema-to-typescript, typescript (as $manifest_dir/package-lock.json pins them)"
mkdir -p "$(dirname "$readers_dir")"
# Installed beside the folder and put in its place whole, so that a failed fetch leaves
# no folder that looks fetched.
staging=$(mktemp -d "$readers_dir.XXXXXX")
trap 'rm -rf "$staging"' EXIT
cp "$manifest_dir/package.json" "$manifest_dir/package-lock.json" "$staging/"
(cd "$staging" && NPM_CONFIG_UPDATE_NOTIFIER=false npm ci --ignore-scripts --no-audit --no-fund \
   --loglevel=error)
chmod 755 "$staging"
rm -rf "$readers_dir"
mv "$staging" "$readers_dir"
