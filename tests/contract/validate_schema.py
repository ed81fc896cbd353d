#!/usr/bin/python3
# Checks docs/decoded-message.schema.json with a real JSON Schema validator (Debian's
# python3-jsonschema): the schema is a valid draft 2020-12 schema; every example's decoded
# form in docs/messages.json, every decoded sample of docs/sample-messages.txt and every
# decoded golden message (kivo-decode's JSON lines) is valid; and a decoded message with a
# field missing, a field of the wrong type, a field too many or a number out of its range
# is not.
import argparse
import copy
import json
import sys

from jsonschema import Draft202012Validator


def samples(path):
    """The decoded objects of the sample corpus: the line after each message."""
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f]
    lines = [line for line in lines if line and not line.startswith("#")]
    return [json.loads(line) for line in lines[1::2]]


def decoded_lines(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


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
    extra = copy.deepcopy(message)
    extra["fields"]["unexpected"] = 1
    yield "a field too many", extra
    unnamed = copy.deepcopy(message)
    del unnamed["operation"]
    yield "without its operation", unnamed


def main():
    parser = argparse.ArgumentParser()
    for option in ("--schema", "--contract", "--samples", "--decoded"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()

    with open(args.schema, encoding="utf-8") as f:
        schema = json.load(f)
    Draft202012Validator.check_schema(schema)
    validator = Draft202012Validator(schema)

    with open(args.contract, encoding="utf-8") as f:
        examples = [m["decoded"] for m in json.load(f)["messages"]]
    golden = [m for m in decoded_lines(args.decoded) if "error" not in m]
    corpus = [m for m in samples(args.samples) if "error" not in m]
    failures = 0
    for origin, messages in (("example", examples), ("sample", corpus), ("golden", golden)):
        for message in messages:
            errors = list(validator.iter_errors(message))
            if errors:
                failures += 1
                print(f"{origin} not valid: {json.dumps(message)}\n  {errors[0].message}")

    refused = 0
    for message in examples:
        for what, broken in broken_forms(message):
            if validator.is_valid(broken):
                failures += 1
                print(f"valid {what}: {json.dumps(broken)}")
            refused += 1

    print(f"{len(examples)} examples, {len(corpus)} samples and {len(golden)} golden messages "
          f"valid; {refused} broken forms refused; {failures} failures")
    return 1 if failures or not golden else 0


if __name__ == "__main__":
    sys.exit(main())
