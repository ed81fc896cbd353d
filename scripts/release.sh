#!/usr/bin/env bash
# Makes the release from this checkout: builds the linux and windows presets, runs their
# whole test suites (the archive checks among them) and writes every archive they make into
# dist/ with SHA256SUMS. Unsigned, the same commit always gives the same archives, byte for
# byte; signing is asked for with the options below.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  cat <<'EOF'
usage: bash scripts/release.sh [options]

Builds the linux and windows presets, runs their tests and writes into dist/:
  kivo-addins-<version>-linux-x86_64.tar.gz        the Linux add-ins, INSTALL.txt, CHANGELOG.md
  kivo-addins-<version>-linux-x86_64-debug.tar.gz  their debug files
  kivo-addins-<version>-windows-x64.zip            the Windows add-ins, INSTALL.txt, CHANGELOG.md
  kivo-addins-<version>-windows-x64-debug.zip      their debug files
  kivo-contract-<version>-linux-x86_64.tar.gz      the Kivo team's contract package: kivo-decode,
                                                   the decoder libraries and the documents
  kivo-contract-<version>-windows-x64.zip          the same for Windows: kivo-contract.dll, its
                                                   import libraries, kivo-decode.exe, README.txt
  SHA256SUMS                                       the checksums of every archive in dist/
It first removes dist/ and build/<preset>/release (it says what they hold), and installs
what it needs with apt-get (scripts/install-deps.sh --windows).

Signing is off by default, so that the archives stay reproducible:
  --sign-cert FILE       sign both DLLs with Authenticode with this certificate (PEM or DER,
                         with its chain); needs --sign-key
  --sign-key FILE        the certificate's private key
  --sign-pass-file FILE  a file holding the key's password, if it has one
  --timestamp URL        an RFC 3161 timestamp server for the Authenticode signatures;
                         without it they carry no countersigned time
  --gpg-key ID           write a detached ASCII signature (<file>.asc) of every archive and
                         of SHA256SUMS with this GPG key (GNUPGHOME chooses the keyring)
  -h, --help             show this and exit

The signatures are checked with: osslsigncode verify -CAfile <CA certificate> -in <dll>,
and gpg --verify <file>.asc <file>.
EOF
}

sign_cert="" sign_key="" sign_pass_file="" timestamp="" gpg_key=""
while (($#)); do
  case "$1" in
    -h|--help) usage; exit 0 ;;
    --sign-cert) sign_cert=${2:?--sign-cert needs a file}; shift 2 ;;
    --sign-key) sign_key=${2:?--sign-key needs a file}; shift 2 ;;
    --sign-pass-file) sign_pass_file=${2:?--sign-pass-file needs a file}; shift 2 ;;
    --timestamp) timestamp=${2:?--timestamp needs a URL}; shift 2 ;;
    --gpg-key) gpg_key=${2:?--gpg-key needs a key id}; shift 2 ;;
    *) echo "release.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
if [[ -n $sign_cert$sign_key && ( -z $sign_cert || -z $sign_key ) ]]; then
  echo "release.sh: Authenticode signing needs both --sign-cert and --sign-key" >&2
  exit 2
fi
if [[ -n $sign_pass_file$timestamp && -z $sign_cert ]]; then
  echo "release.sh: --sign-pass-file and --timestamp need --sign-cert and --sign-key" >&2
  exit 2
fi
for file in "$sign_cert" "$sign_key" "$sign_pass_file"; do
  [[ -z $file || -r $file ]] || { echo "release.sh: cannot read $file" >&2; exit 2; }
done
# CPack runs in the build folder: the files are given to it by absolute path.
absolute() { [[ -z $1 ]] || realpath -- "$1"; }

bash scripts/install-deps.sh --windows
if [[ -n $gpg_key ]]; then
  gpg --batch --list-secret-keys -- "$gpg_key" >/dev/null ||
    { echo "release.sh: no secret GPG key $gpg_key" >&2; exit 2; }
fi

if [[ -n $(git status --porcelain 2>/dev/null) ]]; then
  echo "note: the working tree has changes that are not committed; the archives hold them" >&2
fi

# What goes, said before it goes.
remove() {
  local folder=$1
  [[ -e $folder ]] || return 0
  echo "removing $folder/, which holds:"
  find "$folder" -mindepth 1 -maxdepth 1 -printf '  %f\n' | sort
  rm -rf -- "$folder"
}

remove dist
jobs=$(nproc)
package_dirs=()
for preset in linux windows; do
  echo "=== ${preset}"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
  package_dir="$PWD/build/${preset}/release"
  remove "$package_dir"
  if [[ $preset == windows && -n $sign_cert ]]; then
    KIVO_SIGN_CERT=$(absolute "$sign_cert") KIVO_SIGN_KEY=$(absolute "$sign_key") \
      KIVO_SIGN_PASS_FILE=$(absolute "$sign_pass_file") KIVO_SIGN_TIMESTAMP=$timestamp \
      cpack --preset "$preset" -B "$package_dir"
  else
    cpack --preset "$preset" -B "$package_dir"
  fi
  package_dirs+=("$package_dir")
done

# The Kivo team's contract packages, from the builds the loop above made and tested.
for package_preset in contract:linux contract-windows:windows; do
  contract_dir="$PWD/build/${package_preset#*:}/release-contract"
  remove "$contract_dir"
  cpack --preset "${package_preset%%:*}" -B "$contract_dir"
  package_dirs+=("$contract_dir")
done

bash packaging/WriteDist.sh ${gpg_key:+--gpg-key "$gpg_key"} dist "${package_dirs[@]}"
echo "=== dist/"
(cd dist && ls -1 && echo && cat SHA256SUMS)
