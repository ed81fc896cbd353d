#!/usr/bin/env python3
"""Sets the package code and the times of an MSI file's summary information in place.

wixl writes a random package code (the revision number) and the current time as the
creation and last-save times into the summary stream; with the package code derived from
what the package holds and both times set to the archive time, one commit gives one file.

The MSI is a compound file: its \\x05SummaryInformation stream, a few hundred bytes, lies
in the mini stream, in 64-byte pieces chained by the mini FAT. The stream is read through
those chains, its three values replaced by values of the same size, and each byte written
back where it was read, so nothing else of the file moves.

Usage: installer_summary.py --package-code UUID --epoch SECONDS FILE.msi
"""

import argparse
import struct
import sys
import uuid

SIGNATURE = bytes.fromhex("d0cf11e0a1b11ae1")
SUMMARY_NAME = "\x05SummaryInformation"
SUMMARY_FMTID = uuid.UUID("f29f85e0-4ff9-1068-ab91-08002b27b3d9").bytes_le
END_OF_CHAIN = 0xFFFFFFFE
# Property ids of the summary information, and the variant types they hold.
PID_REVNUMBER = 9
PID_CREATE_DTM = 12
PID_LASTSAVE_DTM = 13
VT_LPSTR = 30
VT_FILETIME = 64
# A FILETIME counts 100 ns steps since 1601-01-01, 11644473600 s before 1970-01-01.
FILETIME_EPOCH_OFFSET = 11644473600


class InstallerError(Exception):
    pass


