// What GetModuleFileNameW answers a loaded add-in, chosen by the test: the executable's path,
// and how a path that does not fit the caller's buffer is cut. Kept apart from the host
// header: windows.h has its own WORD and DWORD.
#ifndef KIVO_TESTS_COMMON_WINDOWS_MODULEFILENAMEANSWER_H
#define KIVO_TESTS_COMMON_WINDOWS_MODULEFILENAMEANSWER_H

#include <string>
#include <vector>

// A path of `size` characters or more, given a buffer of `size`:
enum class PathCut {
    // Windows since Vista: its first size - 1 characters and a terminator; the result is size.
    LikeWindows,
    // Wine, as Windows XP did: its first size characters and no terminator; the result is size.
    LikeWine,
};

// From now on the module's calls of GetModuleFileNameW get `path`, cut as `cut` says; false
// when the module imports no such function.
bool AnswerModuleFileName(void *module, const std::wstring &path, PathCut cut);

// The buffer sizes the module gave in its calls so far.
std::vector<unsigned long> ModuleFileNameSizes();

#endif
