#!/usr/bin/python3
"""Writes into a staged archive folder THIRD-PARTY-NOTICES, the licence of the project's own
files and what each file holds from elsewhere with the license texts, and sbom.cdx.json,
its bill of materials in CycloneDX 1.6: the product with its version, commit and licence,
every file with its SHA-256, and each package of the build machine whose parts a file
holds, with its version. What a file holds is read from its build (archive_origins.py);
the software is named by notices.json, and a package it does not name stops the archive."""
import argparse
import datetime
import fnmatch
import hashlib
import json
import os
import sys
import urllib.parse
import uuid

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import archive_origins  # noqa: E402

WRITTEN = ("THIRD-PARTY-NOTICES", "sbom.cdx.json", "SHA256SUMS")
RULE = "=" * 80


def arguments():
    parser = argparse.ArgumentParser(description=__doc__)
    for name in ("staged", "archive", "product", "description", "version", "version-text",
                 "epoch", "newlines", "shipped", "objdump", "source-dir", "binary-dir",
                 "notices"):
        parser.add_argument(f"--{name}", required=True)
    parser.add_argument("--commit", default="")
    parser.add_argument("--commit-hash", default="")
    return parser.parse_args()


def staged_files(folder):
    files = []
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.relpath(os.path.join(root, name), folder)
            if path not in WRITTEN:
                files.append(path)
    return sorted(files)


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def notice_of(package, notices):
    for index, notice in enumerate(notices):
        if any(fnmatch.fnmatchcase(package, pattern) for pattern in notice["packages"]):
            return index
    return None


def holdings(args, files):
    """[(file, package, [objects], has sources)] and the packages' versions."""
    binaries = archive_origins.shipped_binaries(args.shipped)
    own = [os.path.realpath(args.source_dir), os.path.realpath(args.binary_dir)]
    held = {}
    for path in files:
        found = archive_origins.held_from_elsewhere(os.path.basename(path), binaries,
                                                    args.objdump, own)
        if found:
            held[path] = found
    every_path = {p for found in held.values() for p in found}
    owners, unowned = archive_origins.package_of(every_path)
    if unowned:
        sys.exit("no package of this machine installed " + ", ".join(unowned) +
                 f": what {args.archive} holds from it cannot be named")
    rows = []
    for path, found in sorted(held.items()):
        by_package = {}
        for item, kind in found.items():
            objects, sources = by_package.setdefault(owners[item], ([], [False]))
            if kind == "object":
                member = item.rsplit("/", 1)[-1]
                objects.append(member)
            else:
                sources[0] = True
        for package, (objects, sources) in sorted(by_package.items()):
            rows.append((path, package, sorted(objects), sources[0]))
    versions = archive_origins.package_versions({row[1] for row in rows})
    return rows, versions


def what_is_held(objects, sources):
    parts = [" ".join(objects)] if objects else []
    if sources:
        parts.append("code of its headers")
    return ", and ".join(parts)


def notices_text(args, rows, versions, notices, project):
    lines = [f"Third-party notices for {args.archive}", "",
             "The project's own code and texts in this archive:",
             f"   {project['name']}",
             f"   License: {project['license']}, its text in {project['text']} beside this file",
             ""]
    if not rows:
        lines += ["The files of this archive hold nothing from elsewhere: only the project's",
                  "own code and texts."]
        return "\n".join(lines) + "\n"
    lines += [
        "Besides the project's own code, the files of this archive hold parts of the software",
        "below, taken into them when they were built: objects their link took from it, or",
        "code of its headers compiled into them. Each part names the files that hold it, what",
        "of it they hold and the package of the build machine it came from, with its version",
        "and license. The packages' copyright files and the license texts follow.", ""]
    used = sorted({notice_of(row[1], notices) for row in rows})
    appendices = []
    for number, index in enumerate(used, 1):
        notice = notices[index]
        lines += [f"{number}. {notice['name']}", f"   License: {notice['license']}"]
        packages = []
        for path, package, objects, sources in rows:
            if notice_of(package, notices) == index:
                lines.append(f"   {path} holds, from {package} {versions[package][0]}: "
                             f"{what_is_held(objects, sources)}")
                if package not in packages:
                    packages.append(package)
        lines.append("")
        seen = set()
        for package in packages:
            copyright_file = os.path.realpath(f"/usr/share/doc/{package}/copyright")
            if copyright_file not in seen:
                seen.add(copyright_file)
                appendices.append((f"{number}. {notice['name']}: the copyright file of "
                                   f"{package} {versions[package][0]}", copyright_file))
        for text in notice["texts"]:
            appendices.append((f"{number}. {notice['name']}: the license {text}",
                               f"/usr/share/common-licenses/{text}"))
    for title, path in appendices:
        with open(path, encoding="utf-8") as f:
            body = f.read().rstrip("\n")
        lines += [RULE, title, RULE, "", body, ""]
    return "\n".join(lines) + "\n"


