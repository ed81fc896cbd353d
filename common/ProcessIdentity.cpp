// Which host process a Linux add-in was loaded into: the Windows-style process name built
// from the program's invocation name, the tests on it, and the copy helper they use.
#include "ProcessIdentity.h"

#include <ctype.h>
#include <errno.h>  // program_invocation_short_name
#include <stdio.h>
#include <string.h>

#include "ConsoleOut.h"

// Written by MainEntryPoint before anything is installed; never changed after.
char gProcessName[kProcessNameSize];
bool gIsMainProcess;
bool gIsKivoProcess;

namespace kivo {

void strlcpy(char *destination, const char *source, size_t size) {
    if (destination == nullptr || size == 0) return;
    size_t i = 0;
    if (source != nullptr) {
        for (; i + 1 < size && source[i] != '\0'; ++i) destination[i] = source[i];
    }
    for (; i < size; ++i) destination[i] = '\0';
}

}  // namespace kivo

void GetCurrentProcessName(char *destination, size_t size) {
    // A name that does not fit is cut at 255 characters; it stays terminated.
    constexpr size_t kNameBufferSize = 256;
    char name[kNameBufferSize];
    const char *invocation = program_invocation_short_name;
    if (snprintf(name, sizeof name, "%s%s%s", "n", invocation != nullptr ? invocation : "",
                 ".exe") < 0) {
        name[0] = '\0';
    }
    for (size_t i = 0; i < sizeof name && name[i] != '\0'; ++i) {
        name[i] = static_cast<char>(tolower(static_cast<unsigned char>(name[i])));
    }
    kivo::strlcpy(destination, name, size);
}

bool IsMainProcess() {
    return strstr(gProcessName, "nserver.exe") != nullptr ||
           strstr(gProcessName, "nlnotes.exe") != nullptr;
}

bool IsKivoProcess() {
    return strstr(gProcessName, "nkivo.exe") != nullptr;
}

bool IdentifyProcessAtLoad(const char *greeting) {
    GetCurrentProcessName(gProcessName, kProcessNameSize);
    gIsMainProcess = IsMainProcess();
    if (gIsMainProcess) ConsoleOut("%s", greeting != nullptr ? greeting : "");
    gIsKivoProcess = IsKivoProcess();
    if (gIsKivoProcess) ConsoleOut("[Quorlan:] IsKivoProcess == TRUE");
    return gIsKivoProcess;
}
