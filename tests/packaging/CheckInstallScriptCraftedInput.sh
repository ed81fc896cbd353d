#!/usr/bin/env bash
# install.sh of the unpacked Linux archive against a program folder and input made to
# mislead it, run by the folder's owner: links planted where it reads and renames, an old
# add-in at its file system's link limit, renames that fail, several runs at once, a run
# that was stopped half way, broken rollback points, folder names that look like options or
# end in a newline, and a settings file holding escape sequences. It must follow no link,
# copy nothing in place of a link, change nothing when it stops, and print only what is true.
# Usage: CheckInstallScriptCraftedInput.sh <unpacked archive folder> <libnotes.so>
#            <work folder> <version>
set -u
export LC_ALL=C

archive=$1 notes=$2 work=$3 version=$4
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"
work_folder "$work"
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/InstallScriptFixture.sh"

first=$work/first second=$work/second third=$work/third
cp -a "$archive" "$first"
make_build "$second" 9
make_build "$third" 8
program=$work/program
victim=$work/victim victim_dir=$work/victim-dir
victim_state() { stat -c '%a %u %s %h' "$victim" && sha256sum <"$victim" && ls -A "$victim_dir"; }
no_controls() { # <what>: nothing install.sh printed holds a control byte but the newline
  ! grep -q '[[:cntrl:]]' "$out" "$err" || fail "$1: install.sh printed control bytes: $(cat -v "$out" "$err")"
}
# The program folder with the first build installed, then the second over it: both add-ins
# of the second build, their .previous files of the first.
upgraded_program() {
  new_program "$program"
  run "$first" --program-dir "$program" && run "$second" --program-dir "$program" ||
    fail "the fixture's installs failed: $(cat "$err")"
}

# Commands that fail as install.sh would see them fail: ln at a file's link limit where
# the file system has none to reach, and mv at its n-th call (counted in a file).
stubs=$work/stubs
mkdir -p "$stubs/ln" "$stubs/mv"
printf '#!/bin/sh\necho "ln: failed to create hard link: Too many links" >&2\nexit 1\n' >"$stubs/ln/ln"
cat >"$stubs/mv/mv" <<EOF
#!/bin/sh
count=\$((\$(cat "$stubs/mv-calls") + 1))
echo "\$count" >"$stubs/mv-calls"
[ "\$count" != "\$(cat "$stubs/mv-fails-at")" ] || { echo "mv: cannot move: Input/output error" >&2; exit 1; }
exec $(command -v mv) "\$@"
EOF
chmod +x "$stubs/ln/ln" "$stubs/mv/mv"
path=$PATH

# The old add-in at its link limit: ln fails on it for real where the file system has a
# limit, through the stub elsewhere.
at_link_limit() {
  if fill_links "$program/libkivoEmBridge.so" "$work/links"; then
    path=$PATH
  else
    rm -rf "$work/links"
    path=$stubs/ln:$PATH
  fi
}

# Links planted in the program folder, each with what it must not reach: the link is never
# followed, no copy is written through it, and a run that refuses changes nothing.
while IFS='|' read -r what action name target limit expected; do
  upgraded_program
  rm -rf "$victim" "$victim_dir"
  printf 'not for install.sh\n' >"$victim"
  chmod 0600 "$victim"
  mkdir "$victim_dir"
  [[ -z $name ]] || plant "$program" "$name" "$work/$target"
  path=$PATH
  [[ $limit == yes ]] && at_link_limit
  before=$(state "$program") victim_before=$(victim_state)
  if [[ $action == rollback ]]; then
    PATH=$path run "$first" --rollback --program-dir "$program"
  else
    PATH=$path run "$third" --program-dir "$program"
  fi
  expect "$expected" "$what"
  rm -rf "$work/links"
  [[ $(victim_state) == "$victim_before" ]] || fail "$what: install.sh changed $target"
  if ((expected != 0)); then
    [[ $(state "$program") == "$before" ]] || fail "$what: the refused run changed the program folder"
    grep -qx 'nothing was changed' "$err" || fail "$what: the refusal does not say nothing was changed"
  else
    [[ $(version_in "$program/libkivoEmBridge.so" kivoEmBridge) == "kivoEmBridge ${version//[0-9]/8}" ]] ||
      fail "$what: the third build is not installed"
  fi
done <<'EOF'
a .previous linking to a file, rolled back|rollback|libkivoEmBridge.so.previous|victim|no|1
an add-in linking to a file, upgraded|install|libkivoEmBridge.so|victim|no|1
the old add-in at its link limit, upgraded|install||victim|yes|1
the same with its .previous linking to a file|install|libkivoEmBridge.so.previous|victim|yes|1
the old temp name linking to a folder, upgraded|install|.libkivoEmBridge.so.kivo-new|victim-dir|no|0
EOF

