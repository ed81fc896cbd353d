// Fuzz target of the message decoder, as the Kivo task uses it: any bytes go through the C
// interface and the C++ one. Neither may crash; the C interface gives exactly one of a JSON
// object and an error object, and it parses; a decoded message has exactly its contract's
// fields, and written back from its fields, or from its JSON, it is its input again (as
// far as the JSON can hold it: ill-formed UTF-8 there is U+FFFD). Any difference aborts.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>
#include <string>

#include "MessageDecoder.h"
#include "MessageEncoder.h"
#include "MessageFromJson.h"
#include "kivo_decode.h"

namespace {

using Json = nlohmann::ordered_json;

void Fail(const char *what, const std::string &input) {
    fprintf(stderr, "decoder: %s\n  input: %s\n", what, input.substr(0, 200).c_str());
    abort();
}

void CheckDecoded(const contract::DecodeResult &result, const Json &json,
                  const std::string &input) {
    const contract::MessageContract &contract = *result.message.contract;
    if (result.message.fields.size() != contract.fields.size() ||
        json["fields"].size() != contract.fields.size())
        Fail("the field count is not the contract's", input);
    if (contract::EncodeMessage(result.message) != input)
        Fail("written back from its fields it is not its input", input);
    contract::DecodedMessage fromJson;
    std::string problem;
    if (!MessageFromJson(json, fromJson, problem)) Fail(problem.c_str(), input);
    if (contract::EncodeMessage(fromJson) != AsJsonGivesIt(input))
        Fail("written back from its JSON it is not its input", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string input(reinterpret_cast<const char *>(data), size);
    char *error = nullptr;
    char *text = kivo_decode_json(input.data(), input.size(), &error);
    if ((text == nullptr) == (error == nullptr))
        Fail("not exactly one of the JSON and the error", input);
    const Json json = Json::parse(text ? text : error, nullptr, false);
    kivo_free(text);
    kivo_free(error);
    if (json.is_discarded() || !json.is_object()) Fail("the JSON does not parse", input);

    const contract::DecodeResult result = contract::DecodeMessage(input);
    if (result.ok != (text != nullptr)) Fail("the C and C++ interfaces disagree", input);
    if (result.ok)
        CheckDecoded(result, json, input);
    else if (!json.contains("error") || !json["problem"].is_string())
        Fail("a refusal without its error and problem", input);
    return 0;
}
