// Writes a message from its fields' values, as the add-ins write it.
#include "MessageEncoder.h"

#include <algorithm>

#include "FieldParsing.h"

namespace contract {

namespace {

// Builds a message's bytes: EncodeMessage writes the header, then has FieldText write each value
// from the member that the contract's kind selects. ValuesOf fills those same members from a
// decoded message, so the two switches must change together. Texts are written as they are, commas
// included.
std::string NoteIdText(uint32_t id) {
    // IDs from 2147483648 up come out negative: 4294967295 is written as "-1".
    return std::to_string(static_cast<int32_t>(id));
}

std::string FieldText(FieldKind kind, const FieldValue &value) {
    std::string text;
    switch (kind) {
        case FieldKind::Int32:
        case FieldKind::Uint16:
            return std::to_string(value.number);
        case FieldKind::NoteId:
            return NoteIdText(static_cast<uint32_t>(value.number));
        case FieldKind::Hex32:
        case FieldKind::Hex16:
            return LowerHex(value.number);
        case FieldKind::Flag:
            return value.flag ? "true" : "false";
        case FieldKind::Text:
        case FieldKind::SafeText:
            return value.text;
        case FieldKind::TextList:
            // The joint goes before every entry but the first, so "a" and "b" give "a**b", and an
            // empty list gives an empty text.
            for (size_t i = 0; i < value.entries.size(); ++i)
                text += (i ? "**" : "") + value.entries[i];
            return text;
        case FieldKind::IdList:
            for (size_t i = 0; i < value.ids.size(); ++i)
                text += (i ? ":" : "") + NoteIdText(value.ids[i]);
            return text;
    }
    return text;
}

}  // namespace

std::string EncodeMessage(const MessageValues &message) {
    // The contract must be set, as MessageValues starts with a null one.
    const MessageContract &contract = *message.contract;
    std::string bytes = HeaderPrefix(contract.header) + std::to_string(contract.code) + "]];";
    // With 3 fields and 2 values the message ends after the second piece.
    const size_t count = std::min(contract.fields.size(), message.values.size());
    for (size_t i = 0; i < count; ++i) {
        if (i) bytes += ',';
        bytes += FieldText(contract.fields[i].kind, message.values[i]);
    }
    return bytes;
}

MessageValues ValuesOf(const DecodedMessage &message) {
    MessageValues values;
    values.contract = message.contract();
    values.values.resize(message.fieldCount());
    for (size_t i = 0; i < message.fieldCount(); ++i) {
        FieldValue &value = values.values[i];
        switch (message.definition(i).kind) {
            case FieldKind::Text:
            case FieldKind::SafeText:
                value.text = message.text(i);
                break;
            case FieldKind::TextList:
                // Each entry is copied into a string of its own.
                for (std::string_view entry : message.entries(i)) value.entries.emplace_back(entry);
                break;
            case FieldKind::IdList:
                value.ids = message.ids(i);
                break;
            case FieldKind::Flag:
                value.flag = message.flag(i);
                break;
            // The integer kinds, note IDs and hexadecimal ones included, share `number`. A new
            // kind kept in another member needs its own case.
            default:
                value.number = message.number(i);
                break;
        }
    }
    return values;
}

}  // namespace contract
