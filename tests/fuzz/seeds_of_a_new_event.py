#!/usr/bin/env python3
# Adding an event adds its seeds and changes no other: fuzz/make_host_seeds.py runs on a
# copy of what it reads, then again after an event is added there as the guide adds one (a
# row in the hook table and in the stand-in host's argument lists, a database declared near
# the top of a golden scenario and, further down, a comment and lines that fire the event).
# Every seed of the first run must come out of the second with its name and bytes; the new
# ones are the event's own.
#   seeds_of_a_new_event.py
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
READ = ["fuzz/make_host_seeds.py", "fuzz/HostModelInput.h",
        "standin/host/HostArgumentLists.cpp", "standin/host/HostArgumentLists.h",
        "kivoext/kivoext/HookTableRows.def", "tests/golden", "examples"]
NEW_EVENT = 200
SCENARIO = "tests/golden/emext-server.scn"
EXPECTED = {"em_event/event-200", "em_event/emext-server-event-200-1",
            "em_event/emext-server-event-200-2"}


def insert_after(path, anchor, text):
    with open(path, encoding="latin-1") as f:
        content = f.read()
    if anchor not in content:
        raise SystemExit("%s: no line %r to add the event after" % (path, anchor))
    with open(path, "w", encoding="latin-1") as f:
        f.write(content.replace(anchor, anchor + text, 1))


def add_event(tree):
    insert_after(os.path.join(tree, "kivoext/kivoext/HookTableRows.def"),
                 "KIVO_HOOK_ROW(170, getParamAgentOpen)\n",
                 "KIVO_HOOK_ROW(%d, getParamNSFDbSetInfo)\n" % NEW_EVENT)
    insert_after(os.path.join(tree, "standin/host/HostArgumentLists.cpp"),
                 '    {170, "AgentOpen", {Db, Value32}},\n',
                 '    {%d, "NSFDbSetInfo", {Db, Text}},\n' % NEW_EVENT)
    scenario = os.path.join(tree, SCENARIO)
    insert_after(scenario, "database nouser path \"apps/nouser.nsf\" user null\n",
                 "database settings path \"apps/settings.nsf\" user \"CN=Admin/O=Org\"\n")
    insert_after(scenario, "event 144 db orders\n",
                 "\n# The database's information, set.\n"
                 "event %d db settings text \"Title\"\n"
                 "event %d db 0 text null\n" % (NEW_EVENT, NEW_EVENT))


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
        add_event(trees[1])
        before, after = seeds(trees[0]), seeds(trees[1])
        problems = ["%s: gone" % name for name in sorted(set(before) - set(after))]
        problems += ["%s: changed" % name for name in sorted(set(before) & set(after))
                     if not filecmp.cmp(before[name], after[name], shallow=False)]
        added = set(after) - set(before)
        if added != EXPECTED:
            problems.append("added %s, where %s was due" % (sorted(added), sorted(EXPECTED)))
    for line in problems:
        print(line)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
