#!/usr/bin/env bash
# Checks that packaging/SignAuthenticode.cmake hands osslsigncode each signing value as
# exactly one argument, whatever it holds: a stub osslsigncode on PATH writes its arguments
# one per line, and the script runs as CPack runs it, on a staging folder of two DLLs, for
# each combination of the optional password file and timestamp server. The values hold
# ";" (which splits a CMake list), spaces, an unmatched "[" (which glues list elements
# together) and a leading "-"; and once the staging folder's path holds a ";" and a space.
# Usage: CheckSigningArguments.sh <cmake> <SignAuthenticode.cmake> <work folder>
set -u
export LC_ALL=C

cmake=$1 script=$2 work=$3
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"

readonly cert='-cert; chain [one.pem'
readonly key='keys dir/key;two.pem'
readonly pass_file='-pass;file \ here'
readonly timestamp='http://timestamp.example.invalid/a;b?c=[d'
readonly summary='Kivo; add-ins -n'
readonly dll_names=(bin/nkivoDbHook.dll bin/nkivoEmBridge.dll)

# expected_arguments <staging folder> [<option> <value>]...: what osslsigncode should be
# given for each DLL, one argument a line, each call ending in "--end--".
expected_arguments() {
  local staged=$1 name
  shift
  for name in "${dll_names[@]}"; do
    printf '%s\n' sign -certs "$cert" -key "$key" -h sha256 -n "$summary" "$@" \
      -in "$staged/$name" -out "$staged/$name.signed" --end--
  done
}

work_folder "$work"
mkdir "$work/bin"
# The stub: its arguments one a line, then -in with a line "signed" added as -out.
cat >"$work/bin/osslsigncode" <<'EOF'
#!/usr/bin/env bash
{ printf '%s\n' "$@"; echo --end--; } >>"$SIGNING_ARGUMENTS_LOG"
in="" out=""
while (($# > 0)); do
    case $1 in
        -in) in=$2; shift ;;
        -out) out=$2; shift ;;
    esac
    shift
done
{ cat -- "$in"; echo signed; } >"$out"
EOF
chmod +x "$work/bin/osslsigncode"

# check_case <case> <staging folder's name> <password file or ""> <timestamp or "">
case_number=0
check_case() {
  local what=$1 staged=$work/$2 with_pass=$3 with_timestamp=$4 log name optional=()
  case_number=$((case_number + 1))
  log=$work/arguments-$case_number
  for name in "${dll_names[@]}"; do
    mkdir -p "$(dirname "$staged/$name")"
    echo "unsigned $name" >"$staged/$name"
  done
  [[ -n $with_pass ]] && optional+=(-readpass "$with_pass")
  [[ -n $with_timestamp ]] && optional+=(-ts "$with_timestamp")
  if ! PATH=$work/bin:$PATH SIGNING_ARGUMENTS_LOG=$log KIVO_SIGN_CERT=$cert KIVO_SIGN_KEY=$key \
    KIVO_SIGN_PASS_FILE=$with_pass KIVO_SIGN_TIMESTAMP=$with_timestamp \
    "$cmake" "-DCPACK_TEMPORARY_DIRECTORY=$staged" "-DCPACK_PACKAGE_DESCRIPTION_SUMMARY=$summary" \
    -P "$script" >"$work/out-$case_number" 2>&1; then
    fail "$what: the script fails: $(cat "$work/out-$case_number")"
    return
  fi
  if ! diff -u --label expected --label "osslsigncode's arguments" \
    <(expected_arguments "$staged" "${optional[@]}") "$log"; then
    fail "$what: osslsigncode is not given each value as one argument"
  fi
  [[ -n $(find "$staged" -name '*.signed') ]] && fail "$what: a .signed file is left behind"
  for name in "${dll_names[@]}"; do
    [[ $(cat "$staged/$name") == "unsigned $name"$'\n'signed ]] ||
      fail "$what: $name is not replaced by its signed copy"
  done
}

check_case "certificate and key" staged-1 "" ""
check_case "with a password file" staged-2 "$pass_file" ""
check_case "with a timestamp server" staged-3 "" "$timestamp"
check_case "with both" staged-4 "$pass_file" "$timestamp"
check_case "a staging folder named with ; and a space" "staged; 5" "$pass_file" "$timestamp"

finish "ok: each signing value reaches osslsigncode as one argument"
