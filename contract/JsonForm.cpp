// The JSON form of a message (JsonForm.h), written by one writer from the reading over the
// message's bytes, the C++ DecodedMessage's included.
#include "JsonForm.h"

#include "FieldParsing.h"
#include "JsonWriter.h"

namespace contract {

namespace {

// The members of a decoded message's object, "event":ID,"operation":...,"fields":{...}, and
// "notUtf8":[names] when some text was not UTF-8, read from the message's bytes.
void WriteMessageMembers(const MessageReading &reading, JsonWriter &out) {
    const MessageContract &contract = *reading.contract;
    out.literal("\"");
    out.literal(HeaderKey(contract.header));
    out.literal("\":");
    out.number(contract.code);
    out.literal(",\"operation\":");
    out.string(contract.operation);
    out.literal(",\"fields\":{");
    // Bit i: field i held a text that was not UTF-8. A reading that is ok has at most
    // kMostFields fields, since ReadMessage refuses a contract with more.
    static_assert(kMostFields <= 32, "every field of a decoded message has its bit");
    uint32_t notUtf8 = 0;
    const size_t count = contract.fields.size();
    for (size_t i = 0; i < count; ++i) {
        const FieldDefinition &field = contract.fields[i];
        const std::string_view bytes = reading.fields[i];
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
                out.number(FieldNumber(field.kind, bytes));
                break;
            case FieldKind::Flag:
                out.literal(FieldNumber(field.kind, bytes) ? "true" : "false");
                break;
            case FieldKind::Text:
            case FieldKind::SafeText:
                utf8 = out.string(bytes);
                break;
            case FieldKind::TextList: {
                const char *separator = "[";
                ListPieces entries(FieldKind::TextList, bytes);
                for (std::string_view entry; entries.next(entry);) {
                    out.literal(separator);
                    separator = ",";
                    utf8 = out.string(entry) && utf8;
                }
                out.literal(*separator == '[' ? "[]" : "]");
                break;
            }
            case FieldKind::IdList: {
                const char *separator = "[";
                ListPieces ids(FieldKind::IdList, bytes);
                for (std::string_view id; ids.next(id);) {
                    out.literal(separator);
                    separator = ",";
                    out.number(NoteIdOf(id));
                }
                out.literal(*separator == '[' ? "[]" : "]");
                break;
            }
        }
        if (!utf8) notUtf8 |= uint32_t{1} << i;
    }
    out.literal("}");
    if (!notUtf8) return;
    out.literal(",\"");
    out.literal(kNotUtf8Key);
    out.literal("\":[");
    for (size_t i = 0, written = 0; i < count; ++i) {
        if (!(notUtf8 & (uint32_t{1} << i))) continue;
        if (written++) out.literal(",");
        out.string(contract.fields[i].name);
    }
    out.literal("]");
}

void WriteRefusalMembers(const char *error, std::string_view problem, JsonWriter &out) {
    out.literal("\"error\":");
    out.string(error);
    out.literal(",\"problem\":");
    out.string(problem);
}

void WriteRefusalObject(DecodeErrorKind error, std::string_view problem, std::string_view leading,
                        JsonWriter &out) {
    out.literal("{");
    out.literal(leading);
    WriteRefusalMembers(DecodeErrorName(error), problem, out);
    out.literal("}");
}

}  // namespace

void WriteRefusalJson(const char *error, std::string_view problem, JsonWriter &out) {
    out.literal("{");
    WriteRefusalMembers(error, problem, out);
    out.literal("}");
}

// The one writer of a decoded message's object; the C++ result's is its reading's.
void WriteJson(const MessageReading &reading, std::string_view leading, JsonWriter &out) {
    if (!reading.ok) return WriteRefusalObject(reading.error, reading.problem, leading, out);
    out.literal("{");
    out.literal(leading);
    WriteMessageMembers(reading, out);
    out.literal("}");
}

void AppendJson(const DecodeResult &result, std::string_view leading, std::string &out) {
    JsonWriter writer;
    if (result.ok)
        WriteJson(result.message.reading(), leading, writer);
    else
        WriteRefusalObject(result.error, result.problem, leading, writer);
    out += writer.text();
}

void AppendJsonString(std::string_view text, std::string &out) {
    JsonWriter writer;
    writer.string(text);
    out += writer.text();
}

std::string JsonLine(const MessageReading &reading) {
    JsonWriter writer;
    WriteJson(reading, "", writer);
    return std::string(writer.text());
}

std::string JsonLine(const DecodedMessage &message) {
    return JsonLine(message.reading());
}

}  // namespace contract
