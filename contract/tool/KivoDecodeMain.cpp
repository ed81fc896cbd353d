// kivo-decode: turns messages of "MQ$KIVO" into their named fields.
//
//   kivo-decode [--text] [FILE...]   decodes one message per line of each FILE ("-" or no
//                                    FILE: standard input); JSON, or with --text aligned
//                                    "name: value" lines
//   kivo-decode --markdown           prints the message reference (docs/messages.md)
//
// A line that does not decode is reported on standard error as FILE:LINE: problem and the
// others are still decoded. Exit status: 0, 1 when a line did not decode or a file could
// not be read, 2 for a usage error.
#include <stdio.h>
#include <string.h>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "JsonForm.h"
#include "MarkdownReference.h"
#include "MessageDecoder.h"
#include "TextForm.h"

namespace {

constexpr int kExitBadInput = 1;
constexpr int kExitUsage = 2;

int Usage() {
    fprintf(stderr, "usage: kivo-decode [--text] [FILE...]\n       kivo-decode --markdown\n");
    return kExitUsage;
}

struct Options {
    bool text = false;
    bool markdown = false;
    std::vector<std::string> files;
};

bool ReadOptions(int argc, char **argv, Options &options) {
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--text") == 0) {
            options.text = true;
        } else if (strcmp(argv[i], "--markdown") == 0) {
            options.markdown = true;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            return false;
        } else {
            options.files.push_back(argv[i]);
        }
    }
    return !(options.markdown && (options.text || !options.files.empty()));
}

void PrintDecoded(const contract::DecodedMessage &message, bool asText) {
    if (!asText) {
        printf("%s\n", contract::JsonLine(message).c_str());
        return;
    }
    printf("%s\n", contract::MessageTitle(*message.contract).c_str());
    for (const std::string &line : contract::FieldLines(message)) printf("  %s\n", line.c_str());
}

// Decodes every line of the stream; false when any did not decode.
bool DecodeLines(std::istream &input, const std::string &name, bool asText) {
    bool allDecoded = true;
    std::string line;
    for (long number = 1; std::getline(input, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const contract::DecodeResult result = contract::DecodeMessage(line);
        if (result.ok) {
            PrintDecoded(result.message, asText);
        } else {
            allDecoded = false;
            fflush(stdout);
            fprintf(stderr, "%s:%ld: %s: %s\n", name.c_str(), number,
                    contract::DecodeErrorName(result.error), result.problem.c_str());
        }
    }
    return allDecoded;
}

}  // namespace

int main(int argc, char **argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) return Usage();
    if (options.markdown) {
        fputs(contract::MarkdownReference().c_str(), stdout);
        return 0;
    }
    if (options.files.empty()) options.files.push_back("-");
#if defined(_WIN32)
    // Messages are bytes: no conversion of line ends or stop at a Ctrl-Z byte.
    _setmode(_fileno(stdin), _O_BINARY);
#endif

    bool allDecoded = true;
    for (const std::string &file : options.files) {
        if (file == "-") {
            allDecoded = DecodeLines(std::cin, "<stdin>", options.text) && allDecoded;
            continue;
        }
        std::ifstream input(file, std::ios::binary);
        if (!input) {
            fprintf(stderr, "%s: cannot be read\n", file.c_str());
            allDecoded = false;
            continue;
        }
        allDecoded = DecodeLines(input, file, options.text) && allDecoded;
    }
    return allDecoded ? 0 : kExitBadInput;
}
