// A decoded message as lines of text for people.
#include "TextForm.h"

#include <stdio.h>

namespace contract {

namespace {

std::string Hex(int64_t value) {
    char text[24];
    snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
    return text;
}

std::string ValueText(const DecodedField &field) {
    const FieldValue &value = field.value;
    switch (field.definition->kind) {
        case FieldKind::Int32:
        case FieldKind::Uint16:
            return std::to_string(value.number);
        case FieldKind::Hex32:
        case FieldKind::Hex16:
            return Hex(value.number) + " (" + std::to_string(value.number) + ")";
        case FieldKind::Flag:
            return value.flag ? "true" : "false";
        case FieldKind::Text:
        case FieldKind::SafeText:
            return PrintableText(value.text);
        case FieldKind::TextList: {
            std::string text;
            for (const std::string &entry : value.entries) {
                if (!text.empty()) text += ' ';
                text += "\"" + PrintableText(entry) + "\"";
            }
            return text;
        }
        case FieldKind::IdList: {
            std::string text;
            for (int32_t id : value.ids) {
                if (!text.empty()) text += ':';
                text += std::to_string(id);
            }
            return text;
        }
    }
    return "";
}

}  // namespace

std::string MessageTitle(const MessageContract &contract) {
    return std::string(contract.header == Header::Event ? "event " : "hook event ") +
           std::to_string(contract.code) + " " + contract.operation;
}

std::vector<std::string> FieldLines(const DecodedMessage &message) {
    size_t width = 0;
    for (const DecodedField &field : message.fields)
        if (field.definition->name.size() > width) width = field.definition->name.size();
    std::vector<std::string> lines;
    for (const DecodedField &field : message.fields) {
        std::string line = field.definition->name + ":";
        const std::string value = ValueText(field);
        if (!value.empty())
            line += std::string(width - field.definition->name.size() + 1, ' ') + value;
        lines.push_back(line);
    }
    return lines;
}

std::string PrintableText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte <= 0x7e) {
            out += c;
        } else {
            char escaped[5];
            snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    return out;
}

}  // namespace contract
