// Points a loaded DLL's import of a system function at a function of the test's own, so that
// a test decides what the system answers the DLL as built. Kept apart from the host header:
// windows.h has its own WORD and DWORD.
#ifndef KIVO_TESTS_COMMON_WINDOWS_IMPORTREPLACEMENT_H
#define KIVO_TESTS_COMMON_WINDOWS_IMPORTREPLACEMENT_H

// The loaded module that holds `address` (one of its exports, say); null when none does.
void *ModuleHolding(const void *address);

// Replaces the module's import of `function` from `dll` (by name, the DLL's name in any case)
// with `replacement`; returns the function it called before, or null when it imports no such
// function by name.
void *ReplaceImport(void *module, const char *dll, const char *function, void *replacement);

#endif
