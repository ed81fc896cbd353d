// The C interface's decoded message, made in one block from the message's reading.
#include "OpaqueMessage.h"

#include <stdlib.h>
#include <string.h>

#include <new>

#include "FieldParsing.h"

namespace contract {

namespace {

// A block is the message, then the entries of its text lists, the IDs of its ID lists and
// the copy of its bytes, each part starting where the one before it ends. Each part's
// alignment is met by the size of the parts before it, and malloc aligns the whole.
static_assert(alignof(kivo_message) <= alignof(max_align_t), "malloc aligns the message");
static_assert(sizeof(kivo_message) % alignof(TextEntry) == 0, "the entries follow aligned");
static_assert(sizeof(TextEntry) % alignof(uint32_t) == 0, "the IDs follow aligned");

}  // namespace

kivo_message *NewRefusal(kivo_status status, std::string_view words) noexcept {
    const size_t size = sizeof(kivo_message) + words.size() + 1;
    void *block = malloc(size);
    if (!block) return nullptr;
    kivo_message *message = new (block) kivo_message;
    char *problem = static_cast<char *>(block) + sizeof(kivo_message);
    memcpy(problem, words.data(), words.size());
    problem[words.size()] = '\0';
    message->status = status;
    message->definition = nullptr;
    message->problem = problem;
    message->fieldCount = 0;
    return message;
}

namespace {

size_t ListCount(FieldKind kind, std::string_view text) {
    size_t count = 0;
    ListPieces pieces(kind, text);
    for (std::string_view piece; pieces.next(piece);) ++count;
    return count;
}

kivo_message *Decoded(const MessageReading &reading) {
    const MessageContract &contract = *reading.contract;
    const size_t fieldCount = contract.fields.size();
    // The fields lie in one stretch of the message, copied with a zero byte after it.
    const char *const first = fieldCount ? reading.fields[0].data() : nullptr;
    const size_t stretch = fieldCount
                               ? static_cast<size_t>(reading.fields[fieldCount - 1].data() +
                                                     reading.fields[fieldCount - 1].size() - first)
                               : 0;
    size_t entryCount = 0, idCount = 0;
    for (size_t f = 0; f < fieldCount; ++f) {
        const FieldKind kind = contract.fields[f].kind;
        if (kind == FieldKind::TextList) entryCount += ListCount(kind, reading.fields[f]);
        if (kind == FieldKind::IdList) idCount += ListCount(kind, reading.fields[f]);
    }
    const size_t entriesAt = sizeof(kivo_message);
    const size_t idsAt = entriesAt + entryCount * sizeof(TextEntry);
    const size_t bytesAt = idsAt + idCount * sizeof(uint32_t);
    char *const block = static_cast<char *>(malloc(bytesAt + stretch + 1));
    if (!block) return nullptr;
    kivo_message *message = new (block) kivo_message;
    TextEntry *entries = reinterpret_cast<TextEntry *>(block + entriesAt);
    uint32_t *ids = reinterpret_cast<uint32_t *>(block + idsAt);
    char *const copy = block + bytesAt;
    if (stretch) memcpy(copy, first, stretch);
    copy[stretch] = '\0';
    // A text in the copy, ended by a zero byte. The byte after a text or an entry is a
    // field's comma, the first '*' of a "**" joint or the copy's last byte: none of them is
    // part of another field or entry, and everything is read from the message itself.
    const auto copied = [&](std::string_view text) {
        char *at = copy + (text.data() - first);
        at[text.size()] = '\0';
        return static_cast<const char *>(at);
    };

    message->status = KIVO_OK;
    message->definition = &contract;
    message->problem = "";
    message->fieldCount = fieldCount;
    for (size_t f = 0; f < fieldCount; ++f) {
        kivo_field &field = message->fields[f];
        const std::string_view bytes = reading.fields[f];
        field.definition = &contract.fields[f];
        field.number = 0;
        field.text = nullptr;
        field.length = 0;
        field.count = 0;
        field.entries = nullptr;
        field.ids = nullptr;
        switch (field.definition->kind) {
            case FieldKind::Text:
            case FieldKind::SafeText:
                field.text = copied(bytes);
                field.length = bytes.size();
                break;
            case FieldKind::TextList: {
                field.entries = entries;
                ListPieces pieces(FieldKind::TextList, bytes);
                for (std::string_view piece; pieces.next(piece);)
                    *entries++ = {copied(piece), piece.size()};
                field.count = static_cast<size_t>(entries - field.entries);
                break;
            }
            case FieldKind::IdList: {
                field.ids = ids;
                ListPieces pieces(FieldKind::IdList, bytes);
                for (std::string_view piece; pieces.next(piece);) *ids++ = NoteIdOf(piece);
                field.count = static_cast<size_t>(ids - field.ids);
                break;
            }
            default:
                field.number = FieldNumber(field.definition->kind, bytes);
                break;
        }
    }
    return message;
}

}  // namespace

kivo_message *NewMessage(std::string_view bytes) noexcept {
    try {
        MessageReading reading;
        ReadMessage(bytes, reading);
        return reading.ok ? Decoded(reading) : NewRefusal(StatusOf(reading.error), reading.problem);
    } catch (...) {
        // Out of memory while reading (a refusal's words, the pieces of a message with
        // commas in its texts).
        return nullptr;
    }
}

}  // namespace contract
