#!/usr/bin/env bash
# Turns an offset inside a library, as a crash report gives it (Windows' "Fault offset", a
# Linux backtrace's "(+0x1a2b)"), into the function and source line it falls in, through the
# library's debug file (or a DLL's PDB file). Works on any PE (DLL) or ELF (.so) file with
# its debug information.
set -uo pipefail
export LC_ALL=C

usage() {
    cat <<'EOF'
usage: bash scripts/symbolize.sh [--debug-file DEBUG] [--tool PROGRAM] FILE OFFSET...
  FILE      the library the crash report names, as shipped (nkivoEmBridge.dll,
            libkivoEmBridge.so, ...) with its debug information beside it, from the debug
            archive of the same version (<FILE>.debug; for a DLL also its .pdb), or the
            debug file itself
  OFFSET    where in FILE the fault or the frame lies, counted from the start of FILE in
            memory, in hexadecimal: Windows' "Fault offset" (Event Viewer, WER), a Linux
            backtrace's "+0x1a2b"; or an exported function and an offset into it, as a
            backtrace prints it: "EMHandlerProc+0x1b"
  --debug-file DEBUG   the debug file to read, when it is not beside FILE under the name
            FILE's .gnu_debuglink gives
  --tool PROGRAM       llvm-symbolizer or addr2line (from binutils;
            x86_64-w64-mingw32-addr2line for a DLL when installed); by default addr2line
            for a Linux file and llvm-symbolizer, when installed, for a DLL
For each offset it prints the address it looked up (a DLL's image base plus the offset), the
file it read, and the function and source line there, innermost first; "(inlined by)" lines
name the functions an inlined one was compiled into. llvm-symbolizer reads a DLL's PDB file
when it lies beside the DLL, addr2line its .debug file. Each is checked against FILE first:
a debug file by FILE's .gnu_debuglink checksum (and, on Linux, its GNU build ID), a PDB by
the signature and age in FILE's CodeView record.
exit status: 0 every offset resolved, 1 some did not (or the files do not match),
2 a wrong command line
EOF
}

die_usage() {
    echo "symbolize.sh: $*" >&2
    echo "usage: bash scripts/symbolize.sh [--debug-file DEBUG] [--tool PROGRAM] FILE OFFSET... (see --help)" >&2
    exit 2
}

die() {
    echo "symbolize.sh: $*" >&2
    exit 1
}

debug_file="" tool=""
while (($# > 0)); do
    case $1 in
        -h|--help) usage; exit 0 ;;
        --debug-file) (($# >= 2)) || die_usage "--debug-file needs a file"; debug_file=$2; shift 2 ;;
        --debug-file=*) debug_file=${1#*=}; shift ;;
        --tool) (($# >= 2)) || die_usage "--tool needs a program"; tool=$2; shift 2 ;;
        --tool=*) tool=${1#*=}; shift ;;
        --) shift; break ;;
        -*) die_usage "unknown option $1" ;;
        *) break ;;
    esac
done
(($# >= 2)) || die_usage "needs a file and at least one offset"
file=$1
shift
offsets=("$@")
readonly offset_form='^(\+?|[A-Za-z_][A-Za-z0-9_.]*\+)0[xX][0-9a-fA-F]{1,16}$'
for offset in "${offsets[@]}"; do
    [[ $offset =~ $offset_form ]] ||
        die_usage "offset '$offset' is not hexadecimal with 0x (0x1a2b, +0x1a2b or NAME+0x1b)"
done

case $(basename "${tool:-addr2line}") in
    llvm-symbolizer*|llvm-addr2line*|*addr2line*) ;;
    *) die_usage "--tool takes llvm-symbolizer or addr2line, not $tool" ;;
esac

[[ -f $file && -r $file ]] || die "cannot read $file"
[[ -z $debug_file || (-f $debug_file && -r $debug_file) ]] || die "cannot read $debug_file"

# The file's format from its first bytes: ELF objects begin with 7f 'E' 'L' 'F', PE images
# with the DOS header's "MZ".
magic=$(od -An -tx1 -N4 "$file" | tr -d ' \n')
case $magic in
    7f454c46) format=elf ;;
    4d5a*) format=pe ;;
    *) die "$file is neither an ELF nor a PE file" ;;
esac

