// A decoded or refused message of the C++ interface as one line of JSON (JsonWriter.h).
#include "JsonForm.h"

#include "FieldParsing.h"
#include "JsonWriter.h"

namespace contract {

namespace {

// How the JSON writer reads the fields of a DecodedMessage.
class DecodedFields {
public:
    // Keeps a reference, not a copy, so the message must outlive this object. WriteJson builds it
    // as a temporary that lasts just for the call.
    explicit DecodedFields(const DecodedMessage &message) : fields_(message.fields) {}

    size_t count() const { return fields_.size(); }
    // The pointer is null in a default DecodedField, so it must have been set before the field is
    // written.
    const FieldDefinition &definition(size_t i) const { return *fields_[i].definition; }
    int64_t number(size_t i) const { return fields_[i].value.number; }
    bool flag(size_t i) const { return fields_[i].value.flag; }
    std::string_view text(size_t i) const { return fields_[i].value.text; }
    template <class F>
    void entries(size_t i, F f) const {
        for (const std::string &entry : fields_[i].value.entries) f(entry);
    }
    template <class F>
    void ids(size_t i, F f) const {
        for (uint32_t id : fields_[i].value.ids) f(id);
    }

private:
    const std::vector<DecodedField> &fields_;
};

// How the JSON writer reads the fields of a message's reading: from the message's bytes.
class ReadingFields {
public:
    // Offers the same members as DecodedFields, so WriteMessageMembers can be called with either.
    // Values are parsed from the text at each call and not stored.
    explicit ReadingFields(const MessageReading &reading) : reading_(reading) {}

    // The contract sets the count, and text i is paired with definition i, so the reading needs a
    // text for each field of its contract.
    size_t count() const { return reading_.contract->fields.size(); }
    const FieldDefinition &definition(size_t i) const { return reading_.contract->fields[i]; }
    // FieldNumber returns 0 for a text that does not fit its kind, so a misfit would look like a
    // real zero here.
    int64_t number(size_t i) const { return FieldNumber(definition(i).kind, reading_.fields[i]); }
    bool flag(size_t i) const { return number(i) != 0; }
    std::string_view text(size_t i) const { return reading_.fields[i]; }
    template <class F>
    void entries(size_t i, F f) const {
        ListPieces pieces(FieldKind::TextList, reading_.fields[i]);
        for (std::string_view entry; pieces.next(entry);) f(entry);
    }
    template <class F>
    void ids(size_t i, F f) const {
        // Each piece is still in its written form: `-1` becomes 4294967295. FieldNumber already
        // returns the unsigned ID, so the cast loses nothing.
        ListPieces pieces(FieldKind::IdList, reading_.fields[i]);
        for (std::string_view id; pieces.next(id);)
            f(static_cast<uint32_t>(FieldNumber(FieldKind::NoteId, id)));
    }

private:
    const MessageReading &reading_;
};

}  // namespace

// The contract is followed only when `ok` is set, as it may be null in a refused result. `leading`
// goes in unchanged, so its own last comma is what separates it from the first member.
size_t WriteJson(const DecodeResult &result, std::string_view leading, std::string &buffer,
                 size_t at) {
    JsonWriter out(buffer, at);
    out.literal("{");
    out.literal(leading);
    if (result.ok)
        WriteMessageMembers(*result.message.contract, DecodedFields(result.message), out);
    else
        WriteRefusalMembers(DecodeErrorName(result.error), result.problem, out);
    out.literal("}");
    return out.end();
}

size_t WriteReadingJson(const MessageReading &reading, std::string_view leading,
                        std::string &buffer, size_t at) {
    JsonWriter out(buffer, at);
    out.literal("{");
    out.literal(leading);
    if (reading.ok)
        WriteMessageMembers(*reading.contract, ReadingFields(reading), out);
    else
        WriteRefusalMembers(DecodeErrorName(reading.error), reading.problem, out);
    out.literal("}");
    return out.end();
}

// Writing starts at the old end, which keeps what `out` already held. The resize then cuts off any
// room the writer added beyond the object's end.
void AppendJson(const DecodeResult &result, std::string_view leading, std::string &out) {
    out.resize(WriteJson(result, leading, out, out.size()));
}

void AppendJsonString(std::string_view text, std::string &out) {
    JsonWriter writer(out, out.size());
    writer.string(text);
    out.resize(writer.end());
}

// Copies the whole message, because AppendJson takes a DecodeResult; without `ok` set it would
// write a refusal instead.
std::string JsonLine(const DecodedMessage &message) {
    DecodeResult result;
    result.ok = true;
    result.message = message;
    std::string out;
    AppendJson(result, "", out);
    return out;
}

}  // namespace contract
