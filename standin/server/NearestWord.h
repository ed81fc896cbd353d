// The known word a mistyped one most likely meant, for "did you mean" hints.
#ifndef KIVO_STANDIN_SERVER_NEARESTWORD_H
#define KIVO_STANDIN_SERVER_NEARESTWORD_H

#include <string>
#include <vector>

namespace scenario {

// The known word fewest edits away (an insertion, a deletion, a change or a swap of two
// neighbouring characters each count one), if it is near enough to be a typing slip: at
// most two edits and at most a third of the longer word. Empty when none is.
std::string NearestWord(const std::string &word, const std::vector<std::string> &known);

}  // namespace scenario

#endif