def purl(package, version, arch, distro):
    quoted = urllib.parse.quote(version, safe="")
    return f"pkg:deb/debian/{package}@{quoted}?arch={arch}&distro={distro}"


def distro_name():
    fields = {}
    with open("/etc/os-release", encoding="utf-8") as f:
        for line in f:
            key, _, value = line.strip().partition("=")
            fields[key] = value.strip('"')
    return f"{fields.get('ID', 'debian')}-{fields.get('VERSION_ID', 'unknown')}"


def bill_of_materials(args, files, rows, versions, notices, project):
    distro = distro_name()
    product = {"type": "application", "bom-ref": args.product, "name": args.product,
               "version": args.version, "description": args.description,
               "licenses": [{"license": {"id": project["license"]}}],
               "properties": [{"name": "kivo:archive", "value": args.archive},
                              {"name": "kivo:version-text", "value": args.version_text}]}
    if args.commit_hash:
        product["pedigree"] = {"commits": [{"uid": args.commit_hash}]}
        product["properties"].append({"name": "kivo:commit", "value": args.commit})
    components = []
    for path in files:
        components.append({"type": "file", "bom-ref": f"file:{path}", "name": path,
                           "hashes": [{"alg": "SHA-256",
                                       "content": sha256(os.path.join(args.staged, path))}]})
    refs = {}
    for package in sorted(versions):
        version, arch, source = versions[package]
        ref = purl(package, version, arch, distro)
        refs[package] = ref
        notice = notices[notice_of(package, notices)]
        held = sorted({o for row in rows if row[1] == package for o in row[2]})
        components.append({
            "type": "library", "bom-ref": ref, "name": package, "version": version,
            "purl": ref, "description": notice["name"],
            "licenses": [{"expression": notice["license"]}],
            "properties": [{"name": "kivo:debian-source", "value": source}] +
                          ([{"name": "kivo:objects", "value": " ".join(held)}] if held else [])})
    dependencies = [{"ref": args.product, "dependsOn": sorted(refs.values())}]
    for path in files:
        held = sorted({refs[row[1]] for row in rows if row[0] == path})
        dependencies.append({"ref": f"file:{path}", "dependsOn": held})
    timestamp = datetime.datetime.fromtimestamp(int(args.epoch), datetime.timezone.utc)
    serial = uuid.uuid5(uuid.NAMESPACE_URL, "kivo:" + args.archive + ":" + " ".join(
        c["hashes"][0]["content"] for c in components if c["type"] == "file"))
    return {
        "$schema": "http://cyclonedx.org/schema/bom-1.6.schema.json",
        "bomFormat": "CycloneDX", "specVersion": "1.6",
        "serialNumber": f"urn:uuid:{serial}", "version": 1,
        "metadata": {"timestamp": timestamp.strftime("%Y-%m-%dT%H:%M:%SZ"),
                     "component": product},
        "components": components, "dependencies": dependencies}


def write_text(path, text, newlines):
    with open(path, "w", encoding="utf-8", newline="\r\n" if newlines == "CRLF" else "\n") as f:
        f.write(text)
    os.chmod(path, 0o644)


def main():
    args = arguments()
    with open(args.notices, encoding="utf-8") as f:
        described = json.load(f)
    notices, project = described["notices"], described["project"]
    files = staged_files(args.staged)
    rows, versions = holdings(args, files)
    unnamed = sorted({row[1] for row in rows if notice_of(row[1], notices) is None})
    if unnamed:
        sys.exit(f"{args.archive} holds parts of the packages {', '.join(unnamed)}, which "
                 f"{args.notices} does not name: add their notices there")
    write_text(os.path.join(args.staged, "THIRD-PARTY-NOTICES"),
               notices_text(args, rows, versions, notices, project), args.newlines)
    files.append("THIRD-PARTY-NOTICES")
    files.sort()
    bom = bill_of_materials(args, files, rows, versions, notices, project)
    write_text(os.path.join(args.staged, "sbom.cdx.json"),
               json.dumps(bom, indent=2, ensure_ascii=False) + "\n", "UNIX")


if __name__ == "__main__":
    main()
