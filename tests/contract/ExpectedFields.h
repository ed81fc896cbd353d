// Decoded fields as plain values, to compare with what a test expects, name by name.
#ifndef KIVO_TESTS_CONTRACT_EXPECTEDFIELDS_H
#define KIVO_TESTS_CONTRACT_EXPECTEDFIELDS_H

#include <stdint.h>

#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "DecodedMessage.h"

// An integer of any integer kind, a flag, a text, the entries of a text list or an ID list.
using Value =
    std::variant<int64_t, bool, std::string, std::vector<std::string>, std::vector<uint32_t>>;
using Fields = std::vector<std::pair<std::string, Value>>;

inline Value ValueOf(const contract::DecodedField &field) {
    const contract::FieldValue &v = field.value;
    switch (field.definition->kind) {
        case contract::FieldKind::Flag:
            return v.flag;
        case contract::FieldKind::Text:
        case contract::FieldKind::SafeText:
            return v.text;
        case contract::FieldKind::TextList:
            return v.entries;
        case contract::FieldKind::IdList:
            return v.ids;
        default:
            return v.number;
    }
}

inline Fields FieldsOf(const contract::DecodedMessage &message) {
    Fields fields;
    for (const contract::DecodedField &field : message.fields)
        fields.emplace_back(field.definition->name, ValueOf(field));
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
