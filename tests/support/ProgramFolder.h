// The folder of the running test program, where the build puts the DLLs beside it, and
// loading a DLL from there under its own name. Kept apart from the host header: windows.h
// has its own WORD and DWORD.
#ifndef KIVO_TESTS_WINDOWS_PROGRAMFOLDER_H
#define KIVO_TESTS_WINDOWS_PROGRAMFOLDER_H

#include <string>

// Without a trailing backslash.
std::string ProgramFolder();

// LoadLibrary of ProgramFolder()\fileName, GetProcAddress and FreeLibrary.
void *LoadDllBesideProgram(const char *fileName);
void *DllExport(void *module, const char *name);
void FreeDll(void *module);

#endif
