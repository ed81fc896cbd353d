#!/usr/bin/python3
"""Checks the bill of materials of unpacked archives with a real JSON Schema validator
(Debian's python3-jsonschema) against CycloneDX's published schema, as the npm package
@cyclonedx/cyclonedx-library ships it (scripts/install-deps.sh --schemas brings it): its $refs to
the SPDX and JSF schemas are resolved from the same folder, never fetched. Besides the
schema: every file of the archive but SHA256SUMS and the bill itself is listed with its
SHA-256, the product names the version and the commit, and each library names the version
of the package this machine has installed. A bill with a hash that is no hash, or with a
license id SPDX does not list, must be refused, so that the validator is seen to
validate."""
import argparse
import copy
import hashlib
import json
import os
import subprocess
import sys
import warnings

import jsonschema

BASE = "http://cyclonedx.org/schema/"


def validator(schema_dir):
    store = {}
    for name in os.listdir(schema_dir):
        if name.endswith(".schema.json"):
            with open(os.path.join(schema_dir, name), encoding="utf-8") as f:
                schema = json.load(f)
            # The package renamed the files (*.SNAPSHOT.schema.json) and the $refs between
            # them, but not their $id: both names must find them.
            store[BASE + name] = schema
            store[schema.get("$id", BASE + name)] = schema
    schema = store[BASE + "bom-1.6.SNAPSHOT.schema.json"]

    def offline(uri):
        raise jsonschema.exceptions.RefResolutionError(f"{uri} is not in {schema_dir}")

    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        resolver = jsonschema.RefResolver(BASE + "bom-1.6.SNAPSHOT.schema.json", schema,
                                          store=store, handlers={"http": offline, "https": offline})
    jsonschema.Draft7Validator.check_schema(schema)
    return jsonschema.Draft7Validator(schema, resolver=resolver,
                                      format_checker=jsonschema.FormatChecker())


def archive_files(folder):
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.relpath(os.path.join(root, name), folder)
            if path not in ("SHA256SUMS", "sbom.cdx.json"):
                with open(os.path.join(root, name), "rb") as f:
                    files[path] = hashlib.sha256(f.read()).hexdigest()
    return files


def installed_version(package):
    run = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True,
                         text=True, check=False)
    return run.stdout if run.returncode == 0 else None


def check(folder, bom, check_bom, version, commit):
    problems = [f"not valid: {e.message} at {'/'.join(map(str, e.absolute_path))}"
                for e in check_bom.iter_errors(bom)]
    listed = {c["name"]: c["hashes"][0]["content"] for c in bom.get("components", [])
              if c.get("type") == "file"}
    if listed != archive_files(folder):
        problems.append(f"lists the files {sorted(listed)} with their hashes, the archive "
                        f"holds {sorted(archive_files(folder))}")
    product = bom["metadata"]["component"]
    if product.get("version") != version:
        problems.append(f"names version {product.get('version')}, not {version}")
    commits = [c["uid"] for c in product.get("pedigree", {}).get("commits", [])]
    if commits != ([commit] if commit else []):
        problems.append(f"names the commits {commits}, not {commit or 'none'}")
    for component in bom.get("components", []):
        if component["type"] == "library":
            installed = installed_version(component["name"])
            if component.get("version") != installed:
                problems.append(f"names {component['name']} {component.get('version')}, "
                                f"this machine has {installed}")
    return problems


def source_commit(source_dir):
    """HEAD's full hash when the sources are a git checkout of their own, else ""."""
    def git(*words):
        run = subprocess.run(["git", "-C", source_dir, *words], capture_output=True, text=True,
                             check=False)
        return run.stdout.strip() if run.returncode == 0 else ""
    top = git("rev-parse", "--show-toplevel")
    if not top or os.path.realpath(top) != os.path.realpath(source_dir):
        return ""
    return git("rev-parse", "HEAD")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--schema-dir", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()
    if not os.path.isdir(args.schema_dir):
        sys.exit(f"no CycloneDX schemas in {args.schema_dir}: run bash scripts/install-deps.sh "
                 "--schemas, which brings them from the npm registry")
    check_bom = validator(args.schema_dir)
    commit = source_commit(args.source_dir)
    failures = 0
    for folder in args.folders:
        with open(os.path.join(folder, "sbom.cdx.json"), encoding="utf-8") as f:
            bom = json.load(f)
        problems = check(folder, bom, check_bom, args.version, commit)
        broken = copy.deepcopy(bom)
        broken["components"][0]["hashes"][0]["content"] = "not a hash"
        if check_bom.is_valid(broken):
            problems.append("the validator takes a file hash that is no hash")
        # A license id is checked against the SPDX list of spdx.schema.json: refused, it
        # shows that the $ref was resolved from the package's own files.
        libraries = [i for i, c in enumerate(bom["components"]) if c["type"] == "library"]
        if libraries:
            unlisted = copy.deepcopy(bom)
            unlisted["components"][libraries[0]]["licenses"] = [{"license": {"id": "No-Such-License"}}]
            if check_bom.is_valid(unlisted):
                problems.append("the validator takes a license id that SPDX does not list")
        for problem in problems:
            print(f"FAIL: {os.path.basename(folder)}/sbom.cdx.json {problem}")
        failures += bool(problems)
        if not problems:
            print(f"ok: {os.path.basename(folder)}/sbom.cdx.json is valid CycloneDX "
                  f"{bom['specVersion']} and lists {len(bom['components'])} components")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
