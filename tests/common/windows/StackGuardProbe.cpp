// Reads the stack protector's guard of a loaded Windows add-in in this process and in a child
// process: each must be seeded at load (not the value the file holds), the two must differ,
// and each must have a zero lowest byte. The DLL is stripped, so the guard's address comes
// from its debug information (CheckStackGuardSeeded.sh).
//   stack_guard_probe <add-in .dll> <the guard's address in the image, hexadecimal>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

constexpr char kGuardSymbol[] = "__stack_chk_guard";
constexpr char kChildOption[] = "--child";

// A file that cannot be opened gives an empty vector, which ReadAt then refuses at any offset.
std::vector<unsigned char> FileBytes(const char *path) {
    std::vector<unsigned char> bytes;
    FILE *file = fopen(path, "rb");
    if (file == nullptr) return bytes;
    unsigned char block[65536];
    size_t n;
    while ((n = fread(block, 1, sizeof block, file)) > 0)
        bytes.insert(bytes.end(), block, block + n);
    fclose(file);
    return bytes;
}

template <typename T>
bool ReadAt(const std::vector<unsigned char> &bytes, size_t offset, T *value) {
    // The offset is compared first so that the subtraction cannot wrap. With 10 bytes, offset 4
    // and an 8-byte T, 6 bytes are left and the read is refused.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
    memcpy(value, bytes.data() + offset, sizeof(T));
    return true;
}

// The bytes the DLL file holds at that image address: the guard's value as built.
bool ValueInFile(HMODULE module, const char *path, DWORD rva, uint64_t *value) {
    // The section table comes from the loaded image but the value from the file, because the copy
    // in memory has already been seeded.
    const unsigned char *base = reinterpret_cast<const unsigned char *>(module);
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER *>(base)->e_lfanew);
    const IMAGE_SECTION_HEADER *section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        // All eight bytes must lie in the part of the section that the file stores. For a section
        // at 0x3000 with 0x200 raw bytes at file offset 0x1400, address 0x3010 is read at 0x1410,
        // while 0x31fc would end at 0x204 and is refused.
        if (rva >= section->VirtualAddress &&
            rva - section->VirtualAddress + sizeof *value <= section->SizeOfRawData) {
            return ReadAt(FileBytes(path),
                          section->PointerToRawData + (rva - section->VirtualAddress), value);
        }
    }
    return false;
}

struct Guard {
    uint64_t builtIn;
    uint64_t seeded;
};

// Loads the add-in and reads its guard, as the file holds it and as the load left it.
bool ReadGuard(const char *dllPath, const char *guardRva, Guard *guard) {
    char *end = nullptr;
    const unsigned long parsed = strtoul(guardRva, &end, 16);
    const DWORD rva = static_cast<DWORD>(parsed);
    // Zero, an empty text and trailing characters are refused: "3010" gives 0x3010, but "3010h"
    // stops at the "h".
    if (rva == 0 || rva != parsed || end == guardRva || *end != '\0') {
        printf("FAIL: '%s' is no address of %s\n", guardRva, kGuardSymbol);
        return false;
    }
    HMODULE module = LoadLibraryA(dllPath);
    if (module == nullptr) {
        printf("FAIL: cannot load %s (error %lu)\n", dllPath, GetLastError());
        return false;
    }
    // The address is relative to the image, so it holds wherever the DLL was loaded. The read must
    // follow LoadLibraryA, which runs the seeding.
    memcpy(&guard->seeded, reinterpret_cast<const unsigned char *>(module) + rva,
           sizeof guard->seeded);
    if (!ValueInFile(module, dllPath, rva, &guard->builtIn)) {
        printf("FAIL: the guard's address 0x%lx lies in no section of %s\n", rva, dllPath);
        return false;
    }
    return true;
}

// The child's guard, read from what it prints.
bool ChildGuard(const char *self, const char *dllPath, const char *guardRva, uint64_t *seeded) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
    // Only the write end is for the child; the inheritable attribute above applied to both ends.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    // The quotes keep paths with spaces whole. The option comes last, as argv[3], where main looks
    // for it.
    std::string command =
        std::string("\"") + self + "\" \"" + dllPath + "\" " + guardRva + " " + kChildOption;
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process;
    const BOOL started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
    // The child has its own copy by now. Were this one left open, the pipe would never report its
    // end and the loop below would wait forever.
    CloseHandle(writeEnd);
    std::string output;
    if (started) {
        char block[256];
        DWORD n = 0;
        while (ReadFile(readEnd, block, sizeof block, &n, nullptr) && n > 0)
            output.append(block, n);
        // The wait comes after the reading: a child blocked on a full pipe would never exit.
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(readEnd);
    unsigned long long value = 0;
    // A child that fails prints its FAIL line into the same pipe, so the text does not match and
    // is shown in the message below.
    if (!started || sscanf(output.c_str(), "seeded %llx", &value) != 1) {
        printf("FAIL: the child process gave no guard: \"%s\"\n", output.c_str());
        return false;
    }
    *seeded = value;
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    // The child only reads and prints its own guard; it starts no further process. Its format must
    // stay in step with the sscanf in ChildGuard.
    if (argc == 4 && strcmp(argv[3], kChildOption) == 0) {
        Guard guard;
        if (!ReadGuard(argv[1], argv[2], &guard)) return 2;
        printf("seeded %016llx\n", static_cast<unsigned long long>(guard.seeded));
        return 0;
    }
    if (argc != 3) {
        fprintf(stderr, "usage: %s <add-in .dll> <the guard's address in the image>\n", argv[0]);
        return 2;
    }
    Guard guard;
    uint64_t other = 0;
    if (!ReadGuard(argv[1], argv[2], &guard)) return 2;
    fflush(stdout);
    if (!ChildGuard(argv[0], argv[1], argv[2], &other)) return 2;
    printf("built-in %016llx, seeded %016llx here and %016llx in another process\n",
           static_cast<unsigned long long>(guard.builtIn),
           static_cast<unsigned long long>(guard.seeded), static_cast<unsigned long long>(other));
    // The checks are counted rather than ended at the first failure, so one run reports them all.
    // The exit code is 1 for a failed check and 2 when a guard could not be read or the arguments
    // are wrong.
    int failures = 0;
    if (guard.seeded == guard.builtIn || other == guard.builtIn) {
        printf("FAIL: the guard keeps the value it was built with\n");
        ++failures;
    }
    if (guard.seeded == other) {
        printf("FAIL: two processes have the same guard\n");
        ++failures;
    }
    // On little-endian Windows the lowest byte comes first in memory, so a C string operation that
    // reaches the guard stops there. A guard of 0x1122334455667700 passes, one ending in 01 does
    // not.
    if ((guard.seeded & 0xff) != 0 || (other & 0xff) != 0) {
        printf("FAIL: the guard's lowest byte is not zero\n");
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
