// The Linux side of the loading seam: dlopen / dlsym, and /proc/self/exe for the program's
// own folder.
#include "NativeLibrary.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

std::unique_ptr<NativeLibrary> NativeLibrary::Open(const std::string &path, std::string &error) {
    // RTLD_LOCAL keeps each add-in's symbols to itself, as two add-ins in one server need.
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *why = dlerror();
        error = why ? why : "dlopen failed";
        return nullptr;
    }
    return std::unique_ptr<NativeLibrary>(new NativeLibrary(handle));
}

void *NativeLibrary::symbol(const char *name) const {
    return handle_ ? dlsym(handle_, name) : nullptr;
}

// The Linux server never unloads an add-in: its registrations and callbacks stay with the
// host until the process ends, so unloading here would leave them pointing at nothing.
bool NativeLibrary::unload() {
    return false;
}

std::string AddinPath(const std::string &directory, const std::string &baseName) {
    return directory + "/lib" + baseName + ".so";
}

std::string ProgramDirectory(const char *argv0) {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string program = length > 0 ? std::string(path, static_cast<size_t>(length))
                                     : std::string(argv0 ? argv0 : "");
    size_t slash = program.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return program.substr(0, slash);
}
