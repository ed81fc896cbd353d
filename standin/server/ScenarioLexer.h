// Splits one scenario line into words and texts (quoted strings, decoded).
#ifndef KIVO_STANDIN_SERVER_SCENARIOLEXER_H
#define KIVO_STANDIN_SERVER_SCENARIOLEXER_H

#include <stdexcept>
#include <string>
#include <vector>

#include "ScenarioLimits.h"

namespace scenario {

// A problem in the scenario; the parser adds the file and line.
struct ScenarioError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Token {
    enum class Kind { Word, Text };
    Kind kind = Kind::Word;
    std::string value;  // a word as written; a text decoded
};

// Words are runs of non-blank characters; `#` outside a text ends the line. Texts are
// "double quoted" with the escapes \\ \" \n \r \t \xNN, or 'single quoted' and taken as
// written; a text may be followed without blanks by *N (repeat) and +"more" (join).
// Throws ScenarioError, also for a text longer than kMaxTextLength and for texts longer
// than kMaxLineTextsLength in all, before it makes them.
std::vector<Token> TokenizeLine(const std::string &line);

// True when the line holds no operation: blanks only, or a comment.
bool IsCommentOrBlank(const std::string &line);

}  // namespace scenario

#endif
