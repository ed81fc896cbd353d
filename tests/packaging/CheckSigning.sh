#!/usr/bin/env bash
# Signs a release as scripts/release.sh does when asked, with a self-signed certificate and
# a GPG key made here for the purpose (in a GNUPGHOME of this test's own; no keyring of the
# user's is read or written), and checks the signatures as a recipient would: the DLLs in
# the archive, in any of its folders, and the add-ins' installer with `osslsigncode verify`
# (the installer holding the signed DLLs), the archive's SHA256SUMS
# against the signed DLLs, dist/SHA256SUMS against every archive, and every file of dist/
# with `gpg --verify`.
# Usage: CheckSigning.sh <cpack> <CPackConfig.cmake> <work folder> <archive> <write-dist script>
set -u
export LC_ALL=C

cpack=$1 config=$2 work=$3 archive=$4 write_dist=$5
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"

work_folder "$work"
mkdir "$work/keys"
export GNUPGHOME=$work/gnupg
mkdir -m 700 "$GNUPGHOME"
trap 'gpgconf --kill all >/dev/null 2>&1' EXIT
log=$work/log

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Kivo release test" \
  -keyout "$work/keys/key.pem" -out "$work/keys/cert.pem" >>"$log" 2>&1 ||
  {
    cat "$log"
    echo "FAIL: openssl could not make a certificate"
    exit 1
  }
gpg --batch --passphrase '' --quick-gen-key 'Kivo release test <release-test@example.invalid>' \
  ed25519 sign 1d >>"$log" 2>&1 || {
  cat "$log"
  echo "FAIL: gpg could not make a key"
  exit 1
}
fingerprint=$(gpg --batch --with-colons --list-secret-keys 2>>"$log" | awk -F: '$1 == "fpr" { print $10; exit }')

if ! KIVO_SIGN_CERT=$work/keys/cert.pem KIVO_SIGN_KEY=$work/keys/key.pem \
  "$cpack" --config "$config" -B "$work/package" >>"$log" 2>&1; then
  cat "$log"
  echo "FAIL: cpack with signing failed"
  exit 1
fi
bash "$write_dist" --gpg-key "$fingerprint" "$work/dist" "$work/package" >>"$log" 2>&1 ||
  {
    cat "$log"
    echo "FAIL: writing dist/ failed"
    exit 1
  }

top=${archive%.zip}
cmake -E chdir "$work" cmake -E tar xf "$work/dist/$archive" || fail "cannot unpack $archive"
dlls=$(cd "$work/$top" 2>/dev/null && find . -name '*.dll' | sed 's|^\./||' | sort)
[[ -n $dlls ]] || fail "no DLL in $archive"
for dll in $dlls; do
  if osslsigncode verify -CAfile "$work/keys/cert.pem" -in "$work/$top/$dll" >"$work/verify.out" 2>&1; then
    echo "osslsigncode: $dll: $(grep -m1 'Signature verification' "$work/verify.out")"
  else
    cat "$work/verify.out"
    fail "osslsigncode verify fails on $dll"
  fi
done
(cd "$work/$top" && sha256sum --check --strict --quiet SHA256SUMS) ||
  fail "the archive's SHA256SUMS does not match its signed DLLs"
# The add-ins' installer is signed too, and installs the DLLs the zip holds.
if [[ -f $work/package/$top.msi ]]; then
  if osslsigncode verify -CAfile "$work/keys/cert.pem" -in "$work/dist/$top.msi" >"$work/verify.out" 2>&1; then
    echo "osslsigncode: $top.msi: $(grep -m1 'Signature verification' "$work/verify.out")"
  else
    cat "$work/verify.out"
    fail "osslsigncode verify fails on $top.msi"
  fi
  mkdir -p "$work/installer"
  msiextract -C "$work/installer" "$work/dist/$top.msi" >/dev/null || fail "msiextract fails on $top.msi"
  for dll in $dlls; do
    cmp -s "$work/$top/$dll" "$(find "$work/installer" -name "${dll##*/}" | head -n1)" ||
      fail "$top.msi does not install the signed $dll of $archive"
  done
fi

signed=$(find "$work/dist" -mindepth 1 -maxdepth 1 ! -name '*.asc' -printf '%f\n' | sort)
archives=$(grep -vx SHA256SUMS <<<"$signed")
summed=$(sed 's/^[0-9a-f]*  //' "$work/dist/SHA256SUMS" 2>/dev/null | sort)
[[ $summed == "$archives" ]] || fail "dist/SHA256SUMS lists [ $(tr '\n' ' ' <<<"$summed")], dist/ holds [ $(tr '\n' ' ' <<<"$archives")]"
(cd "$work/dist" && sha256sum --check --strict --quiet SHA256SUMS) || fail "sha256sum -c dist/SHA256SUMS fails"
for file in $signed; do
  if gpg --batch --verify "$work/dist/$file.asc" "$work/dist/$file" >>"$log" 2>&1; then
    echo "gpg: $file: good signature"
  else
    fail "gpg --verify fails on $file"
  fi
done

finish "ok: the DLLs of $archive, the archives and SHA256SUMS carry valid signatures"
