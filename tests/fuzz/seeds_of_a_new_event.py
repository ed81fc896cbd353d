#!/usr/bin/env python3
# Adding an event adds its seeds and changes no other: fuzz/make_host_seeds.py runs on a
# copy of what it reads, then again after an event is added there as the guide adds one: an
# id in the middle of the table that nothing uses yet, its row in the hook table and in the
# stand-in host's argument lists, a database declared near the top of a golden scenario and,
# further down, a comment and lines that fire the event.
# Every seed of the first run must come out of the second with its name and bytes; the new
# ones are the event's own.
#   seeds_of_a_new_event.py
import filecmp
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
READ = ["fuzz/make_host_seeds.py", "fuzz/HostModelInput.h",
        "standin/host/HostArgumentLists.cpp", "standin/host/HostArgumentLists.h",
        "kivoext/kivoext/HookTableRows.def", "tests/golden", "examples"]
SCENARIO = "tests/golden/emext-server.scn"


def lines_of(path):
    with open(path, encoding="latin-1") as f:
        return f.read().splitlines(keepends=True)


def write_lines(path, lines):
    with open(path, "w", encoding="latin-1") as f:
        f.write("".join(lines))


def insert_row(path, pattern, row, event_id):
    """The row goes before the first row of a higher event id, as the lists keep them."""
    lines = lines_of(path)
    for i, line in enumerate(lines):
        match = re.match(pattern, line)
        if match and int(match.group(1)) > event_id:
            write_lines(path, lines[:i] + [row] + lines[i:])
            return
    raise SystemExit("%s: no row after event %d" % (path, event_id))


def free_event_id(tree):
    """An id in the middle of the table that no row has and no scenario fires."""
    with open(os.path.join(tree, "kivoext/kivoext/HookTableRows.def"), encoding="utf-8") as f:
        table = [int(i) for i in re.findall(r"^KIVO_HOOK_ROW\((\d+),", f.read(), re.M)]
    fired = set()
    for scenario in glob.glob(os.path.join(tree, "*", "**", "*.scn"), recursive=True):
        fired.update(int(m, 0) for line in lines_of(scenario)
                     for m in re.findall(r"^event (\w+)", line))
    event_id = table[len(table) // 2] + 1
    while event_id in table or event_id in fired:
        event_id += 1
    return event_id


def add_event(tree, event_id):
    insert_row(os.path.join(tree, "kivoext/kivoext/HookTableRows.def"),
               r"KIVO_HOOK_ROW\((\d+),", "KIVO_HOOK_ROW(%d, getParamNSFDbSetInfo)\n" % event_id,
               event_id)
    insert_row(os.path.join(tree, "standin/host/HostArgumentLists.cpp"), r"\s*\{(\d+), \"",
               '    {%d, "NSFDbSetInfo", {Db, Text}},\n' % event_id, event_id)
    # A database after the scenario's first, and the event's lines after the first event
    # that follows it.
    path = os.path.join(tree, SCENARIO)
    lines = lines_of(path)
    database = next(i for i, line in enumerate(lines) if line.startswith("database "))
    event = next(i for i, line in enumerate(lines) if i > database and line.startswith("event "))
    lines[event + 1:event + 1] = [
        "\n", "# The database's information, set.\n",
        "event %d db settings text \"Title\"\n" % event_id,
        "event %d db 0 text null\n" % event_id]
    lines[database + 1:database + 1] = [
        "database settings path \"apps/settings.nsf\" user \"CN=Admin/O=Org\"\n"]
    write_lines(path, lines)


def seeds(tree):
    """{folder/name: path} of the host seeds the script writes in the tree."""
    subprocess.run([sys.executable, os.path.join(tree, "fuzz", "make_host_seeds.py")],
                   check=True)
    corpus = os.path.join(tree, "fuzz", "corpus")
    return {"%s/%s" % (folder, name): os.path.join(corpus, folder, name)
            for folder in ("em_event", "dbhook_callback")
            for name in os.listdir(os.path.join(corpus, folder))}


def main():
    with tempfile.TemporaryDirectory() as scratch:
        trees = [os.path.join(scratch, "before"), os.path.join(scratch, "after")]
        for tree in trees:
            for path in READ:
                source, copy = os.path.join(REPO, path), os.path.join(tree, path)
                if os.path.isdir(source):
                    shutil.copytree(source, copy)
                else:
                    os.makedirs(os.path.dirname(copy), exist_ok=True)
                    shutil.copy(source, copy)
        event_id = free_event_id(trees[1])
        add_event(trees[1], event_id)
        before, after = seeds(trees[0]), seeds(trees[1])
        problems = ["%s: gone" % name for name in sorted(set(before) - set(after))]
        problems += ["%s: changed" % name for name in sorted(set(before) & set(after))
                     if not filecmp.cmp(before[name], after[name], shallow=False)]
        added = set(after) - set(before)
        expected = {"em_event/event-%d" % event_id, "em_event/emext-server-event-%d-1" % event_id,
                    "em_event/emext-server-event-%d-2" % event_id}
        if added != expected:
            problems.append("added %s, where %s was due" % (sorted(added), sorted(expected)))
    for line in problems:
        print(line)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
