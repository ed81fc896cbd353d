#!/usr/bin/env python3
# Writes the seed inputs of em_event_fuzz and dbhook_callback_fuzz into corpus/em_event and
# corpus/dbhook_callback: one input for each event and each note-hook call of the golden and
# sample scenarios, with the databases, notes, items, ID tables, time texts, queue state and
# faults declared before it, in the fuzzers' input encoding (EmEventFuzz.cpp,
# DbHookCallbackFuzz.cpp, HostArgumentInput.h, HostModelInput.h); and one bare input for each
# row of the hook table, so that every row is reached from the start of a run.
#   python3 fuzz/make_host_seeds.py
import glob
import os
import re
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)

# The host's argument lists, as EventSignatures.cpp turns them into slots, read from the rows
# of standin/host/HostArgumentLists.cpp in their order.
SLOTS_OF_KIND = {"Text": "t", "Unid": "v", "Pair": "v", "FourValues": "v", "OneValue": "v",
                 "Skip": "-", "Time": "ii", "ItemBlock": "ii"}


def read_signatures():
    folder = os.path.join(REPO, "standin", "host")
    with open(os.path.join(folder, "HostArgumentLists.cpp"), encoding="utf-8") as f:
        rows = re.findall(r'^\s*\{(\d+), "\w+", \{([^}]*)\}\},', f.read(), re.M)
    with open(os.path.join(folder, "HostArgumentLists.h"), encoding="utf-8") as f:
        count = int(re.search(r"kHostArgumentListCount = (\d+);", f.read()).group(1))
    if len(rows) != count:
        raise SystemExit("HostArgumentLists.cpp: read %d rows of %d" % (len(rows), count))
    return [(int(event_id), "".join(SLOTS_OF_KIND.get(kind.strip(), "i")
                                    for kind in kinds.split(",") if kind.strip()))
            for event_id, kinds in rows]


SIGNATURES = read_signatures()
SLOTS = 12
FAULTABLE_CALLS = ["MQOpen", "MQPut", "MQClose", "NSFDbPathGet", "NSFDbUserNameGet",
                   "NSFItemInfo", "ConvertTIMEDATEToText"]
ITEM_NAMES = ["From", "SendTo", "CopyTo"]


def u8(v):
    return struct.pack("<B", v & 0xFF)


def u16(v):
    return struct.pack("<H", v & 0xFFFF)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def number(word):
    return int(word, 16) if word.lower().startswith("0x") else int(word)


# ---- the scenario language's tokens (standin/server/ScenarioLexer.cpp) ---------------------

class Text(bytes):
    pass


def quoted(line, pos):
    quote = line[pos]
    pos += 1
    out = bytearray()
    escapes = {"\\": b"\\", '"': b'"', "n": b"\n", "r": b"\r", "t": b"\t"}
    while True:
        c = line[pos]
        pos += 1
        if c == quote:
            return bytes(out), pos
        if c != "\\" or quote == "'":
            out += c.encode("latin-1")
            continue
        e = line[pos]
        pos += 1
        if e == "x":
            out.append(int(line[pos:pos + 2], 16))
            pos += 2
        else:
            out += escapes[e]


def tokens(line):
    out, pos = [], 0
    while True:
        while pos < len(line) and line[pos] in " \t\r":
            pos += 1
        if pos >= len(line) or line[pos] == "#":
            return out
        if line[pos] in "\"'":
            text = b""
            while True:
                piece, pos = quoted(line, pos)
                times = 1
                if pos < len(line) and line[pos] == "*":
                    m = re.match(r"\d+", line[pos + 1:])
                    times = int(m.group(0))
                    pos += 1 + len(m.group(0))
                text += piece * times
                if pos < len(line) and line[pos] == "+":
                    pos += 1
                    continue
                break
            out.append(Text(text))
        else:
            m = re.match(r"[^ \t\r\"'#]+", line[pos:])
            out.append(m.group(0))
            pos += len(m.group(0))


# ---- encodings -------------------------------------------------------------------------------

