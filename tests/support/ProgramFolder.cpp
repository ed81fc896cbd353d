// The running program's folder and the Windows loader calls on DLLs in it.
#include "ProgramFolder.h"

#include <windows.h>

std::string ProgramFolder() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // A path too long for the buffer returns its size, 260, and counts as a failure like 0.
    if (length == 0 || length >= sizeof path) return ".";
    std::string program(path, length);
    const size_t slash = program.find_last_of("\\/");
    // Cutting before the last separator turns C:\t\a.exe into C:\t.
    return slash == std::string::npos ? "." : program.substr(0, slash);
}

void *LoadDllBesideProgram(const char *fileName) {
    // A full path bypasses the loader's search order.
    const std::string path = ProgramFolder() + "\\" + fileName;
    return reinterpret_cast<void *>(LoadLibraryA(path.c_str()));
}

void *DllExport(void *module, const char *name) {
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void FreeDll(void *module) {
    // Drops one reference; pointers from DllExport are dead once the last is gone.
    FreeLibrary(static_cast<HMODULE>(module));
}
