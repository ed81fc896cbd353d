// The values of a decoded message read back from the JSON kivo-decode prints for it, for
// the tests that write a message again from its fields.
#ifndef KIVO_TESTS_SUPPORT_MESSAGEFROMJSON_H
#define KIVO_TESTS_SUPPORT_MESSAGEFROMJSON_H

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "MessageEncoder.h"

// The fields of the object's "fields", by the contract of its "event" or "dbhookevent";
// false, with `problem` set, when the object does not fit a contract (a field missing, or
// of another JSON type, or one too many).
bool MessageFromJson(const nlohmann::ordered_json &object, contract::MessageValues &message,
                     std::string &problem);

// The message as its JSON can give it back: each maximal subpart of ill-formed UTF-8 as
// one U+FFFD, as the JSON writes it.
std::string AsJsonGivesIt(std::string_view message);

#endif
