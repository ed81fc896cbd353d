// The Windows module-name test. Kept apart from the host header: windows.h has its own
// WORD and DWORD.
#include "ModuleName.h"

#include <wchar.h>
#include <windows.h>

bool IsKivoModule() {
    // A longer path is cut to what fits; it stays terminated.
    constexpr DWORD kModulePathChars = 256;
    wchar_t path[kModulePathChars];
    DWORD length = GetModuleFileNameW(nullptr, path, kModulePathChars - 1);
    if (length > kModulePathChars - 1) length = kModulePathChars - 1;
    path[length] = L'\0';
    return wcsstr(path, L"kivo.exe") != nullptr;
}
