#!/usr/bin/env python3
"""Turns an offset inside a library, as a crash report gives it (Windows' "Fault offset", a
Linux backtrace's "(+0x1a2b)"), into the function and source line it falls in, through the
library's debug file (or a DLL's PDB file). Works on any PE (DLL) or ELF (.so) file with its
debug information.

The file, its debug file and its PDB come from elsewhere (a crash report's library), so
their headers are read here with struct, every offset checked against the file's size, and
nothing they hold is ever evaluated: names and numbers stay data, tools are run with an
argument vector, and what they print is shown with control characters escaped."""
import mmap
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib

PROGRAM = "symbolize.py"
USAGE = """\
usage: python3 scripts/symbolize.py [--debug-file DEBUG] [--tool PROGRAM] FILE OFFSET...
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
  --        what follows is FILE and the offsets, even where FILE begins with "-"
For each offset it prints the address it looked up (a DLL's image base plus the offset), the
file it read, and the function and source line there, innermost first; "(inlined by)" lines
name the functions an inlined one was compiled into. llvm-symbolizer reads a DLL's PDB file
when it lies beside the DLL, addr2line its .debug file. Each is checked against FILE first:
a debug file by FILE's .gnu_debuglink checksum (and, on Linux, its GNU build ID), a PDB by
the signature and age in FILE's CodeView record.
exit status: 0 every offset resolved, 1 some did not (or the files do not match),
2 a wrong command line
"""
SHORT_USAGE = ("usage: python3 scripts/symbolize.py [--debug-file DEBUG] [--tool PROGRAM] "
               "FILE OFFSET... (see --help)")

# An offset as a crash report gives it: 0x1a2b, +0x1a2b, or NAME+0x1b. The name is what a
# backtrace prints, and the only part of the command line that reaches gdb's command.
OFFSET_FORM = re.compile(r"(\+?|[A-Za-z_][A-Za-z0-9_.]*\+)0[xX][0-9a-fA-F]{1,16}", re.ASCII)
# Addresses wrap at 64 bits, as the hardware's (and bash's, which this script replaced) do.
ADDRESS_MASK = (1 << 64) - 1

ELF_MAGIC = b"\x7fELF"
PE_MAGIC = b"MZ"
DEBUG_INFO_SECTIONS = (".debug_info", ".zdebug_info")
# nm's letters for a defined function: in a code section (T, t) or weak (W, w).
CODE_SYMBOL_TYPES = frozenset("TtWw")

SHT_NOTE = 7
SHT_NOBITS = 8
SHF_EXECINSTR = 0x4
PT_LOAD = 1
NT_GNU_BUILD_ID = 3

IMAGE_SCN_CNT_CODE = 0x20
IMAGE_SCN_CNT_UNINITIALIZED_DATA = 0x80
IMAGE_SCN_MEM_EXECUTE = 0x20000000
IMAGE_DIRECTORY_ENTRY_EXPORT = 0
IMAGE_DIRECTORY_ENTRY_DEBUG = 6
IMAGE_DEBUG_TYPE_CODEVIEW = 2
PE_DEBUG_ENTRY_SIZE = 28
COFF_SYMBOL_SIZE = 18

MSF_MAGIC = b"Microsoft C/C++ MSF 7.00\r\n\x1aDS\0\0\0"
PDB_INFO_STREAM = 1
MSF_NO_STREAM = 0xFFFFFFFF

# What a terminal acts on, beside the C0 and C1 controls: the bidirectional controls.
BIDI_CONTROLS = frozenset([0x061C, 0x200E, 0x200F, *range(0x202A, 0x202F), *range(0x2066, 0x206A)])
# Bytes that are no UTF-8 arrive as these code points (errors="surrogateescape").
ESCAPED_BYTES = range(0xDC80, 0xDD00)


class Unreadable(Exception):
    """A header or table that does not fit its file, or does not say what it must."""


