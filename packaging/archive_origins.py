"""What each shipped file holds from outside the project, derived from its build: the
objects its link took from outside the build (the link's map, as GNU ld writes it with
-Map, or lld's log of the link, --verbose) and the sources from outside the project that its
debug information has code from (objdump --dwarf=decodedline), each traced to the Debian
package of the build machine that installed it (dpkg-query). A source inside the source
tree or the build folder is still from elsewhere when a link there leads out of them, or
when the build copied it: a file the build folder holds with the name and the bytes of a
package's file."""
import os
import re
import subprocess

# Objects the link makes of the project's own code with link-time optimisation.
LTO_OBJECT = re.compile(r"\.(ltrans\d*\.ltrans|debug\.temp)\.o$")
# The names the build gives its folders in debug information (-ffile-prefix-map,
# cmake/reproducible.cmake): the source tree ".", the build folder "build".
SOURCE_NAME, BUILD_NAME = ".", "build"
# Links followed before a path is taken to go round in a loop (the kernel's limit).
MAX_LINKS = 40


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


def source_path(name, source_dir, binary_dir):
    """The absolute path of a source as the line tables name it: absolute, or under the
    names the build gives its source tree and build folder; None for any other relative
    name (one that another project's build wrote, of an object its link record names)."""
    for prefix, folder in ((BUILD_NAME, binary_dir), (SOURCE_NAME, source_dir)):
        if folder and name.startswith(prefix + "/"):
            return os.path.normpath(os.path.join(folder, name[len(prefix) + 1:]))
    return os.path.normpath(name) if name.startswith("/") else None


def compiled_sources(debug_file, objdump, source_dir=None, binary_dir=None):
    """The absolute source paths the file's line tables have code from."""
    run = subprocess.run([objdump, "--dwarf=decodedline", debug_file], capture_output=True,
                         text=True, errors="replace", check=False)
    if run.returncode != 0:
        raise SystemExit(f"{objdump} cannot read {debug_file}: {run.stderr.strip()}")
    sources = set()
    tables = 0
    for line in run.stdout.splitlines():
        tables += line.startswith("File name ")
        match = re.match(r"^(?:CU: )?([^ ]+):$", line)
        path = match and source_path(match[1], source_dir, binary_dir)
        if path:
            sources.add(path)
    if tables == 0:
        raise SystemExit(f"{debug_file} has no line tables: what it holds cannot be told")
    return sources


def outside_through_links(path, own_folders):
    """The path outside the own folders that `path`, inside them, leads to through links
    (each link replaced by its target as it is written, so that the path names the file as
    its package does), or None when it stays inside."""
    for _ in range(MAX_LINKS):
        if not inside(path, own_folders):
            return path
        parts = path.split(os.sep)
        for end in range(2, len(parts) + 1):
            prefix = os.sep.join(parts[:end])
            if os.path.islink(prefix):
                target = os.path.join(os.path.dirname(prefix), os.readlink(prefix))
                path = os.path.normpath(os.path.join(target, *parts[end:]))
                break
        else:
            return None  # no link on the way: a file of the project's own
    return None


def glob_escaped(name):
    return re.sub(r"([*?\[\]\\])", r"\\\1", name)


def copied_package_files(paths):
    """{path: the package's file it is a copy of} for the paths that hold the bytes of a
    file some installed package has under the same name (found in the packages' file
    lists, dpkg-query -S */<name>); of several such files, the one whose path ends most
    like the copy's. An empty file is a copy of nothing."""
    by_name = {}
    for path in paths:
        if os.path.isfile(path) and os.path.getsize(path) > 0:
            by_name.setdefault(os.path.basename(path), []).append(path)
    if not by_name:
        return {}
    run = subprocess.run(["dpkg-query", "-S", *(f"*/{glob_escaped(n)}" for n in sorted(by_name))],
                         capture_output=True, text=True, check=False)
    candidates = {}
    for line in run.stdout.splitlines():
        match = re.match(r"^[^/]*: (/.+)$", line)
        if match:
            for path in by_name.get(os.path.basename(match[1]), []):
                candidates.setdefault(path, set()).add(match[1])
    copies = {}
    for path, files in candidates.items():
        with open(path, "rb") as f:
            content = f.read()
        same = []
        for file in sorted(files):
            if os.path.isfile(file) and os.path.getsize(file) == len(content):
                with open(file, "rb") as f:
                    if f.read() == content:
                        same.append(file)
        if same:
            copies[path] = max(same, key=lambda file: common_tail(file, path))
    return copies


def common_tail(first, second):
    """How many of their last path components two paths share."""
    a, b = first.split(os.sep)[::-1], second.split(os.sep)[::-1]
    return next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))


def sources_from_elsewhere(sources, own_folders):
    """The sources of a file that are from elsewhere, by the path their package knows: those
    outside the own folders as they are named, those inside that a link leads out of as
    it leads, and the copies the build folder holds as the package's files."""
    binary_dir = own_folders[1]
    held = set()
    made_by_build = []
    for path in sources:
        outside = outside_through_links(path, own_folders)
        if outside:
            held.add(outside)
        elif inside(path, [binary_dir]):
            made_by_build.append(path)
    held.update(copied_package_files(made_by_build).values())
    return held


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
    project, whose own folders are [source tree, build folder]; a debug file
    <binary>.debug holds what its binary holds. None for a file the build did not make."""
    key = name if name in binaries else name[:-len(".debug")] if name.endswith(".debug") else name
    if key not in binaries:
        return None
    built, link_map = binaries[key]
    held = {}
    if link_map:
        for path in linked_from_elsewhere(link_map, own_folders):
            held[path] = "object"
    debug_file = built + ".debug" if os.path.exists(built + ".debug") else built
    for path in sources_from_elsewhere(compiled_sources(debug_file, objdump, *own_folders),
                                       own_folders):
        held.setdefault(path, "source")
    return held
