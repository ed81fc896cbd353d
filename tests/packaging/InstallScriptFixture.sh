# Sourced by the tests of install.sh that prepare hostile folders: builds of the add-ins to
# install, server program folders, and install.sh run with what it prints kept.
# The sourcing script has sourced test-lib.sh (fail) and sets archive (the
# unpacked archive folder), notes (the stand-in libnotes.so), work (its own empty folder) and
# version (the project's version).
# shellcheck shell=bash disable=SC2154

# A build of the archive whose add-ins carry another version in their version texts (each
# digit of the version replaced by one digit, so that the files keep their size), with
# SHA256SUMS to match.
make_build() { # <folder> <digit>
  local folder=$1 other=${version//[0-9]/$2} name
  cp -a "$archive" "$folder"
  for name in kivoEmBridge kivoDbHook; do
    sed -i "s/$name $version/$name $other/" "$folder/lib$name.so"
  done
  (cd "$folder" && find . -type f ! -name SHA256SUMS -printf '%P\n' | sort | xargs sha256sum >SHA256SUMS)
}

# A server program folder afresh, holding the stand-in libnotes.so.
new_program() {
  rm -rf "$1"
  mkdir -p "$1"
  cp "$notes" "$1/libnotes.so"
}

out=$work/out err=$work/err status=0
# install.sh of an archive folder, run by whatever command comes before it (nothing, or
# one that acts as another user); its status in $status.
run_as() { # <command>... -- <archive folder> <arguments>...
  local -a command=()
  while [[ $1 != -- ]]; do command+=("$1") && shift; done
  local folder=$2
  shift 2
  "${command[@]}" bash "$folder/install.sh" "$@" >"$out" 2>"$err"
  status=$?
}
run() { run_as -- "$@"; }
expect() { # <status> <what>
  ((status == $1)) || fail "$2: install.sh exits with $status, not $1: $(cat "$err" "$out")"
}

# What a folder holds: each name with its type, mode, owner and link target, and the
# digest of each file.
state() {
  (cd "$1" && find . -mindepth 1 -printf '%P %y %m %U %l\n' | sort &&
    find . -type f -exec sha256sum {} + | sort)
}

# The version text of an add-in file, as install.sh and `strings` find it.
version_in() { grep -a -o -m1 -E "$2 [0-9]+\.[0-9]+\.[0-9]+" "$1" | head -n 1; }

# Plants a symbolic link at a name of a folder, in place of what is there.
plant() { # <folder> <name> <target>
  rm -rf "${1:?}/$2"
  ln -s "$3" "$1/$2"
}

# Gives a file as many hard links as its file system allows, made in another folder of the
# same file system; fails when the file system allows more than a test should make.
fill_links() { # <file> <folder>
  mkdir -p "$2"
  python3 - "$1" "$2" <<'EOF'
import errno, os, sys
file, folder = sys.argv[1], sys.argv[2]
for n in range(70000):
    try:
        os.link(file, os.path.join(folder, str(n)))
    except OSError as error:
        sys.exit(0 if error.errno == errno.EMLINK else 1)
sys.exit(1)
EOF
}