# A rename that fails: the first leaves everything as it was; a later one is reported with
# what the folder then holds, and the report is true.
while IFS='|' read -r what fails_at expected; do
  upgraded_program
  before=$(state "$program")
  echo 0 >"$stubs/mv-calls"
  echo "$fails_at" >"$stubs/mv-fails-at"
  PATH=$stubs/mv:$PATH run "$third" --program-dir "$program"
  expect "$expected" "$what"
  [[ ! -e $program/.kivo-install ]] || fail "$what: install.sh left its work folder behind"
  if ((expected == 1)); then
    [[ $(state "$program") == "$before" ]] || fail "$what: the refused run changed the program folder"
    grep -qx 'nothing was changed' "$err" || fail "$what: the refusal does not say nothing was changed"
  else
    ! grep -q 'nothing was changed' "$err" || fail "$what: install.sh says nothing was changed"
    for name in kivoEmBridge kivoDbHook; do
      file=lib$name.so
      grep -qF "  $file: $(version_in "$program/$file" "$name")" "$err" ||
        fail "$what: the report does not say what $file is now: $(cat "$err")"
    done
    # As the report says, a run again finishes the install, and keeps the rollback points.
    run "$third" --program-dir "$program"
    expect 0 "$what, then a run again"
    for file in libkivoEmBridge.so libkivoDbHook.so; do
      cmp -s "$third/$file" "$program/$file" && cmp -s "$second/$file" "$program/$file.previous" ||
        fail "$what: a run again leaves $file and $file.previous other than the third and second builds"
    done
  fi
done <<'EOF'
the first rename fails|1|1
the third rename fails|3|3
EOF

