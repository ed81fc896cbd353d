// Reading one field's text as its kind, in exactly the forms the add-ins write.
#ifndef KIVO_CONTRACT_FIELDPARSING_H
#define KIVO_CONTRACT_FIELDPARSING_H

#include <stdint.h>

#include <string>
#include <string_view>

#include "MessageContract.h"

namespace contract {

// Whether the text is a field of this kind in the form the add-ins write it (a free text
// always is). Allocates nothing.
bool FieldFits(FieldKind kind, std::string_view text);

// The value of a field that fits its kind: the integer of an integer kind (a note ID as
// the unsigned 32-bit ID), 1 or 0 for a flag, 0 for the others.
int64_t FieldNumber(FieldKind kind, std::string_view text);

// The note ID of a piece of an ID list that fits its kind, as the unsigned 32-bit ID.
inline uint32_t NoteIdOf(std::string_view piece) {
    return static_cast<uint32_t>(FieldNumber(FieldKind::NoteId, piece));
}

// The pieces of a list field that fits its kind, in order: the entries of a text list,
// split at every "**", or the IDs of an ID list as written, split at every ":". An empty
// field has no pieces.
class ListPieces {
public:
    ListPieces(FieldKind kind, std::string_view text)
        : rest_(text), separator_(kind == FieldKind::IdList ? ":" : "**"), done_(text.empty()) {}

    // The next piece; false after the last.
    bool next(std::string_view &piece) {
        if (done_) return false;
        const size_t at = rest_.find(separator_);
        if (at == std::string_view::npos) {
            piece = rest_;
            done_ = true;
        } else {
            piece = rest_.substr(0, at);
            rest_.remove_prefix(at + separator_.size());
        }
        return true;
    }

private:
    std::string_view rest_;
    std::string_view separator_;
    bool done_;
};

// Why the text is not a field of this kind, for the decoder's problem.
std::string MisfitProblem(FieldKind kind, std::string_view text);

// Decimal "%d" of a signed 32-bit value: "0", or an optional "-" and digits without a
// leading zero, within range ("-0" is never written).
bool ParseInt32(std::string_view text, int64_t &value);
// Decimal 0 to 65535, no sign, no leading zero.
bool ParseUint16(std::string_view text, int64_t &value);

// The form the hexadecimal kinds are written in: lower case, no prefix, no leading zeros.
std::string LowerHex(int64_t value);

}  // namespace contract

#endif
