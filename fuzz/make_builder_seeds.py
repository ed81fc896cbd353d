#!/usr/bin/env python3
# Writes the seed inputs of cevent_params_fuzz into corpus/cevent_params: builder sequences
# in the fuzzer's input encoding (see DecodeOperation in CEventParamsFuzz.cpp).
import os
import struct

NONE, FAIL_FIRST, FAIL_ALL = 0, 1, 2
SEPARATORS = {":": 0, "": 1, "--": 2}


def op(code, faults=NONE, continuation=False):
    return bytes([code | (faults << 3) | (int(continuation) << 5)])


def start(event_id, faults=NONE):
    return bytes([faults]) + struct.pack("<H", event_id)


def int_param(value, faults=NONE):
    return op(0, faults) + struct.pack("<i", value)


def text(raw, continuation=False, faults=NONE):
    return op(2 if continuation else 1, faults) + bytes([len(raw)]) + raw


def null_text(continuation=False):
    return op(3, continuation=continuation)


def long_text(fill, count, continuation=False, faults=NONE):
    return op(4, faults, continuation) + fill + struct.pack("<H", count)


def vector(values, separator=":", faults=NONE):
    return (op(5, faults) + bytes([len(values), SEPARATORS[separator]])
            + b"".join(struct.pack("<i", v) for v in values))


def long_vector(count, first, step, separator=":", faults=NONE):
    return (op(6, faults) + struct.pack("<H", count) + bytes([SEPARATORS[separator]])
            + struct.pack("<iI", first, step))


def close():
    return op(7)


SEEDS = {
    "header-only": start(69),
    "largest-event-id": start(65535) + close(),
    "fields-then-close": start(2) + int_param(-1) + int_param(-2**31) + text(b"a,b")
        + null_text() + text(b"") + text(b"x**y", continuation=True)
        + vector([12, 7, 300]) + vector([]) + close() + int_param(5) + text(b"late")
        + vector([1, 2]),
    "continuation-first": start(7) + text(b"first", continuation=True) + text(b"second", True),
    "empty-vector-first": start(9) + vector([]) + int_param(0) + vector([-5, 0, 5], "--")
        + vector([1, 22], ""),
    "special-bytes": start(11) + text(b"ab\0cd,:]") + text(b":*]") + null_text(True)
        + text(b"**"),
    "growth": start(3) + long_text(b"z", 1000) + long_vector(500, -250, 1, "--")
        + long_text(b",", 300, True) + close(),
    "failed-allocations": start(4, FAIL_FIRST) + text(b"after", faults=FAIL_ALL)
        + long_text(b"q", 600, faults=FAIL_FIRST) + text(b"small")
        + long_vector(300, 7, 1000, faults=FAIL_FIRST) + int_param(3, FAIL_ALL) + close(),
    "no-block-at-all": start(5, FAIL_ALL) + close() + int_param(1),
}

folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "cevent_params")
os.makedirs(folder, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)