# Several runs at once, each of another build, again and again: one works at a time, the
# others refuse and say so, and the folder ends with both add-ins of one build that was
# installed, the .previous files of one build, and nothing else.
for round in 1 2 3 4 5; do
  new_program "$program"
  run "$first" --program-dir "$program"
  builds=("$second" "$third" "$first")
  for i in "${!builds[@]}"; do
    bash "${builds[i]}/install.sh" --program-dir "$program" >"$work/out.$i" 2>"$work/err.$i" &
  done
  wait
  installed=()
  for i in "${!builds[@]}"; do
    if grep -q '^Installed into' "$work/out.$i"; then
      installed+=("$(version_in "${builds[i]}/libkivoDbHook.so" kivoDbHook)")
    elif grep -q 'another install.sh is at work' "$work/err.$i"; then
      grep -qx 'nothing was changed' "$work/err.$i" || fail "round $round: a refused run does not say nothing was changed"
    elif ! grep -q 'nothing to do' "$work/out.$i"; then
      fail "round $round: a run neither installed nor refused: $(cat "$work/out.$i" "$work/err.$i")"
    fi
  done
  now=$(version_in "$program/libkivoDbHook.so" kivoDbHook)
  [[ ${now#kivoDbHook } == "$(version_in "$program/libkivoEmBridge.so" kivoEmBridge | cut -d' ' -f2)" ]] ||
    fail "round $round: the add-ins are of two builds: $now and $(version_in "$program/libkivoEmBridge.so" kivoEmBridge)"
  expected="libkivoDbHook.so libkivoDbHook.so.previous libkivoEmBridge.so libkivoEmBridge.so.previous libnotes.so "
  if ((${#installed[@]} == 0)); then
    # The run of the installed build held the folder while the others came.
    [[ $now == "kivoDbHook $version" ]] || fail "round $round: no run installed, but the folder holds $now"
    expected="libkivoDbHook.so libkivoEmBridge.so libnotes.so "
  fi
  [[ ${#installed[@]} == 0 || " ${installed[*]} " == *" $now "* ]] ||
    fail "round $round: $now is installed, but no run says it installed it"
  [[ $(ls -A "$program" | sort | tr '\n' ' ') == "$expected" ]] ||
    fail "round $round: the program folder holds [ $(ls -A "$program" | tr '\n' ' ')]"
done

# A run that holds the folder, or was stopped half way and left its work folder: every
# other run refuses with its own status and changes nothing, a link in its place too.
while IFS='|' read -r what kind arguments; do
  upgraded_program
  if [[ $kind == link ]]; then
    rm -rf "$victim_dir" && mkdir "$victim_dir"
    ln -s "$victim_dir" "$program/.kivo-install"
  else
    mkdir "$program/.kivo-install"
  fi
  before=$(state "$program")
  read -r -a args <<<"$arguments"
  run "$third" "${args[@]}" --program-dir "$program"
  expect 5 "$what"
  grep -q 'another install.sh is at work' "$err" || fail "$what: the refusal does not say why: $(cat "$err")"
  [[ $(state "$program") == "$before" ]] || fail "$what: the refused run changed the program folder"
  [[ -z $(ls -A "$victim_dir") ]] || fail "$what: install.sh wrote through the link"
done <<'EOF'
an install while another holds the folder|folder|
a dry run while another holds the folder|folder|--dry-run
a rollback while another holds the folder|folder|--rollback
a removal while another holds the folder|folder|--remove
an install where a link holds the lock's name|link|
EOF

# Broken rollback points: the whole rollback is refused, the working add-ins stay.
while IFS='|' read -r what make; do
  upgraded_program
  previous=$program/libkivoEmBridge.so.previous
  case $make in
    empty) : >"$previous" ;;
    text) printf 'kivoEmBridge 1.0.0 is what this says, but it is no library\n' >"$previous" ;;
    host) cp "$notes" "$previous" ;;
    other) cp "$first/libkivoDbHook.so" "$previous" ;;
    executable) printf '\002' | dd of="$previous" bs=1 seek=16 conv=notrunc status=none ;;
  esac
  before=$(state "$program")
  run "$first" --rollback --program-dir "$program"
  expect 1 "$what"
  grep -q 'libkivoEmBridge.so.previous is no kivoEmBridge add-in' "$err" ||
    fail "$what: the refusal does not name the file: $(cat "$err")"
  [[ $(state "$program") == "$before" ]] || fail "$what: the refused rollback changed the program folder"
done <<'EOF'
an empty rollback point|empty
a rollback point of text|text
a shared object that is no add-in|host
the other add-in as the rollback point|other
an add-in made an executable|executable
EOF

# Folder names taken as they are: like an option (cd would read it as one, and go to
# HOME), with spaces, ending in a newline beside the same name without it, holding an
# escape sequence; and an archive folder whose name ends in a newline.
names=$work/names decoy=$work/decoy
while IFS='|' read -r what name; do
  rm -rf "$names" && mkdir "$names"
  printf -v name '%b' "$name"
  new_program "$names/$name"
  new_program "$decoy"
  new_program "$names/program"
  status=$(
    cd "$names" && HOME=$decoy bash "$first/install.sh" --program-dir "$name" >"$out" 2>"$err"
    echo $?
  )
  expect 0 "$what"
  cmp -s "$first/libkivoDbHook.so" "$names/$name/libkivoDbHook.so" || fail "$what: the add-ins are not in the folder named"
  for other in "$decoy" "$names/program"; do
    [[ $other == "$names/$name" || $(ls -A "$other") == libnotes.so ]] || fail "$what: install.sh wrote into $other"
  done
  no_controls "$what"
done <<'EOF'
a folder named like an option|-L
a folder name with spaces|server  program
a folder name ending in a newline|program\n
a folder name holding an escape sequence|red\e[31m
EOF
newline_archive=$work/archive$'\n'
cp -a "$first" "$newline_archive"
new_program "$program"
run "$newline_archive" --program-dir "$program"
expect 0 "an archive folder whose name ends in a newline"

# A settings file (the server account may write it) holding escape sequences, other
# controls, backslashes and bytes beyond ASCII, with a key written twice: every value is
# printed escaped, and the second line is reported.
settings=$work/notes.ini
printf '%b' 'ServerName=Test\r\nEXTMGR_ADDINS=one\e]0;title\a, two\e[2J\\x1b ,\x7fdel\r\n' \
  'NSF_HOOKS=hook\xc2\x9b31m\xe2\x80\xae\r\nextmgr_addins = later\r\n' >"$settings"
new_program "$program"
run "$first" --program-dir "$program" --settings "$settings" --dry-run
expect 0 "a settings file holding escape sequences"
for line in '  EXTMGR_ADDINS=one\x1b]0;title\x07,two\x1b[2J\\x1b,\x7fdel,kivoEmBridge' \
  '  NSF_HOOKS=hook\xc2\x9b31m\xe2\x80\xae,kivoDbHook' \
  '  (EXTMGR_ADDINS is set on more than one line of the settings file, lines 2, 4:'; do
  grep -qxF -- "$line" "$out" || fail "the settings are not shown as '$line': $(cat -v "$out")"
done
no_controls "a settings file holding escape sequences"
ln -s "$settings" "$work/notes-link.ini"
run "$first" --program-dir "$program" --settings "$work/notes-link.ini" --dry-run
expect 1 "a settings file named by a link"

finish "ok: install.sh follows no link, copies nothing, holds the folder, checks rollback points, takes names as they are and escapes what it prints"