# binutils for the file's format: a DLL is read by mingw-w64's when they are installed,
# since a distribution's own binutils need not read PE files.
binutil() {
    if [[ $format == pe ]] && command -v "x86_64-w64-mingw32-$1" >/dev/null; then
        echo "x86_64-w64-mingw32-$1"
    else
        echo "$1"
    fi
}
objdump=$(binutil objdump)
nm=$(binutil nm)
command -v "$objdump" >/dev/null || die "needs $objdump (binutils)"
"$objdump" -f "$file" >/dev/null 2>&1 || die "$objdump cannot read $file"

# The program that reads the debug information. For a DLL, llvm-symbolizer when installed, as
# it names more of a DLL's functions than binutils do. For a Linux file, binutils: the
# add-ins are optimised at the link as one, and llvm-symbolizer 14 does not follow a
# function's name into another unit of that debug information, so it names a nearby symbol
# instead.
if [[ -z $tool ]]; then
    tool=addr2line
    [[ $format == pe ]] && command -v llvm-symbolizer >/dev/null && tool=llvm-symbolizer
fi
case $(basename "$tool") in
    llvm-symbolizer*|llvm-addr2line*) tool_style=llvm ;;
    *) tool_style=gnu ;;
esac

# A section's contents in hexadecimal, as one string; empty when the file has no such section.
section_hex() {
    "$objdump" -s -j "$2" "$1" 2>/dev/null |
        awk '/^ [0-9a-f]+ / { for (i = 2; i <= 5 && $i ~ /^[0-9a-f]+$/; i++) printf "%s", $i }'
}
has_debug_info() {
    "$objdump" -h "$1" 2>/dev/null | awk '$2 == ".debug_info" || $2 == ".zdebug_info" { found = 1 } END { exit !found }'
}
build_id() {
    readelf -n "$1" 2>/dev/null | sed -n 's/.*Build ID: *//p'
}

