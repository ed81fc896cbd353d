#!/usr/bin/env python3
# Writes the seed inputs of em_event_fuzz and dbhook_callback_fuzz into corpus/em_event and
# corpus/dbhook_callback: one input for each event and each note-hook call of the golden and
# sample scenarios, in the fuzzers' input encoding (EmEventFuzz.cpp, DbHookCallbackFuzz.cpp,
# HostArgumentInput.h, HostModelInput.h), with what the call can reach of the server the
# scenario declared before it (see Reach); and one bare input for each event of the hook
# table, so that every event is reached from the start of a run.
# An input is named for what it holds, so that a new event or a new scenario line adds inputs
# and changes none: SCENARIO-event-ID-N is the Nth event ID the scenario fires,
# SCENARIO-CALL-N its Nth note-hook call CALL (noteopen, noteupdate, term, stampnotes), and
# event-ID the bare input of event ID.
#   python3 fuzz/make_host_seeds.py [CORPUS]    (CORPUS: where to write; default fuzz/corpus)
import glob
import os
import re
import shutil
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)

# The host's argument lists, as EventSignatures.cpp turns them into slots, read from the rows
# of standin/host/HostArgumentLists.cpp.
SLOTS_OF_KIND = {"Text": "t", "Unid": "v", "Pair": "v", "FourValues": "v", "OneValue": "v",
                 "Skip": "-", "Time": "ii", "ItemBlock": "ii"}


def read_signatures():
    """{event id: slots} of every argument list; they must be the hook table's events."""
    path = os.path.join(REPO, "standin", "host", "HostArgumentLists.cpp")
    with open(path, encoding="utf-8") as f:
        rows = re.findall(r'^\s*\{(\d+), "\w+", \{([^}]*)\}\},', f.read(), re.M)
    with open(os.path.join(REPO, "kivoext", "kivoext", "HookTableRows.def"),
              encoding="utf-8") as f:
        table = [int(i) for i in re.findall(r"^KIVO_HOOK_ROW\((\d+),", f.read(), re.M)]
    if [int(event_id) for event_id, _ in rows] != table:
        raise SystemExit("%s: read the lists of events %s; the hook table has %s"
                         % (path, [int(event_id) for event_id, _ in rows], table))
    return {int(event_id): "".join(SLOTS_OF_KIND.get(kind.strip(), "i")
                                   for kind in kinds.split(",") if kind.strip())
            for event_id, kinds in rows}


def read_most_model_commands():
    with open(os.path.join(HERE, "HostModelInput.h"), encoding="utf-8") as f:
        return int(re.search(r"kMaxModelCommands = (\d+);", f.read()).group(1))