def shown(text):
    """The text as it may reach a terminal: controls, bidirectional controls and bytes that
    are no UTF-8 as \\x or \\u escapes, everything else as it is."""
    out = []
    for ch in text:
        c = ord(ch)
        if c in ESCAPED_BYTES:
            out.append(f"\\x{c - 0xDC00:02x}")
        elif c < 0x20 or 0x7F <= c <= 0x9F:
            out.append(f"\\x{c:02x}")
        elif c in BIDI_CONTROLS:
            out.append(f"\\u{c:04x}")
        else:
            out.append(ch)
    return "".join(out)


def say(stream, line):
    stream.buffer.write(shown(line).encode("utf-8") + b"\n")
    stream.flush()


def die_usage(message):
    say(sys.stderr, f"{PROGRAM}: {message}")
    say(sys.stderr, SHORT_USAGE)
    sys.exit(2)


def die(message):
    say(sys.stderr, f"{PROGRAM}: {message}")
    sys.exit(1)


def beside(path, name):
    """NAME in PATH's folder, as "$(dirname PATH)/NAME" writes it."""
    return (os.path.dirname(path) or ".") + "/" + name


def as_argument(path):
    """The path in a form no program takes for an option."""
    return path if path.startswith("/") else "./" + path


def readable_file(path):
    return os.path.isfile(path) and os.access(path, os.R_OK)


def run(argv):
    """What the program writes on standard output (its errors are dropped), or None when
    it cannot be run."""
    env = dict(os.environ, LC_ALL="C")
    try:
        done = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, env=env, check=False)
    except OSError:
        return None
    return done.stdout.decode("utf-8", errors="surrogateescape")


class Binary:
    """A file read by offset and size; reading past its end is Unreadable."""

    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            size = os.fstat(f.fileno()).st_size
            # Mapped, not read: a debug file may be large, and only its headers are needed.
            self.data = mmap.mmap(f.fileno(), size, access=mmap.ACCESS_READ) if size else b""

    def bytes_at(self, offset, size):
        if offset < 0 or size < 0 or offset + size > len(self.data):
            raise Unreadable(f"{size} bytes at {offset:#x} lie outside the file")
        return self.data[offset:offset + size]

    def unpack(self, form, offset):
        return struct.unpack(form, self.bytes_at(offset, struct.calcsize(form)))


class Section:
    def __init__(self, name, address, size, is_code, content):
        self.name = name
        self.address = address  # where it lies in memory: a PE image's base included
        self.size = size
        self.is_code = is_code
        self.content = content  # () -> its bytes in the file


