#!/usr/bin/python3
"""Checks unpacked archives' THIRD-PARTY-NOTICES against the links that made their files:
for every shipped file in them, and its debug file <file>.debug, each package of this
machine that the file's link took objects from is named on a line of the file,
    "   <file> holds, from <package> <version>: <objects>[, and code of its headers]"
with exactly the objects the link took from it, and no line names objects of a package the
link took none from. The link records are read as the archive script reads them
(packaging/archive_origins.py, whose reading archive_origins_test.py tests on fixtures), so
this checks that what the archives say is what their links did.
Usage: check_notices.py <shipped-binaries.txt> <source dir> <build dir> <unpacked folder>..."""
import os
import re
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "packaging"))
import archive_origins  # noqa: E402

HELD_LINE = re.compile(r"^   (\S+) holds, from (\S+) \S+: (.+)$")
HEADERS = "code of its headers"


def named_objects(notices_text):
    """{file: {package: {object}}} of the notices' lines that name objects."""
    named = {}
    for line in notices_text.splitlines():
        match = HELD_LINE.match(line)
        if not match:
            continue
        what = match[3]
        if what == HEADERS:
            continue
        objects = what[:-len(", and " + HEADERS)] if what.endswith(", and " + HEADERS) else what
        named.setdefault(match[1], {}).setdefault(match[2], set()).update(objects.split())
    return named


def faults(file, linked, named):
    """What the notices' lines of `file` ({package: {object}}) get wrong against what its
    link took ({package: {object}}), one sentence each."""
    found = []
    for package in sorted(set(linked) | set(named)):
        took, says = linked.get(package, set()), named.get(package, set())
        if not says:
            found.append(f"{file} links {' '.join(sorted(took))} from {package}; "
                         "THIRD-PARTY-NOTICES does not name it")
        elif not took:
            found.append(f"THIRD-PARTY-NOTICES says {file} holds {' '.join(sorted(says))} "
                         f"from {package}; its link took nothing from it")
        else:
            if took - says:
                found.append(f"{file} links {' '.join(sorted(took - says))} from {package}; "
                             "its line of THIRD-PARTY-NOTICES does not name them")
            if says - took:
                found.append(f"THIRD-PARTY-NOTICES says {file} holds "
                             f"{' '.join(sorted(says - took))} from {package}; its link "
                             "did not take them")
    return found


def linked_by_package(link_record, own_folders):
    """{package: {object as the notices name it}} of what a link took from elsewhere."""
    objects = archive_origins.linked_from_elsewhere(link_record, own_folders)
    owners, unowned = archive_origins.package_of(objects)
    if unowned:
        sys.exit(f"FAIL: {link_record}: no package of this machine installed "
                 + ", ".join(unowned))
    by_package = {}
    for path, package in owners.items():
        by_package.setdefault(package, set()).add(path.rsplit("/", 1)[-1])
    return by_package


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__.rsplit("\n", 1)[-1])
    registry, source_dir, build_dir, folders = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    binaries = archive_origins.shipped_binaries(registry)
    own = [os.path.realpath(source_dir), os.path.realpath(build_dir)]
    links = {}
    found, checked = [], 0
    for folder in folders:
        path = os.path.join(folder, "THIRD-PARTY-NOTICES")
        if not os.path.isfile(path):
            found.append(f"{folder} holds no THIRD-PARTY-NOTICES")
            continue
        with open(path, encoding="utf-8") as f:
            named = named_objects(f.read())
        for root, _, names in os.walk(folder):
            for name in names:
                shipped = name[:-len(".debug")] if name.endswith(".debug") else name
                if shipped not in binaries or not binaries[shipped][1]:
                    continue
                record = binaries[shipped][1]
                if record not in links:
                    links[record] = linked_by_package(record, own)
                file = os.path.relpath(os.path.join(root, name), folder)
                found += faults(file, links[record], named.get(file, {}))
                checked += 1
    for fault in found:
        print(f"FAIL: {fault}")
    if found:
        sys.exit(1)
    if checked == 0:
        sys.exit(f"FAIL: no file of {', '.join(folders)} was linked by this build")
    print(f"ok: the notices of {checked} linked files name what their links took from elsewhere")


if __name__ == "__main__":
    main()
