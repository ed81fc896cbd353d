#!/usr/bin/env bash
# Fails on any finding of clang-tidy (the checks of .clang-tidy) in the sources of the add-ins
# and common/: as the Linux build compiles them, and, for those that are Windows-only or
# have a Windows branch, as the mingw-w64 build does.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly mingw=x86_64-w64-mingw32-g++-posix
readonly build=build/linux-clang

# clang-tidy counts on standard error the warnings it suppressed outside these folders.
tidy() {
  clang-tidy --quiet "$@" 2> >(grep -v '^[0-9]* warnings\? generated\.$' >&2)
}

case "${1:-}" in
  -h | --help)
    echo "usage: bash scripts/check-tidy.sh"
    echo "  runs clang-tidy with .clang-tidy (the bugprone and performance checks) on every"
    echo "  tracked .cpp of kivoext/ and common/ and the headers they include from there: with"
    echo "  the compile commands of the linux-clang preset (it configures build/linux-clang),"
    echo "  and for the Windows target those that are Windows-only or test _WIN32"
    echo "exit status: 0 no finding, 1 some finding, 2 clang-tidy or mingw-w64 is missing"
    exit 0
    ;;
  "") ;;
  *)
    echo "check-tidy.sh: unknown option $1 (see --help)" >&2
    exit 2
    ;;
esac

command -v clang-tidy >/dev/null ||
  {
    echo "check-tidy: clang-tidy is not installed (scripts/install-deps.sh)" >&2
    exit 2
  }
command -v "$mingw" >/dev/null ||
  {
    echo "check-tidy: $mingw is not installed (scripts/install-deps.sh --windows)" >&2
    exit 2
  }

cmake --preset linux-clang -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
commands=$build/compile_commands.json
mapfile -t sources < <(git ls-files 'kivoext/*.cpp' 'common/*.cpp')

# The C++ library's folders of mingw-w64, as its g++ searches them; clang brings the rest.
mapfile -t cxx_folders < <("$mingw" -xc++ -E -v - </dev/null 2>&1 |
  sed -n '/^#include <\.\.\.> search starts here:/,/^End of search list\./s/^ \(.*\/c++.*\)$/\1/p')
windows_flags=(--target=x86_64-w64-mingw32 -std=c++17 -fno-exceptions -fno-rtti -Inotesapi -Icommon)
for folder in "${cxx_folders[@]}"; do windows_flags+=(-isystem "$folder"); done

status=0
checked=0
for f in "${sources[@]}"; do
  in_linux_build=false
  grep -qF "\"file\": \"$PWD/$f\"" "$commands" && in_linux_build=true
  if $in_linux_build; then
    tidy -p "$build" "$f" || status=1
    checked=$((checked + 1))
  fi
  if ! $in_linux_build || grep -q '_WIN32' "$f"; then
    tidy "$f" -- "${windows_flags[@]}" "-I$(dirname "$f")" || status=1
    checked=$((checked + 1))
  fi
done
[[ $status -eq 0 ]] && echo "check-tidy: ${#sources[@]} sources, $checked runs, no finding"
exit $status
