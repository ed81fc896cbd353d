// The version text of the DLL's import libraries, kivo-contract.lib and
// libkivo-contract.dll.a, in a member of their own: it defines no symbol, so no link ever
// takes it in. The NUL before the name starts the text afresh for `strings`, whatever bytes
// of the object's headers come before it.
#include "KivoSourceCommit.h"

__attribute__((used)) static const char kVersionText[] = "\0kivo-contract " KIVO_VERSION_TEXT;
