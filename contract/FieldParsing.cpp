// Reading one field's text as its kind, in exactly the forms the add-ins write.
#include "FieldParsing.h"

#include <stdint.h>
#include <stdio.h>

#include "TextForm.h"

namespace contract {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits without a leading zero ("0" alone allowed), at most `maxDigits` of them.
bool ParseDigits(std::string_view text, size_t maxDigits, int64_t &value) {
    if (text.empty() || text.size() > maxDigits) return false;
    if (text[0] == '0' && text.size() > 1) return false;
    int64_t result = 0;
    for (char c : text) {
        if (!IsDigit(c)) return false;
        result = result * 10 + (c - '0');
    }
    value = result;
    return true;
}

// Lower-case hexadecimal without prefix or leading zero, at most `maxValue`.
bool ParseHex(std::string_view text, int64_t maxValue, int64_t &value) {
    if (text.empty() || text.size() > 8) return false;
    if (text[0] == '0' && text.size() > 1) return false;
    int64_t result = 0;
    for (char c : text) {
        int digit;
        if (IsDigit(c)) {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return false;
        }
        result = result * 16 + digit;
    }
    if (result > maxValue) return false;
    value = result;
    return true;
}

// A note ID as the add-ins write it, "%d" of the 32-bit ID, read back as the ID.
bool ParseNoteId(std::string_view text, int64_t &value) {
    int64_t written = 0;
    if (!ParseInt32(text, written)) return false;
    value = static_cast<uint32_t>(written);
    return true;
}

// An integer kind or a flag: its value; false when the text is not in the kind's form.
bool ParseNumber(FieldKind kind, std::string_view text, int64_t &value) {
    switch (kind) {
        case FieldKind::Int32:
            return ParseInt32(text, value);
        case FieldKind::Uint16:
            return ParseUint16(text, value);
        case FieldKind::NoteId:
            return ParseNoteId(text, value);
        case FieldKind::Hex32:
            return ParseHex(text, UINT32_MAX, value);
        case FieldKind::Hex16:
            return ParseHex(text, UINT16_MAX, value);
        case FieldKind::Flag:
            value = text == "true";
            return text == "true" || text == "false";
        default:
            return false;
    }
}

bool IdListFits(std::string_view text) {
    ListPieces ids(FieldKind::IdList, text);
    int64_t id = 0;
    for (std::string_view piece; ids.next(piece);)
        if (!ParseNoteId(piece, id)) return false;
    return true;
}

// The start of the text in its printable form (TextForm.h), so that a problem shown on a
// terminal holds no control character of the message.
std::string Quoted(std::string_view text) {
    constexpr size_t kShown = 40;
    std::string shown = PrintableText(text.substr(0, kShown));
    if (text.size() > kShown) shown += "...";
    return "\"" + shown + "\"";
}

}  // namespace

bool ParseInt32(std::string_view text, int64_t &value) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    int64_t magnitude = 0;
    if (!ParseDigits(digits, 10, magnitude)) return false;
    if (negative && magnitude == 0) return false;
    const int64_t result = negative ? -magnitude : magnitude;
    if (result < INT32_MIN || result > INT32_MAX) return false;
    value = result;
    return true;
}

bool ParseUint16(std::string_view text, int64_t &value) {
    int64_t result = 0;
    if (!ParseDigits(text, 5, result) || result > UINT16_MAX) return false;
    value = result;
    return true;
}

bool FieldFits(FieldKind kind, std::string_view text) {
    if (IsFreeText(kind)) return true;
    if (kind == FieldKind::IdList) return IdListFits(text);
    int64_t ignored = 0;
    return ParseNumber(kind, text, ignored);
}

int64_t FieldNumber(FieldKind kind, std::string_view text) {
    int64_t value = 0;
    return ParseNumber(kind, text, value) ? value : 0;
}

std::string LowerHex(int64_t value) {
    char text[24];
    snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
    return text;
}

std::string MisfitProblem(FieldKind kind, std::string_view text) {
    return Quoted(text) + " is not a valid " + KindName(kind);
}

}  // namespace contract
