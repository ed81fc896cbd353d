#!/usr/bin/python3
"""Generates TypeScript readers from docs/decoded-message.schema.json, with quicktype (as
enums, --no-prefer-unions: an enum is a value as well as a type, so a name that clashes
breaks the code and not only a type) and with json-schema-to-typescript, and checks them:
neither exports a name that JavaScript or the DOM has a global of; both compile with
`tsc --strict` beside a program that uses them; and those programs read kivo-decode's
streams through them (quicktype's Convert must read every object and refuse malformed ones
with its own validation error; the json-schema-to-typescript types must narrow each object
to the branch of its message, whose fields have the types of their kinds).

The tools are the ones scripts/install-deps.sh --schemas fetched into
build/deps/schema-readers as this folder's package-lock.json pins them. Exit status 77 (a
skip for ctest) when they were not fetched, 1 when a check failed, 0 when all passed."""
import argparse
import filecmp
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SKIP = 77
TOOLS = ("quicktype", "json2ts", "tsc")
# The TypeScript type that each field kind decodes to, and the name read-with-types checks
# its value against.
KIND_TYPES = {"int32": "number", "uint16": "number", "hex16": "number", "hex32": "number",
              "noteId": "number", "text": "string", "safeText": "string", "flag": "boolean",
              "textList": "string[]", "idList": "number[]"}
PROGRAMS = ("read-with-quicktype.ts", "read-with-types.ts")

BRANCHES_HEAD = """\
// Written by check_readers.py from docs/messages.json: reads a message as the type of its
// branch, each field as the type of its kind.
import { KivoMessage } from "./typed-reader";

type Kind = "number" | "string" | "boolean" | "string[]" | "number[]";

function isOfKind(value: unknown, kind: Kind): boolean {
  if (kind === "string[]") {
    return Array.isArray(value) && value.every((v) => typeof v === "string");
  }
  if (kind === "number[]") {
    return Array.isArray(value) && value.every((v) => typeof v === "number");
  }
  return typeof value === kind;
}

function check(values: [string, unknown, Kind][]): string[] {
  return values
    .filter(([, value, kind]) => !isOfKind(value, kind))
    .map(([name, value, kind]) => `${name} is ${JSON.stringify(value)}, not of type ${kind}`);
}

// The operation of the message's branch, and what is wrong with its fields.
export function readBranch(m: KivoMessage): [string, string[]] {
  if ("error" in m) {
    const error: string = m.error;
    const problem: string = m.problem;
    return ["", check([["error", error, "string"], ["problem", problem, "string"]])];
  }
"""


def branch_case(message, indent):
    """The case of one message: its operation and each field read as the type of its kind."""
    operation = message["operation"]
    lines = [f"case {message['code']}: {{",
             f'  const operation: "{operation}" = m.operation;']
    checked = ['["operation", operation, "string"]']
    for i, field in enumerate(message["fields"]):
        kind = KIND_TYPES[field["kind"]]
        lines.append(f"  const v{i}: {kind} = m.fields.{field['name']};")
        checked.append(f'["{field["name"]}", v{i}, "{kind}"]')
    lines += [f'  return ["{operation}", check([{", ".join(checked)}])];', "}"]
    return [indent + line for line in lines]


def branches_source(contract):
    """read-with-types' readBranch: a switch per header with a case per message, which
    compiles only when the types narrow to one branch per message, with the contract's
    fields, and leave no branch out."""
    lines = [BRANCHES_HEAD.rstrip("\n")]
    for header, indent in (("dbhookevent", "    "), ("event", "  ")):
        if header == "dbhookevent":
            lines.append('  if ("dbhookevent" in m) {')
        lines.append(f"{indent}switch (m.{header}) {{")
        for message in contract["messages"]:
            if message["header"] == header:
                lines += branch_case(message, indent + "  ")
        lines += [f"{indent}  default: {{",
                  f"{indent}    const unread: never = m;",
                  f"{indent}    return [\"\", [`no branch for ${{JSON.stringify(unread)}}`]];",
                  f"{indent}  }}",
                  f"{indent}}}"]
        if header == "dbhookevent":
            lines.append("  }")
    lines.append("}")
    return "\n".join(lines) + "\n"


def version_numbers(version):
    """(MAJOR, MINOR, PATCH) of "18.20.4" or "20.0.0-pre"; () when it is not of that form."""
    parts = version.split("-")[0].split(".")
    return tuple(int(part) for part in parts) if all(p.isdigit() for p in parts) else ()


