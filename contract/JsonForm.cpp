// A decoded or refused message as one line of JSON, written straight into a string.
#include "JsonForm.h"

#include <charconv>

#include "Utf8.h"

namespace contract {

namespace {

const char kReplacementCharacter[] = "\xef\xbf\xbd";

void AppendNumber(int64_t value, std::string &out) {
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end.ptr);
}

void AppendEscaped(unsigned char c, std::string &out) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default: {
            static const char kHex[] = "0123456789abcdef";
            const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            out.append(escape, sizeof escape);
        }
    }
}

bool NeedsNoEscape(unsigned char c) {
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

void AppendValue(const DecodedField &field, std::string &out) {
    const FieldValue &value = field.value;
    switch (field.definition->kind) {
        case FieldKind::Int32:
        case FieldKind::Uint16:
        case FieldKind::NoteId:
        case FieldKind::Hex32:
        case FieldKind::Hex16:
            AppendNumber(value.number, out);
            return;
        case FieldKind::Flag:
            out += value.flag ? "true" : "false";
            return;
        case FieldKind::Text:
        case FieldKind::SafeText:
            AppendJsonString(value.text, out);
            return;
        case FieldKind::TextList:
            out += '[';
            for (size_t i = 0; i < value.entries.size(); ++i) {
                if (i) out += ',';
                AppendJsonString(value.entries[i], out);
            }
            out += ']';
            return;
        case FieldKind::IdList:
            out += '[';
            for (size_t i = 0; i < value.ids.size(); ++i) {
                if (i) out += ',';
                AppendNumber(value.ids[i], out);
            }
            out += ']';
            return;
    }
}

void AppendMessage(const DecodedMessage &message, std::string &out) {
    const MessageContract &contract = *message.contract;
    out += '"';
    out += HeaderKey(contract.header);
    out += "\":";
    AppendNumber(contract.code, out);
    out += ",\"operation\":";
    AppendJsonString(contract.operation, out);
    out += ",\"fields\":{";
    for (size_t i = 0; i < message.fields.size(); ++i) {
        if (i) out += ',';
        AppendJsonString(message.fields[i].definition->name, out);
        out += ':';
        AppendValue(message.fields[i], out);
    }
    out += '}';
}

}  // namespace

void AppendJsonString(std::string_view text, std::string &out) {
    out += '"';
    size_t i = 0;
    while (i < text.size()) {
        size_t plain = i;
        while (plain < text.size() && NeedsNoEscape(static_cast<unsigned char>(text[plain])))
            ++plain;
        out.append(text.data() + i, plain - i);
        i = plain;
        if (i == text.size()) break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            AppendEscaped(c, out);
            ++i;
            continue;
        }
        const Utf8Step step = NextUtf8(text.substr(i));
        if (step.valid)
            out.append(text.data() + i, step.length);
        else
            out += kReplacementCharacter;
        i += step.length;
    }
    out += '"';
}

void AppendJson(const DecodeResult &result, std::string_view leading, std::string &out) {
    out += '{';
    out += leading;
    if (result.ok) {
        AppendMessage(result.message, out);
    } else {
        out += "\"error\":";
        AppendJsonString(DecodeErrorName(result.error), out);
        out += ",\"problem\":";
        AppendJsonString(result.problem, out);
    }
    out += '}';
}

std::string JsonLine(const DecodedMessage &message) {
    std::string out = "{";
    AppendMessage(message, out);
    out += '}';
    return out;
}

}  // namespace contract
