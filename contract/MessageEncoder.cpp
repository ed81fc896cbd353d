// Writes a message from its fields, as the add-ins write it.
#include "MessageEncoder.h"

#include "FieldParsing.h"

namespace contract {

namespace {

// The cast to signed makes IDs from 0x80000000 up come out negative, as "%d" writes them:
// 0xFFFFFFFF becomes "-1", not "4294967295".
std::string NoteIdText(uint32_t id) {
    return std::to_string(static_cast<int32_t>(id));
}

std::string FieldText(const DecodedField &field) {
    const FieldValue &value = field.value;
    std::string text;
    switch (field.definition->kind) {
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
            // Entries are joined unescaped: "a" and "b" give "a**b". No entries and one empty
            // entry both give an empty text.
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

// The message's contract and each field's definition must be set, as both are dereferenced
// unchecked. Code 7 of the event header with a number 5 and a text "a,b" gives
// "[[event:7]];5,a,b"; without fields the message ends at "]];".
std::string EncodeMessage(const DecodedMessage &message) {
    const MessageContract &contract = *message.contract;
    std::string bytes = HeaderPrefix(contract.header) + std::to_string(contract.code) + "]];";
    for (size_t i = 0; i < message.fields.size(); ++i) {
        if (i) bytes += ',';
        bytes += FieldText(message.fields[i]);
    }
    return bytes;
}

}  // namespace contract