def node_too_old(node):
    """What is wrong when the node is older than the "engines" of this folder's package.json
    (in the form ">=MAJOR.MINOR.PATCH") says the tools need; None when it is new enough."""
    with open(os.path.join(HERE, "package.json"), encoding="utf-8") as f:
        needed = json.load(f)["engines"]["node"]
    minimum = version_numbers(needed.removeprefix(">="))
    if not minimum:
        return f"package.json's engines give node {needed!r}, not >=MAJOR.MINOR.PATCH"
    found = subprocess.run([node, "--version"], stdout=subprocess.PIPE, text=True,
                           check=False).stdout.strip()
    if version_numbers(found.removeprefix("v")) >= minimum:
        return None
    return f"{node} is Node.js {found!r}; the tools need Node.js {needed} (package.json's engines)"


def run(what, command, cwd):
    """Runs a step; prints its output and returns False when it failed."""
    result = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True, check=False)
    if result.stdout.strip():
        print(result.stdout.rstrip("\n"))
    if result.returncode != 0:
        print(f"{what} failed (exit status {result.returncode}): {' '.join(command)}")
        return False
    return True


def prepare(work, args):
    """Fills the work folder with the programs, branches.ts, a file to see the globals from
    and the samples' decoded lines as a stream."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    for name in PROGRAMS + ("check-names.js",):
        shutil.copy(os.path.join(HERE, name), work)
    with open(args.contract, encoding="utf-8") as f:
        contract = json.load(f)
    with open(os.path.join(work, "branches.ts"), "w", encoding="utf-8") as f:
        f.write(branches_source(contract))
    with open(os.path.join(work, "globals.ts"), "w", encoding="utf-8") as f:
        f.write("// No module: its scope is the global one.\nlet seenFromTheGlobalScope = 0;\n")
    with open(args.samples, encoding="utf-8") as f:
        lines = [line for line in f.read().split("\n") if line and not line.startswith("#")]
    # The sample corpus is each message followed by the line it decodes to.
    with open(os.path.join(work, "samples.json"), "w", encoding="utf-8") as f:
        f.write("".join(line + "\n" for line in lines[1::2]))


def main():
    parser = argparse.ArgumentParser()
    for option in ("--tools", "--schema", "--contract", "--samples", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("streams", nargs="*", help="files of kivo-decode --errors=json output")
    args = parser.parse_args()

    args.tools = os.path.abspath(args.tools)
    bin_dir = os.path.join(args.tools, "node_modules", ".bin")
    missing = [tool for tool in TOOLS if not os.path.isfile(os.path.join(bin_dir, tool))]
    if missing:
        print(f"skipped: {', '.join(missing)} not fetched into {args.tools} "
              "(bash scripts/install-deps.sh --schemas fetches them)")
        return SKIP
    if not filecmp.cmp(os.path.join(HERE, "package-lock.json"),
                       os.path.join(args.tools, "package-lock.json"), shallow=False):
        print(f"{args.tools} holds other versions than package-lock.json pins: "
              "run bash scripts/install-deps.sh --schemas again")
        return 1
    node = shutil.which("node")
    if node is None:
        print("node is not installed, though its tools were fetched")
        return 1
    too_old = node_too_old(node)
    if too_old:
        print(too_old)
        return 1

    work = os.path.abspath(args.work)
    prepare(work, args)
    modules = os.path.join(args.tools, "node_modules")
    schema = os.path.abspath(args.schema)
    quicktype = [node, os.path.join(bin_dir, "quicktype"), "--lang", "ts", "--src-lang", "schema",
                 "--top-level", "KivoMessage", "--no-prefer-unions",
                 "--out", "quicktype-reader.ts", schema]
    json2ts = [node, os.path.join(bin_dir, "json2ts"), "--input", schema,
               "--output", "typed-reader.ts"]
    if not (run("quicktype", quicktype, work) and run("json-schema-to-typescript", json2ts, work)):
        return 1
    # The names are checked, and the programs run, even where the readers do not compile:
    # tsc writes the JavaScript of code it refuses, which shows what the fault does to a
    # reader (a TypeError where a message should have been refused).
    names_clean = run("the check of the exported names",
                      [node, "check-names.js", os.path.join(modules, "typescript"), "globals.ts",
                       "quicktype-reader.ts", "typed-reader.ts"], work)
    compiled = run("tsc --strict",
                   [node, os.path.join(bin_dir, "tsc"), "--strict", "--target", "es2020",
                    "--module", "commonjs", "--types", "node",
                    "--typeRoots", os.path.join(modules, "@types"), "--outDir", "js", *PROGRAMS],
                   work)
    streams = ["samples.json"] + [os.path.abspath(path) for path in args.streams]
    read = True
    for program in PROGRAMS:
        script = os.path.join("js", program.replace(".ts", ".js"))
        if not os.path.isfile(os.path.join(work, script)):
            print(f"tsc wrote no {script}")
            read = False
        elif not run(f"reading through {program}", [node, script, *streams], work):
            read = False
    return 0 if names_clean and compiled and read else 1

if __name__ == "__main__":
    sys.exit(main())
