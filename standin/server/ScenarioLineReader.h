// Reads a scenario's lines one at a time within the limits of ScenarioLimits.h, so that an
// endless line or file is refused after at most a line's worth of reading.
#ifndef KIVO_STANDIN_SERVER_SCENARIOLINEREADER_H
#define KIVO_STANDIN_SERVER_SCENARIOLINEREADER_H

#include <istream>
#include <string>

namespace scenario {

class ScenarioLineReader {
public:
    explicit ScenarioLineReader(std::istream &input) : input_(input) {}

    // The next line without its line end (LF, or CR LF), as std::getline splits them: a
    // last line without a line end counts too. False at the end of the input. Throws
    // ScenarioError for a line longer than kMaxLineLength, or one that takes the scenario
    // past kMaxScenarioLength, as soon as it passes the limit: the rest is never read.
    bool next(std::string &line);

private:
    std::istream &input_;
    size_t consumed_ = 0;  // bytes of the input read so far, line ends included
};

}  // namespace scenario

#endif
