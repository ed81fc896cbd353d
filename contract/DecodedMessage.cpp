// The C++ decoded message: its values read from the fields' bytes, by FieldParsing.h.
#include "DecodedMessage.h"

#include <utility>

#include "FieldParsing.h"

namespace contract {

DecodedMessage::DecodedMessage(std::string_view bytes, const MessageReading &reading)
    : bytes_(bytes), reading_(reading) {
    placeOn(bytes.data());
}

DecodedMessage::DecodedMessage(const DecodedMessage &other)
    : bytes_(other.bytes_), reading_(other.reading_) {
    placeOn(other.bytes_.data());
}

// A short message's bytes lie inside the std::string itself and move to new places even on
// a move, so a move sets the views again too.
DecodedMessage::DecodedMessage(DecodedMessage &&other) noexcept
    : reading_(std::move(other.reading_)) {
    const char *const from = other.bytes_.data();
    bytes_ = std::move(other.bytes_);
    placeOn(from);
    other.reading_ = MessageReading();
}

DecodedMessage &DecodedMessage::operator=(const DecodedMessage &other) {
    if (this != &other) {
        bytes_ = other.bytes_;
        reading_ = other.reading_;
        placeOn(other.bytes_.data());
    }
    return *this;
}

DecodedMessage &DecodedMessage::operator=(DecodedMessage &&other) noexcept {
    if (this != &other) {
        const char *const from = other.bytes_.data();
        bytes_ = std::move(other.bytes_);
        reading_ = std::move(other.reading_);
        placeOn(from);
        other.reading_ = MessageReading();
    }
    return *this;
}

void DecodedMessage::placeOn(const char *from) {
    for (size_t i = 0; i < fieldCount(); ++i) {
        std::string_view &field = reading_.fields[i];
        field = std::string_view(bytes_.data() + (field.data() - from), field.size());
    }
}

int64_t DecodedMessage::number(size_t i) const {
    return FieldNumber(definition(i).kind, text(i));
}

bool DecodedMessage::flag(size_t i) const {
    return definition(i).kind == FieldKind::Flag && number(i) != 0;
}

std::vector<std::string_view> DecodedMessage::entries(size_t i) const {
    std::vector<std::string_view> entries;
    if (definition(i).kind != FieldKind::TextList) return entries;
    ListPieces pieces(FieldKind::TextList, text(i));
    for (std::string_view entry; pieces.next(entry);) entries.push_back(entry);
    return entries;
}

std::vector<uint32_t> DecodedMessage::ids(size_t i) const {
    std::vector<uint32_t> ids;
    if (definition(i).kind != FieldKind::IdList) return ids;
    ListPieces pieces(FieldKind::IdList, text(i));
    for (std::string_view id; pieces.next(id);) ids.push_back(NoteIdOf(id));
    return ids;
}

}  // namespace contract
