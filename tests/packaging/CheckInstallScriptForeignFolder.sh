#!/usr/bin/env bash
# install.sh of the unpacked Linux archive run by root on a program folder that another
# user owns (the account a server often runs as), after that user has planted links where
# install.sh reads, writes and renames, and on folders of root's that a group or everyone
# can write: it refuses with its own status, changes nothing and reaches no file through
# the links. The folder's owner itself installs as the refusal advises. Needs root to give
# the folder to another user (a system user, `nobody`) and to act as it (setpriv); skipped
# otherwise.
# Usage: CheckInstallScriptForeignFolder.sh <unpacked archive folder> <libnotes.so>
#            <work folder> <version>
set -u
export LC_ALL=C

readonly skipped=77 unsafe=4
archive=$1 notes=$2 work=$3 version=$4
# as_user <command>...: runs it as the folder's owner.
as_user() { setpriv --reuid="$uid" --regid="$gid" --clear-groups -- "$@"; }
# What the planted links must leave as it was: the victim file and its folder.
victim_state() { stat -c '%a %u %s %h' "$victim" && sha256sum <"$victim" && ls -A "$victim_dir"; }
if ((EUID != 0)) || ! command -v setpriv >/dev/null || ! id -u nobody >/dev/null 2>&1; then
  echo "skipped: giving a folder to another user needs root, setpriv and the user nobody"
  exit $skipped
fi
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"
work_folder "$work"
chmod 0755 "$work"
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/InstallScriptFixture.sh"

uid=$(id -u nobody) gid=$(id -g nobody)
first=$work/first second=$work/second
cp -a "$archive" "$first"
make_build "$second" 9
as_user test -r "$first/install.sh" || {
  echo "FAIL: the user $uid cannot read $first: the folders above it must let every user through"
  exit 1
}
program=$work/program
victim=$work/victim victim_dir=$work/victim-dir

# Plants of the folder's owner, each with what it must not reach. Before each, the owner
# installs the first build and then the second into its folder, as the refusal advises.
while IFS='|' read -r what action name target limit; do
  new_program "$program"
  chown -R "$uid:$gid" "$program"
  for build in "$first" "$second"; do
    run_as as_user -- "$build" --program-dir "$program"
    expect 0 "$what: the folder's owner installing into it"
  done
  [[ $(stat -c %u "$program/libkivoDbHook.so") == "$uid" ]] || fail "$what: the owner's install gave the add-ins another owner"
  rm -rf "$victim" "$victim_dir"
  printf 'root only\n' >"$victim"
  chmod 0600 "$victim"
  mkdir "$victim_dir"
  if [[ -n $name ]]; then
    as_user rm -f "$program/$name"
    as_user ln -s "$work/$target" "$program/$name"
  fi
  if [[ $limit == yes ]]; then
    mkdir "$work/links" && chown "$uid:$gid" "$work/links"
    as_user bash -c "$(declare -f fill_links); fill_links '$program/libkivoEmBridge.so' '$work/links'" ||
      echo "note: the file system has no link limit to reach; $what runs without it"
  fi
  before=$(state "$program") victim_before=$(victim_state)
  if [[ $action == rollback ]]; then
    run "$first" --rollback --program-dir "$program"
  else
    run "$first" --program-dir "$program"
  fi
  expect $unsafe "$what"
  rm -rf "$work/links"
  grep -q "belongs to user $uid" "$err" || fail "$what: the refusal does not say whose the folder is: $(cat "$err")"
  grep -qx 'nothing was changed' "$err" || fail "$what: the refusal does not say nothing was changed"
  [[ $(state "$program") == "$before" ]] || fail "$what: the refused run changed the program folder"
  [[ $(victim_state) == "$victim_before" ]] || fail "$what: install.sh changed root's $target"
done <<'EOF'
nothing planted, installed|install|||no
a .previous linking to root's file, rolled back|rollback|libkivoEmBridge.so.previous|victim|no
the same, the old add-in at its link limit, installed|install|libkivoEmBridge.so.previous|victim|yes
the old temp name linking to root's folder, installed|install|.libkivoEmBridge.so.kivo-new|victim-dir|no
EOF

# Folders of root's that others can write into.
while IFS='|' read -r what mode; do
  new_program "$program"
  chmod "$mode" "$program"
  before=$(state "$program")
  run "$first" --program-dir "$program"
  expect $unsafe "$what"
  grep -q 'can be written by its group or by other users' "$err" ||
    fail "$what: the refusal does not say why: $(cat "$err")"
  [[ $(state "$program") == "$before" ]] || fail "$what: the refused run changed the program folder"
done <<'EOF'
a folder its group can write|0775
a folder everyone can write, sticky|1777
EOF

finish "ok: install.sh as root refuses a folder that another user owns or others can write, and reaches nothing through its links"
