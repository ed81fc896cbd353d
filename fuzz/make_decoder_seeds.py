#!/usr/bin/env python3
# Writes the seed inputs of contract_decode_fuzz into corpus/contract_decode: every distinct
# "MQ$KIVO" message of the golden scenario outputs (the stand-in server shows bytes outside
# 0x20 to 0x7e as \xNN and gives each message's length), and the example of every message
# of the contract (docs/messages.json). Messages over 4096 bytes are left out: they would
# make every input of a run as long. A seed is named for what it holds, so that a new message
# or a line more in an output adds seeds and renames none: OUTPUT-HEADER-CODE-N is the Nth
# message of that header and code in the output, example-HEADER-CODE the contract's example.
#   python3 fuzz/make_decoder_seeds.py [CORPUS]    (CORPUS: where to write; default fuzz/corpus)
import glob
import json
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
PUT = re.compile(rb"^  MQ\$KIVO: (.*) \(([0-9]+) bytes\)$")
HEADER = re.compile(rb"^\[\[(\w+):([0-9]+)\]\];")
ESCAPE = re.compile(rb"\\x([0-9a-fA-F]{2})")
LONGEST = 4096


def unescaped(shown):
    def byte(match):
        value = int(match.group(1), 16)
        return bytes([value]) if value < 0x20 or value > 0x7E else match.group(0)
    return ESCAPE.sub(byte, shown)


def golden_messages():
    outputs = sorted(glob.glob(os.path.join(REPO, "tests/golden/*.out")) +
                     glob.glob(os.path.join(REPO, "tests/golden/examples/*.out")))
    for path in outputs:
        name = os.path.splitext(os.path.basename(path))[0]
        seen = {}
        with open(path, "rb") as f:
            for line in f.read().split(b"\n"):
                match = PUT.match(line.rstrip(b"\r"))
                if not match:
                    continue
                message = unescaped(match.group(1))
                header = HEADER.match(message)
                what = ("%s-%s" % (header.group(1).decode(), header.group(2).decode())
                        if header else "message")
                seen[what] = seen.get(what, 0) + 1
                if len(message) == int(match.group(2)):
                    yield f"{name}-{what}-{seen[what]}", message


def examples():
    with open(os.path.join(REPO, "docs/messages.json"), encoding="utf-8") as f:
        for entry in json.load(f)["messages"]:
            yield f"example-{entry['header']}-{entry['code']}", entry["example"].encode()


def main():
    corpus = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "corpus")
    folder = os.path.join(corpus, "contract_decode")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    seen = set()
    for name, message in list(golden_messages()) + list(examples()):
        if message in seen or len(message) > LONGEST:
            continue
        seen.add(message)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(message)
    print(f"{len(seen)} seeds in {folder}")


if __name__ == "__main__":
    main()
