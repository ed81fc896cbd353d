// Which host process a Linux add-in was loaded into, told by the program's invocation
// name. Each add-in carries its own copy of this module and of its globals.
#ifndef KIVO_COMMON_PROCESSIDENTITY_H
#define KIVO_COMMON_PROCESSIDENTITY_H

#include <stddef.h>

constexpr size_t kProcessNameSize = 260;

// "n" + the program's short invocation name + ".exe", lower-cased; written at load only.
extern char gProcessName[kProcessNameSize];
// The server's or client's main process (nserver.exe, nlnotes.exe).
extern bool gIsMainProcess;
// The Kivo task itself (nkivo.exe): the add-ins install nothing there.
extern bool gIsKivoProcess;

void GetCurrentProcessName(char *destination, size_t size);
bool IsMainProcess();
bool IsKivoProcess();

// Identification at load: fills the globals, writes `greeting` on the console in a main
// process and "[Quorlan:] IsKivoProcess == TRUE" in the Kivo task. Returns gIsKivoProcess.
bool IdentifyProcessAtLoad(const char *greeting);

namespace kivo {
// Copies at most size - 1 bytes, zero-fills the rest and always terminates.
void strlcpy(char *destination, const char *source, size_t size);
}  // namespace kivo

#endif
