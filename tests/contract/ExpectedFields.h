// Decoded fields as plain values, to compare with what a test expects, name by name: from
// the C++ interface's DecodedMessage or from the C interface's kivo_message.
#ifndef KIVO_TESTS_CONTRACT_EXPECTEDFIELDS_H
#define KIVO_TESTS_CONTRACT_EXPECTEDFIELDS_H

#include <stdint.h>

#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "DecodedMessage.h"
#include "kivo_decode.h"

// An integer of any integer kind, a flag, a text, the entries of a text list or an ID list.
using Value =
    std::variant<int64_t, bool, std::string, std::vector<std::string>, std::vector<uint32_t>>;
using Fields = std::vector<std::pair<std::string, Value>>;

inline Value ValueOf(const contract::DecodedMessage &message, size_t i) {
    switch (message.definition(i).kind) {
        case contract::FieldKind::Flag:
            return message.flag(i);
        case contract::FieldKind::Text:
        case contract::FieldKind::SafeText:
            return std::string(message.text(i));
        case contract::FieldKind::TextList: {
            std::vector<std::string> entries;
            for (std::string_view entry : message.entries(i)) entries.emplace_back(entry);
            return entries;
        }
        case contract::FieldKind::IdList:
            return message.ids(i);
        default:
            return message.number(i);
    }
}

inline Fields FieldsOf(const contract::DecodedMessage &message) {
    Fields fields;
    for (size_t i = 0; i < message.fieldCount(); ++i)
        fields.emplace_back(message.definition(i).name, ValueOf(message, i));
    return fields;
}

// The same from the C interface's message, read through its accessors alone.
inline Value ValueOf(const kivo_field *field) {
    size_t length = 0;
    switch (kivo_field_kind(field)) {
        case KIVO_KIND_FLAG:
            return kivo_field_flag(field) != 0;
        case KIVO_KIND_TEXT:
        case KIVO_KIND_SAFE_TEXT: {
            const char *text = kivo_field_text(field, &length);
            return std::string(text, length);
        }
        case KIVO_KIND_TEXT_LIST: {
            std::vector<std::string> entries;
            for (size_t k = 0; k < kivo_field_entry_count(field); ++k) {
                const char *entry = kivo_field_entry_text(field, k, &length);
                entries.emplace_back(entry, length);
            }
            return entries;
        }
        case KIVO_KIND_ID_LIST: {
            std::vector<uint32_t> ids;
            for (size_t k = 0; k < kivo_field_entry_count(field); ++k)
                ids.push_back(kivo_field_entry_id(field, k));
            return ids;
        }
        default:
            return kivo_field_number(field);
    }
}

inline Fields FieldsOf(const kivo_message *message) {
    Fields fields;
    for (size_t i = 0; i < kivo_message_field_count(message); ++i) {
        const kivo_field *field = kivo_message_field(message, i);
        fields.emplace_back(kivo_field_name(field), ValueOf(field));
    }
    return fields;
}

namespace std {
// For readable failures: names with their values.
inline void PrintTo(const Value &value, ostream *os) {
    struct Printer {
        ostream *os;
        void operator()(int64_t n) const { *os << n; }
        void operator()(bool b) const { *os << (b ? "true" : "false"); }
        void operator()(const string &s) const { *os << '"' << s << '"'; }
        void operator()(const vector<string> &list) const {
            *os << '[';
            for (const string &s : list) *os << '"' << s << "\" ";
            *os << ']';
        }
        void operator()(const vector<uint32_t> &ids) const {
            *os << '[';
            for (uint32_t id : ids) *os << id << ' ';
            *os << ']';
        }
    };
    visit(Printer{os}, value);
}
}  // namespace std

#endif
