// Which host process a Windows add-in was loaded into, told by the path of the process's
// executable file. Each add-in carries its own copy.
#ifndef KIVO_COMMON_MODULENAME_H
#define KIVO_COMMON_MODULENAME_H

// The Kivo task: the executable's path contains "kivo.exe", compared case-sensitively in
// the path's own 16-bit characters. Writes no console line and sets no global.
bool IsKivoModule();

#endif
