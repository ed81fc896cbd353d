#!/usr/bin/python3
# Checks docs/decoded-message.schema.json with a real JSON Schema validator (Debian's
# python3-jsonschema): the schema is a valid draft 2020-12 schema whose every branch has a
# title of its own, whose every enum and const has a title of its own too, and whose every
# "const" has its "type" (so that a reader generated from it has one type per message with
# integer ids, and names none after its member); every example's decoded form in
# docs/messages.json, every object of docs/sample-messages.txt and every object of
# kivo-decode's stream on the golden messages and on its own test lines, decoded or
# refused, is valid; and objects with a field missing, of the wrong type, one too many, a
# number out of range, a wrong "notUtf8", or a refusal that is not one, are not.
import argparse
import copy
import json
import sys

from jsonschema import Draft202012Validator


def samples(path):
    """The objects of the sample corpus: the line after each message."""
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f]
    lines = [line for line in lines if line and not line.startswith("#")]
    return [json.loads(line) for line in lines[1::2]]


def stream(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


def shape_problems(schema):
    """What keeps a generated reader from naming each message and typing its ids."""
    problems = []
    titles = [branch.get("title") for branch in schema["$defs"].values()]
    if None in titles or len(set(titles)) != len(titles):
        problems.append("a branch without a title, or two with the same")

    # A generated reader names an untitled enum or const after its member ("error" gives
    # a type Error); titles of their own keep it from a language's names and each branch's
    # types apart.
    value_titles = []

    def walk(node, where):
        if isinstance(node, dict):
            if "const" in node and "type" not in node:
                problems.append(f"a const without its type at {where}")
            if "const" in node or "enum" in node:
                if "title" not in node:
                    problems.append(f"an enum or const without a title at {where}")
                value_titles.append(node.get("title"))
            for key, value in node.items():
                walk(value, f"{where}/{key}")
        elif isinstance(node, list):
            for i, value in enumerate(node):
                walk(value, f"{where}/{i}")

    walk(schema, "#")
    named = [title for title in titles + value_titles if title is not None]
    for title in sorted({title for title in named if named.count(title) > 1}):
        problems.append(f"two types titled {title}")
    return problems


def broken_forms(message):
    """Copies of a decoded message that the schema must refuse, each with what is wrong."""
    fields = message["fields"]
    for name, value in fields.items():
        missing = copy.deepcopy(message)
        del missing["fields"][name]
        yield f"without {name}", missing
        wrong = copy.deepcopy(message)
        wrong["fields"][name] = "7" if not isinstance(value, str) else 7
        yield f"{name} of the wrong type", wrong
        if isinstance(value, int) and not isinstance(value, bool):
            out_of_range = copy.deepcopy(message)
            out_of_range["fields"][name] = 4294967296
            yield f"{name} out of range", out_of_range
        if not isinstance(value, (str, list)) or (isinstance(value, list) and value and
                                                  not isinstance(value[0], str)):
            not_text = copy.deepcopy(message)
            not_text["notUtf8"] = [name]
            yield f"{name}, no text, in notUtf8", not_text
    extra = copy.deepcopy(message)
    extra["fields"]["unexpected"] = 1
    yield "a field too many", extra
    unnamed = copy.deepcopy(message)
    del unnamed["operation"]
    yield "without its operation", unnamed
    for marks in ([], ["unexpected"]):
        marked = copy.deepcopy(message)
        marked["notUtf8"] = marks
        yield f"notUtf8 {marks}", marked
    refused = copy.deepcopy(message)
    refused["error"] = "ambiguous"
    yield "with an error", refused


def broken_refusals(refusal):
    for member in ("error", "problem"):
        missing = copy.deepcopy(refusal)
        del missing[member]
        yield f"a refusal without {member}", missing
    unknown = copy.deepcopy(refusal)
    unknown["error"] = "confused"
    yield "a refusal with an unknown error", unknown
    with_fields = copy.deepcopy(refusal)
    with_fields["fields"] = {}
    yield "a refusal with fields", with_fields


def main():
    parser = argparse.ArgumentParser()
    for option in ("--schema", "--contract", "--samples"):
        parser.add_argument(option, required=True)
    parser.add_argument("--stream", action="append", required=True,
                        help="a file of kivo-decode --errors=json output")
    args = parser.parse_args()

    with open(args.schema, encoding="utf-8") as f:
        schema = json.load(f)
    Draft202012Validator.check_schema(schema)
    validator = Draft202012Validator(schema)
    failures = 0
    for problem in shape_problems(schema):
        failures += 1
        print(f"schema: {problem}")

    with open(args.contract, encoding="utf-8") as f:
        examples = [m["decoded"] for m in json.load(f)["messages"]]
    objects = [("example", m) for m in examples] + [("sample", m) for m in samples(args.samples)]
    for path in args.stream:
        objects += [(path, m) for m in stream(path)]
    for origin, message in objects:
        errors = list(validator.iter_errors(message))
        if errors:
            failures += 1
            print(f"{origin}: not valid: {json.dumps(message)}\n  {errors[0].message}")

    refusals = [m for _, m in objects if "error" in m]
    marked = [m for _, m in objects if "notUtf8" in m]
    broken = [form for m in examples for form in broken_forms(m)]
    broken += [form for m in refusals[:3] for form in broken_refusals(m)]
    for what, form in broken:
        if validator.is_valid(form):
            failures += 1
            print(f"valid {what}: {json.dumps(form)}")

    print(f"{len(objects)} objects valid ({len(refusals)} refused messages, {len(marked)} "
          f"with texts not UTF-8); {len(broken)} broken forms refused; {failures} failures")
    return 1 if failures or not refusals or not marked else 0


if __name__ == "__main__":
    sys.exit(main())
