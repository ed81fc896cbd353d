#!/usr/bin/env bash
# scripts/install-deps.sh asks npm for nothing unless --schemas asks for CycloneDX's schemas,
# so the build and the demo need no npm registry; and when the schemas cannot be had (npm
# fails, or the tarball put into build/deps/ is not the one pinned) it fails saying what
# failed, what needs the schemas and how to get them, and unpacks nothing; a node older than
# the TypeScript readers' tools need is named as such before npm runs. The script runs
# as a copy in an empty tree of its own, with an npm on PATH that records its calls and
# fails as npm does when its registry cannot be reached. Every Debian package it checks is
# installed here, so it runs no apt-get.
# Usage: CheckInstallDeps.sh <scripts/install-deps.sh> <work folder>
set -u
export LC_ALL=C

script=$1 work=$2
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"

# run <argument>...: runs the copy; sets status, and err to what it wrote on standard error.
run() {
  : >"$calls"
  PATH=$work/bin:$PATH bash "$tree/scripts/install-deps.sh" "$@" >/dev/null 2>"$work/err"
  status=$?
  err=$(cat "$work/err")
}

# says <text>: fails unless standard error holds the text.
says() {
  grep -qF -- "$1" <<<"$err" || fail "install-deps.sh $case does not say \"$1\": $err"
}

work_folder "$work"
tree=$work/tree
calls=$work/npm-calls
mkdir -p "$tree/scripts" "$work/bin"
cp "$script" "$tree/scripts/"
cat >"$work/bin/npm" <<EOF
#!/bin/sh
echo "npm \$*" >>"$calls"
echo "npm error code ECONNREFUSED" >&2
echo "npm error FetchError: request to http://127.0.0.1:9/ failed, reason: connect ECONNREFUSED" >&2
exit 1
EOF
chmod +x "$work/bin/npm"

case="(no option)"
run
((status == 0)) || fail "install-deps.sh $case exits with $status: $err"
[[ ! -s $calls ]] || fail "install-deps.sh $case runs npm: $(cat "$calls")"
[[ ! -e $tree/build ]] || fail "install-deps.sh $case makes $tree/build"

case="--schemas (npm cannot reach its registry)"
run --schemas
((status == 1)) || fail "install-deps.sh $case exits with $status"
[[ -s $calls ]] || fail "install-deps.sh $case does not run npm"
says "fetching @cyclonedx/cyclonedx-library@10.3.0 with npm failed"
says "npm error code ECONNREFUSED"
says "release.sbom_is_valid_cyclonedx"
says "scripts/demo.sh do without them"
says "npm pack @cyclonedx/cyclonedx-library@10.3.0"
[[ ! -e $tree/build/deps/cyclonedx-library-10.3.0 ]] || fail "install-deps.sh $case leaves schemas behind"

case="--schemas (a tarball in build/deps/ that is not the pinned one)"
mkdir -p "$tree/build/deps"
mkdir -p "$work/package/package/res/schema"
echo '{}' >"$work/package/package/res/schema/bom-1.6.SNAPSHOT.schema.json"
touch "$work/package/package/LICENSE"
tar -czf "$tree/build/deps/cyclonedx-cyclonedx-library-10.3.0.tgz" -C "$work/package" package
run --schemas
((status == 1)) || fail "install-deps.sh $case exits with $status"
[[ ! -s $calls ]] || fail "install-deps.sh $case runs npm: $(cat "$calls")"
says "is not the tarball pinned here"
says "copy cyclonedx-cyclonedx-library-10.3.0.tgz into"
[[ ! -e $tree/build/deps/cyclonedx-library-10.3.0 ]] || fail "install-deps.sh $case unpacks it"

# The readers' tools need the Node.js their package.json's "engines" names: an older node is
# named as such before npm runs; one as new or newer goes on to npm ci (which fails here).
# Versions compare as numbers, not text: 9 and 18.9 are older than 18.12.
rm -r "$tree/build"
mkdir -p "$tree/build/deps/cyclonedx-library-10.3.0/res/schema" "$tree/tests/contract"
touch "$tree/build/deps/cyclonedx-library-10.3.0/res/schema/bom-1.6.SNAPSHOT.schema.json"
cp -r "$(dirname "$script")/../tests/contract/typescript" "$tree/tests/contract/"
needed=$(sed -n 's/^ *"node": ">=\(.*\)"$/\1/p' "$tree/tests/contract/typescript/package.json")
[[ -n $needed ]] || fail "no node version read from the readers' package.json"
for found in v9.11.2:old v18.9.0:old v18.12.0:new v18.20.4:new v20.20.2:new; do
  version=${found%:*}
  case="--schemas (node $version, the tools need $needed)"
  printf '#!/bin/sh\necho %s\n' "$version" >"$work/bin/node"
  chmod +x "$work/bin/node"
  run --schemas
  ((status == 1)) || fail "install-deps.sh $case exits with $status"
  if [[ ${found#*:} == old ]]; then
    [[ ! -s $calls ]] || fail "install-deps.sh $case runs npm: $(cat "$calls")"
    says "is Node.js $version; the pinned tools need Node.js >=$needed"
  else
    grep -q '^npm ci ' "$calls" || fail "install-deps.sh $case does not run npm ci: $err"
    says "npm ci failed"
  fi
done

finish "ok: install-deps.sh runs npm only for --schemas, says what failed, what needs the schemas and how to get them, and names a node too old for the readers' tools"
