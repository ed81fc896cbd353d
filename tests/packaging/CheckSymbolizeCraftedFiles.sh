#!/usr/bin/env bash
# Checks that scripts/symbolize.py treats what it reads as data, on copies of a small probe
# library made to attack it:
#   - a code section renamed to text that a shell runs when it evaluates it (a command
#     that creates a marker file): the lookup still answers, and the marker never appears;
#   - a library and a debug file whose names begin with "-", given after "--", as files;
#   - a source name that holds terminal controls: shown escaped, no control byte printed;
#   - cut or garbled headers: refused with status 1 and a message, never a crash.
# Usage: CheckSymbolizeCraftedFiles.sh <symbolize script> <probe library> <work folder>
#                                     <objcopy> <nm> <objdump>   (of binutils for the probe)
set -u
export LC_ALL=C

symbolize=$1 probe=$2 work=$3 objcopy=$4 nm=$5 objdump=$6
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"

# The script as its users run it: python3 for symbolize.py, bash for a shell script.
symbolize() {
  case $symbolize in
    *.py) python3 "$symbolize" "$@" ;;
    *) bash "$symbolize" "$@" ;;
  esac
}

# expect_frame <case> <function> <symbolize arguments>...: status 0 and a frame of the
# function; sets out.
expect_frame() {
  local what=$1 function=$2 status
  shift 2
  out=$(symbolize "$@" 2>&1)
  status=$?
  if ((status != 0)); then
    fail "$what: status $status: $out"
  elif ! grep -q "^  $function at " <<<"$out"; then
    fail "$what: no frame of $function: $out"
  else
    echo "$what: $(paste -sd' ' <<<"$out" | tr -s ' ')"
  fi
}

work_folder "$work"
if [[ $(od -An -tx1 -N2 "$probe" | tr -d ' ') == 4d5a ]]; then
  suffix=.dll
  image_base=$((16#$("$objdump" -p "$probe" | awk '$1 == "ImageBase" { print $2; exit }')))
else
  suffix=.so
  image_base=0
fi
shown_address=$("$nm" "$probe" | awk '$3 == "kivoProbeShown" { print $1; exit }')
[[ -n $shown_address ]] || {
  echo "FAIL: no kivoProbeShown in $probe"
  exit 1
}
shown_offset=$(printf '0x%x' $((16#$shown_address - image_base + 2)))

# A section name that runs `touch <marker>` when a shell evaluates the text as arithmetic:
# the spaces shift the columns of objdump -h, and an array subscript is expanded.
marker=$work/evaluated
crafted=$work/crafted$suffix
"$objcopy" --rename-section "kprobe=x 0 0+BASH_VERSINFO[\$(touch\${IFS}$marker)0]" "$probe" "$crafted" ||
  {
    echo "FAIL: $objcopy cannot rename the probe's section"
    exit 1
  }
expect_frame "crafted section name, named" kivoProbeShown "$crafted" kivoProbeShown+0x2
expect_frame "crafted section name, offset" kivoProbeShown "$crafted" "$shown_offset"
[[ -e $marker ]] && fail "reading the crafted section name ran the command in it"

# The source name of that frame: the escape and the bell arrive as text.
grep -qF 'probe\x1b]0;title\x07.cpp:100' <<<"$out" || fail "the source name is not shown escaped: $out"
grep -q '[[:cntrl:]]' <<<"$out" && fail "a control byte is printed: $(od -c <<<"$out" | head -n 5)"

# Names that begin with "-": the library stripped, its debug file beside it under the name
# its .gnu_debuglink gives.
mkdir "$work/dashes"
(
  cd "$work/dashes" || exit 1
  "$objcopy" --only-keep-debug "$probe" ./-probe$suffix.debug &&
    "$objcopy" --strip-debug --add-gnu-debuglink=./-probe$suffix.debug "$probe" ./-probe$suffix
) || {
  echo "FAIL: $objcopy cannot split the probe's debug file"
  exit 1
}
cd "$work/dashes" || exit 1
expect_frame "a file named -probe$suffix, after --" kivoProbeShown -- "-probe$suffix" "$shown_offset"
expect_frame "a file named -probe$suffix, named offset" kivoProbeShown -- "-probe$suffix" kivoProbeShown+0x2
expect_frame "a debug file named -probe$suffix.debug" kivoProbeShown --debug-file "-probe$suffix.debug" -- "-probe$suffix" "$shown_offset"
cd "$work" || exit 1

# Cut and garbled headers: refused as unreadable, with status 1.
head -c 64 "$probe" >"$work/cut-at-64$suffix"
head -c 700 "$probe" >"$work/cut-at-700$suffix"
printf 'MZ' >"$work/dos-header-only$suffix"
python3 - "$probe" "$work/far-sections$suffix" <<'EOF'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
if data[:2] == b"MZ":
    # the PE header's offset, past the end of the file
    struct.pack_into("<I", data, 0x3C, len(data) + 16)
else:
    # the section headers' offset (64-bit ELF), past the end of the file
    struct.pack_into("<Q", data, 40, 1 << 60)
open(sys.argv[2], "wb").write(data)
EOF
for garbled in cut-at-64 cut-at-700 dos-header-only far-sections; do
  out=$(symbolize "$work/$garbled$suffix" 0x10 2>&1)
  status=$?
  if ((status != 1)) || [[ $out != *"cannot read"* || $out == *Traceback* ]]; then
    fail "$garbled: status $status: $out"
  fi
done

finish "ok: $(basename "$symbolize") reads crafted files as data"
