// The kinds of fields and headers, in words.
#include "MessageContract.h"

namespace contract {

// The kinds that any bytes fit: FieldFits accepts them without looking at the text and ParseField
// cannot fail on them. A text list belongs here because every piece between its separators is a
// valid entry; an ID list does not, since each of its pieces must read as a note ID.
bool IsFreeText(FieldKind kind) {
    return kind == FieldKind::Text || kind == FieldKind::SafeText || kind == FieldKind::TextList;
}

// MisfitProblem puts this name straight after "is not a valid ", so each one has to be a noun
// phrase without an article. The switch has no default, which lets a compiler that checks enum
// switches point out a kind with no case; the last return serves a value outside the enumerators.
const char *KindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int32:
            return "signed 32-bit integer";
        case FieldKind::Uint16:
            return "integer 0 to 65535";
        case FieldKind::NoteId:
            return "note ID";
        case FieldKind::Text:
            return "text";
        case FieldKind::SafeText:
            return "safe text";
        case FieldKind::Flag:
            return "flag";
        case FieldKind::TextList:
            return "text list";
        case FieldKind::IdList:
            return "ID list";
        case FieldKind::Hex32:
            return "hexadecimal 32-bit integer";
        case FieldKind::Hex16:
            return "hexadecimal 16-bit integer";
    }
    return "unknown kind";
}

// Unlike KindName's phrases, these are single words without spaces, and each kind's differs from
// the others.
const char *KindId(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int32:
            return "int32";
        case FieldKind::Uint16:
            return "uint16";
        case FieldKind::NoteId:
            return "noteId";
        case FieldKind::Text:
            return "text";
        case FieldKind::SafeText:
            return "safeText";
        case FieldKind::Flag:
            return "flag";
        case FieldKind::TextList:
            return "textList";
        case FieldKind::IdList:
            return "idList";
        case FieldKind::Hex32:
            return "hex32";
        case FieldKind::Hex16:
            return "hex16";
    }
    return "unknown";
}

// These sentences describe the forms that FieldParsing.cpp accepts, so a change to a parser there
// needs the same change here.
const char *KindForm(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int32:
            return "decimal as `%d` writes it: `-` before a negative value, no plus sign, no "
                   "leading zeros; a value with its top bit set comes out negative "
                   "(4294967295 as `-1`)";
        case FieldKind::Uint16:
            return "a 16-bit value in decimal, zero-extended: never negative, never above 65535";
        // 0x80000001 is 2147483649, and less 4294967296 that is -2147483647. ParseNoteId undoes
        // this by casting the signed number back to uint32_t.
        case FieldKind::NoteId:
            return "the 32-bit note ID as `%d` writes it, so an ID with its top bit set comes "
                   "out negative (0x80000001 as `-2147483647`)";
        case FieldKind::Text:
            return "the bytes exactly as the host gave them, nothing quoted or escaped; may be "
                   "empty";
        case FieldKind::SafeText:
            return "a text the host passed as an argument; empty when it passed none, so the "
                   "field is always there";
        case FieldKind::Flag:
            return "`true` or `false`";
        // The written form cannot tell a list with one empty entry from a list with none:
        // ListPieces gives no pieces for an empty text. Empty entries elsewhere survive, so
        // `a****b` reads as "a", "" and "b".
        case FieldKind::TextList:
            return "the entries of a text-list item joined by `**`; empty when the item has no "
                   "entries";
        case FieldKind::IdList:
            return "note IDs, each as a note ID is written, joined by `:`; empty for no IDs";
        case FieldKind::Hex32:
            return "lower-case hexadecimal of a 32-bit value, no `0x`, no leading zeros (the "
                   "database-hook messages' note ID)";
        // ParseHex takes up to eight digits for both hexadecimal kinds and then checks the value,
        // so here `ffff` fits but `10000`, which is 65536, does not.
        case FieldKind::Hex16:
            return "lower-case hexadecimal of a 16-bit value, no `0x`, no leading zeros (the "
                   "database-hook messages' flags)";
    }
    return "";
}

const char *KindDecoded(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int32:
            return "an integer, -2147483648 to 2147483647";
        case FieldKind::Uint16:
        case FieldKind::Hex16:
            return "an integer, 0 to 65535";
        // Both written forms lead to one number: `-2147483647` as a note ID and `80000001` in
        // hexadecimal each decode to 2147483649.
        case FieldKind::NoteId:
        case FieldKind::Hex32:
            return "the unsigned note ID, an integer 0 to 4294967295: the same note gives the "
                   "same number in every message";
        case FieldKind::Text:
        case FieldKind::SafeText:
            return "a string";
        case FieldKind::Flag:
            return "a boolean";
        case FieldKind::TextList:
            return "an array of strings, empty for an empty field";
        case FieldKind::IdList:
            return "an array of unsigned note IDs, empty for an empty field";
    }
    return "";
}

// The list is kept by hand, and no switch warning covers it: a new kind must be added here as
// well. It is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<FieldKind> &AllKinds() {
    static const std::vector<FieldKind> kinds = {
        FieldKind::Int32,    FieldKind::Uint16, FieldKind::NoteId,   FieldKind::Text,
        FieldKind::SafeText, FieldKind::Flag,   FieldKind::TextList, FieldKind::IdList,
        FieldKind::Hex32,    FieldKind::Hex16};
    return kinds;
}

// The prefix stops after the colon; the id or code and the closing "]];" come next in the message.
// Any header other than Event gets the hook form, here and in the two functions below.
const char *HeaderPrefix(Header header) {
    return header == Header::Event ? "[[event:" : "[[dbhookevent:";
}

const char *HeaderKey(Header header) {
    return header == Header::Event ? "event" : "dbhookevent";
}

// The limit is in bytes and is itself still allowed.
size_t MaxMessageLength(Header header) {
    return header == Header::Event ? 65535 : 255;
}

}  // namespace contract