def text_arg(value):
    """A text: None is null; a long run of a short piece is written as the piece repeated."""
    if value is None:
        return u8(0)
    value = bytes(value)
    for period in range(1, 17):
        piece = value[:period]
        if len(value) > 64 and (piece * (len(value) // period + 1))[:len(value)] == value:
            return u8(2) + u8(period) + piece + struct.pack("<I", len(value))[:3]
    return u8(1) + u16(len(value)) + value


def values_arg(values):
    """A pointer to at least four 32-bit values: None is null."""
    if values is None:
        return u8(0)
    values = list(values) + [0] * (4 - len(values))
    return u8(1) + b"".join(u32(v) for v in values)


class Model:
    """What a scenario has declared so far, and its encoding as model commands."""

    def __init__(self):
        self.databases, self.notes, self.tables, self.times = {}, {}, {}, {}
        self.commands = []  # (key, bytes): a later command with the key replaces the earlier
        self.queue = "missing"
        self.faults = []

    def add(self, key, command):
        self.commands = [c for c in self.commands if c[0] != key or key is None]
        self.commands.append((key, command))

    def int_ref(self, kind, word):
        names = {"db": self.databases, "note": self.notes, "idtable": self.tables}[kind]
        form = {"db": 1, "note": 2, "idtable": 3}[kind]
        if word in names:
            return u8(form) + u8(names[word])
        value = number(word)
        return u8(0) if value == 0 else u8(4) + u32(value)

    def declare(self, t):
        op = t[0]
        if op == "database":
            self.databases[t[1]] = len(self.databases)
            user = None if t[5] == "null" else t[5]
            self.add(None, u8(0) + text_arg(t[3]) + text_arg(user))
        elif op == "note":
            db = t[3]
            if db in self.databases:
                ref = u8(1) + u8(self.databases[db])
            else:
                ref = u8(0) if number(db) == 0 else u8(3) + u32(number(db))
            self.notes[t[1]] = len(self.notes)
            self.add(None, u8(1) + ref + u32(number(t[5])))
        elif op in ("textitem", "textlist"):
            note = u8(self.notes[t[1]])
            name = t[2]
            if not isinstance(name, Text):
                name = Text(name.encode())
            item = (u8(ITEM_NAMES.index(name.decode())) if name.decode("latin-1") in ITEM_NAMES
                    else u8(3) + text_arg(name))
            if op == "textitem":
                self.add(None, u8(2) + note + item + text_arg(t[3]))
            else:
                self.add(None, u8(3) + note + item + text_arg(None) + u8(0))
                for entry in t[3:]:
                    self.add(None, u8(3) + note + item + text_arg(entry) + u8(0))
        elif op == "itemblock":
            self.add(None, u8(4) + u8(self.notes[t[1]]) + u32(number(t[3])) + u16(number(t[5]))
                     + text_arg(t[7]))
        elif op == "idtable":
            ids, reported = [], None
            rest = t[2:]
            if "count" in rest:
                reported = number(rest[rest.index("count") + 1])
                rest = rest[:rest.index("count")]
            ids = [number(w) for w in rest]
            self.tables[t[1]] = len(self.tables)
            if reported is None:
                tail = u8(0) + u16(0)
            elif reported < len(ids):
                tail = u8(1) + u16(len(ids) - reported)
            else:
                tail = u8(2) + u16(reported - len(ids))
            self.add(None, u8(5) + u8(1) + u8(len(ids)) + b"".join(u32(i) for i in ids) + tail)
        elif op == "timetext":
            self.times[t[1]] = (number(t[2]), number(t[3]))
            self.add(None, u8(6) + u32(number(t[2])) + u32(number(t[3])) + text_arg(t[4]))
        elif op == "queue" and t[1] == "MQ$KIVO":
            full = "capacity" in t and number(t[t.index("capacity") + 1]) == 0
            self.queue = "full" if full else "present"
        elif op == "deletequeue" and t[1] == "MQ$KIVO":
            self.queue = "missing"
        elif op == "fail" and t[1] in FAULTABLE_CALLS:
            nth = 0 if t[3] == "always" else min(number(t[3]), 255)
            self.faults.append(u8(7) + u8(FAULTABLE_CALLS.index(t[1])) + u8(nth)
                               + u16(number(t[5])))
        elif op == "zerohandle":
            self.faults.append(u8(8) + u8(0 if t[2] == "always" else min(number(t[2]), 255)))
        elif op == "clearfaults":
            self.faults = []
        elif op == "dbfail":
            statuses = {"path": 0, "user": 0}
            for i in range(2, len(t) - 1, 2):
                statuses[t[i]] = number(t[i + 1])
            self.add(("dbfail", t[1]), u8(11) + u8(self.databases[t[1]])
                     + u16(statuses["path"]) + u16(statuses["user"]))

    def encoded(self):
        queue = {"missing": 0, "full": 1, "present": 2}[self.queue]
        return b"".join(c for _, c in self.commands) + u8(10) + u8(queue) + b"".join(self.faults)


def event_seed(t, model):
    event_id = number(t[1])
    rest = t[2:]
    status = 0
    if rest and rest[0] == "status":
        status = number(rest[1])
        rest = rest[2:]
    if rest and rest[0] == "raw":
        rest = rest[1:]
    # The scenario's arguments as slots: ("int", bytes) | ("text", value) | ("values", list)
    slots, i = [], 0
    while i < len(rest):
        kind = rest[i]
        if kind in ("db", "note", "idtable"):
            slots.append(("int", model.int_ref(kind, rest[i + 1])))
            i += 2
        elif kind == "int":
            slots.append(("int", u8(4) + u32(number(rest[i + 1]))))
            i += 2
        elif kind == "skip":
            slots.append(("int", u8(0)))
            i += 1
        elif kind == "text":
            slots.append(("text", None if rest[i + 1] == "null" else rest[i + 1]))
            i += 2
        elif kind in ("unid", "pair", "four", "value"):
            count = {"unid": 4, "pair": 2, "four": 4, "value": 1}[kind]
            if rest[i + 1] == "null":
                slots.append(("values", None))
                i += 2
            else:
                slots.append(("values", [number(w) for w in rest[i + 1:i + 1 + count]]))
                i += 1 + count
        elif kind in ("time", "block"):
            if kind == "time" and rest[i + 1] in model.times:
                words = model.times[rest[i + 1]]
                i += 2
            else:
                words = (number(rest[i + 1]), number(rest[i + 2]))
                i += 3
            slots += [("int", u8(4) + u32(w)) for w in words]
        else:
            raise ValueError("unknown event argument " + kind)
    slots += [("int", u8(0))] * (SLOTS - len(slots))

    ids = [row[0] for row in SIGNATURES]
    out = u8(ids.index(event_id)) if event_id in ids else u8(0xF0) + u16(event_id)
    out += u8(0) if status == 0 else u8(0xE0) + u16(status)
    signature = dict(SIGNATURES).get(event_id)
    for position, (kind, value) in enumerate(slots[:SLOTS]):
        if signature is None:
            out += u8({"int": 0, "text": 1, "values": 2}[kind])
            want = kind
        else:
            want = {"t": "text", "v": "values"}.get(signature[position:position + 1], "int")
        if want == "int":
            out += value if kind == "int" else u8(0)
        elif want == "text":
            out += text_arg(value if kind == "text" else None)
        else:
            out += values_arg(value if kind == "values" else None)
    return out + model.encoded()


def hook_seed(t, model):
    if t[0] == "term":
        return u8(0) + model.encoded()
    if t[0] == "stampnotes":
        return u8(3) + u8(0) + u8(0) + u32(0) + u32(0) + u8(0) + u16(0) + u8(0) + u16(0) + model.encoded()
    args = dict(zip(t[1::2], t[2::2]))
    note = args["note"]
    declared = model.notes.get(note)
    db_ref = u8(0)
    if "db" in args:
        db_ref = model.int_ref("db", args["db"])
    elif declared is not None:
        db_ref = NOTE_DATABASES[note]
    note_id = number(args["id"]) if "id" in args else NOTE_IDS.get(note, 0)
    out = u8(1 if t[0] == "noteopen" else 2)
    out += text_arg(None if args["user"] == "null" else args["user"])
    out += db_ref + model.int_ref("note", note) + u32(note_id)
    if t[0] == "noteopen":
        out += u16(number(args["flags"]))
    else:
        out += u8(0) if args["flags"] == "null" else u8(1) + u16(number(args["flags"]))
    return out + model.encoded()


# A note's database and ID, as its declaration gave them (the hook calls default to them).
NOTE_DATABASES, NOTE_IDS = {}, {}


def seeds_of(path):
    model = Model()
    NOTE_DATABASES.clear()
    NOTE_IDS.clear()
    events, hooks = [], []
    with open(path, encoding="latin-1") as f:
        for number_, line in enumerate(f, 1):
            t = tokens(line.rstrip("\n"))
            if not t:
                continue
            if t[0] == "event":
                events.append((number_, event_seed(t, model)))
            elif t[0] in ("noteopen", "noteupdate", "term", "stampnotes"):
                hooks.append((number_, hook_seed(t, model)))
            else:
                if t[0] == "note":
                    NOTE_DATABASES[t[1]] = model.int_ref("db", t[3])
                    NOTE_IDS[t[1]] = number(t[5])
                model.declare(t)
    return events, hooks


def main():
    folders = {kind: os.path.join(HERE, "corpus", kind) for kind in ("em_event", "dbhook_callback")}
    for folder in folders.values():
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    scenarios = sorted(glob.glob(os.path.join(REPO, "tests", "golden", "*.scn"))
                       + glob.glob(os.path.join(REPO, "examples", "*.scn")))
    for row, (event_id, _) in enumerate(SIGNATURES):
        with open(os.path.join(folders["em_event"], "row-%d" % event_id), "wb") as out:
            out.write(u8(row))
    for scenario in scenarios:
        stem = os.path.splitext(os.path.basename(scenario))[0]
        if stem.startswith("error-"):
            continue  # rejected by the reader: nothing of it runs
        events, hooks = seeds_of(scenario)
        for kind, seeds in (("em_event", events), ("dbhook_callback", hooks)):
            for line, data in seeds:
                with open(os.path.join(folders[kind], "%s-%d" % (stem, line)), "wb") as out:
                    out.write(data)


if __name__ == "__main__":
    main()
