#!/usr/bin/env bash
# Makes the release from this checkout: builds the linux and windows presets, runs their
# whole test suites (the archive checks among them) and writes every archive they make into
# dist/ with SHA256SUMS. Unsigned, the same commit always gives the same archives, byte for
# byte; signing is asked for with the options below. A release is made only from a commit
# (no file differs from it) that the annotated tag v<version> names, whose CHANGELOG.md
# names the project's version as its newest release and holds nothing under [Unreleased];
# anything else is a snapshot.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  cat <<'EOF'
usage: bash scripts/release.sh [options]

Builds the linux and windows presets, runs their tests and writes into dist/:
  kivo-addins-<version>-linux-x86_64.tar.gz        the Linux add-ins, INSTALL.txt, CHANGELOG.md
  kivo-addins-<version>-linux-x86_64-debug.tar.gz  their debug files
  kivo-addins-<version>-windows-x64.zip            the Windows add-ins, INSTALL.txt, CHANGELOG.md
  kivo-addins-<version>-windows-x64-debug.zip      their debug files and PDB files
  kivo-addins-<version>-windows-x64.msi            the same two DLLs as a Windows installer
                                                   (msiexec /i ... PROGRAMDIR=<folder> /qn)
  kivo-contract-<version>-linux-x86_64.tar.gz      the Kivo team's contract package: kivo-decode,
                                                   the decoder libraries and the documents
  kivo-contract-<version>-linux-x86_64-debug.tar.gz  its debug files
  kivo-contract-<version>-windows-x64.zip          the same for Windows: kivo-contract.dll, its
                                                   import libraries, kivo-decode.exe, README.txt
  kivo-contract-<version>-windows-x64-debug.zip    their debug files and the DLL's PDB file
  SHA256SUMS                                       the checksums of every archive in dist/
Each archive also holds LICENSE, THIRD-PARTY-NOTICES, sbom.cdx.json (CycloneDX) and
SHA256SUMS (the installer holds the two DLLs alone).
It first removes dist/ and build/<preset>/release and release-contract (it says what they
hold), and installs what it needs (scripts/install-deps.sh --windows --schemas).

It refuses to make a release while the tree differs from its commit (a dirty file: a
tracked one changed; or an untracked one), while CHANGELOG.md holds entries under
[Unreleased], when the version of CMakeLists.txt is not the newest release of
CHANGELOG.md (cmake/SourceCommit.cmake says what dirty and untracked are), or when the
commit is not the one an annotated tag v<version> names
(git tag -a v<version> -m "Release <version>"):
  --snapshot             make the archives all the same, named <version>-snapshot.<commit>
                         (with +dirty when a tracked file differs from the commit)
  --check                say whether a release (or a snapshot) can be made and under which
                         name, and exit: 0 when it can, 1 when not

Signing is off by default, so that the archives stay reproducible:
  --sign-cert FILE       sign the DLLs (both add-ins and kivo-contract.dll) and the installer
                         with Authenticode with this certificate (PEM or DER, with its
                         chain); needs --sign-key
  --sign-key FILE        the certificate's private key
  --sign-pass-file FILE  a file holding the key's password, if it has one
  --timestamp URL        an RFC 3161 timestamp server for the Authenticode signatures;
                         without it they carry no countersigned time
  --gpg-key ID           write a detached ASCII signature (<file>.asc) of every archive and
                         of SHA256SUMS with this GPG key (GNUPGHOME chooses the keyring)
  -h, --help             show this and exit

The signatures are checked with: osslsigncode verify -CAfile <CA certificate> -in <dll or msi>,
and gpg --verify <file>.asc <file>.
EOF
}

# Ends the run with a reason it cannot make the release or the snapshot.
refuse() {
  echo "release.sh: $*" >&2
  exit 1
}

# Why the commit checked out is not the release of <version>, if it is not: a release is the
# commit that the annotated tag v<version> names (a lightweight tag names no one who made it).
release_tag_problem() {
  local tag=v$1 tagged
  if ! tagged=$(git rev-parse -q --verify "refs/tags/$tag^{commit}"); then
    echo "no tag $tag: tag the release's commit with git tag -a $tag -m \"Release $1\""
    return 1
  fi
  if [[ $(git cat-file -t "refs/tags/$tag") != tag ]]; then
    echo "$tag is a lightweight tag: a release's tag is annotated (git tag -a)"
    return 1
  fi
  if [[ $tagged != "$(git rev-parse HEAD)" ]]; then
    echo "$tag names the commit ${tagged:0:12}, not this one"
    return 1
  fi
}

# The commit and the tree's changes against it as the build reads them: the commit with
# "+dirty" when a tracked file differs, and a line "dirty <path>" or "untracked <path>" for
# each file that keeps the tree from being its commit.
source_commit() { cmake -DSOURCE_DIR="$PWD" -DPRINT="$1" -P cmake/SourceCommit.cmake; }

# CPack runs in the build folder: the files are given to it by absolute path.
absolute() { [[ -z $1 ]] || realpath -- "$1"; }

# What goes, said before it goes.
remove() {
  local folder=$1
  [[ -e $folder ]] || return 0
  echo "removing $folder/, which holds:"
  find "$folder" -mindepth 1 -maxdepth 1 -printf '  %f\n' | sort
  rm -rf -- "$folder"
}

