// Reads a scenario's lines one at a time within the limits of ScenarioLimits.h.
#include "ScenarioLineReader.h"

#include "ScenarioLexer.h"
#include "ScenarioLimits.h"

namespace scenario {

namespace {

[[noreturn]] void LineTooLong() {
    throw ScenarioError("line longer than " + std::to_string(kMaxLineLength) + " bytes");
}

}  // namespace

bool ScenarioLineReader::next(std::string &line) {
    using Traits = std::istream::traits_type;
    line.clear();
    std::streambuf *input = input_.rdbuf();
    if (input == nullptr || Traits::eq_int_type(input->sgetc(), Traits::eof())) return false;
    for (;;) {
        const Traits::int_type c = input->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) break;
        ++consumed_;
        if (consumed_ > kMaxScenarioLength)
            throw ScenarioError("scenario longer than " + std::to_string(kMaxScenarioLength) +
                                " bytes");
        if (Traits::to_char_type(c) == '\n') break;
        // One byte over the limit is kept: it may be the CR of a CR LF line end.
        if (line.size() > kMaxLineLength) LineTooLong();
        line += Traits::to_char_type(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxLineLength) LineTooLong();
    return true;
}

}  // namespace scenario
