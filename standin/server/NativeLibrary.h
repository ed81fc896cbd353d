// Loading an add-in library the way the server does, behind one small platform seam:
// dlopen / dlsym on Linux (NativeLibraryPosix.cpp), LoadLibrary / GetProcAddress on Windows.
#ifndef KIVO_STANDIN_SERVER_NATIVELIBRARY_H
#define KIVO_STANDIN_SERVER_NATIVELIBRARY_H

#include <memory>
#include <string>

class NativeLibrary {
public:
    // Loads the file; on failure returns null and sets `error`.
    static std::unique_ptr<NativeLibrary> Open(const std::string &path, std::string &error);

    NativeLibrary(const NativeLibrary &) = delete;
    NativeLibrary &operator=(const NativeLibrary &) = delete;
    // Keeps the library loaded: the host may still hold its callbacks.
    ~NativeLibrary() = default;

    // The address of an export, or null.
    void *symbol(const char *name) const;

    // Unloads the library where the platform's server does (a Windows DLL is detached and
    // deregisters itself); returns false where add-ins stay loaded until the process ends.
    bool unload();
    bool isLoaded() const { return handle_ != nullptr; }

private:
    explicit NativeLibrary(void *handle) : handle_(handle) {}
    void *handle_;
};

// The file the server loads for an add-in base name from its add-in folder:
// DIR/libBASE.so, or DIR\nBASE.dll on Windows.
std::string AddinPath(const std::string &directory, const std::string &baseName);

// The folder holding the running program (argv0 as a fallback), without a trailing slash.
std::string ProgramDirectory(const char *argv0);

#endif
