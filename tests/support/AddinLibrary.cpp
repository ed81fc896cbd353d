// Fresh copies of add-in libraries, loaded with the platform's loader.
#include "AddinLibrary.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

// Copies a library to a uniquely named temporary file and loads that copy, since loading one path
// twice would give the same module with shared statics. The constructor records a failed copy or
// load as an error text and leaves the handle null, on which symbol returns null. unload, which
// the destructor also runs, clears what it releases, so calling it again does nothing.
std::string TempDirectory() {
#if defined(_WIN32)
    char buffer[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof buffer, buffer);
    return std::string(buffer, n);
#else
    const char *dir = getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/";
#endif
}

// An empty source file also gives false: inserting a stream buffer that yields no characters sets
// the failbit.
bool CopyFile(const std::string &from, const std::string &to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!in || !out) return false;
    out << in.rdbuf();
    return static_cast<bool>(out);
}

std::string BaseName(const std::string &path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

AddinLibrary::AddinLibrary(const std::string &path) {
    // Shared by all objects; together with the process ID it keeps names apart across threads and
    // test processes running at once.
    static std::atomic<unsigned> counter{0};
#if defined(_WIN32)
    unsigned pid = static_cast<unsigned>(GetCurrentProcessId());
#else
    unsigned pid = static_cast<unsigned>(getpid());
#endif
    // The copy keeps the original file name inside its own folder-like prefix, so what the
    // loader sees still ends in the library's real name.
    copy_ = TempDirectory() + "kivo-test-" + std::to_string(pid) + "-" + std::to_string(counter++) +
            "-" + BaseName(path);
    if (!CopyFile(path, copy_)) {
        // copy_ stays set, so unload still removes a partly written file.
        error_ = "cannot copy " + path + " to " + copy_;
        return;
    }
#if defined(_WIN32)
    handle_ = reinterpret_cast<void *>(LoadLibraryA(copy_.c_str()));
    if (!handle_) error_ = "LoadLibrary failed for " + copy_;
#else
    // RTLD_NOW makes unresolved functions fail here rather than at their first call; RTLD_LOCAL
    // keeps one copy's symbols from serving libraries loaded later.
    handle_ = dlopen(copy_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) error_ = dlerror();
#endif
}

AddinLibrary::~AddinLibrary() {
    unload();
}

// The library is released before its file is removed, as Windows refuses to delete a loaded
// module. Pointers obtained from symbol are invalid afterwards.
void AddinLibrary::unload() {
    if (handle_) {
#if defined(_WIN32)
        FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
        dlclose(handle_);
#endif
        handle_ = nullptr;
    }
    if (!copy_.empty()) {
        std::remove(copy_.c_str());
        copy_.clear();
    }
}

void *AddinLibrary::symbol(const char *name) const {
    if (!handle_) return nullptr;
#if defined(_WIN32)
    return reinterpret_cast<void *>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
#else
    return dlsym(handle_, name);
#endif
}
