// Splits one scenario line into words and texts (quoted strings, decoded).
#include "ScenarioLexer.h"

namespace scenario {
namespace {

// Cuts one line into tokens in a single pass from left to right, driven by one index that the
// readers move forward. The main loop skips blanks, then either lets the text reader decode,
// repeat and join quoted pieces or takes a run of other characters as a word. Lengths are tested
// before a repeat is expanded, against the text's own limit and a running total for the line.
// Problems leave as exceptions, so a caller gets the whole token list or none of it.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Gives -1 for anything but a hex digit, which keeps a bad digit apart from the value 0.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class LineLexer {
public:
    // Keeps a reference, not a copy, so the line must outlive the lexer.
    explicit LineLexer(const std::string &line) : line_(line) {}

    std::vector<Token> run() {
        std::vector<Token> tokens;
        for (;;) {
            while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
            // The word loop below also stops at #, so a comment needs no blank before it: ab#c
            // gives the word ab.
            if (pos_ >= line_.size() || line_[pos_] == '#') return tokens;
            const bool isText = line_[pos_] == '"' || line_[pos_] == '\'';
            if (isText) {
                tokens.push_back({Token::Kind::Text, textExpression()});
            } else {
                // The character here is no blank, quote or #, so a word is never empty.
                size_t start = pos_;
                while (pos_ < line_.size() && !IsBlank(line_[pos_]) && line_[pos_] != '"' &&
                       line_[pos_] != '\'' && line_[pos_] != '#')
                    ++pos_;
                tokens.push_back({Token::Kind::Word, line_.substr(start, pos_ - start)});
            }
            // Tokens need a blank between them. After a word only a quote can fail this test, as
            // in ab"c"; after a text, characters such as the b in "a"b fail it too.
            if (pos_ < line_.size() && !IsBlank(line_[pos_]) && line_[pos_] != '#') {
                std::string problem = "missing blank before '" + line_.substr(pos_, 1) + "'";
                // Most often a quote left open: the next text's opening quote closed it.
                if (isText)
                    problem += ": the text opened at column " + Column(lastQuoteOpen_) +
                               " ends at the quote at column " + Column(pos_ - 1) +
                               "; is a closing quote missing?";
                throw ScenarioError(problem);
            }
        }
    }

private:
    // piece [*N] [+ piece [*N]]...
    std::string textExpression() {
        std::string text;
        for (;;) {
            std::string piece = quoted();
            size_t times = 1;
            if (pos_ < line_.size() && line_[pos_] == '*') {
                ++pos_;
                times = repeatCount();
            }
            // `text` never passes kMaxTextLength, so the room cannot wrap, and the test by
            // division cannot overflow where piece.size() * times would.
            const size_t room = kMaxTextLength - text.size();
            // Rounding down loses nothing: with room 10 and times 3 the quotient is 3, so a piece
            // of 3 bytes passes (9) and one of 4 is refused (12). A count of 0 skips the division
            // and adds nothing.
            if (times != 0 && piece.size() > room / times)
                throw ScenarioError("text longer than " + std::to_string(kMaxTextLength) +
                                    " bytes");
            const size_t length = text.size() + piece.size() * times;
            // lineTexts_ covers finished texts only, so the one being built is added for the test.
            if (lineTexts_ + length > kMaxLineTextsLength)
                throw ScenarioError("texts of one line longer than " +
                                    std::to_string(kMaxLineTextsLength) + " bytes in all");
            for (size_t i = 0; i < times; ++i) text += piece;
            if (pos_ >= line_.size() || line_[pos_] != '+') {
                // Added once per finished text; adding it at each + would count the earlier pieces
                // again.
                lineTexts_ += text.size();
                return text;
            }
            ++pos_;
            if (pos_ >= line_.size() || (line_[pos_] != '"' && line_[pos_] != '\''))
                throw ScenarioError("'+' must be followed by a quoted text");
        }
    }

    size_t repeatCount() {
        size_t start = pos_;
        size_t count = 0;
        while (pos_ < line_.size() && line_[pos_] >= '0' && line_[pos_] <= '9') {
            count = count * 10 + static_cast<size_t>(line_[pos_] - '0');
            // Tested after each digit, so count is within the limit before the next multiplication
            // and a long run of digits cannot make it wrap.
            if (count > kMaxTextLength) throw ScenarioError("repeat count too large");
            ++pos_;
        }
        if (pos_ == start) throw ScenarioError("'*' must be followed by a decimal count");
        return count;
    }

    // Messages count columns from 1: for the line "a "b" the closing quote at index 3 is shown as
    // column 4.
    static std::string Column(size_t index) { return std::to_string(index + 1); }

    [[noreturn]] void unclosedQuote() const {
        throw ScenarioError(std::string("unclosed quote: the text opened with ") +
                            line_[lastQuoteOpen_] + " at column " + Column(lastQuoteOpen_) +
                            " runs to the end of the line");
    }

    // Needs pos_ on an opening quote, as run and the test after + ensure, and leaves it just past
    // the closing one.
    std::string quoted() {
        lastQuoteOpen_ = pos_;
        char quote = line_[pos_++];
        std::string text;
        for (;;) {
            if (pos_ >= line_.size()) unclosedQuote();
            char c = line_[pos_++];
            if (c == quote) return text;
            // The test for the closing quote came first, so a single-quoted piece cannot hold a
            // single quote; joining gets one in, as in 'it'+"'"+'s'.
            if (c != '\\' || quote == '\'') {
                text += c;
                continue;
            }
            if (pos_ >= line_.size()) unclosedQuote();
            char e = line_[pos_++];
            switch (e) {
                case '\\':
                    text += '\\';
                    break;
                case '"':
                    text += '"';
                    break;
                case 'n':
                    text += '\n';
                    break;
                case 'r':
                    text += '\r';
                    break;
                case 't':
                    text += '\t';
                    break;
                case 'x': {
                    // Both digits are checked before pos_ moves, and a digit past the end of the
                    // line counts as bad. \x41 gives 4 * 16 + 1 = 65, the letter A.
                    int high = pos_ < line_.size() ? HexDigit(line_[pos_]) : -1;
                    int low = pos_ + 1 < line_.size() ? HexDigit(line_[pos_ + 1]) : -1;
                    if (high < 0 || low < 0) throw ScenarioError("\\x needs two hex digits");
                    text += static_cast<char>(high * 16 + low);
                    pos_ += 2;
                    break;
                }
                default:
                    throw ScenarioError(std::string("unknown escape '\\") + e + "'");
            }
        }
    }

    const std::string &line_;
    size_t pos_ = 0;
    size_t lastQuoteOpen_ = 0;  // where the latest quoted piece opened
    size_t lineTexts_ = 0;      // the length of the line's texts so far
};

}  // namespace

std::vector<Token> TokenizeLine(const std::string &line) {
    return LineLexer(line).run();
}

// Agrees with the lexer: a line that is true here would give no tokens.
bool IsCommentOrBlank(const std::string &line) {
    for (char c : line) {
        if (c == '#') return true;
        if (!IsBlank(c)) return false;
    }
    return true;
}

}  // namespace scenario
