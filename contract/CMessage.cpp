// The C interface (kivo_decode.h) but its JSON (CJson.cpp): decoding, freeing, the
// accessors, which read what the message's block holds (OpaqueMessage.h) and allocate
// nothing, the names of the statuses and the versions.
#include <stdlib.h>
#include <string.h>

#include "OpaqueMessage.h"

namespace {

using contract::FieldKind;

// The C kinds are the decoder's kinds in order, after KIVO_KIND_NONE.
constexpr kivo_kind KindOf(FieldKind kind) {
    // Adding one leaves the value of KIVO_KIND_NONE free for kivo_field_kind to give for a null
    // field.
    return static_cast<kivo_kind>(static_cast<int>(kind) + 1);
}
// Checked pair by pair: a kind inserted or moved in one enumeration alone stops the build. A new
// kind is covered only once it has a line here.
static_assert(KindOf(FieldKind::Int32) == KIVO_KIND_INT32 &&
                  KindOf(FieldKind::Uint16) == KIVO_KIND_UINT16 &&
                  KindOf(FieldKind::NoteId) == KIVO_KIND_NOTE_ID &&
                  KindOf(FieldKind::Text) == KIVO_KIND_TEXT &&
                  KindOf(FieldKind::SafeText) == KIVO_KIND_SAFE_TEXT &&
                  KindOf(FieldKind::Flag) == KIVO_KIND_FLAG &&
                  KindOf(FieldKind::TextList) == KIVO_KIND_TEXT_LIST &&
                  KindOf(FieldKind::IdList) == KIVO_KIND_ID_LIST &&
                  KindOf(FieldKind::Hex32) == KIVO_KIND_HEX32 &&
                  KindOf(FieldKind::Hex16) == KIVO_KIND_HEX16,
              "kivo_kind follows FieldKind");

// False for a null field, so the accessors that ask for a kind can pass their argument on
// untested.
bool IsKind(const kivo_field *field, FieldKind kind) {
    return field && field->definition->kind == kind;
}

bool IsText(const kivo_field *field) {
    return IsKind(field, FieldKind::Text) || IsKind(field, FieldKind::SafeText);
}

// The answer for a field without such a text. The length is set to 0 too, so the caller's variable
// is never left unset.
const char *NoText(size_t *length) {
    if (length) *length = 0;
    return nullptr;
}

constexpr bool SameText(const char *a, const char *b) {
    return *a == *b && (*a == '\0' || SameText(a + 1, b + 1));
}
static_assert(SameText(KIVO_CONTRACT_VERSION, contract::kContractVersion),
              "kivo_decode.h names the contract version of MessageContract.h");

}  // namespace

extern "C" kivo_message *kivo_decode(const char *bytes, size_t length) {
    if (contract::NullBytes(bytes, length))
        return contract::NewRefusal(KIVO_INVALID_ARGUMENT, contract::kNullBytesProblem);
    return contract::NewMessage(bytes ? std::string_view(bytes, length) : std::string_view());
}

// One free ends the whole message, so a field pointer taken from it must not be used afterwards.
extern "C" void kivo_message_free(kivo_message *message) {
    free(message);
}

// A null message reads as out of memory, so the result of kivo_decode can be passed here untested.
extern "C" kivo_status kivo_message_status(const kivo_message *message) {
    return message ? message->status : KIVO_NO_MEMORY;
}

extern "C" const char *kivo_message_problem(const kivo_message *message) {
    return message ? message->problem : "";
}

extern "C" kivo_header kivo_message_header(const kivo_message *message) {
    if (!message || !message->definition) return KIVO_HEADER_NONE;
    return message->definition->header == contract::Header::Event ? KIVO_HEADER_EVENT
                                                                  : KIVO_HEADER_HOOK;
}

// 0 stands for a message without a definition; no row of the contract table has that code.
extern "C" unsigned kivo_message_code(const kivo_message *message) {
    return message && message->definition ? message->definition->code : 0;
}

extern "C" const char *kivo_message_operation(const kivo_message *message) {
    return message && message->definition ? message->definition->operation.c_str() : "";
}

extern "C" size_t kivo_message_field_count(const kivo_message *message) {
    return message ? message->fieldCount : 0;
}

// An index past the last field gives null, so a loop may also run until null.
extern "C" const kivo_field *kivo_message_field(const kivo_message *message, size_t index) {
    return message && index < message->fieldCount ? &message->fields[index] : nullptr;
}

extern "C" const kivo_field *kivo_message_field_named(const kivo_message *message,
                                                      const char *name) {
    if (!message || !name) return nullptr;
    for (size_t i = 0; i < message->fieldCount; ++i)
        if (message->fields[i].definition->name == name) return &message->fields[i];
    return nullptr;
}

extern "C" const char *kivo_field_name(const kivo_field *field) {
    return field ? field->definition->name.c_str() : "";
}

extern "C" kivo_kind kivo_field_kind(const kivo_field *field) {
    return field ? KindOf(field->definition->kind) : KIVO_KIND_NONE;
}

extern "C" const char *kivo_field_text(const kivo_field *field, size_t *length) {
    // The kind is tested first because the length counts a text's bytes but a list's entries.
    if (!IsText(field)) return NoText(length);
    if (length) *length = field->length;
    return field->text;
}

extern "C" int64_t kivo_field_number(const kivo_field *field) {
    return field ? field->number : 0;
}

// Events carry note IDs as NoteId, hook events as Hex32. Both are read here: 2310 in an event and
// the hexadecimal 906 in a hook event give the same number.
extern "C" uint32_t kivo_field_note_id(const kivo_field *field) {
    return IsKind(field, FieldKind::NoteId) || IsKind(field, FieldKind::Hex32)
               ? static_cast<uint32_t>(field->number)
               : 0;
}

// 0 is also the answer for a field that is no flag; kivo_field_kind tells the two apart.
extern "C" int kivo_field_flag(const kivo_field *field) {
    return IsKind(field, FieldKind::Flag) ? static_cast<int>(field->number) : 0;
}

extern "C" size_t kivo_field_entry_count(const kivo_field *field) {
    return IsKind(field, FieldKind::TextList) || IsKind(field, FieldKind::IdList) ? field->count
                                                                                  : 0;
}

extern "C" const char *kivo_field_entry_text(const kivo_field *field, size_t index,
                                             size_t *length) {
    if (!IsKind(field, FieldKind::TextList) || index >= field->count) return NoText(length);
    if (length) *length = field->entries[index].length;
    return field->entries[index].text;
}

extern "C" uint32_t kivo_field_entry_id(const kivo_field *field, size_t index) {
    return IsKind(field, FieldKind::IdList) && index < field->count ? field->ids[index] : 0;
}

extern "C" const char *kivo_contract_version(void) {
    return contract::kContractVersion;
}

extern "C" long kivo_library_version(void) {
    return KIVO_VERSION_NUMBER;
}

extern "C" const char *kivo_status_name(int status) {
    if (status == KIVO_OK) return "ok";
    if (status == KIVO_NO_MEMORY) return "no memory";
    if (status == KIVO_INVALID_ARGUMENT) return "invalid argument";
    if (status >= KIVO_UNKNOWN_HEADER && status <= KIVO_AMBIGUOUS)
        return contract::DecodeErrorName(contract::ErrorOf(static_cast<kivo_status>(status)));
    return "";
}
