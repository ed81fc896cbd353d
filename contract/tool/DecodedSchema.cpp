// The JSON Schema of a decoded message, written from the contract table.
#include "DecodedSchema.h"

#include "JsonForm.h"
#include "JsonTypes.h"
#include "MessageContract.h"

namespace contract {

namespace {

std::string BranchName(const MessageContract &contract) {
    return std::string(HeaderKey(contract.header)) + "-" + std::to_string(contract.code);
}

Json Branch(const MessageContract &contract) {
    Json properties = Json::object(), required = Json::array(), texts = Json::array();
    for (const FieldDefinition &field : contract.fields) {
        Json schema = KindSchema(field.kind);
        schema["description"] = field.meaning;
        properties[field.name] = std::move(schema);
        required.push_back(field.name);
        if (IsFreeText(field.kind)) texts.push_back(field.name);
    }
    const std::string key = HeaderKey(contract.header);
    Json branch = {
        {"title", (contract.header == Header::Event ? "event " : "hook event ") +
                      std::to_string(contract.code) + " " + contract.operation},
        {"type", "object"},
        {"properties",
         {{"file", {{"type", "string"}, {"description", "the file read, when there were several"}}},
          {"line", {{"type", "integer"}, {"minimum", 1}, {"description", "its line in its input"}}},
          {key, {{"const", contract.code}}},
          {"operation", {{"const", contract.operation}}},
          {"fields",
           {{"type", "object"},
            {"properties", std::move(properties)},
            {"required", std::move(required)},
            {"additionalProperties", false}}}}},
        {"required", {key, "operation", "fields"}},
        {"additionalProperties", false},
    };
    if (!texts.empty())
        branch["properties"][kNotUtf8Key] = {
            {"type", "array"},
            {"items", {{"type", "string"}, {"enum", std::move(texts)}}},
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
        branches.push_back({{"$ref", "#/$defs/" + BranchName(contract)}});
        definitions[BranchName(contract)] = Branch(contract);
    }
    const Json schema = {
        {"$schema", "https://json-schema.org/draft/2020-12/schema"},
        {"title", "A message of \"MQ$KIVO\" as kivo-decode decodes it"},
        {"description",
         std::string("One JSON object of kivo-decode's output, or of kivo_decode_json, for "
                     "contract ") +
             kContractVersion +
             ". Generated from contract/ContractTable.cpp by kivo-decode --schema."},
        {"oneOf", std::move(branches)},
        {"$defs", std::move(definitions)},
    };
    return DocumentText(schema);
}

}  // namespace contract
