// The JSON form of a message (JsonForm.h), written by one writer from either form of a
// decoded message: the reading over the message's bytes, or the C++ DecodedMessage.
#include "JsonForm.h"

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

// The members of a decoded message's object, "event":ID,"operation":...,"fields":{...}, and
// "notUtf8":[names] when some text was not UTF-8. `fields` is one of the two readers above:
// count() fields and, for field i, definition(i), number(i), flag(i), text(i), and a
// function called with each entry of a text list, entries(i, f), or each ID of an ID list,
// ids(i, f).
template <class Fields>
void WriteMessageMembers(const MessageContract &contract, const Fields &fields, JsonWriter &out) {
    out.literal("\"");
    out.literal(HeaderKey(contract.header));
    out.literal("\":");
    out.number(contract.code);
    out.literal(",\"operation\":");
    out.string(contract.operation);
    out.literal(",\"fields\":{");
    // Bit i: field i held a text that was not UTF-8. A decoded message has at most
    // kMostFields fields; one made by hand with more than 32 is marked in its first 32.
    static_assert(kMostFields <= 32, "every field of a decoded message has its bit");
    uint32_t notUtf8 = 0;
    const size_t count = fields.count();
    for (size_t i = 0; i < count; ++i) {
        const FieldDefinition &field = fields.definition(i);
        if (i) out.literal(",");
        out.string(field.name);
        out.literal(":");
        bool utf8 = true;
        switch (field.kind) {
            case FieldKind::Int32:
            case FieldKind::Uint16:
            case FieldKind::NoteId:
            case FieldKind::Hex32:
            case FieldKind::Hex16:
                out.number(fields.number(i));
                break;
            case FieldKind::Flag:
                out.literal(fields.flag(i) ? "true" : "false");
                break;
            case FieldKind::Text:
            case FieldKind::SafeText:
                utf8 = out.string(fields.text(i));
                break;
            case FieldKind::TextList: {
                const char *separator = "[";
                fields.entries(i, [&](std::string_view entry) {
                    out.literal(separator);
                    separator = ",";
                    utf8 = out.string(entry) && utf8;
                });
                out.literal(*separator == '[' ? "[]" : "]");
                break;
            }
            case FieldKind::IdList: {
                const char *separator = "[";
                fields.ids(i, [&](uint32_t id) {
                    out.literal(separator);
                    separator = ",";
                    out.number(id);
                });
                out.literal(*separator == '[' ? "[]" : "]");
                break;
            }
        }
        if (!utf8 && i < 32) notUtf8 |= uint32_t{1} << i;
    }
    out.literal("}");
    if (!notUtf8) return;
    out.literal(",\"");
    out.literal(kNotUtf8Key);
    out.literal("\":[");
    for (size_t i = 0, written = 0; i < count; ++i) {
        if (!(notUtf8 & (uint32_t{1} << i))) continue;
        if (written++) out.literal(",");
        out.string(fields.definition(i).name);
    }
    out.literal("]");
}

void WriteRefusalMembers(const char *error, std::string_view problem, JsonWriter &out) {
    out.literal("\"error\":");
    out.string(error);
    out.literal(",\"problem\":");
    out.string(problem);
}

// The one object writer: a decoded message's when `contract` is set, else the refusal's.
template <class Fields>
void WriteObject(const MessageContract *contract, const Fields &fields, DecodeErrorKind error,
                 std::string_view problem, std::string_view leading, JsonWriter &out) {
    out.literal("{");
    out.literal(leading);
    if (contract)
        WriteMessageMembers(*contract, fields, out);
    else
        WriteRefusalMembers(DecodeErrorName(error), problem, out);
    out.literal("}");
}

}  // namespace

void WriteRefusalJson(const char *error, std::string_view problem, JsonWriter &out) {
    out.literal("{");
    WriteRefusalMembers(error, problem, out);
    out.literal("}");
}

void WriteJson(const MessageReading &reading, std::string_view leading, JsonWriter &out) {
    WriteObject(reading.ok ? reading.contract : nullptr, ReadingFields(reading), reading.error,
                reading.problem, leading, out);
}

void AppendJson(const DecodeResult &result, std::string_view leading, std::string &out) {
    JsonWriter writer;
    WriteObject(result.ok ? result.message.contract : nullptr, DecodedFields(result.message),
                result.error, result.problem, leading, writer);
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
