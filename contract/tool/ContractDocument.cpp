// The machine-readable contract, docs/messages.json.
#include "ContractDocument.h"

#include "JsonTypes.h"
#include "MessageContract.h"
#include "MessageReading.h"

namespace contract {

namespace {

// Markdown's backquotes are for the reference; the JSON texts are plain.
std::string Plain(const char *text) {
    // Drops every backquote, paired or not, and reads up to the terminating zero, so `text` must
    // not be null.
    std::string plain;
    for (const char *c = text; *c; ++c)
        if (*c != '`') plain += *c;
    return plain;
}

Json Headers() {
    // Each inner list of name and value pairs becomes one object. "form" is written out here while
    // "prefix" comes from HeaderPrefix, so a change to a header has to be made in both places.
    // Only the event header has "maxCode"; the hook's two codes are named in "codes".
    return Json::array({
        {{"key", HeaderKey(Header::Event)},
         {"form", "[[event:ID]];"},
         {"prefix", HeaderPrefix(Header::Event)},
         {"suffix", "]];"},
         {"codes", "the event id in decimal, 0 to 65535, no sign, no leading zeros"},
         {"maxCode", kMaxEventId},
         {"addin", "kivoEmBridge"},
         {"maxLength", MaxMessageLength(Header::Event)}},
        {{"key", HeaderKey(Header::HookEvent)},
         {"form", "[[dbhookevent:CODE]];"},
         {"prefix", HeaderPrefix(Header::HookEvent)},
         {"suffix", "]];"},
         {"codes", "501 for a note open, 500 for a note update"},
         {"addin", "kivoDbHook"},
         {"maxLength", MaxMessageLength(Header::HookEvent)}},
    });
}

Json Kinds() {
    // Starting from an explicit array gives an empty list rather than null when nothing is added.
    Json kinds = Json::array();
    // Only "written" passes through Plain; the name and the decoded form go in as KindName and
    // KindDecoded give them.
    for (FieldKind kind : AllKinds())
        kinds.push_back({{"kind", KindId(kind)},
                         {"name", KindName(kind)},
                         {"written", Plain(KindForm(kind))},
                         {"decoded", KindDecoded(kind)},
                         {"json", KindSchema(kind)},
                         {"freeText", IsFreeText(kind)}});
    return kinds;
}

Json Errors() {
    Json errors = Json::array();
    for (DecodeErrorKind error : AllDecodeErrors())
        errors.push_back(
            {{"error", DecodeErrorName(error)}, {"meaning", Plain(DecodeErrorMeaning(error))}});
    return errors;
}

Json Rules() {
    // The separators and the prose are literals, not read from the decoder, so a change to the
    // message form must be carried over here by hand. The headers, kinds and errors are built by
    // the functions above and nested in place.
    return {
        {"queue", "MQ$KIVO"},
        {"message",
         "the bytes put on the queue: no terminating zero, no line end; an event without "
         "fields is its header alone"},
        {"headers", Headers()},
        {"fieldSeparator", ","},
        {"textListSeparator", "**"},
        {"idListSeparator", ":"},
        {"escaping",
         "none: a comma, \"**\", \":\" or \"]\" inside a text is sent unchanged; the decoder "
         "reads a message by the kinds of its fields and refuses it as ambiguous when the "
         "extra commas could belong to more than one text"},
        {"texts", "the host's bytes, not necessarily UTF-8"},
        {"kinds", Kinds()},
        {"decoded",
         "a decoded message is an object {\"event\" (or \"dbhookevent\"): its code, "
         "\"operation\", \"fields\": each field by name}, a refused one {\"error\", "
         "\"problem\"}; kivo-decode puts \"line\" (and \"file\" when it reads several) "
         "first; decoded-message.schema.json is their schema"},
        {"errors", Errors()},
    };
}

Json Message(const MessageContract &contract) {
    // A message without fields keeps "fields" as an empty list, so each message object has the
    // same keys.
    Json fields = Json::array();
    for (const FieldDefinition &field : contract.fields)
        fields.push_back(
            {{"name", field.name}, {"kind", KindId(field.kind)}, {"meaning", field.meaning}});
    // "decoded" is computed from the example by DecodedJson on each run rather than stored beside
    // it, so a changed example brings its new result along. `fields` is moved from and not used
    // afterwards.
    return {{"header", HeaderKey(contract.header)},    {"code", contract.code},
            {"operation", contract.operation},         {"fields", std::move(fields)},
            {"refusals", contract.refusals},           {"example", contract.example},
            {"decoded", DecodedJson(contract.example)}};
}

}  // namespace

std::string ContractDocument() {
    // The messages keep the order of AllContracts.
    Json messages = Json::array();
    for (const MessageContract &contract : AllContracts()) messages.push_back(Message(contract));
    // The rules are built once for the whole document and stand beside the messages; DocumentText
    // then turns the finished value into the text that is returned.
    const Json document = {
        {"contractVersion", kContractVersion},
        {"description",
         "The messages the Kivo server add-ins put on the queue \"MQ$KIVO\" for the Kivo "
         "task. Generated from contract/ContractTable.cpp by kivo-decode --contract-json; "
         "docs/messages.md says the same in words."},
        {"rules", Rules()},
        {"messages", std::move(messages)},
    };
    return DocumentText(document);
}

}  // namespace contract