class ElfFile:
    """The headers of an ELF file that the lookup needs: sections, load segments, notes."""

    def __init__(self, binary):
        self.binary = binary
        elf_class, data = binary.unpack("4xBB", 0)
        if elf_class not in (1, 2) or data not in (1, 2):
            raise Unreadable("an ELF class or byte order that is neither 32/64 nor LSB/MSB")
        self.order = "<" if data == 1 else ">"
        self.wide = elf_class == 2
        o = self.order
        if self.wide:
            phoff, shoff = binary.unpack(o + "QQ", 32)
            phentsize, phnum, shentsize, shnum, shstrndx = binary.unpack(o + "5H", 54)
        else:
            phoff, shoff = binary.unpack(o + "II", 28)
            phentsize, phnum, shentsize, shnum, shstrndx = binary.unpack(o + "5H", 42)
        self.headers = self._read_sections(shoff, shentsize, shnum, shstrndx)
        self.segments = self._read_segments(phoff, phentsize, phnum)
        self.sections = [self._section(h) for h in self.headers]

    def _section_header(self, at):
        form = self.order + ("IIQQQQIIQ" if self.wide else "9I")
        name, kind, flags, addr, offset, size, link, _, align = self.binary.unpack(form, at)
        return {"name": name, "type": kind, "flags": flags, "addr": addr, "offset": offset,
                "size": size, "link": link, "align": align}

    def _read_sections(self, shoff, shentsize, shnum, shstrndx):
        if shoff == 0:
            return []
        if shentsize < (64 if self.wide else 40):
            raise Unreadable("section headers smaller than the ELF class's")
        first = self._section_header(shoff)
        # More sections than 16 bits count, or a name table past them, are in section 0.
        if shnum == 0:
            shnum = first["size"]
        if shstrndx == 0xFFFF:
            shstrndx = first["link"]
        if shnum * shentsize > len(self.binary.data):
            raise Unreadable("more section headers than the file holds")
        headers = [self._section_header(shoff + i * shentsize) for i in range(shnum)]
        if not 0 < shstrndx < shnum:
            raise Unreadable("no section name table")
        names = headers[shstrndx]
        table = b""
        if names["type"] != SHT_NOBITS:
            table = self.binary.bytes_at(names["offset"], names["size"])
        for h in headers:
            end = table.find(b"\0", h["name"])
            if h["name"] >= len(table) or end < 0:
                raise Unreadable("a section name outside the section name table")
            h["name"] = table[h["name"]:end].decode("utf-8", errors="surrogateescape")
        return headers[1:]

    def _read_segments(self, phoff, phentsize, phnum):
        if phoff == 0 or phnum == 0:
            return []
        if phentsize < (56 if self.wide else 32) or phnum * phentsize > len(self.binary.data):
            raise Unreadable("program headers that do not fit the file")
        o = self.order
        segments = []
        for i in range(phnum):
            at = phoff + i * phentsize
            if self.wide:
                kind, _, _, vaddr = self.binary.unpack(o + "IIQQ", at)
            else:
                kind, _, vaddr = self.binary.unpack(o + "III", at)
            segments.append((kind, vaddr))
        return segments

    def _section(self, h):
        def content():
            if h["type"] == SHT_NOBITS:
                return b""
            return self.binary.bytes_at(h["offset"], h["size"])
        return Section(h["name"], h["addr"], h["size"], bool(h["flags"] & SHF_EXECINSTR), content)

    def lowest_load(self):
        loads = [vaddr for kind, vaddr in self.segments if kind == PT_LOAD]
        return min(loads) if loads else None

    def build_ids(self):
        """The GNU build IDs of the note sections, in hexadecimal, as readelf -n shows them."""
        ids = []
        for h in self.headers:
            if h["type"] != SHT_NOTE:
                continue
            notes = self.binary.bytes_at(h["offset"], h["size"])
            align = 8 if h["align"] == 8 else 4
            at = 0
            while at + 12 <= len(notes):
                name_size, desc_size, kind = struct.unpack_from(self.order + "III", notes, at)
                name_at = at + 12
                desc_at = name_at + -(-name_size // align) * align
                end = desc_at + -(-desc_size // align) * align
                if desc_at + desc_size > len(notes):
                    break
                if kind == NT_GNU_BUILD_ID and notes[name_at:name_at + name_size] == b"GNU\0":
                    ids.append(notes[desc_at:desc_at + desc_size].hex())
                at = end
        return " ".join(ids)


class PeFile:
    """The headers of a PE image that the lookup needs: image base, sections, the export
    table and the CodeView record."""

    def __init__(self, binary):
        self.binary = binary
        (pe_at,) = binary.unpack("<I", 0x3C)
        if binary.bytes_at(pe_at, 4) != b"PE\0\0":
            raise Unreadable("no PE signature where the DOS header points")
        coff = pe_at + 4
        count, _, symbols_at, symbol_count, optional_size = binary.unpack("<2xHIIIH", coff)
        optional = coff + 20
        (magic,) = binary.unpack("<H", optional)
        if magic == 0x20B:
            (self.image_base,) = binary.unpack("<Q", optional + 24)
            (directory_count,) = binary.unpack("<I", optional + 108)
            directories = optional + 112
        elif magic == 0x10B:
            (self.image_base,) = binary.unpack("<I", optional + 28)
            (directory_count,) = binary.unpack("<I", optional + 92)
            directories = optional + 96
        else:
            raise Unreadable("an optional header that is neither PE32 nor PE32+")
        self.directories = []
        for i in range(min(directory_count, 16)):
            if directories + 8 * (i + 1) > optional + optional_size:
                break
            self.directories.append(binary.unpack("<II", directories + 8 * i))
        strings_at = symbols_at + symbol_count * COFF_SYMBOL_SIZE if symbols_at else None
        self.raw = []  # (virtual address, size in the file, file offset) of each section
        self.sections = []
        table = optional + optional_size
        for i in range(count):
            at = table + 40 * i
            name, virtual_size, rva, raw_size, raw_at = binary.unpack("<8sIIII", at)
            (flags,) = binary.unpack("<I", at + 36)
            name = self._name(name, strings_at)
            # Its size as binutils take it: the virtual size where the raw data is padded
            # past it, or where the section has no raw data at all (a debug file's code).
            size = raw_size
            if virtual_size > 0 and ((flags & IMAGE_SCN_CNT_UNINITIALIZED_DATA and raw_size == 0)
                                     or raw_size > virtual_size):
                size = virtual_size
            self.raw.append((rva, raw_size, raw_at))
            is_code = bool(flags & (IMAGE_SCN_CNT_CODE | IMAGE_SCN_MEM_EXECUTE))
            self.sections.append(Section(name, self.image_base + rva, size, is_code,
                                         self._content(raw_at, min(size, raw_size))))

    def _content(self, at, size):
        return lambda: self.binary.bytes_at(at, size) if size else b""

    def _name(self, raw, strings_at):
        """A section's name: up to 8 bytes, or "/N", the Nth byte of the COFF string table,
        where the linker puts longer ones (.gnu_debuglink, .debug_info)."""
        name = raw.rstrip(b"\0")
        if name.startswith(b"/") and name[1:].isdigit() and strings_at is not None:
            at = strings_at + int(name[1:])
            end = self.binary.data.find(b"\0", at)
            if end < 0 or at >= len(self.binary.data):
                raise Unreadable("a section name outside the string table")
            name = self.binary.data[at:end]
        return name.decode("utf-8", errors="surrogateescape")

    def offset_of(self, rva, size):
        """Where SIZE bytes at RVA lie in the file, or None when no section holds them."""
        for start, raw_size, raw_at in self.raw:
            if start <= rva and rva + size <= start + raw_size:
                return raw_at + rva - start
        return None

    def bytes_at_rva(self, rva, size):
        at = self.offset_of(rva, size)
        if at is None:
            raise Unreadable(f"{size} bytes at RVA {rva:#x} lie in no section")
        return self.binary.bytes_at(at, size)

    def string_at_rva(self, rva):
        at = self.offset_of(rva, 1)
        if at is None:
            raise Unreadable(f"a name at RVA {rva:#x} lies in no section")
        end = self.binary.data.find(b"\0", at)
        if end < 0:
            raise Unreadable("a name that does not end")
        return self.binary.data[at:end].decode("utf-8", errors="surrogateescape")

    def directory(self, index):
        if index < len(self.directories) and self.directories[index][0] != 0:
            return self.directories[index]
        return None

    def exports(self):
        """Each exported name with its RVA: the name table gives each name's index in the
        address table."""
        found = self.directory(IMAGE_DIRECTORY_ENTRY_EXPORT)
        if found is None:
            return {}
        table = self.bytes_at_rva(found[0], 40)
        functions, names, functions_at, names_at, ordinals_at = struct.unpack_from("<5I", table, 20)
        addresses = struct.unpack(f"<{functions}I", self.bytes_at_rva(functions_at, 4 * functions))
        name_rvas = struct.unpack(f"<{names}I", self.bytes_at_rva(names_at, 4 * names))
        indexes = struct.unpack(f"<{names}H", self.bytes_at_rva(ordinals_at, 2 * names))
        result = {}
        for name_rva, index in zip(name_rvas, indexes):
            if index < functions:
                result[self.string_at_rva(name_rva)] = addresses[index]
        return result

    def codeview(self):
        """The first CodeView record's PDB signature (the GUID's 16 bytes as stored), age
        and PDB name, or None when the image has none."""
        found = self.directory(IMAGE_DIRECTORY_ENTRY_DEBUG)
        if found is None:
            return None
        rva, size = found
        for i in range(size // PE_DEBUG_ENTRY_SIZE):
            entry = self.bytes_at_rva(rva + i * PE_DEBUG_ENTRY_SIZE, PE_DEBUG_ENTRY_SIZE)
            kind, data_size, data_rva, data_at = struct.unpack_from("<IIII", entry, 12)
            if kind != IMAGE_DEBUG_TYPE_CODEVIEW:
                continue
            at = self.offset_of(data_rva, data_size) if data_rva else None
            record = self.binary.bytes_at(data_at if at is None else at, data_size)
            if len(record) < 24 or record[:4] != b"RSDS":
                raise Unreadable("a CodeView record that is no RSDS record")
            (age,) = struct.unpack_from("<I", record, 20)
            name = record[24:].split(b"\0", 1)[0].decode("utf-8", errors="surrogateescape")
            return record[4:20], age, name
        return None


def read_headers(path):
    binary = Binary(path)
    magic = binary.data[:4]
    if magic == ELF_MAGIC:
        return ElfFile(binary)
    if magic[:2] == PE_MAGIC:
        return PeFile(binary)
    return None


def pdb_signature(path):
    """The GUID (16 bytes as stored) and age of a PDB file's information stream, read
    through the MSF container: its superblock, the block map that lists the stream
    directory's blocks, and the directory that lists each stream's size and blocks."""
    pdb = Binary(path)
    if pdb.bytes_at(0, len(MSF_MAGIC)) != MSF_MAGIC:
        raise Unreadable("no MSF 7.00 superblock")
    block_size, _, block_count, directory_size, _, block_map = pdb.unpack("<6I", len(MSF_MAGIC))
    if block_size not in (512, 1024, 2048, 4096) or block_count * block_size > len(pdb.data):
        raise Unreadable("a block size or count that does not fit the file")
    # No stream is larger than the file: what is gathered from its blocks stays that small.
    if directory_size > len(pdb.data):
        raise Unreadable("a stream directory larger than the file")

    def blocks(indexes, size):
        data = b"".join(pdb.bytes_at(i * block_size, block_size) for i in indexes)
        return data[:size]

    directory_blocks = -(-directory_size // block_size)
    indexes = pdb.unpack(f"<{directory_blocks}I", block_map * block_size)
    directory = blocks(indexes, directory_size)
    if len(directory) < 4:
        raise Unreadable("no stream directory")
    (streams,) = struct.unpack_from("<I", directory, 0)
    if streams <= PDB_INFO_STREAM or 4 + 4 * streams > len(directory):
        raise Unreadable("no information stream")
    sizes = struct.unpack_from(f"<{streams}I", directory, 4)
    at = 4 + 4 * streams
    for stream in range(PDB_INFO_STREAM):
        if sizes[stream] != MSF_NO_STREAM:
            at += 4 * -(-sizes[stream] // block_size)
    size = sizes[PDB_INFO_STREAM]
    if size == MSF_NO_STREAM or not 28 <= size <= len(pdb.data):
        raise Unreadable("an information stream too short for its signature, or too long")
    count = -(-size // block_size)
    if at + 4 * count > len(directory):
        raise Unreadable("a stream directory that ends early")
    info = blocks(struct.unpack_from(f"<{count}I", directory, at), size)
    (age,) = struct.unpack_from("<I", info, 8)
    return info[12:28], age


def gnu_debuglink(headers):
    """The debug file's name and CRC-32 that .gnu_debuglink holds: the name, a zero,
    padding to 4 bytes and the checksum; ("", None) without the section."""
    for section in headers.sections:
        if section.name == ".gnu_debuglink":
            content = section.content()
            end = content.find(b"\0")
            if end < 0:
                return content.decode("utf-8", errors="surrogateescape"), None
            at = (end + 4) // 4 * 4  # the name and its zero, padded to 4
            crc = struct.unpack_from("<I", content, at)[0] if at + 4 <= len(content) else None
            return content[:end].decode("utf-8", errors="surrogateescape"), crc
    return "", None


def has_debug_info(path):
    try:
        headers = read_headers(path)
    except (OSError, Unreadable):
        return False
    return headers is not None and any(s.name in DEBUG_INFO_SECTIONS for s in headers.sections)


def file_crc(path):
    crc = 0
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            crc = zlib.crc32(chunk, crc)
    return crc


def build_id(path):
    try:
        headers = read_headers(path)
    except (OSError, Unreadable):
        return ""
    return headers.build_ids() if isinstance(headers, ElfFile) else ""


def binutil(name, is_pe):
    """binutils for the file's format: a DLL is read by mingw-w64's when they are
    installed, since a distribution's own binutils need not read PE files."""
    if is_pe and shutil.which("x86_64-w64-mingw32-" + name):
        return "x86_64-w64-mingw32-" + name
    return name


def hex_addresses(lines, pick):
    """The distinct addresses that PICK takes from the lines of nm's output."""
    found = set()
    for line in lines:
        address = pick(line)
        if address is not None and re.fullmatch(r"[0-9a-fA-F]+", address):
            found.add(int(address, 16))
    return found


def symbol_address(name, ctx):
    """A name's address: from the debug file's symbol table, the raw name as a backtrace
    prints it or the demangled one without its parameters; for a DLL, whose debug file has
    no symbol table (lld writes none beside a PDB), from its DWARF as gdb reads it; else an
    export's, from the dynamic symbols of a shared object or the export table of a DLL.
    Returns (status, address): 0 found, 1 none, 2 more than one."""
    found = set()
    nm = ctx["nm"]
    debug_file = ctx["debug_file"]
    if debug_file:
        listing = (run([nm, as_argument(debug_file)]) or "").splitlines()

        def raw(line):
            fields = line.split()
            if len(fields) >= 3 and fields[2] == name and fields[1] in CODE_SYMBOL_TYPES:
                return fields[0]
            return None
        found = hex_addresses(listing, raw)
        if not found:
            listing = (run([nm, "-C", as_argument(debug_file)]) or "").splitlines()

            def demangled(line):
                fields = line.split()
                if len(fields) < 3 or fields[1] not in CODE_SYMBOL_TYPES:
                    return None
                rest = re.sub(r"^[^ ]+ [^ ]+ ", "", line).split("(", 1)[0]
                return fields[0] if rest == name else None
            found = hex_addresses(listing, demangled)
        if not found and ctx["is_pe"] and shutil.which("gdb"):
            listing = (run(["gdb", "-nx", "-batch", "-ex", f"info address {name}",
                            as_argument(debug_file)]) or "").splitlines()
            gdb_form = re.compile(r'Symbol ".*" is a function at address 0x([0-9a-f]+)\.')

            def gdb_answer(line):
                match = gdb_form.fullmatch(line)
                return match.group(1) if match else None
            found = hex_addresses(listing, gdb_answer)
    if not found and not ctx["is_pe"]:
        listing = (run([nm, "-D", "--defined-only", as_argument(ctx["file"])]) or "").splitlines()

        def dynamic(line):
            fields = line.split()
            return fields[0] if len(fields) >= 3 and fields[2] == name else None
        found = hex_addresses(listing, dynamic)
    elif not found:
        rva = ctx["exports"]().get(name)
        if rva is not None:
            found = {(ctx["base"] + rva) & ADDRESS_MASK}
    if not found:
        return 1, None
    if len(found) > 1:
        return 2, None
    return 0, found.pop()


def parse_arguments(args):
    debug_file = tool = ""
    while args:
        arg = args[0]
        if arg in ("-h", "--help"):
            sys.stdout.write(USAGE)
            sys.exit(0)
        elif arg in ("--debug-file", "--tool"):
            if len(args) < 2:
                die_usage(f"{arg} needs {'a file' if arg == '--debug-file' else 'a program'}")
            if arg == "--debug-file":
                debug_file = args[1]
            else:
                tool = args[1]
            args = args[2:]
        elif arg.startswith("--debug-file="):
            debug_file = arg.split("=", 1)[1]
            args = args[1:]
        elif arg.startswith("--tool="):
            tool = arg.split("=", 1)[1]
            args = args[1:]
        elif arg == "--":
            args = args[1:]
            break
        elif arg.startswith("-"):
            die_usage(f"unknown option {arg}")
        else:
            break
    if len(args) < 2:
        die_usage("needs a file and at least one offset")
    for offset in args[1:]:
        if not OFFSET_FORM.fullmatch(offset):
            die_usage(f"offset '{offset}' is not hexadecimal with 0x "
                      "(0x1a2b, +0x1a2b or NAME+0x1b)")
    return debug_file, tool, args[0], args[1:]


def tool_name(tool):
    return os.path.basename(tool.rstrip("/")) or tool


def is_llvm(tool):
    return tool_name(tool).startswith(("llvm-symbolizer", "llvm-addr2line"))


def check_pdb(file, headers):
    """A DLL's PDB, read by llvm-symbolizer: the one its CodeView record names, beside the
    DLL, and only when the PDB's signature and age are the record's. None without one."""
    record = headers.codeview()
    if record is None:
        return None
    guid, age, pdb_name = record
    pdb_name = re.split(r"[/\\]", pdb_name)[-1]
    if not pdb_name or not os.path.isfile(beside(file, pdb_name)):
        return None
    pdb = beside(file, pdb_name)
    try:
        matches = pdb_signature(pdb) == (guid, age)
    except (OSError, Unreadable):
        matches = False
    if not matches:
        die(f"{pdb} is not the PDB of {file} (its signature differs from the one {file} carries): "
            "take it from the debug archive of the same version")
    return pdb


def find_debug_file(file, headers, debug_file, pdb):
    """The debug file to read, checked against FILE: by .gnu_debuglink's checksum and, for
    ELF, the build ID. Empty when only the PDB is read."""
    link_name, link_crc = gnu_debuglink(headers)
    if not debug_file:
        if any(s.name in DEBUG_INFO_SECTIONS for s in headers.sections):
            debug_file = file
        elif link_name and os.path.isfile(beside(file, link_name)):
            debug_file = beside(file, link_name)
        elif not pdb and link_name:
            die(f"no debug file {link_name} beside {file}: unpack the debug archive of the same "
                "version next to it, or name it with --debug-file")
        elif not pdb:
            die(f"{file} carries no debug information and names no debug file")
    if debug_file and debug_file != file:
        if not has_debug_info(debug_file):
            die(f"{debug_file} holds no debug information")
        if link_crc is not None and file_crc(debug_file) != link_crc:
            die(f"{debug_file} is not the debug file of {file} (its checksum differs from the one "
                f"{file} carries): take it from the debug archive of the same version")
        if isinstance(headers, ElfFile):
            shipped_id, debug_id = headers.build_ids(), build_id(debug_file)
            if shipped_id and shipped_id != debug_id:
                die(f"{debug_file} is not the debug file of {file} (build ID {debug_id or 'none'}, "
                    f"the file's {shipped_id})")
    return debug_file


def symbolize(debug_file, tool, file, offsets):
    if not is_llvm(tool or "addr2line") and "addr2line" not in tool_name(tool or "addr2line"):
        die_usage(f"--tool takes llvm-symbolizer or addr2line, not {tool}")
    if not readable_file(file):
        die(f"cannot read {file}")
    if debug_file and not readable_file(debug_file):
        die(f"cannot read {debug_file}")

    headers = read_headers(file)
    if headers is None:
        die(f"{file} is neither an ELF nor a PE file")
    is_pe = isinstance(headers, PeFile)

    # The program that reads the debug information. For a DLL, llvm-symbolizer when
    # installed, as it names more of a DLL's functions than binutils do. For a Linux file,
    # binutils: the add-ins are optimised at the link as one, and llvm-symbolizer 14 does
    # not follow a function's name into another unit of that debug information, so it names
    # a nearby symbol instead.
    if not tool:
        tool = "llvm-symbolizer" if is_pe and shutil.which("llvm-symbolizer") else "addr2line"
    llvm = is_llvm(tool)

    pdb = check_pdb(file, headers) if is_pe and llvm else None
    debug_file = find_debug_file(file, headers, debug_file, pdb)

    # Where the file's offset 0 lies in its own addresses. A DLL's debug information gives
    # addresses at its preferred image base, which the loader moves it away from: the
    # report's offset is counted from wherever it was loaded, so the lookup adds the image
    # base. An ELF shared object is linked at 0, so there the offset is the address itself.
    if is_pe:
        base = headers.image_base
    else:
        lowest = headers.lowest_load()
        if lowest is None:
            die(f"cannot read the program headers of {file}")
        base = lowest & ~0xFFF
    # The code sections: an offset outside them is no code of this file (a wrong module, or
    # an absolute address instead of an offset).
    code = [(s.address, s.address + s.size) for s in headers.sections if s.is_code]

    # What is read, and by which program. llvm-symbolizer takes a DLL's PDB through the DLL
    # itself; without the PDB, binutils read the DLL's .debug file, since llvm-symbolizer
    # looks for the PDB its CodeView record names and reads no DWARF once it has one.
    if pdb:
        source_file = pdb
        command = [tool, "--obj=" + as_argument(file), "--functions=linkage", "--demangle",
                   "--inlines", "--output-style=GNU", "--pretty-print"]
    else:
        if is_pe and llvm:
            record = headers.codeview()
            if record is not None and record[2]:
                tool, llvm = "addr2line", False
        if not llvm and tool == "addr2line":
            tool = binutil("addr2line", is_pe)
        source_file = debug_file
        if llvm:
            command = [tool, "--obj=" + as_argument(debug_file), "--output-style=GNU",
                       "--functions=linkage", "--demangle", "--inlines", "--pretty-print"]
        else:
            command = [tool, "-e", as_argument(debug_file), "--functions", "--demangle",
                       "--inlines", "--pretty-print"]
    if not shutil.which(tool):
        die(f"{tool} is not installed")
    nm = binutil("nm", is_pe)
    if any("+" in o[1:] for o in offsets) and not shutil.which(nm):
        die(f"needs {nm} (binutils)")

    exports = []  # the DLL's export table, read at the first name that needs it

    def dll_exports():
        if not exports:
            exports.append(headers.exports())
        return exports[0]
    ctx = {"nm": nm, "debug_file": debug_file, "file": file, "is_pe": is_pe, "base": base,
           "exports": dll_exports}
    name_of_file = os.path.basename(file)
    status = 0
    for offset in offsets:
        name, _, delta = offset.rpartition("+")
        delta = int(delta, 16)
        if name:
            found, function_start = symbol_address(name, ctx)
            if found == 2:
                say(sys.stderr,
                    f"{offset}: more than one function is named {name} in {name_of_file}")
                status = 1
                continue
            if found != 0:
                say(sys.stderr, f"{offset}: no function {name} in {name_of_file}")
                status = 1
                continue
            address = (function_start + delta) & ADDRESS_MASK
            header = f"{name_of_file}({name}+{delta:#x}): address {address:#x}"
        else:
            address = (base + delta) & ADDRESS_MASK
            header = f"{name_of_file}+{delta:#x}: address {address:#x}"
            if is_pe:
                header += f" (image base {base:#x} + offset)"
        if not any(start <= address < end for start, end in code):
            say(sys.stderr, f"{header} is not in the code of {name_of_file} "
                "(an address instead of an offset, or another file?)")
            status = 1
            continue
        frames = (run(command + [f"{address:#x}"]) or "").rstrip("\n")
        if not frames or frames.startswith(("?? at ??:0", "?? ??:0")):
            say(sys.stderr,
                f"{header}: no debug information there in {os.path.basename(source_file)}")
            status = 1
            continue
        say(sys.stdout, f"{header}, in {os.path.basename(source_file)}:")
        for line in frames.split("\n"):
            say(sys.stdout, "  " + line)
    return status


def main():
    debug_file, tool, file, offsets = parse_arguments(sys.argv[1:])
    try:
        return symbolize(debug_file, tool, file, offsets)
    except Unreadable as e:
        die(f"cannot read the headers of {file}: {e}")
    except OSError as e:
        die(f"cannot read {e.filename or file}: {e.strerror}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
