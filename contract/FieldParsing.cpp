// Reading one field's text as its kind, in exactly the forms the add-ins write.
#include "FieldParsing.h"

#include <stdint.h>
#include <stdio.h>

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

bool ParseIdList(std::string_view text, std::vector<uint32_t> &ids) {
    ids.clear();
    if (text.empty()) return true;
    size_t start = 0;
    for (;;) {
        const size_t colon = text.find(':', start);
        const std::string_view piece = text.substr(
            start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
        int64_t id = 0;
        if (!ParseNoteId(piece, id)) return false;
        ids.push_back(static_cast<uint32_t>(id));
        if (colon == std::string_view::npos) return true;
        start = colon + 1;
    }
}

// The entries of a text list: split at every "**". An empty field is a list without entries.
std::vector<std::string> SplitTextList(std::string_view text) {
    std::vector<std::string> entries;
    if (text.empty()) return entries;
    size_t start = 0;
    for (;;) {
        const size_t joint = text.find("**", start);
        if (joint == std::string_view::npos) {
            entries.emplace_back(text.substr(start));
            return entries;
        }
        entries.emplace_back(text.substr(start, joint - start));
        start = joint + 2;
    }
}

std::string Quoted(std::string_view text) {
    constexpr size_t kShown = 40;
    std::string shown(text.substr(0, kShown));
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

bool ParseField(FieldKind kind, std::string_view text, FieldValue &value) {
    bool parsed = true;
    switch (kind) {
        case FieldKind::Int32:
            parsed = ParseInt32(text, value.number);
            break;
        case FieldKind::Uint16:
            parsed = ParseUint16(text, value.number);
            break;
        case FieldKind::NoteId:
            parsed = ParseNoteId(text, value.number);
            break;
        case FieldKind::Hex32:
            parsed = ParseHex(text, UINT32_MAX, value.number);
            break;
        case FieldKind::Hex16:
            parsed = ParseHex(text, UINT16_MAX, value.number);
            break;
        case FieldKind::Flag:
            parsed = text == "true" || text == "false";
            value.flag = text == "true";
            break;
        case FieldKind::IdList:
            parsed = ParseIdList(text, value.ids);
            break;
        case FieldKind::TextList:
            value.entries = SplitTextList(text);
            break;
        case FieldKind::Text:
        case FieldKind::SafeText:
            value.text.assign(text.data(), text.size());
            break;
    }
    return parsed;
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
