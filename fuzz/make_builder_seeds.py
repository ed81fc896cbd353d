#!/usr/bin/env python3
# Writes the seed inputs of cevent_params_fuzz into corpus/cevent_params: builder sequences
# in the fuzzer's input encoding (see DecodeOperation in CEventParamsFuzz.cpp).
#   python3 fuzz/make_builder_seeds.py [CORPUS]    (CORPUS: where to write; default fuzz/corpus)
import os
import shutil
import struct
import sys

NONE, FAIL_FIRST, FAIL_ALL = 0, 1, 2
SEPARATORS = {":": 0, "": 1, "--": 2}
# The add-ins' buffers, in the order of kBufferKinds.
PATH, USER, TIME, ITEM, SENDER = range(5)
# The edges of kEdges: the end of the builder's own storage, one message.
OWN_STORAGE, ONE_MESSAGE = 0, 1
OWN_STORAGE_END, MESSAGE_END = 1024, 65535


def op(code, faults=NONE, continuation=False, in_buffer=False, to_edge=False):
    return bytes([code | (faults << 3) | (int(continuation) << 5) | (int(in_buffer) << 6)
                  | (int(to_edge) << 7)])


def start(event_id, faults=NONE, one_message=False):
    # one_message sets a bit the fuzzer does not read (every builder stops at one message);
    # it stays so that the committed seeds are what this script writes.
    return bytes([faults | (int(one_message) << 2)]) + struct.pack("<H", event_id)


def buffer(kind, tail):
    """The text goes in an add-in's buffer of that kind, the bytes after it all `tail`."""
    return bytes([kind]) + tail


def int_param(value, faults=NONE):
    return op(0, faults) + struct.pack("<i", value)


def text(raw, continuation=False, faults=NONE, buffer=b""):
    return op(2 if continuation else 1, faults, in_buffer=bool(buffer)) + bytes([len(raw)]) + raw \
        + buffer


def null_text(continuation=False):
    return op(3, continuation=continuation)


def long_text(fill, count, continuation=False, faults=NONE, buffer=b""):
    return op(4, faults, continuation, in_buffer=bool(buffer)) + fill + struct.pack("<H", count) \
        + buffer


def to_edge(fill, edge, offset, continuation=False, buffer=b""):
    """A text that brings the whole text to `offset` bytes from the edge (cut to fit a buffer)."""
    return op(4, NONE, continuation, in_buffer=bool(buffer), to_edge=True) + fill \
        + bytes([edge]) + struct.pack("<h", offset) + buffer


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
    # Texts in the add-ins' buffers: a zero inside the text, a long text cut to the buffer,
    # the bytes after each terminator not zero.
    "buffer-texts": start(2) + text(b"apps\\orders.nsf", buffer=buffer(PATH, b"p"))
        + text(b"ab\0cd", buffer=buffer(TIME, b"t")) + text(b"", True, buffer=buffer(USER, b"u"))
        + long_text(b"q", 600, buffer=buffer(ITEM, b"i"))
        + long_text(b"s", 300, True, buffer=buffer(SENDER, b"s")) + close(),
    # At the end of the builder's own storage (1023 bytes of text): the longest integer that
    # fits exactly, and one byte over.
    "own-storage-integer-fits": start(2) + to_edge(b"a", OWN_STORAGE, -13) + int_param(-2**31)
        + close(),
    "own-storage-integer-one-over": start(2) + to_edge(b"a", OWN_STORAGE, -12)
        + int_param(-2**31) + close(),
    # Buffers where the storage stops having room for the whole buffer, and a buffer text that
    # ends exactly where the storage does, on a one-message builder.
    "own-storage-buffers": start(2, one_message=True) + to_edge(b"a", OWN_STORAGE, -258)
        + text(b"b" * 20, buffer=buffer(SENDER, b"x"))
        + to_edge(b"c", OWN_STORAGE, -1, True, buffer=buffer(PATH, b"y"))
        + text(b"d", True, buffer=buffer(ITEM, b"z")) + close(),
    # At the one-message limit: an integer that fits exactly and one byte over, a text at the
    # limit and one past it, and buffer texts at the edge of their fast path and at the limit.
    "message-integer-fits": start(2, one_message=True) + to_edge(b"m", ONE_MESSAGE, -12)
        + int_param(-2**31) + close(),
    "message-integer-one-over": start(2, one_message=True) + to_edge(b"m", ONE_MESSAGE, -11)
        + int_param(-2**31) + close() + int_param(1),
    "message-full": start(2, one_message=True) + to_edge(b"m", ONE_MESSAGE, 0) + close(),
    "message-one-past": start(2, one_message=True) + to_edge(b"m", ONE_MESSAGE, 1)
        + text(b"x") + close(),
    "message-buffer-fast-path-edge": start(2, one_message=True)
        + to_edge(b"m", ONE_MESSAGE, -257) + text(b"b" * 31, buffer=buffer(PATH, b"y"))
        + close(),
    "message-buffer-near-path": start(2, one_message=True) + to_edge(b"m", ONE_MESSAGE, -256)
        + text(b"b" * 31, True, buffer=buffer(PATH, b"y"))
        + to_edge(b"n", ONE_MESSAGE, 0, buffer=buffer(USER, b"v")) + close(),
    # A buffer's whole text one byte too long for the room left, after a continuation's "**".
    "own-storage-buffer-one-over": start(2) + to_edge(b"a", OWN_STORAGE, -257)
        + long_text(b"b", 255, True, buffer=buffer(PATH, b"y")) + close(),
    "message-buffer-one-over": start(2, one_message=True) + to_edge(b"m", ONE_MESSAGE, -256)
        + long_text(b"b", 255, True, buffer=buffer(USER, b"y")) + close(),
    "message-buffer-one-past": start(2, one_message=True) + to_edge(b"m", ONE_MESSAGE, -16)
        + to_edge(b"n", ONE_MESSAGE, 1, True, buffer=buffer(TIME, b"w")) + close(),
    "unbounded-past-one-message": start(2) + to_edge(b"m", ONE_MESSAGE, 5)
        + int_param(3) + close(),
}

corpus = (sys.argv[1] if len(sys.argv) > 1
          else os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus"))
folder = os.path.join(corpus, "cevent_params")
shutil.rmtree(folder, ignore_errors=True)
os.makedirs(folder)
for name, data in SEEDS.items():
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)