class CompoundFile:
    """The sectors of a compound file (version 3 or 4), read from a bytearray."""

    def __init__(self, data):
        if data[:8] != SIGNATURE:
            raise InstallerError("not a compound file (no MSI)")
        self.data = data
        self.sector_size = 1 << struct.unpack_from("<H", data, 0x1E)[0]
        self.mini_size = 1 << struct.unpack_from("<H", data, 0x20)[0]
        self.mini_cutoff = struct.unpack_from("<I", data, 0x38)[0]
        fat_sectors = list(struct.unpack_from("<109I", data, 0x4C))
        difat, difat_count = struct.unpack_from("<II", data, 0x44)
        per_sector = self.sector_size // 4 - 1
        for _ in range(difat_count):
            entries = struct.unpack_from(f"<{per_sector + 1}I", data, self.offset(difat))
            fat_sectors.extend(entries[:per_sector])
            difat = entries[per_sector]
        count = struct.unpack_from("<I", data, 0x2C)[0]
        self.fat = []
        for sector in fat_sectors[:count]:
            self.fat.extend(
                struct.unpack_from(f"<{self.sector_size // 4}I", data, self.offset(sector)))
        self.directory = self.chain_offsets(struct.unpack_from("<I", data, 0x30)[0],
                                            self.fat, self.sector_size, self.offset)
        mini_fat_start = struct.unpack_from("<I", data, 0x3C)[0]
        self.mini_fat = []
        for offset in self.chain_offsets(mini_fat_start, self.fat, self.sector_size,
                                         self.offset):
            self.mini_fat.extend(struct.unpack_from(f"<{self.sector_size // 4}I", data, offset))
        root = self.entry(0)
        self.mini_stream = self.chain_offsets(root[1], self.fat, self.sector_size, self.offset)

    def offset(self, sector):
        offset = (sector + 1) * self.sector_size
        if offset + self.sector_size > len(self.data):
            raise InstallerError(f"sector {sector} lies past the end of the file")
        return offset

    def mini_offset(self, mini_sector):
        position = mini_sector * self.mini_size
        index = position // self.sector_size
        if index >= len(self.mini_stream):
            raise InstallerError(f"mini sector {mini_sector} lies past the mini stream")
        return self.mini_stream[index] + position % self.sector_size

    @staticmethod
    def chain_offsets(start, table, size, locate):
        """The file offsets of the pieces of a chain, in order; a loop is refused."""
        offsets, seen, sector = [], set(), start
        while sector != END_OF_CHAIN:
            if sector in seen or sector >= len(table):
                raise InstallerError("a sector chain loops or leaves its table")
            seen.add(sector)
            offsets.append(locate(sector))
            sector = table[sector]
        return offsets

    def entry(self, index):
        """(name, start sector, size) of a directory entry."""
        per_sector = self.sector_size // 128
        if index // per_sector >= len(self.directory):
            raise InstallerError(f"directory entry {index} lies past the directory")
        offset = self.directory[index // per_sector] + (index % per_sector) * 128
        name_length = struct.unpack_from("<H", self.data, offset + 64)[0]
        name = self.data[offset:offset + max(name_length - 2, 0)].decode("utf-16-le")
        start, size = struct.unpack_from("<IQ", self.data, offset + 116)
        if self.sector_size == 512:
            size &= 0xFFFFFFFF  # version 3: the upper half may hold anything
        return name, start, size

    def stream_offsets(self, name):
        """The file offset of each byte of the named stream, in order."""
        index = 0
        while True:
            entry_name, start, size = self.entry(index)
            if entry_name == name:
                break
            index += 1
        if size < self.mini_cutoff:
            pieces = self.chain_offsets(start, self.mini_fat, self.mini_size, self.mini_offset)
            piece = self.mini_size
        else:
            pieces = self.chain_offsets(start, self.fat, self.sector_size, self.offset)
            piece = self.sector_size
        offsets = [base + i for base in pieces for i in range(piece)]
        if len(offsets) < size:
            raise InstallerError(f"the stream {name!r} is shorter than its size")
        return offsets[:size]


def set_summary(stream, package_code, filetime):
    """Replaces the package code and both times in the summary property set."""
    if struct.unpack_from("<H", stream, 0)[0] != 0xFFFE:
        raise InstallerError("the summary stream is no property set")
    fmtid, section = struct.unpack_from("<16sI", stream, 28)
    if fmtid != SUMMARY_FMTID:
        raise InstallerError("the summary stream holds another property set")
    count = struct.unpack_from("<I", stream, section + 4)[0]
    found = set()
    for i in range(count):
        pid, offset = struct.unpack_from("<II", stream, section + 8 + 8 * i)
        at = section + offset
        kind = struct.unpack_from("<H", stream, at)[0]
        if pid == PID_REVNUMBER and kind == VT_LPSTR:
            length = struct.unpack_from("<I", stream, at + 4)[0]
            text = ("{" + str(package_code).upper() + "}").encode("ascii") + b"\0"
            if length != len(text):
                raise InstallerError(f"the package code takes {length} bytes, not {len(text)}")
            stream[at + 8:at + 8 + length] = text
        elif pid in (PID_CREATE_DTM, PID_LASTSAVE_DTM) and kind == VT_FILETIME:
            struct.pack_into("<Q", stream, at + 4, filetime)
        else:
            continue
        found.add(pid)
    missing = {PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM} - found
    if missing:
        raise InstallerError(f"the summary holds no property {sorted(missing)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--package-code", required=True, type=uuid.UUID)
    parser.add_argument("--epoch", required=True, type=int)
    parser.add_argument("file")
    args = parser.parse_args()
    try:
        with open(args.file, "rb") as f:
            data = bytearray(f.read())
        offsets = CompoundFile(data).stream_offsets(SUMMARY_NAME)
        stream = bytearray(data[o] for o in offsets)
        set_summary(stream, args.package_code,
                    (args.epoch + FILETIME_EPOCH_OFFSET) * 10_000_000)
        for offset, byte in zip(offsets, stream):
            data[offset] = byte
        with open(args.file, "wb") as f:
            f.write(data)
    except (InstallerError, struct.error, UnicodeDecodeError) as error:
        print(f"installer_summary.py: {args.file}: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
