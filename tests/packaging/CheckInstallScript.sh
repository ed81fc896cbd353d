#!/usr/bin/env bash
# install.sh of the unpacked Linux archive, as an administrator runs it, against a server
# program folder holding the stand-in libnotes.so: it refuses what it must with nothing
# changed (a command-line mistake, a folder without libnotes.so, a changed byte in the
# archive), installs what the stand-in server then loads (--addin-dir), upgrades to a
# second build while a running process keeps its loaded copy working, rolls back and
# removes, printing the setting lines merged with a settings file it never changes.
# Usage: CheckInstallScript.sh <unpacked archive folder> <server program> <libnotes.so>
#            <held_addin program> <golden folder> <work folder> <version>
set -u
export LC_ALL=C

archive=$1 server=$2 notes=$3 held=$4 golden=$5 work=$6 version=$7
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"

run() { # <archive folder> <install.sh arguments>...
  local folder=$1
  shift
  bash "$folder/install.sh" "$@" >"$out" 2>"$err"
}
state() { (cd "$program" && find . -type f -printf '%P %m %U\n' | sort && find . -type f -exec sha256sum {} + | sort); }
expect_exit() { # <status> <what> <archive folder> <arguments>...
  local status=$1 what=$2
  shift 2
  run "$@"
  local got=$?
  ((got == status)) || {
    fail "$what: install.sh exits with $got, not $status: $(cat "$err" "$out")"
    return 1
  }
}
has_line() { grep -qxF -- "$2" "$1" || fail "$(basename "$1") lacks the line '$2':
$(cat "$1")"; }
version_in() { grep -a -o -m1 -E "kivoDbHook [0-9.]+" "$1" | head -n 1; }
# ask: one line to the holding process; prints its answer, or nothing after 20 seconds.
ask() {
  echo >&"${HELD[1]}"
  local answer=""
  read -r -t 20 answer <&"${HELD[0]}"
  echo "$answer"
}

work_folder "$work"
program=$work/program
mkdir "$program"
cp "$notes" "$program/libnotes.so"
first=$work/first second=$work/second
cp -a "$archive" "$first"
# The second build: the same add-ins with another version in their version texts, and the
# checksums to match.
cp -a "$archive" "$second"
second_version=${version//[0-9]/9}
for name in kivoEmBridge kivoDbHook; do
  sed -i "s/$name $version/$name $second_version/" "$second/lib$name.so"
done
(cd "$second" && find . -type f ! -name SHA256SUMS -printf '%P\n' | sort | xargs sha256sum >SHA256SUMS)

out=$work/out err=$work/err

# Refused with nothing changed, whatever the mistake.
args=()
before=$(state)
while IFS='|' read -r status what arguments; do
  eval "args=($arguments)"
  expect_exit "$status" "$what" "$first" "${args[@]}"
  [[ $(state) == "$before" ]] || fail "$what changed $program"
done <<EOF
2|no program directory|
2|an unknown option|--program-dir $program --bogus
2|--settings with --rollback|--rollback --program-dir $program --settings /dev/null
1|a folder that is not there|--program-dir $work/missing
1|an unreadable settings file|--program-dir $program --settings $work/missing.ini
1|nothing to roll back|--rollback --program-dir $program
EOF
empty=$work/empty
mkdir "$empty"
expect_exit 1 "a folder without libnotes.so" "$first" --program-dir "$empty" &&
  grep -q 'holds no libnotes.so' "$err" || fail "the refusal does not say why: $(cat "$err")"
expect_exit 0 "--force --dry-run without libnotes.so" "$first" --program-dir "$empty" --force --dry-run
[[ -z $(ls -A "$empty") ]] || fail "a dry run wrote into $empty"
damaged=$work/damaged
cp -a "$first" "$damaged"
printf 'x' | dd of="$damaged/libkivoDbHook.so" bs=1 seek=100 conv=notrunc status=none
expect_exit 1 "a changed byte in the archive" "$damaged" --program-dir "$program" &&
  grep -q 'do not match SHA256SUMS' "$err" || fail "the refusal does not name SHA256SUMS: $(cat "$err")"
[[ $(state) == "$before" ]] || fail "the damaged archive changed $program"
expect_exit 0 "--help" "$first" --help && head -n 1 "$out" | grep -q '^usage: install.sh' || fail "--help prints no usage"
expect_exit 0 "--version" "$first" --version
has_line "$out" "Kivo server add-ins $(strings -a "$first/libkivoDbHook.so" | sed -n 's/^kivoDbHook //p')"

# Install, printing the settings merged with the file's, which stays as it was.
settings=$work/notes.ini
printf 'ServerName=Test\r\nEXTMGR_ADDINS=otherAddin\r\n' >"$settings"
cp "$settings" "$work/notes.ini.before"
expect_exit 0 "a dry run" "$first" --program-dir "$program" --settings "$settings" --dry-run
[[ $(state) == "$before" ]] || fail "the dry run changed $program"
expect_exit 0 "the install" "$first" --program-dir "$program" --settings "$settings"
has_line "$out" "  EXTMGR_ADDINS=otherAddin,kivoEmBridge"
has_line "$out" "  NSF_HOOKS=kivoDbHook"
cmp -s "$settings" "$work/notes.ini.before" || fail "install.sh changed the settings file"
for file in libkivoEmBridge.so libkivoDbHook.so; do
  cmp -s "$first/$file" "$program/$file" || fail "$file is not the archive's"
  [[ $(stat -c '%a %u' "$program/$file") == "755 $(stat -c %u "$program")" ]] ||
    fail "$file has mode and owner $(stat -c '%a %u' "$program/$file")"
  [[ ! -e $program/$file.previous ]] || fail "a first install left $file.previous"
done
if (cd "$golden" && "$server" --addin-dir "$program" both-addins-server.scn >"$work/server.out" 2>&1); then
  diff -u "$golden/both-addins-server.out" "$work/server.out" || fail "the server's run with the installed add-ins differs"
else
  fail "the server did not run with the installed add-ins: $(cat "$work/server.out")"
fi

# A process holds the installed library loaded while the second build replaces it.
coproc HELD { "$held" "$program/libkivoDbHook.so" 2>&1; }
# Bash unsets HELD_PID once it has seen the process end, which may be before the wait.
held_pid=$HELD_PID
read -r -t 20 ready <&"${HELD[0]}"
[[ ${ready:-} == ready ]] || fail "the holding process did not start: ${ready:-nothing}"
held_before=$(ask)
[[ $held_before == "[[dbhookevent:501]];"*" | kivoDbHook $version"* ]] ||
  fail "the holding process answers: $held_before"
expect_exit 0 "the upgrade" "$second" --program-dir "$program"
[[ $(version_in "$program/libkivoDbHook.so") == "kivoDbHook $second_version" ]] ||
  fail "the upgrade left $(version_in "$program/libkivoDbHook.so")"
for file in libkivoEmBridge.so libkivoDbHook.so; do
  cmp -s "$first/$file" "$program/$file.previous" || fail "the upgrade did not keep the first $file as $file.previous"
done
held_after=$(ask)
[[ $held_after == "$held_before" ]] ||
  fail "the holding process answers '$held_after' after the upgrade, '$held_before' before"
expect_exit 0 "installing the same build again" "$second" --program-dir "$program" &&
  grep -q 'already' "$out" || fail "a second install of the same build does not say so"
cmp -s "$first/libkivoDbHook.so" "$program/libkivoDbHook.so.previous" ||
  fail "installing the same build again lost the first build's .previous"
(cd "$golden" && "$server" --addin-dir "$program" both-addins-server.scn >"$work/server.out" 2>&1) ||
  fail "the server does not run the upgraded add-ins"

expect_exit 0 "the rollback" "$first" --rollback --program-dir "$program"
grep -q "^libkivoDbHook.so: from kivoDbHook $second_version .* back to kivoDbHook $version " "$out" ||
  fail "the rollback does not say from which version back to which: $(cat "$out")"
for file in libkivoEmBridge.so libkivoDbHook.so; do
  cmp -s "$first/$file" "$program/$file" || fail "the rollback did not put the first $file back"
  [[ ! -e $program/$file.previous ]] || fail "the rollback left $file.previous"
  [[ $(stat -c %a "$program/$file") == 755 ]] || fail "the rollback left $file with mode $(stat -c %a "$program/$file")"
done
rolled_back=$(state)
expect_exit 1 "a second rollback" "$first" --rollback --program-dir "$program"
[[ $(state) == "$rolled_back" ]] || fail "a refused rollback changed $program"

# The settings as the administrator wrote them after the install.
printf 'ServerName=Test\r\nEXTMGR_ADDINS=otherAddin,kivoEmBridge\r\nNSF_HOOKS=kivoDbHook\r\n' >"$settings"
expect_exit 0 "the removal" "$first" --remove --program-dir "$program" --settings "$settings"
has_line "$out" "  EXTMGR_ADDINS=otherAddin"
has_line "$out" "  delete the line NSF_HOOKS=kivoDbHook"
[[ $(ls -A "$program") == libnotes.so ]] || fail "the removal left [ $(ls -A "$program" | tr '\n' ' ')]"
[[ $(ask) == "$held_before" ]] || fail "the holding process stopped working after the removal"
expect_exit 0 "removing again" "$first" --remove --program-dir "$program" &&
  grep -q 'nothing to remove' "$out" || fail "a second removal does not say there is nothing"
# Without the settings file, it says to take our names out of the lists, not to delete them.
has_line "$out" "  take kivoEmBridge out of the EXTMGR_ADDINS list (delete the line if it names nothing else)"
eval "exec ${HELD[1]}>&-"
wait "$held_pid" 2>/dev/null

finish "ok: install.sh refuses, installs, upgrades under a running process, rolls back and removes"
