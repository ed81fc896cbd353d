// A library for the test of scripts/symbolize.py on crafted files: one function in a code
// section of its own, which the test renames to text a shell would run, and one whose
// source name holds terminal controls, which symbolize.py must show escaped.
#define PROBE_EXPORT extern "C" __attribute__((visibility("default"), noinline))

PROBE_EXPORT __attribute__((section("kprobe"))) int kivoProbeInOwnSection(int x) {
    return x * 3 + 1;
}

// The line directive names the source as the debug information then gives it: an escape
// that sets a terminal's title, and a bell.
#line 100 "probe\033]0;title\007.cpp"
PROBE_EXPORT int kivoProbeShown(int x) {
    return kivoProbeInOwnSection(x) + 7;
}
