// A decoded message as one line of JSON.
#include "JsonForm.h"

#include <nlohmann/json.hpp>

namespace contract {

namespace {

using Json = nlohmann::ordered_json;

Json FieldJson(const DecodedField &field) {
    const FieldValue &value = field.value;
    switch (field.definition->kind) {
        case FieldKind::Int32:
        case FieldKind::Uint16:
        case FieldKind::Hex32:
        case FieldKind::Hex16:
            return value.number;
        case FieldKind::Flag:
            return value.flag;
        case FieldKind::Text:
        case FieldKind::SafeText:
            return value.text;
        case FieldKind::TextList:
            return value.entries;
        case FieldKind::IdList:
            return value.ids;
    }
    return nullptr;
}

}  // namespace

std::string JsonLine(const DecodedMessage &message) {
    const MessageContract &contract = *message.contract;
    Json fields = Json::object();
    for (const DecodedField &field : message.fields)
        fields[field.definition->name] = FieldJson(field);
    Json object;
    object[contract.header == Header::Event ? "event" : "dbhookevent"] = contract.code;
    object["operation"] = contract.operation;
    object["fields"] = std::move(fields);
    // Replacing what is not UTF-8 keeps dump from throwing on a host's non-UTF-8 text.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace contract