SIGNATURES = read_signatures()
MAX_MODEL_COMMANDS = read_most_model_commands()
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
    """What a scenario has declared so far: the objects of its server by name, the queue's
    state and the faults in effect."""

    def __init__(self):
        self.databases, self.notes, self.tables = {}, {}, {}
        self.times, self.time_texts = {}, {}  # name -> words; words -> its model command
        self.items = []  # (note, command after the note's number), in declaration order
        self.queue = "missing"
        self.faults = []

    def declare(self, t):
        op = t[0]
        if op == "database":
            user = None if t[5] == "null" else t[5]
            self.databases[t[1]] = Declared(text_arg(t[3]) + text_arg(user))
        elif op == "note":
            db = self.databases.get(t[3], t[3])
            self.notes[t[1]] = Declared(u32(number(t[5])), database=db, note_id=number(t[5]))
        elif op in ("textitem", "textlist"):
            note = self.notes[t[1]]
            name = t[2]
            if not isinstance(name, Text):
                name = Text(name.encode())
            item = (u8(ITEM_NAMES.index(name.decode())) if name.decode("latin-1") in ITEM_NAMES
                    else u8(3) + text_arg(name))
            if op == "textitem":
                self.items.append((note, u8(2), item + text_arg(t[3])))
            else:
                self.items.append((note, u8(3), item + text_arg(None) + u8(0)))
                for entry in t[3:]:
                    self.items.append((note, u8(3), item + text_arg(entry) + u8(0)))
        elif op == "itemblock":
            self.items.append((self.notes[t[1]], u8(4),
                               u32(number(t[3])) + u16(number(t[5])) + text_arg(t[7])))
        elif op == "idtable":
            rest, reported = t[2:], None
            if "count" in rest:
                reported = number(rest[rest.index("count") + 1])
                rest = rest[:rest.index("count")]
            ids = [number(w) for w in rest]
            if reported is None:
                tail = u8(0) + u16(0)
            elif reported < len(ids):
                tail = u8(1) + u16(len(ids) - reported)
            else:
                tail = u8(2) + u16(reported - len(ids))
            self.tables[t[1]] = Declared(u8(1) + u8(len(ids)) + b"".join(u32(i) for i in ids)
                                         + tail)
        elif op == "timetext":
            words = (number(t[2]), number(t[3]))
            self.times[t[1]] = words
            self.time_texts[words] = u8(6) + u32(words[0]) + u32(words[1]) + text_arg(t[4])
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
            # One not named works again: the last line for a database is what holds.
            statuses = {"path": 0, "user": 0}
            for i in range(2, len(t) - 1, 2):
                statuses[t[i]] = number(t[i + 1])
            self.databases[t[1]].failures = (u16(statuses["path"]) + u16(statuses["user"])
                                             if any(statuses.values()) else None)


class Declared:
    """A database, note or ID table: its model command after the opcode (a note's after its
    database), and for a note its database (a Declared, or the number written) and its ID."""

    def __init__(self, command, database=None, note_id=0):
        self.command, self.database, self.note_id = command, database, note_id
        self.failures = None


class Reach:
    """What one call can reach of the model: the objects its arguments name (a note brings
    its database and items), the time texts of its times, the queue and the faults. Objects
    are numbered in the order the call first names them, as its model commands make them, so
    a declaration the call cannot reach leaves its input as it was."""

    def __init__(self, model):
        self.model = model
        self.reached = {"db": [], "note": [], "idtable": []}
        self.times = []

    def number_of(self, kind, declared):
        if kind == "note" and isinstance(declared.database, Declared):
            self.number_of("db", declared.database)
        objects = self.reached[kind]
        if declared not in objects:
            objects.append(declared)
        return objects.index(declared)

    def database_ref(self, database):
        """A note's database as a note command gives it: reached, zero or a raw handle."""
        if isinstance(database, Declared):
            return u8(1) + u8(self.number_of("db", database))
        return u8(0) if number(database) == 0 else u8(3) + u32(number(database))

    def int_of(self, kind, declared_or_word):
        """An int argument naming a reached object, or zero or the number written."""
        if isinstance(declared_or_word, Declared):
            return (u8({"db": 1, "note": 2, "idtable": 3}[kind])
                    + u8(self.number_of(kind, declared_or_word)))
        value = number(declared_or_word)
        return u8(0) if value == 0 else u8(4) + u32(value)

    def int_ref(self, kind, word):
        names = {"db": self.model.databases, "note": self.model.notes,
                 "idtable": self.model.tables}[kind]
        return self.int_of(kind, names.get(word, word))

    def time(self, words):
        if words in self.model.time_texts and words not in self.times:
            self.times.append(words)

    def encoded(self):
        commands = [u8(0) + db.command for db in self.reached["db"]]
        commands += [u8(1) + self.database_ref(note.database) + note.command
                     for note in self.reached["note"]]
        notes = self.reached["note"]
        commands += [opcode + u8(notes.index(note)) + rest
                     for note, opcode, rest in self.model.items if note in notes]
        commands += [u8(5) + table.command for table in self.reached["idtable"]]
        commands += [self.model.time_texts[words] for words in self.times]
        commands += [u8(11) + u8(i) + db.failures
                     for i, db in enumerate(self.reached["db"]) if db.failures]
        commands.append(u8(10) + u8({"missing": 0, "full": 1, "present": 2}[self.model.queue]))
        commands += self.model.faults
        if len(commands) > MAX_MODEL_COMMANDS:
            raise ValueError("%d model commands, more than the fuzzer reads" % len(commands))
        return b"".join(commands)


