// The stack protector's guard and its failure stop for the Windows add-ins. mingw-w64 takes
// both from GCC's libssp, which adds libssp-0.dll, or linked in, ADVAPI32.dll, to the
// imports; these need only KERNEL32.dll. This file itself is built without the protector.
#include <stdint.h>
#include <windows.h>

extern "C" {

// Compared by every protected function on its return. Seeded once at load, before the host
// can call the add-in, and never changed after.
uintptr_t __stack_chk_guard = static_cast<uintptr_t>(0x2f8e5b17c3a9d461ull);

// A protected function found its frame overwritten: the process stops at once, with the
// status the system itself uses for a stack buffer overrun, before the frame is used.
__attribute__((noreturn)) void __stack_chk_fail(void) {
    TerminateProcess(GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
    __builtin_trap();
}

}  // extern "C"

namespace {

// The seed the system's own stack cookie takes: what differs between two loads (time,
// process and thread, counters, where the stack lies), folded into one word. Its lowest
// byte is zero, so a text overrun cannot write it back and a text read stops at it.
__attribute__((constructor(101))) void SeedStackGuard() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    uint64_t seed = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    seed ^= static_cast<uint64_t>(counter.QuadPart) << 24 ^ static_cast<uint64_t>(counter.QuadPart);
    seed ^= static_cast<uint64_t>(GetCurrentProcessId()) << 40;
    seed ^= static_cast<uint64_t>(GetCurrentThreadId()) << 16;
    seed ^= static_cast<uint64_t>(GetTickCount()) << 8;
    seed ^= reinterpret_cast<uintptr_t>(&now);
    seed &= ~static_cast<uint64_t>(0xff);
    if (seed != 0) __stack_chk_guard = static_cast<uintptr_t>(seed);
}

}  // namespace
