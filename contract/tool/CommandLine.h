// kivo-decode's options and its help text.
#ifndef KIVO_CONTRACT_TOOL_COMMANDLINE_H
#define KIVO_CONTRACT_TOOL_COMMANDLINE_H

#include <string>
#include <vector>

namespace contract {

// What kivo-decode is asked to do: decode messages, or print one of the documents it
// writes from the contract table, its help or its version.
enum class Task { Decode, Markdown, ContractJson, Schema, Samples, Help, Version };

struct Options {
    Task task = Task::Decode;
    bool text = false;               // --text: "name: value" lines instead of JSON
    bool jsonErrors = false;         // --errors=json: refused messages in the output stream
    char separator = '\n';           // -z: '\0'
    std::vector<std::string> files;  // "-" is standard input; none: standard input alone
};

// Reads the arguments; false, with `problem` set, for a usage error.
bool ParseCommandLine(int argc, char **argv, Options &options, std::string &problem);

// The --help text: usage, options and exit statuses.
const char *HelpText();

constexpr int kExitRefused = 1;  // some message did not decode
constexpr int kExitTrouble = 2;  // a usage error, or a file that could not be read

}  // namespace contract

#endif
