// The JSON Schema of a decoded message, written from the contract table.
#include "DecodedSchema.h"

#include "JsonForm.h"
#include "JsonTypes.h"
#include "MessageContract.h"
#include "MessageDecoder.h"

namespace contract {

namespace {

// The branch's name, for its title and its definition: a name a reader generated from the
// schema gives the type of the message ("Event24NSFDbDeleteNotes", "HookEvent501KivoNoteOpen").
std::string BranchName(const MessageContract &contract) {
    std::string operation = contract.operation;
    // Only a leading ASCII a to z is raised, by its distance from 'a': "noteOpen" would become
    // "NoteOpen", while "NSFDbDeleteNotes" stays as it is. The empty test guards the look at the
    // first character.
    if (!operation.empty() && operation[0] >= 'a' && operation[0] <= 'z')
        operation[0] = static_cast<char>(operation[0] - 'a' + 'A');
    // The header and code keep names apart when two messages share an operation. The name is a key
    // under $defs, where an equal one would overwrite the earlier definition.
    return (contract.header == Header::Event ? "Event" : "HookEvent") +
           std::to_string(contract.code) + operation;
}

// What every object of the stream may carry before its own members.
Json Position() {
    // Neither member goes into a branch's required list, since file is written only for several
    // inputs and kivo_decode_json gives no line. They must still be listed, because the branches
    // forbid additional properties.
    return {
        {"file", {{"type", "string"}, {"description", "the file read, when there were several"}}},
        {"line", {{"type", "integer"}, {"minimum", 1}, {"description", "its line in its input"}}}};
}

// A refused message, as --errors=json writes it into the stream.
Json RefusedBranch() {
    Json errors = Json::array();
    for (DecodeErrorKind error : AllDecodeErrors()) errors.push_back(DecodeErrorName(error));
    Json properties = Position();
    // Titled as the branch's other values are (see Branch).
    properties["error"] = {{"title", "RefusedMessageErrorName"},
                           {"type", "string"},
                           {"enum", std::move(errors)},
                           {"description", "why the message was refused (docs/messages.md)"}};
    properties["problem"] = {{"type", "string"}, {"description", "what is wrong, in words"}};
    return {
        {"title", "RefusedMessage"},
        {"description", "a message that does not decode (kivo-decode --errors=json)"},
        {"type", "object"},
        {"properties", std::move(properties)},
        {"required", {"error", "problem"}},
        {"additionalProperties", false},
    };
}

// Every enum and const is titled with its branch's name and what its value names
// ("Event24NSFDbDeleteNotesOperationName"): a generated reader names an untitled one's type
// after its member, and a member's name can be a language's own ("error" made an enum Error
// that hides JavaScript's). The branch's name makes each title unique, so that
// json-schema-to-typescript gives every branch types of its own; quicktype, which merges
// the branches, names a merged type after the titles' common end ("OperationName").
Json Branch(const MessageContract &contract) {
    const std::string name = BranchName(contract);
    Json properties = Json::object(), required = Json::array(), texts = Json::array();
    for (const FieldDefinition &field : contract.fields) {
        Json schema = KindSchema(field.kind);
        schema["description"] = field.meaning;
        properties[field.name] = std::move(schema);
        required.push_back(field.name);
        if (IsFreeText(field.kind)) texts.push_back(field.name);
    }
    const std::string key = HeaderKey(contract.header);
    Json members = Position();
    members[key] = {{"title", name + "Code"}, {"type", "integer"}, {"const", contract.code}};
    members["operation"] = {
        {"title", name + "OperationName"}, {"type", "string"}, {"const", contract.operation}};
    members["fields"] = {{"type", "object"},
                         {"properties", std::move(properties)},
                         {"required", std::move(required)},
                         {"additionalProperties", false}};
    Json branch = {
        {"title", name},
        {"description", (contract.header == Header::Event ? "event " : "hook event ") +
                            std::to_string(contract.code) + ", " + contract.operation},
        {"type", "object"},
        {"properties", std::move(members)},
        {"required", {key, "operation", "fields"}},
        {"additionalProperties", false},
    };
    if (!texts.empty())
        branch["properties"][kNotUtf8Key] = {
            {"type", "array"},
            {"items",
             {{"title", name + "TextFieldName"}, {"type", "string"}, {"enum", std::move(texts)}}},
            {"minItems", 1},
            {"uniqueItems", true},
            {"description",
             "the fields whose text, or an entry of whose text list, was not UTF-8: their "
             "strings hold U+FFFD in place of each ill-formed part, so they are not the "
             "host's bytes; absent when every text was UTF-8"}};
    return branch;
}

}  // namespace

std::string DecodedSchema() {
    Json branches = Json::array(), definitions = Json::object();
    for (const MessageContract &contract : AllContracts()) {
        // The reference and the definition both take their name from BranchName, so each $ref
        // finds its entry under $defs.
        branches.push_back({{"$ref", "#/$defs/" + BranchName(contract)}});
        definitions[BranchName(contract)] = Branch(contract);
    }
    branches.push_back({{"$ref", "#/$defs/RefusedMessage"}});
    definitions["RefusedMessage"] = RefusedBranch();
    const Json schema = {
        {"$schema", "https://json-schema.org/draft/2020-12/schema"},
        {"title", "KivoMessage"},
        {"description",
         std::string("A message of \"MQ$KIVO\" as kivo-decode decodes it: one JSON object of "
                     "its output, a decoded message or (with --errors=json) a refused one, or "
                     "of kivo_decode_json, for contract ") +
             kContractVersion +
             ". Generated from contract/ContractTable.cpp by kivo-decode --schema."},
        {"oneOf", std::move(branches)},
        {"$defs", std::move(definitions)},
    };
    return DocumentText(schema);
}

}  // namespace contract
