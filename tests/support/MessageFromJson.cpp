// The values of a decoded message read back from its JSON.
#include "MessageFromJson.h"

#include "Utf8.h"

using Json = nlohmann::ordered_json;

namespace {

bool ValueFromJson(contract::FieldKind kind, const Json &json, contract::FieldValue &value) {
    using contract::FieldKind;
    switch (kind) {
        case FieldKind::Int32:
        case FieldKind::Uint16:
        case FieldKind::NoteId:
        case FieldKind::Hex32:
        case FieldKind::Hex16:
            if (!json.is_number_integer()) return false;
            value.number = json.get<int64_t>();
            return true;
        case FieldKind::Flag:
            if (!json.is_boolean()) return false;
            value.flag = json.get<bool>();
            return true;
        case FieldKind::Text:
        case FieldKind::SafeText:
            if (!json.is_string()) return false;
            value.text = json.get<std::string>();
            return true;
        case FieldKind::TextList:
            if (!json.is_array()) return false;
            for (const Json &entry : json) {
                if (!entry.is_string()) return false;
                value.entries.push_back(entry.get<std::string>());
            }
            return true;
        case FieldKind::IdList:
            if (!json.is_array()) return false;
            for (const Json &id : json) {
                if (!id.is_number_unsigned()) return false;
                value.ids.push_back(id.get<uint32_t>());
            }
            return true;
    }
    return false;
}

}  // namespace

bool MessageFromJson(const Json &object, contract::MessageValues &message, std::string &problem) {
    const bool event = object.contains("event");
    const char *key = event ? "event" : "dbhookevent";
    if (!object.contains(key) || !object[key].is_number_unsigned() || !object.contains("fields")) {
        problem = "neither an event nor a hook event with fields";
        return false;
    }
    message.contract = contract::FindContract(
        event ? contract::Header::Event : contract::Header::HookEvent, object[key].get<unsigned>());
    if (!message.contract) {
        problem = "no contract for it";
        return false;
    }
    const Json &fields = object["fields"];
    if (fields.size() != message.contract->fields.size()) {
        problem = "its field count is not the contract's";
        return false;
    }
    message.values.clear();
    for (const contract::FieldDefinition &field : message.contract->fields) {
        message.values.emplace_back();
        if (!fields.contains(field.name) ||
            !ValueFromJson(field.kind, fields[field.name], message.values.back())) {
            problem = "field " + field.name + " is missing or of another type";
            return false;
        }
    }
    return true;
}

std::string AsJsonGivesIt(std::string_view message) {
    std::string text;
    for (size_t i = 0; i < message.size();) {
        const contract::Utf8Step step = contract::NextUtf8(message.substr(i));
        if (step.valid)
            text += message.substr(i, step.length);
        else
            text += "\xef\xbf\xbd";
        i += step.length;
    }
    return text;
}
