#!/usr/bin/env bash
# Fails on any finding of shellcheck, at warning level and above, in a tracked shell script:
# every *.sh and *.sh.in file, .ci/run, and every other file whose first line starts it with
# sh or bash (the templates CMake fills in among them). Sourced files are followed. It also
# fails on a script laid out otherwise than shfmt lays it out with .editorconfig's indent
# (two spaces, case items indented), and shows how it differs.
set -euo pipefail
cd "$(dirname "$0")/.."

# A first line that runs the file with sh or bash: "#!/bin/sh", "#!/usr/bin/env bash", ...
readonly shell_shebang='^#!([^[:space:]]*/)?(env[[:space:]]+)?(ba)?sh([[:space:]]|$)'
# The layout .editorconfig gives shell scripts: two spaces, case items indented.
readonly shfmt_layout=(-i 2 -ci)

usage() {
  echo "usage: bash scripts/check-shell.sh"
  echo "  runs shellcheck -S warning on every tracked shell script: *.sh, *.sh.in (as bash),"
  echo "  .ci/run and the files whose first line runs them with sh or bash, and shfmt -d on"
  echo "  each (two spaces, case items indented, as .editorconfig says)"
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
  -h | --help)
    usage
    exit 0
    ;;
  "") ;;
  *)
    echo "check-shell.sh: unknown option $1 (see --help)" >&2
    exit 2
    ;;
esac

for tool in shellcheck shfmt; do
  command -v "$tool" >/dev/null || {
    echo "check-shell: $tool is not installed (scripts/install-deps.sh)" >&2
    exit 2
  }
done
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
# shfmt knows a script's shell by its ending or its first line; a template is told it.
for file in "${scripts[@]}"; do
  shell=()
  if [[ $file == *.sh.in || $file == .ci/run ]]; then shell=(-ln bash); fi
  shfmt -d "${shfmt_layout[@]}" "${shell[@]}" -- "$file" || status=1
done
[[ $status -eq 0 ]] && echo "check-shell: ${#scripts[@]} scripts, no finding"
exit $status
