// Loads an add-in library into the test process the way the server does: by path, its
// host functions bound to the stand-in libnotes the test is linked with. Each instance
// loads a fresh copy of the file, so every test starts from the library's load-time
// globals (the extension-manager add-in's once-only flag among them).
#ifndef KIVO_TESTS_ADDINLIBRARY_H
#define KIVO_TESTS_ADDINLIBRARY_H

#include <string>

class AddinLibrary {
public:
    explicit AddinLibrary(const std::string &path);
    ~AddinLibrary();
    AddinLibrary(const AddinLibrary &) = delete;
    AddinLibrary &operator=(const AddinLibrary &) = delete;

    bool loaded() const { return handle_ != nullptr; }
    const std::string &error() const { return error_; }
    void *symbol(const char *name) const;

    template <typename F>
    F function(const char *name) const {
        return reinterpret_cast<F>(symbol(name));
    }

    // Unloads the library now (the Windows detach path); the destructor then does nothing.
    void unload();

private:
    void *handle_ = nullptr;
    std::string copy_;
    std::string error_;
};

#endif
