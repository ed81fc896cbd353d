// The Windows side of the loading seam: LoadLibrary / GetProcAddress / FreeLibrary, and
// GetModuleFileName for the program's own folder.
#include "NativeLibrary.h"

#include <windows.h>

std::unique_ptr<NativeLibrary> NativeLibrary::Open(const std::string &path, std::string &error) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) {
        error = "LoadLibrary failed with error " + std::to_string(GetLastError());
        return nullptr;
    }
    return std::unique_ptr<NativeLibrary>(new NativeLibrary(reinterpret_cast<void *>(module)));
}

void *NativeLibrary::symbol(const char *name) const {
    if (!handle_) return nullptr;
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

// The Windows server frees an add-in's DLL at shutdown; its detach notification then
// deregisters what it registered.
bool NativeLibrary::unload() {
    if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
    handle_ = nullptr;
    return true;
}

std::string AddinPath(const std::string &directory, const std::string &baseName) {
    return directory + "\\n" + baseName + ".dll";
}

std::string ProgramDirectory(const char *argv0) {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string program = length > 0 && length < sizeof path ? std::string(path, length)
                                                             : std::string(argv0 ? argv0 : "");
    size_t slash = program.find_last_of("\\/");
    if (slash == std::string::npos) return ".";
    return program.substr(0, slash);
}
