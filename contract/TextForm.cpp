// A decoded message as lines of text for people.
#include "TextForm.h"

#include <stdio.h>

#include "EscapedCodePoints.h"
#include "FieldParsing.h"
#include "Utf8.h"

namespace contract {

namespace {

// A code point as an escape: \uNNNN in the Basic Multilingual Plane, \UNNNNNNNN above it,
// so that the digits that follow an escape are never read as part of it.
void AppendEscape(uint32_t code, std::string &out) {
    char escaped[11];
    snprintf(escaped, sizeof escaped, code <= 0xffff ? "\\u%04x" : "\\U%08x",
             static_cast<unsigned>(code));
    out += escaped;
}

// The text's bytes in the printable form; `quote` is also escaped (0: none).
void AppendPrintable(std::string_view bytes, char quote, std::string &out) {
    size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\\' || (quote && c == quote)) {
            out += '\\';
            out += c;
            ++i;
            continue;
        }
        if (byte >= 0x20 && byte <= 0x7e) {
            out += c;
            ++i;
            continue;
        }
        const Utf8Step step = byte >= 0x80 ? NextUtf8(bytes.substr(i)) : Utf8Step{1, false};
        const uint32_t code = step.valid ? CodePointOf(bytes.substr(i, step.length)) : 0;
        if (step.valid && EscapedInText(code)) {
            AppendEscape(code, out);
        } else if (step.valid) {
            out.append(bytes.data() + i, step.length);
        } else {
            for (size_t k = 0; k < step.length; ++k) {
                char escaped[5];
                snprintf(escaped, sizeof escaped, "\\x%02x",
                         static_cast<unsigned char>(bytes[i + k]));
                out += escaped;
            }
        }
        i += step.length;
    }
}

std::string ValueText(const DecodedField &field) {
    const FieldValue &value = field.value;
    switch (field.definition->kind) {
        case FieldKind::Int32:
        case FieldKind::Uint16:
        case FieldKind::NoteId:
            return std::to_string(value.number);
        case FieldKind::Hex32:
        case FieldKind::Hex16:
            return LowerHex(value.number) + " (" + std::to_string(value.number) + ")";
        case FieldKind::Flag:
            return value.flag ? "true" : "false";
        case FieldKind::Text:
        case FieldKind::SafeText:
            return PrintableText(value.text);
        case FieldKind::TextList: {
            std::string text;
            for (const std::string &entry : value.entries) {
                if (!text.empty()) text += ' ';
                text += '"';
                AppendPrintable(entry, '"', text);
                text += '"';
            }
            return text;
        }
        case FieldKind::IdList: {
            std::string text;
            for (uint32_t id : value.ids) {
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
    AppendPrintable(bytes, 0, out);
    return out;
}

}  // namespace contract