# pack <package preset> <folder> <sign>: the archives of one CPack configuration, named for
# the release or the snapshot, their folder added to package_dirs; with sign 1 the DLLs in
# them are signed with the certificate given.
pack() {
  local package_preset=$1 package_dir=$2 sign=$3
  remove "$package_dir"
  if ((sign)); then
    KIVO_SIGN_CERT=$(absolute "$sign_cert") KIVO_SIGN_KEY=$(absolute "$sign_key") \
    KIVO_SIGN_PASS_FILE=$(absolute "$sign_pass_file") KIVO_SIGN_TIMESTAMP=$timestamp \
    KIVO_ARCHIVE_VERSION=$archive_version cpack --preset "$package_preset" -B "$package_dir"
  else
    KIVO_ARCHIVE_VERSION=$archive_version cpack --preset "$package_preset" -B "$package_dir"
  fi
  package_dirs+=("$package_dir")
}

sign_cert="" sign_key="" sign_pass_file="" timestamp="" gpg_key="" snapshot=0 check_only=0
while (($#)); do
  case "$1" in
    -h | --help)
      usage
      exit 0
      ;;
    --snapshot)
      snapshot=1
      shift
      ;;
    --check)
      check_only=1
      shift
      ;;
    --sign-cert)
      sign_cert=${2:?--sign-cert needs a file}
      shift 2
      ;;
    --sign-key)
      sign_key=${2:?--sign-key needs a file}
      shift 2
      ;;
    --sign-pass-file)
      sign_pass_file=${2:?--sign-pass-file needs a file}
      shift 2
      ;;
    --timestamp)
      timestamp=${2:?--timestamp needs a URL}
      shift 2
      ;;
    --gpg-key)
      gpg_key=${2:?--gpg-key needs a key id}
      shift 2
      ;;
    *)
      echo "release.sh: unknown option $1 (see --help)" >&2
      exit 2
      ;;
  esac
done
if [[ -n $sign_cert$sign_key && (-z $sign_cert || -z $sign_key) ]]; then
  echo "release.sh: Authenticode signing needs both --sign-cert and --sign-key" >&2
  exit 2
fi
if [[ -n $sign_pass_file$timestamp && -z $sign_cert ]]; then
  echo "release.sh: --sign-pass-file and --timestamp need --sign-cert and --sign-key" >&2
  exit 2
fi
for file in "$sign_cert" "$sign_key" "$sign_pass_file"; do
  [[ -z $file || -r $file ]] || {
    echo "release.sh: cannot read $file" >&2
    exit 2
  }
done

# What the archives are named for: the project's version for a release, after the checks
# below, or the snapshot's.
version=$(sed -nE 's/^project\(kivo VERSION ([0-9]+\.[0-9]+\.[0-9]+).*/\1/p' CMakeLists.txt)
[[ -n $version ]] || refuse "CMakeLists.txt names no version in project(kivo VERSION ...)"
commit=$(source_commit commit) && changes=$(source_commit changes) ||
  refuse "cmake -P cmake/SourceCommit.cmake cannot read the source commit"
[[ -n $commit ]] ||
  refuse "$PWD is no git checkout of its own: a release or a snapshot names its commit"
unreleased=$(awk '/^## \[Unreleased\]/ { inside = 1; next } /^## \[/ { inside = 0 } inside && NF' CHANGELOG.md)
if ((snapshot)); then
  archive_version=$version-snapshot.$commit
else
  problems=()
  [[ -z $changes ]] || problems+=("the tree differs from its commit ${commit%+dirty}:"$'\n'"$changes")
  [[ -z $unreleased ]] || problems+=("CHANGELOG.md holds entries under [Unreleased]: name their release first")
  why=$(bash packaging/ChangelogVersion.sh CHANGELOG.md "$version") || problems+=("$why")
  why=$(release_tag_problem "$version") || problems+=("$why")
  if ((${#problems[@]})); then
    printf 'release.sh: no release of %s from this tree:\n' "$version" >&2
    printf '  %s\n' "${problems[@]}" >&2
    echo "(--snapshot makes the archives named $version-snapshot.<commit> instead)" >&2
    exit 1
  fi
  archive_version=$version
fi
if ((check_only)); then
  echo "release.sh would make the archives of $archive_version (commit $commit)"
  exit 0
fi

bash scripts/install-deps.sh --windows --schemas
if [[ -n $gpg_key ]]; then
  gpg --batch --list-secret-keys -- "$gpg_key" >/dev/null ||
    {
      echo "release.sh: no secret GPG key $gpg_key" >&2
      exit 2
    }
fi

# The DLLs, which the Windows archives alone hold, are signed when a certificate is given.
sign_dlls=0
[[ -z $sign_cert ]] || sign_dlls=1
remove dist
jobs=$(nproc)
package_dirs=()
for preset in linux windows; do
  echo "=== ${preset}"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
  sign=0
  if [[ $preset == windows ]]; then sign=$sign_dlls; fi
  pack "$preset" "$PWD/build/${preset}/release" "$sign"
done

# The Kivo team's contract packages, from the builds the loop above made and tested.
pack contract "$PWD/build/linux/release-contract" 0
pack contract-windows "$PWD/build/windows/release-contract" "$sign_dlls"

bash packaging/WriteDist.sh ${gpg_key:+--gpg-key "$gpg_key"} dist "${package_dirs[@]}"
echo "=== dist/"
(cd dist && ls -1 && echo && cat SHA256SUMS)
