// The known word a mistyped one most likely meant.
#include "NearestWord.h"

#include <algorithm>

namespace scenario {
namespace {

// Optimal string alignment distance: edits, each character edited at most once.
size_t EditDistance(const std::string &a, const std::string &b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::string NearestWord(const std::string &word, const std::vector<std::string> &known) {
    // Words are short keywords; anything much longer is no slip of one.
    constexpr size_t kLongestCompared = 64;
    constexpr size_t kMostEdits = 2;
    if (word.size() > kLongestCompared) return "";
    std::string nearest;
    size_t best = kMostEdits + 1;
    for (const std::string &candidate : known) {
        const size_t distance = EditDistance(word, candidate);
        if (distance < best && distance * 3 <= std::max(word.size(), candidate.size())) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

}  // namespace scenario
