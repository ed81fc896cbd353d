#!/usr/bin/python3
"""Checks that an import library is in the short import form, as MSVC's librarian writes it:
each function of the export list is a short import member (its first bytes 00 00 FF FF,
then the machine, the import's kind and "<name>\\0<DLL>\\0"), x64 code imported by name
from the DLL, and no other member defines the function or its __imp_ pointer, as each
member of binutils' long form does with a thunk of its own.
Usage: check_import_library.py <import library> <export list> <DLL name>"""
import struct
import sys

# Its signature and version 0 (a big COFF object begins 00 00 FF FF too, with version 2).
SHORT_IMPORT = b"\x00\x00\xff\xff\x00\x00"
MACHINE_X64 = 0x8664
IMPORT_CODE = 0  # the import's kind, bits 0-1 of its type field
IMPORT_NAME = 1  # how it is imported, bits 2-4: by its name as it stands


def members(data):
    """The members' bytes, the archive's own tables ("/", "//") left out."""
    if not data.startswith(b"!<arch>\n"):
        raise SystemExit("not an ar archive")
    found = []
    at = 8
    while at + 60 <= len(data):
        header = data[at:at + 60]
        name = header[:16].decode("ascii", "replace").rstrip()
        size = int(header[48:58].decode("ascii"))
        body = data[at + 60:at + 60 + size]
        if name not in ("/", "//"):
            found.append(body)
        at += 60 + size + (size & 1)  # members start on an even offset
    return found


def short_import(body):
    """(machine, kind, name type, symbol, DLL) of a short import member."""
    machine, = struct.unpack_from("<H", body, 6)
    kind_bits, = struct.unpack_from("<H", body, 18)
    symbol, dll = body[20:].split(b"\0")[:2]
    return machine, kind_bits & 3, (kind_bits >> 2) & 7, symbol.decode(), dll.decode()


def defined_symbols(body):
    """The external symbols a COFF object member defines."""
    table, count = struct.unpack_from("<II", body, 8)  # the file header's symbol table
    strings = table + 18 * count
    names = set()
    index = 0
    while index < count:
        entry = body[table + 18 * index:table + 18 * index + 18]
        section, = struct.unpack_from("<h", entry, 12)
        storage, aux = entry[16], entry[17]
        if entry[:4] == b"\0\0\0\0":
            offset, = struct.unpack_from("<I", entry, 4)
            name = body[strings + offset:body.index(b"\0", strings + offset)]
        else:
            name = entry[:8].rstrip(b"\0")
        if section > 0 and storage == 2:  # IMAGE_SYM_CLASS_EXTERNAL, in a section
            names.add(name.decode("ascii", "replace"))
        index += 1 + aux
    return names


def main():
    library, export_list, dll_name = sys.argv[1:4]
    with open(export_list, encoding="utf-8") as f:
        exports = {line.strip() for line in f if line[:1].isalpha() or line[:1] == "_"}
    with open(library, "rb") as f:
        data = f.read()
    problems = []
    imported = set()
    thunks = set()
    for body in members(data):
        if body.startswith(SHORT_IMPORT):
            machine, kind, name_type, symbol, dll = short_import(body)
            imported.add(symbol)
            if (machine, kind, name_type, dll) != (MACHINE_X64, IMPORT_CODE, IMPORT_NAME, dll_name):
                problems.append(f"{symbol} is imported as machine {machine:#x}, kind {kind}, "
                                f"name type {name_type} from {dll}")
        else:
            thunks |= defined_symbols(body) & (exports | {f"__imp_{e}" for e in exports})
    if thunks:
        problems.append(f"members that are no short import define [{' '.join(sorted(thunks))}]")
    if imported != exports:
        problems.append(f"the short import members are [{' '.join(sorted(imported))}], the "
                        f"export list [{' '.join(sorted(exports))}]")
    for problem in problems:
        print(f"FAIL: {library}: {problem}")
    if problems:
        return 1
    print(f"ok: {library} imports all {len(exports)} functions of {dll_name} in the short form")
    return 0


if __name__ == "__main__":
    sys.exit(main())
