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
    // Eleven bytes hold the longest escape: the backslash, the U, eight digits and the terminating
    // zero.
    char escaped[11];
    snprintf(escaped, sizeof escaped, code <= 0xffff ? "\\u%04x" : "\\U%08x",
             static_cast<unsigned>(code));
    out += escaped;
}

// The text's bytes in the printable form; `quote` is also escaped (0: none).
void AppendPrintable(std::string_view bytes, char quote, std::string &out) {
    // Each round takes one character or one broken sequence and moves i past it; a step is at
    // least one byte long, so the loop ends.
    size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        const unsigned char byte = static_cast<unsigned char>(c);
        // The test for a `quote` of 0 comes first: without it a zero byte in the text would equal
        // `quote` and be written raw after a backslash instead of as \x00.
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
        // An ASCII byte that gets here is a control, 0x00 to 0x1f or 0x7f. NextUtf8 would call it
        // valid, so it is made an invalid step of one byte, which the last branch shows as \xNN.
        const Utf8Step step = byte >= 0x80 ? NextUtf8(bytes.substr(i)) : Utf8Step{1, false};
        const uint32_t code = step.valid ? CodePointOf(bytes.substr(i, step.length)) : 0;
        if (step.valid && EscapedInText(code)) {
            AppendEscape(code, out);
        } else if (step.valid) {
            out.append(bytes.data() + i, step.length);
        } else {
            // For the bytes e2 82 41 the step is two bytes long and gives \xe2\x82; the 41 is read
            // afresh in the next round as "A".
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

// The field's value in the text form, from its bytes in the message.
std::string ValueText(FieldKind kind, std::string_view bytes) {
    switch (kind) {
        case FieldKind::Int32:
        case FieldKind::Uint16:
        case FieldKind::NoteId:
            return std::to_string(FieldNumber(kind, bytes));
        case FieldKind::Hex32:
        case FieldKind::Hex16: {
            const int64_t number = FieldNumber(kind, bytes);
            return LowerHex(number) + " (" + std::to_string(number) + ")";
        }
        case FieldKind::Flag:
            return FieldNumber(kind, bytes) ? "true" : "false";
        case FieldKind::Text:
        case FieldKind::SafeText:
            return PrintableText(bytes);
        case FieldKind::TextList: {
            std::string text;
            ListPieces entries(kind, bytes);
            for (std::string_view entry; entries.next(entry);) {
                // Even an empty entry adds two quotes, so `text` is empty only before the first
                // entry and no separator is lost.
                if (!text.empty()) text += ' ';
                text += '"';
                AppendPrintable(entry, '"', text);
                text += '"';
            }
            return text;
        }
        case FieldKind::IdList: {
            std::string text;
            ListPieces ids(kind, bytes);
            for (std::string_view id; ids.next(id);) {
                if (!text.empty()) text += ':';
                text += std::to_string(NoteIdOf(id));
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

std::vector<std::string> FieldLines(const MessageReading &reading) {
    std::vector<std::string> lines;
    // Past this test the contract is dereferenced, and reading.fields must hold a value for each
    // contract field at the same index.
    if (!reading.ok) return lines;
    const std::vector<FieldDefinition> &fields = reading.contract->fields;
    size_t width = 0;
    for (const FieldDefinition &field : fields)
        if (field.name.size() > width) width = field.name.size();
    for (size_t i = 0; i < fields.size(); ++i) {
        std::string line = fields[i].name + ":";
        const std::string value = ValueText(fields[i].kind, reading.fields[i]);
        // `width` is the length of the longest name, so the subtraction cannot wrap. With the
        // names path and noteIds, "path:" gets 7 - 4 + 1 = 4 blanks and "noteIds:" gets one, so
        // both values start after nine characters. An empty value adds no trailing blanks.
        if (!value.empty()) line += std::string(width - fields[i].name.size() + 1, ' ') + value;
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> FieldLines(const DecodedMessage &message) {
    return FieldLines(message.reading());
}

std::string PrintableText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    AppendPrintable(bytes, 0, out);
    return out;
}

}  // namespace contract
