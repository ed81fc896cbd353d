// The test's GetModuleFileNameW, put in the place of the system's in an add-in's imports.
#include "ModuleFileNameAnswer.h"

#include <string.h>
#include <windows.h>

#include "ImportReplacement.h"

namespace {

// Set by the test before the add-in runs, read on the add-in's calls: one test thread.
std::wstring gPath;
PathCut gCut = PathCut::LikeWindows;
std::vector<unsigned long> gSizes;

DWORD WINAPI AnsweredModuleFileName(HMODULE, LPWSTR buffer, DWORD size) {
    gSizes.push_back(size);
    const size_t length = gPath.size();
    if (length < size) {
        memcpy(buffer, gPath.c_str(), (length + 1) * sizeof(wchar_t));
        SetLastError(ERROR_SUCCESS);
        return static_cast<DWORD>(length);
    }
    if (size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const size_t kept = gCut == PathCut::LikeWindows ? size - 1 : size;
    memcpy(buffer, gPath.data(), kept * sizeof(wchar_t));
    if (gCut == PathCut::LikeWindows) buffer[kept] = L'\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

}  // namespace

bool AnswerModuleFileName(void *module, const std::wstring &path, PathCut cut) {
    gPath = path;
    gCut = cut;
    gSizes.clear();
    return ReplaceImport(module, "KERNEL32.dll", "GetModuleFileNameW",
                         reinterpret_cast<void *>(&AnsweredModuleFileName)) != nullptr;
}

std::vector<unsigned long> ModuleFileNameSizes() {
    return gSizes;
}
