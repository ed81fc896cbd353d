// Marks a function as one of an add-in's exports: C linkage, and on Linux visible past the
// library's hidden default (the link's export list then keeps exactly these). Windows
// exports come from the .def file the build makes from the same list.
#ifndef KIVO_COMMON_ADDINEXPORT_H
#define KIVO_COMMON_ADDINEXPORT_H

#if defined(_WIN32)
#define KIVO_EXPORT extern "C"
#else
#define KIVO_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#endif
