// A decoded or refused message of the C++ interface as one line of JSON (JsonWriter.h).
#include "JsonForm.h"

#include <string.h>

#include "FieldParsing.h"
#include "JsonWriter.h"

namespace contract {

namespace {

// How the JSON writer reads the fields of a DecodedMessage.
class DecodedFields {
public:
    explicit DecodedFields(const DecodedMessage &message) : fields_(message.fields) {}

    size_t count() const { return fields_.size(); }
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
    explicit ReadingFields(const MessageReading &reading) : reading_(reading) {}

    size_t count() const { return reading_.contract->fields.size(); }
    const FieldDefinition &definition(size_t i) const { return reading_.contract->fields[i]; }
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
        ListPieces pieces(FieldKind::IdList, reading_.fields[i]);
        for (std::string_view id; pieces.next(id);)
            f(static_cast<uint32_t>(FieldNumber(FieldKind::NoteId, id)));
    }

private:
    const MessageReading &reading_;
};

}  // namespace

namespace {

void WriteDecodedJson(const DecodeResult &result, std::string_view leading, JsonWriter &out) {
    out.literal("{");
    out.literal(leading);
    if (result.ok)
        WriteMessageMembers(*result.message.contract, DecodedFields(result.message), out);
    else
        WriteRefusalMembers(DecodeErrorName(result.error), result.problem, out);
    out.literal("}");
}

}  // namespace

size_t WriteJson(const DecodeResult &result, std::string_view leading, std::string &buffer,
                 size_t at) {
    JsonWriter out;
    WriteDecodedJson(result, leading, out);
    if (buffer.size() < at + out.end()) buffer.resize(at + out.end());
    memcpy(&buffer[at], out.text().data(), out.end());
    return at + out.end();
}

void WriteReadingJson(const MessageReading &reading, std::string_view leading, JsonWriter &out) {
    out.literal("{");
    out.literal(leading);
    if (reading.ok)
        WriteMessageMembers(*reading.contract, ReadingFields(reading), out);
    else
        WriteRefusalMembers(DecodeErrorName(reading.error), reading.problem, out);
    out.literal("}");
}

void AppendJson(const DecodeResult &result, std::string_view leading, std::string &out) {
    JsonWriter writer;
    WriteDecodedJson(result, leading, writer);
    out += writer.text();
}

void AppendJsonString(std::string_view text, std::string &out) {
    JsonWriter writer;
    writer.string(text);
    out += writer.text();
}

std::string JsonLine(const DecodedMessage &message) {
    DecodeResult result;
    result.ok = true;
    result.message = message;
    std::string out;
    AppendJson(result, "", out);
    return out;
}

}  // namespace contract
