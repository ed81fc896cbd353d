// The messages of the golden scenario outputs, for kivo-decode's end-to-end test and the
// decoder benchmark.
//
//   golden_messages extract [--lines] OUTPUT...
//        prints each "MQ$KIVO" message of the stand-in server's outputs, as bytes, each
//        followed by a NUL byte; with --lines each on a line of its own instead, leaving
//        out the messages that hold a line end
//   golden_messages verify MESSAGES JSON
//        checks the output of kivo-decode -z --errors=json on the NUL-separated MESSAGES:
//        one JSON line per message, carrying its number; each decoded one gives back its
//        message when written again from its fields, and none is refused but as ambiguous
//
// The server shows bytes outside 0x20 to 0x7e as \xNN and gives each message's length; a
// message is taken when reading the escapes back gives that length.
#include <stdio.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MessageEncoder.h"
#include "MessageFromJson.h"

namespace {

using Json = nlohmann::ordered_json;

std::string WithoutCarriageReturn(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// \xNN back to its byte where the server writes it that way: for bytes it cannot show.
std::string Unescaped(const std::string &shown) {
    std::string bytes;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown.compare(i, 2, "\\x") == 0 && i + 4 <= shown.size() &&
            isxdigit(static_cast<unsigned char>(shown[i + 2])) &&
            isxdigit(static_cast<unsigned char>(shown[i + 3]))) {
            const int byte = std::stoi(shown.substr(i + 2, 2), nullptr, 16);
            if (byte < 0x20 || byte > 0x7e) {
                bytes += static_cast<char>(byte);
                i += 3;
                continue;
            }
        }
        bytes += shown[i];
    }
    return bytes;
}

// "  MQ$KIVO: TEXT (N bytes)": the text as shown and its length in bytes. (Read by hand:
// std::regex recurses per character and a message may be 65535 bytes long.)
bool ReadPut(const std::string &line, std::string &shown, size_t &length) {
    const std::string prefix = "  MQ$KIVO: ", suffix = " bytes)";
    if (line.compare(0, prefix.size(), prefix) != 0 ||
        line.size() < prefix.size() + suffix.size() ||
        line.compare(line.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const size_t open = line.rfind(" (");
    if (open == std::string::npos || open < prefix.size()) return false;
    const std::string digits = line.substr(open + 2, line.size() - suffix.size() - open - 2);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    shown = line.substr(prefix.size(), open - prefix.size());
    length = std::stoul(digits);
    return true;
}

int Extract(int count, char **files, bool lines) {
    for (int i = 0; i < count; ++i) {
        std::ifstream input(files[i], std::ios::binary);
        if (!input) {
            fprintf(stderr, "%s: cannot be read\n", files[i]);
            return 1;
        }
        std::string line;
        for (int number = 1; std::getline(input, line); ++number) {
            std::string shown;
            size_t length = 0;
            if (!ReadPut(WithoutCarriageReturn(line), shown, length)) continue;
            const std::string message = Unescaped(shown);
            if (message.size() != length) {
                fprintf(stderr, "%s:%d: the message's escapes cannot be read back\n", files[i],
                        number);
                return 1;
            }
            if (!lines)
                std::cout << message << '\0';
            else if (message.find_first_of("\r\n") == std::string::npos)
                std::cout << message << '\n';
        }
    }
    return 0;
}

std::vector<std::string> Messages(const char *file) {
    std::ifstream input(file, std::ios::binary);
    std::vector<std::string> messages;
    std::string message;
    while (std::getline(input, message, '\0')) messages.push_back(message);
    return messages;
}

int Verify(const char *messagesFile, const char *jsonFile) {
    const std::vector<std::string> messages = Messages(messagesFile);
    std::ifstream json(jsonFile, std::ios::binary);
    std::string line;
    size_t expected = 1, ambiguous = 0;
    int failures = 0;
    for (; std::getline(json, line); ++expected) {
        const Json object = Json::parse(WithoutCarriageReturn(line));
        if (object.value("line", 0u) != expected || expected > messages.size()) {
            fprintf(stderr, "JSON line %zu: %s\n  not for message %zu\n", expected, line.c_str(),
                    expected);
            return 1;
        }
        const std::string &message = messages[expected - 1];
        if (object.contains("error")) {
            if (object["error"] == "ambiguous") {
                ++ambiguous;
                continue;
            }
            fprintf(stderr, "message %zu: %s\n  refused: %s\n", expected, message.c_str(),
                    line.c_str());
            ++failures;
            continue;
        }
        contract::MessageValues decoded;
        std::string problem;
        const std::string encoded =
            MessageFromJson(object, decoded, problem) ? contract::EncodeMessage(decoded) : problem;
        if (encoded != AsJsonGivesIt(message)) {
            fprintf(stderr, "message %zu: %s\n  decoded: %s\n  gives:   %s\n", expected,
                    message.c_str(), line.c_str(), encoded.c_str());
            ++failures;
        }
    }
    if (expected != messages.size() + 1) {
        fprintf(stderr, "%zu JSON lines for %zu messages\n", expected - 1, messages.size());
        return 1;
    }
    printf("%zu messages, %zu of them ambiguous, the others decoded and written back\n",
           messages.size(), ambiguous);
    return failures == 0 && !messages.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "extract") {
        const bool lines = argc > 2 && std::string(argv[2]) == "--lines";
        return Extract(argc - 2 - lines, argv + 2 + lines, lines);
    }
    if (mode == "verify" && argc == 4) return Verify(argv[2], argv[3]);
    fprintf(stderr, "usage: golden_messages extract [--lines] OUTPUT... | verify MESSAGES JSON\n");
    return 2;
}