# A DLL's PDB, read by llvm-symbolizer: the one its CodeView record names, beside the DLL,
# and only when the PDB's signature (a GUID, shown with its first three fields in the other
# byte order) and age are the record's.
pdb=""
if [[ $format == pe && $tool_style == llvm ]] && command -v llvm-readobj >/dev/null; then
    record=$(llvm-readobj --coff-debug-directory "$file" 2>/dev/null)
    pdb_name=$(sed -n 's/.*PDBFileName: //p' <<<"$record" | head -n 1)
    pdb_name=${pdb_name##*[/\\]}
    if [[ -n $pdb_name && -f $(dirname "$file")/$pdb_name ]]; then
        pdb=$(dirname "$file")/$pdb_name
        command -v llvm-pdbutil >/dev/null || die "needs llvm-pdbutil to check $pdb"
        read -r -a g <<<"$(sed -n 's/.*PDBGUID: (\(.*\))/\1/p' <<<"$record")"
        ((${#g[@]} == 16)) || die "cannot read the CodeView record of $file"
        record_guid="${g[3]}${g[2]}${g[1]}${g[0]}-${g[5]}${g[4]}-${g[7]}${g[6]}-${g[8]}${g[9]}-${g[10]}${g[11]}${g[12]}${g[13]}${g[14]}${g[15]}"
        record_age=$(sed -n 's/.*PDBAge: //p' <<<"$record" | head -n 1)
        summary=$(llvm-pdbutil dump -summary "$pdb" 2>/dev/null)
        pdb_guid=$(sed -n 's/.*GUID: {\(.*\)}/\1/p' <<<"$summary")
        pdb_age=$(sed -n 's/^ *Age: //p' <<<"$summary")
        [[ ${pdb_guid^^} == "${record_guid^^}" && $pdb_age == "$record_age" ]] ||
            die "$pdb is not the PDB of $file (its signature differs from the one $file carries): take it from the debug archive of the same version"
    fi
fi

# The .gnu_debuglink section holds the debug file's name, a zero, padding to 4 bytes and the
# CRC-32 of the debug file, the checksum gzip keeps too: the first 4 of its last 8 bytes.
link_hex=$(section_hex "$file" .gnu_debuglink)
read -r link_name_hex link_crc < <(sed 's/../& /g' <<<"$link_hex" | awk '{
    for (i = 1; i <= NF && $i != "00"; i++) name = name $i
    at = int((i + 3) / 4) * 4  # the name and its zero take i bytes, padded to 4
    print name, $(at + 1) $(at + 2) $(at + 3) $(at + 4) }')
link_name=""
[[ -n $link_name_hex ]] && link_name=$(printf '%b' "$(sed 's/../\\x&/g' <<<"$link_name_hex")")

if [[ -z $debug_file ]]; then
    if has_debug_info "$file"; then
        debug_file=$file
    elif [[ -n $link_name && -f $(dirname "$file")/$link_name ]]; then
        debug_file=$(dirname "$file")/$link_name
    elif [[ -z $pdb && -n $link_name ]]; then
        die "no debug file $link_name beside $file: unpack the debug archive of the same version next to it, or name it with --debug-file"
    elif [[ -z $pdb ]]; then
        die "$file carries no debug information and names no debug file"
    fi
fi
if [[ -n $debug_file && $debug_file != "$file" ]]; then
    has_debug_info "$debug_file" || die "$debug_file holds no debug information"
    if [[ -n $link_crc ]]; then
        debug_crc=$(gzip -c <"$debug_file" | tail -c 8 | head -c 4 | od -An -tx1 | tr -d ' \n')
        [[ $debug_crc == "$link_crc" ]] ||
            die "$debug_file is not the debug file of $file (its checksum differs from the one $file carries): take it from the debug archive of the same version"
    fi
    if [[ $format == elf ]]; then
        shipped_id=$(build_id "$file") debug_id=$(build_id "$debug_file")
        [[ -z $shipped_id || $shipped_id == "$debug_id" ]] ||
            die "$debug_file is not the debug file of $file (build ID ${debug_id:-none}, the file's $shipped_id)"
    fi
fi

# Where the file's offset 0 lies in its own addresses. A DLL's debug information gives
# addresses at its preferred image base, which the loader moves it away from: the report's
# offset is counted from wherever it was loaded, so the lookup adds the image base. An ELF
# shared object is linked at 0, so there the offset is the address itself.
if [[ $format == pe ]]; then
    image_base=$("$objdump" -p "$file" | awk '$1 == "ImageBase" { print $2; exit }')
    [[ $image_base =~ ^[0-9a-fA-F]+$ ]] || die "cannot read the image base of $file"
    base=$((16#$image_base))
else
    lowest_load=$(readelf -lW "$file" | awk '$1 == "LOAD" { print $3 }' | sort | head -n 1)
    [[ -n $lowest_load ]] || die "cannot read the program headers of $file"
    base=$((lowest_load & ~0xfff))
fi

# The code sections, as "start end" address pairs: an offset outside them is no code of this
# file (a wrong module, or an absolute address instead of an offset).
code_ranges=$("$objdump" -h "$file" | awk '
    /^ *[0-9]+ / { size = $3; vma = $4; next }
    /CODE/ && size != "" { print vma, size }
    { size = "" }' | while read -r vma size; do echo "$((16#$vma)) $((16#$vma + 16#$size))"; done)
in_code() {
    local start end
    while read -r start end; do
        (($1 >= start && $1 < end)) && return 0
    done <<<"$code_ranges"
    return 1
}

# A DLL's exports as "name RVA": the name table gives each name's index in the address
# table, counted from the ordinal base.
exports_of_dll() {
    "$objdump" -p "$file" | awk '
        /Export Address Table -- Ordinal Base/ { base = $NF; next }
        /^\t\[ *[0-9]+\] \+base\[ *[0-9]+\]/ {
            s = $0; sub(/.*\+base\[ */, "", s); sub(/\].*/, "", s); rva[s + 0] = $(NF - 2); next
        }
        /^\[Ordinal\/Name Pointer\] Table/ { names = 1; next }
        names && NF == 0 { names = 0 }
        names && /^\t\[ *[0-9]+\] / { s = $0; sub(/^\t\[ */, "", s); sub(/\].*/, "", s); name[s + base] = $NF }
        END { for (o in name) if (o in rva) print name[o], rva[o] }'
}

# A name's address: from the debug file's symbol table, the raw name as a backtrace prints
# it or the demangled one without its parameters; for a DLL, whose debug file has no symbol
# table (lld writes none beside a PDB), from its DWARF as gdb reads it; else an export's,
# from the dynamic symbols of a shared object or the export table of a DLL.
symbol_address() {
    local name=$1 found="" rva
    if [[ -n $debug_file ]]; then
        found=$("$nm" "$debug_file" 2>/dev/null | awk -v n="$name" 'NF >= 3 && $3 == n && $2 ~ /^[TtWw]$/ { print $1 }' | sort -u)
        [[ -n $found ]] || found=$("$nm" -C "$debug_file" 2>/dev/null |
            awk -v n="$name" 'NF >= 3 && $2 ~ /^[TtWw]$/ { s = $0; sub(/^[^ ]+ [^ ]+ /, "", s); sub(/\(.*/, "", s); if (s == n) print $1 }' | sort -u)
        if [[ -z $found && $format == pe ]] && command -v gdb >/dev/null; then
            found=$(gdb -nx -batch -ex "info address $name" "$debug_file" 2>/dev/null |
                sed -n 's/^Symbol ".*" is a function at address 0x\([0-9a-f]*\)\.$/\1/p' | sort -u)
        fi
    fi
    if [[ -z $found && $format == elf ]]; then
        found=$("$nm" -D --defined-only "$file" 2>/dev/null | awk -v n="$name" '$3 == n { print $1 }' | sort -u)
    elif [[ -z $found ]]; then
        rva=$(exports_of_dll | awk -v n="$name" '$1 == n { print $2 }')
        [[ -n $rva ]] && found=$(printf '%x' $((base + 16#$rva)))
    fi
    [[ -n $found ]] || return 1
    (($(wc -l <<<"$found") == 1)) || return 2
    echo "$((16#$found))"
}

# What is read, and by which program. llvm-symbolizer takes a DLL's PDB through the DLL
# itself; without the PDB, binutils read the DLL's .debug file, since llvm-symbolizer looks
# for the PDB its CodeView record names and reads no DWARF once it has one.
if [[ -n $pdb ]]; then
    source_file=$pdb
    lookup() { "$tool" --obj="$file" --functions=linkage --demangle --inlines --output-style=GNU --pretty-print "$1"; }
else
    if [[ $format == pe && $tool_style == llvm ]] && llvm-readobj --coff-debug-directory "$file" 2>/dev/null | grep -q 'PDBFileName: .'; then
        tool=addr2line tool_style=gnu
    fi
    [[ $tool_style == gnu && $tool == addr2line && $format == pe ]] &&
        command -v x86_64-w64-mingw32-addr2line >/dev/null && tool=x86_64-w64-mingw32-addr2line
    source_file=$debug_file
    lookup() {
        if [[ $tool_style == llvm ]]; then
            "$tool" --obj="$debug_file" --output-style=GNU --functions=linkage --demangle --inlines --pretty-print "$1"
        else
            "$tool" -e "$debug_file" --functions --demangle --inlines --pretty-print "$1"
        fi
    }
fi
command -v "$tool" >/dev/null || die "$tool is not installed"

status=0
for offset in "${offsets[@]}"; do
    name="" delta=${offset##*+}
    [[ $offset == *?+* ]] && name=${offset%+*}
    if [[ -n $name ]]; then
        start=$(symbol_address "$name")
        case $? in
            0) ;;
            2) echo "$offset: more than one function is named $name in $(basename "$file")" >&2; status=1; continue ;;
            *) echo "$offset: no function $name in $(basename "$file")" >&2; status=1; continue ;;
        esac
        address=$((start + delta))
    else
        address=$((base + delta))
    fi
    hex_address=$(printf '0x%x' "$address")
    if [[ -n $name ]]; then
        header="$(basename "$file")($name+$(printf '0x%x' "$delta")): address $hex_address"
    elif [[ $format == pe ]]; then
        header="$(basename "$file")+$(printf '0x%x' "$delta"): address $hex_address (image base 0x$(printf '%x' "$base") + offset)"
    else
        header="$(basename "$file")+$(printf '0x%x' "$delta"): address $hex_address"
    fi
    if ! in_code "$address"; then
        echo "$header is not in the code of $(basename "$file") (an address instead of an offset, or another file?)" >&2
        status=1
        continue
    fi
    frames=$(lookup "$hex_address" 2>/dev/null)
    if [[ -z $frames || $frames == "?? at ??:0"* || $frames == "?? ??:0"* ]]; then
        echo "$header: no debug information there in $(basename "$source_file")" >&2
        status=1
        continue
    fi
    echo "$header, in $(basename "$source_file"):"
    sed 's/^/  /' <<<"$frames"
done
exit $status
