"""What each shipped file holds from outside the project, derived from its build: the
objects its link took from outside the build (the link's map, as GNU ld writes it with
-Map, or lld's log of the link, --verbose) and the sources outside the source tree that its
debug information has code from (objdump --dwarf=decodedline), each traced to the Debian
package of the build machine that installed it (dpkg-query)."""
import os
import re
import subprocess

# Objects the link makes of the project's own code with link-time optimisation.
LTO_OBJECT = re.compile(r"\.(ltrans\d*\.ltrans|debug\.temp)\.o$")


def inside(path, folders):
    return any(path == f or path.startswith(f + os.sep) for f in folders)


def linked_objects(link_record):
    """The object files of a link: those loaded by name and the members taken from
    archives, as "archive(member)"; absolute paths, normalised. The link record is GNU ld's
    map (-Map) or lld's log of the link (--verbose). One that names no object from outside
    the build is refused: every link takes the C runtime's start files, so that record was
    not read."""
    with open(link_record, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    objects = gnu_map_objects(lines) | lld_log_objects(lines, link_record)
    if not objects:
        raise SystemExit(f"{link_record} names no object from outside the build: "
                         "it is no GNU ld map or lld log of a link")
    return objects


def linked_from_elsewhere(link_record, own_folders):
    """The objects of linked_objects() from outside the given folders (the build's own)."""
    return {path for path in linked_objects(link_record)
            if not inside(re.sub(r"\(.*\)$", "", path), own_folders)}


def gnu_map_objects(lines):
    """What GNU ld's map lists: "Archive member included ..." and "LOAD <object>"."""
    objects = set()
    in_members = False
    for line in lines:
        if line.startswith("Archive member included"):
            in_members = True
            continue
        if in_members and line and not line[0].isspace():
            # GNU ld writes the file that wanted the member on the next line, or on the
            # same one from column 30 when the member's name is shorter than 29 columns.
            match = re.match(r"^(.+?\.a)\(([^()]+)\)(?: {2,}\S.*)?$", line)
            if not match:
                in_members = False
            elif match[1].startswith("/"):
                objects.add(f"{os.path.normpath(match[1])}({match[2]})")
                continue
            else:
                continue  # an archive of the build's own, named from its folder
        match = re.match(r"^LOAD (/\S+\.(o|obj))$", line)
        if match and not LTO_OBJECT.search(match[1]):
            objects.add(os.path.normpath(match[1]))
    return objects


def lld_log_objects(lines, link_record):
    """What lld's --verbose log lists: "<lld>: Reading <file>" for each file it opened, and
    "<lld>: Loaded <archive's name>(<member>) for <symbol>" for each member it took, whose
    archive is the one of that name it read."""
    objects = set()
    archives = {}
    for line in lines:
        match = re.match(r"^ld\.lld[^: ]*: Reading ([^()]+)$", line)
        if match:
            path = match[1]
            if path.endswith(".a"):
                archives.setdefault(os.path.basename(path), set()).add(path)
            elif path.startswith("/") and re.search(r"\.(o|obj)$", path):
                objects.add(os.path.normpath(path))
            continue
        match = re.match(r"^ld\.lld[^: ]*: Loaded (.+?\.a)\((.+?)\) for ", line)
        if match:
            paths = archives.get(match[1], set())
            if len(paths) != 1:
                raise SystemExit(f"{link_record}: {match[1]}({match[2]}) comes from "
                                 f"{len(paths)} archives read by that name")
            path = next(iter(paths))
            if path.startswith("/"):  # else an archive of the build's own
                objects.add(f"{os.path.normpath(path)}({match[2]})")
    return objects


def compiled_sources(debug_file, objdump):
    """The absolute source paths the file's line tables have code from."""
    run = subprocess.run([objdump, "--dwarf=decodedline", debug_file], capture_output=True,
                         text=True, errors="replace", check=False)
    if run.returncode != 0:
        raise SystemExit(f"{objdump} cannot read {debug_file}: {run.stderr.strip()}")
    sources = set()
    tables = 0
    for line in run.stdout.splitlines():
        tables += line.startswith("File name ")
        match = re.match(r"^(?:CU: )?(/[^ ]+):$", line)
        if match:
            sources.add(os.path.normpath(match[1]))
    if tables == 0:
        raise SystemExit(f"{debug_file} has no line tables: what it holds cannot be told")
    return sources


def package_of(paths):
    """The package that installed each path (its archive for a member): {path: package}.
    Paths are asked as the link gave them and, failing that, with links resolved."""
    owners = {}
    pending = {p: re.sub(r"\(.*\)$", "", p) for p in paths}
    for attempt in (lambda p: p, os.path.realpath):
        asked = {}
        for path, file in pending.items():
            asked.setdefault(attempt(file), []).append(path)
        if not asked:
            break
        run = subprocess.run(["dpkg-query", "-S", *sorted(asked)], capture_output=True,
                             text=True, check=False)
        for line in run.stdout.splitlines():
            match = re.match(r"^([^:,]+)(?::[^:,\s]+)?(?:, [^:]+)?: (/.+)$", line)
            if match and match[2] in asked:
                for path in asked[match[2]]:
                    owners[path] = match[1]
        pending = {p: f for p, f in pending.items() if p not in owners}
    return owners, sorted(pending)


def package_versions(packages):
    """{package: (version, architecture, source package)} of the installed packages."""
    if not packages:
        return {}
    run = subprocess.run(
        ["dpkg-query", "-W", "-f=${Package}\t${Version}\t${Architecture}\t${source:Package}\n",
         *sorted(packages)], capture_output=True, text=True, check=True)
    versions = {}
    for line in run.stdout.splitlines():
        name, version, arch, source = line.split("\t")
        versions[name] = (version, arch, source)
    return versions


def shipped_binaries(registry):
    """{file name: (built file, link map or "")} from cmake/shipped.cmake's list."""
    binaries = {}
    with open(registry, encoding="utf-8") as f:
        for line in f:
            if line.strip():
                name, built, link_map = line.rstrip("\n").split("\t")
                binaries[name] = (built, link_map)
    return binaries


def held_from_elsewhere(name, binaries, objdump, own_folders):
    """{path: "object" | "source"} of what the shipped file `name` holds from outside the
    project; a debug file <binary>.debug holds what its binary holds. None for a file the
    build did not make."""
    key = name if name in binaries else name[:-len(".debug")] if name.endswith(".debug") else name
    if key not in binaries:
        return None
    built, link_map = binaries[key]
    held = {}
    if link_map:
        for path in linked_from_elsewhere(link_map, own_folders):
            held[path] = "object"
    debug_file = built + ".debug" if os.path.exists(built + ".debug") else built
    for path in compiled_sources(debug_file, objdump):
        if not inside(path, own_folders):
            held.setdefault(path, "source")
    return held
