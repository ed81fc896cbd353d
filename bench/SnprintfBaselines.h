// The one-snprintf baseline of each measured event.
#ifndef KIVO_BENCH_SNPRINTFBASELINES_H
#define KIVO_BENCH_SNPRINTFBASELINES_H

#include "notesapi.h"

// A declaration is enough here, because the functions below take it only by reference.
struct LoadedAddins;

namespace bench {

// The baselines ignore their argument; they share the limits' signature and return what the
// matching limit's handler returns.
STATUS Baseline2(const LoadedAddins &);
STATUS Baseline5(const LoadedAddins &);
STATUS Baseline47(const LoadedAddins &);
STATUS Baseline136(const LoadedAddins &);
STATUS Baseline13(const LoadedAddins &);
STATUS Baseline83(const LoadedAddins &);
STATUS Baseline24(const LoadedAddins &);
STATUS BaselineNoteOpen(const LoadedAddins &);

}  // namespace bench

#endif
