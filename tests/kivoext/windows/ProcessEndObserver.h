// A DLL that reports, when the process ends, how often EMDeregister was called by then. The
// process imports it, so the loader initialises it before any add-in the process loads
// later and detaches it after them: its report comes after their detach.
#ifndef KIVO_TESTS_WINDOWS_PROCESSENDOBSERVER_H
#define KIVO_TESTS_WINDOWS_PROCESSENDOBSERVER_H

#if defined(KIVO_BUILDING_OBSERVER)
#define KIVO_OBSERVER_API extern "C" __declspec(dllexport)
#else
#define KIVO_OBSERVER_API extern "C" __declspec(dllimport)
#endif

// Arms the report; calling it is what makes the program import the observer.
KIVO_OBSERVER_API void ObserveProcessEnd(void);

#endif