def event_seed(t, model):
    event_id = number(t[1])
    rest = t[2:]
    status = 0
    if rest and rest[0] == "status":
        status = number(rest[1])
        rest = rest[2:]
    if rest and rest[0] == "raw":
        rest = rest[1:]
    reach = Reach(model)
    # The scenario's arguments as slots: ("int", bytes) | ("text", value) | ("values", list)
    slots, i = [], 0
    while i < len(rest):
        kind = rest[i]
        if kind in ("db", "note", "idtable"):
            slots.append(("int", reach.int_ref(kind, rest[i + 1])))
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
            if kind == "time":
                reach.time(words)
            slots += [("int", u8(4) + u32(w)) for w in words]
        else:
            raise ValueError("unknown event argument " + kind)
    slots += [("int", u8(0))] * (SLOTS - len(slots))

    out = u16(event_id)
    out += u8(0) if status == 0 else u8(0xE0) + u16(status)
    signature = SIGNATURES.get(event_id)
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
    return out + reach.encoded()


def hook_seed(t, model):
    reach = Reach(model)
    if t[0] == "term":
        return u8(0) + reach.encoded()
    if t[0] == "stampnotes":
        return (u8(3) + u8(0) + u8(0) + u32(0) + u32(0) + u8(0) + u16(0) + u8(0) + u16(0)
                + reach.encoded())
    args = dict(zip(t[1::2], t[2::2]))
    note = args["note"]
    declared = model.notes.get(note)
    db_ref = u8(0)
    if "db" in args:
        db_ref = reach.int_ref("db", args["db"])
    elif declared is not None:
        db_ref = reach.int_of("db", declared.database)
    note_id = number(args["id"]) if "id" in args else (declared.note_id if declared else 0)
    out = u8(1 if t[0] == "noteopen" else 2)
    out += text_arg(None if args["user"] == "null" else args["user"])
    out += db_ref + reach.int_ref("note", note) + u32(note_id)
    if t[0] == "noteopen":
        out += u16(number(args["flags"]))
    else:
        out += u8(0) if args["flags"] == "null" else u8(1) + u16(number(args["flags"]))
    return out + reach.encoded()


def seeds_of(path):
    """(fuzzer, name, input) for each event and note-hook call of the scenario, the name its
    event id or call and which of them it is in the scenario."""
    model = Model()
    seen = {}
    with open(path, encoding="latin-1") as f:
        for line_number, line in enumerate(f, 1):
            t = tokens(line.rstrip("\n"))
            if not t:
                continue
            if t[0] == "event":
                kind, what, make = "em_event", "event-%d" % number(t[1]), event_seed
            elif t[0] in ("noteopen", "noteupdate", "term", "stampnotes"):
                kind, what, make = "dbhook_callback", t[0], hook_seed
            else:
                model.declare(t)
                continue
            seen[what] = seen.get(what, 0) + 1
            try:
                data = make(t, model)
            except ValueError as e:
                raise SystemExit("%s:%d: %s" % (path, line_number, e))
            yield kind, "%s-%d" % (what, seen[what]), data


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def main():
    corpus = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "corpus")
    folders = {kind: os.path.join(corpus, kind) for kind in ("em_event", "dbhook_callback")}
    for folder in folders.values():
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    scenarios = sorted(glob.glob(os.path.join(REPO, "tests", "golden", "*.scn"))
                       + glob.glob(os.path.join(REPO, "examples", "*.scn")))
    for event_id in SIGNATURES:
        write(folders["em_event"], "event-%d" % event_id, u16(event_id))
    for scenario in scenarios:
        stem = os.path.splitext(os.path.basename(scenario))[0]
        if stem.startswith("error-"):
            continue  # rejected by the reader: nothing of it runs
        for kind, name, data in seeds_of(scenario):
            write(folders[kind], "%s-%s" % (stem, name), data)


if __name__ == "__main__":
    main()
