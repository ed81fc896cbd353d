// Marks the functions libnotes exports: the host C API and the Standin* controls. The
// library is built with hidden visibility, so nothing else leaves it.
#ifndef KIVO_STANDIN_EXPORT_H
#define KIVO_STANDIN_EXPORT_H

#if defined(_WIN32)
// The Windows build takes its export list from a .def file.
#define STANDIN_API extern "C"
#else
#define STANDIN_API extern "C" __attribute__((visibility("default")))
#endif

#endif
