#!/usr/bin/env bash
# Fails on any finding of shellcheck, at warning level and above, in a tracked shell script:
# every *.sh and *.sh.in file, .ci/run, and every other file whose first line starts it with
# sh or bash (the templates CMake fills in among them). Sourced files are followed.
set -euo pipefail
cd "$(dirname "$0")/.."

# A first line that runs the file with sh or bash: "#!/bin/sh", "#!/usr/bin/env bash", ...
readonly shell_shebang='^#!([^[:space:]]*/)?(env[[:space:]]+)?(ba)?sh([[:space:]]|$)'

usage() {
  echo "usage: bash scripts/check-shell.sh"
  echo "  runs shellcheck -S warning on every tracked shell script: *.sh, *.sh.in (as bash),"
  echo "  .ci/run and the files whose first line runs them with sh or bash"
  echo "exit status: 0 no finding, 1 some finding, 2 shellcheck is missing or an unknown option"
}

# The tracked shell scripts, one a line: those named as such, then those known by their first
# line. Templates (*.sh.in) are listed apart, as shellcheck needs to be told their shell.
list_scripts() {
  local file first
  while IFS= read -r -d '' file; do
    [[ -f $file && ! -L $file ]] || continue
    case $file in
      *.sh | *.sh.in | .ci/run) printf '%s\n' "$file" ;;
      *)
        first=""
        IFS= read -r first <"$file" || true
        [[ $first =~ $shell_shebang ]] && printf '%s\n' "$file"
        ;;
    esac
  done < <(git ls-files -z)
}

case "${1:-}" in
  -h|--help) usage; exit 0 ;;
  "") ;;
  *) echo "check-shell.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
esac

command -v shellcheck >/dev/null ||
  { echo "check-shell: shellcheck is not installed (scripts/install-deps.sh)" >&2; exit 2; }
mapfile -t scripts < <(list_scripts)
templates=() others=()
for file in "${scripts[@]}"; do
  if [[ $file == *.sh.in ]]; then templates+=("$file"); else others+=("$file"); fi
done
status=0
# -x follows the file a script sources (as its "# shellcheck source=" line names it) also
# when that file is none of those listed.
if ((${#others[@]})); then shellcheck -x -S warning -- "${others[@]}" || status=1; fi
if ((${#templates[@]})); then shellcheck -x -S warning -s bash -- "${templates[@]}" || status=1; fi
[[ $status -eq 0 ]] && echo "check-shell: ${#scripts[@]} scripts, no finding"
exit $status
