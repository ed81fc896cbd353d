// The messages of the golden scenario outputs, for kivo-decode's end-to-end test.
//
//   golden_messages extract OUTPUT...     prints each "MQ$KIVO" message of the stand-in
//                                         server's outputs, as bytes, one per line
//   golden_messages verify MESSAGES JSON ERRORS
//                                         checks that each JSON line kivo-decode wrote gives
//                                         back its message when written by the contract, and
//                                         that it refused no message but as ambiguous
//
// The server shows bytes outside 0x20 to 0x7e as \xNN and gives each message's length; a
// message is taken when reading the escapes back gives that length. Messages holding a
// line end cannot stand on one line and are left out.
#include <stdio.h>

#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MessageContract.h"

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

int Extract(int count, char **files) {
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
            if (message.find_first_of("\r\n") == std::string::npos) std::cout << message << '\n';
        }
    }
    return 0;
}

// The message the contract writes for these fields.
std::string Encoded(const Json &decoded) {
    const bool event = decoded.contains("event");
    const contract::Header header = event ? contract::Header::Event : contract::Header::HookEvent;
    const unsigned code = decoded.at(event ? "event" : "dbhookevent").get<unsigned>();
    const contract::MessageContract *found = contract::FindContract(header, code);
    if (!found) return "(no contract)";
    std::string message = contract::HeaderPrefix(header) + std::to_string(code) + "]];";
    const Json &fields = decoded.at("fields");
    bool first = true;
    for (const contract::FieldDefinition &field : found->fields) {
        const Json &value = fields.at(field.name);
        std::string text;
        switch (field.kind) {
            case contract::FieldKind::Hex32:
            case contract::FieldKind::Hex16: {
                char hex[16];
                snprintf(hex, sizeof hex, "%llx", value.get<unsigned long long>());
                text = hex;
                break;
            }
            case contract::FieldKind::Int32:
            case contract::FieldKind::Uint16:
                text = std::to_string(value.get<long long>());
                break;
            case contract::FieldKind::Flag:
                text = value.get<bool>() ? "true" : "false";
                break;
            case contract::FieldKind::Text:
            case contract::FieldKind::SafeText:
                text = value.get<std::string>();
                break;
            case contract::FieldKind::TextList:
                for (const Json &entry : value)
                    text += (text.empty() ? "" : "**") + entry.get<std::string>();
                break;
            case contract::FieldKind::IdList:
                for (const Json &id : value)
                    text += (text.empty() ? "" : ":") + std::to_string(id.get<long long>());
                break;
        }
        message += (first ? "" : ",") + text;
        first = false;
    }
    return message;
}

// The line numbers kivo-decode called ambiguous; false if it refused a line for any other
// reason.
bool AmbiguousLines(const char *errorsFile, std::set<int> &lines) {
    std::ifstream errors(errorsFile, std::ios::binary);
    const std::regex ambiguous("^[^:]+:([0-9]+): ambiguous: .*$");
    std::string line;
    while (std::getline(errors, line)) {
        std::smatch match;
        line = WithoutCarriageReturn(line);
        if (!std::regex_match(line, match, ambiguous)) {
            fprintf(stderr, "kivo-decode: %s\n", line.c_str());
            return false;
        }
        lines.insert(std::stoi(match[1]));
    }
    return true;
}

int Verify(const char *messagesFile, const char *jsonFile, const char *errorsFile) {
    std::set<int> ambiguous;
    if (!AmbiguousLines(errorsFile, ambiguous)) return 1;
    std::ifstream messages(messagesFile, std::ios::binary), json(jsonFile, std::ios::binary);
    std::string message, line;
    int number = 0, failures = 0;
    while (std::getline(messages, message)) {
        ++number;
        if (ambiguous.count(number)) continue;
        message = WithoutCarriageReturn(message);
        if (!std::getline(json, line)) {
            fprintf(stderr, "message %d: no JSON line\n", number);
            return 1;
        }
        const std::string encoded = Encoded(Json::parse(WithoutCarriageReturn(line)));
        if (encoded != message) {
            fprintf(stderr, "message %d: %s\n  decoded: %s\n  gives:   %s\n", number,
                    message.c_str(), line.c_str(), encoded.c_str());
            ++failures;
        }
    }
    if (std::getline(json, line)) {
        fprintf(stderr, "more JSON lines than messages\n");
        return 1;
    }
    printf("%d messages, %zu of them ambiguous, the others decoded and written back\n", number,
           ambiguous.size());
    return failures == 0 && number > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "extract") return Extract(argc - 2, argv + 2);
    if (mode == "verify" && argc == 5) return Verify(argv[2], argv[3], argv[4]);
    fprintf(stderr, "usage: golden_messages extract OUTPUT... | verify MESSAGES JSON ERRORS\n");
    return 2;
}
