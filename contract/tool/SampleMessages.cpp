// The sample corpus: variations of each message's example, built as fields and written by
// the encoder, so that every sample is a message the add-ins could send.
#include "SampleMessages.h"

#include <stdint.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "JsonForm.h"
#include "MessageDecoder.h"
#include "MessageEncoder.h"

namespace contract {

namespace {

const char kIntroduction[] =
    R"(# Sample messages of the "MQ$KIVO" contract @VERSION@, for the Kivo task's own tests.
# Generated from contract/ContractTable.cpp by kivo-decode --samples; docs/messages.md
# explains every form.
#
# Each message stands on a line of its own, and the line after it is what kivo-decode
# prints for it with --errors=json, without "line": the decoded message, or the error of a
# message it refuses. Lines that begin with "#" and empty lines are no messages.
)";

const char kCommaText[] = "comma,inside";

using Change = std::function<void(const FieldDefinition &, FieldValue &, size_t)>;

// The example's fields with `change` applied to each (given the field's position).
MessageValues Varied(const MessageContract &contract, const Change &change) {
    MessageValues message = ValuesOf(DecodeMessage(contract.example).message);
    for (size_t i = 0; i < message.values.size(); ++i)
        change(contract.fields[i], message.values[i], i);
    return message;
}

void Zero(const FieldDefinition &, FieldValue &value, size_t) {
    value.number = 0;
    value.flag = false;
    value.text.clear();
    value.entries.clear();
    value.ids.clear();
}

// -1 and the largest values; lists of one entry.
void AllBitsSet(const FieldDefinition &field, FieldValue &value, size_t) {
    switch (field.kind) {
        case FieldKind::Int32:
            value.number = -1;
            break;
        case FieldKind::Uint16:
        case FieldKind::Hex16:
            value.number = UINT16_MAX;
            break;
        case FieldKind::NoteId:
        case FieldKind::Hex32:
            value.number = UINT32_MAX;
            break;
        case FieldKind::Flag:
            value.flag = true;
            break;
        case FieldKind::TextList:
            if (value.entries.empty()) value.entries.push_back("CN=Audit/O=Org");
            value.entries.resize(1);
            break;
        case FieldKind::IdList:
            value.ids = {UINT32_MAX};
            break;
        case FieldKind::Text:
        case FieldKind::SafeText:
            break;
    }
}

// The ends of each range: the smallest and largest signed value in turn, the note IDs
// whose top bit is set.
void RangeEnds(const FieldDefinition &field, FieldValue &value, size_t position) {
    switch (field.kind) {
        case FieldKind::Int32:
            value.number = position % 2 ? INT32_MAX : INT32_MIN;
            break;
        case FieldKind::NoteId:
        case FieldKind::Hex32:
            value.number = 0x80000000u;
            break;
        case FieldKind::Hex16:
            value.number = 0x8000;
            break;
        case FieldKind::IdList:
            value.ids = {0, INT32_MAX, 0x80000000u, UINT32_MAX};
            break;
        default:
            break;
    }
}

// The example with a comma inside the text at `position`.
MessageValues WithComma(const MessageContract &contract, size_t position) {
    return Varied(contract, [position](const FieldDefinition &field, FieldValue &value, size_t i) {
        if (i != position) return;
        if (field.kind == FieldKind::TextList)
            value.entries = {kCommaText};
        else
            value.text = kCommaText;
    });
}

class Corpus {
public:
    void comment(const std::string &text) { text_ += "\n# " + text + "\n"; }

    // Adds the message and what it decodes to, once.
    void add(const std::string &message) {
        if (std::find(added_.begin(), added_.end(), message) != added_.end()) return;
        added_.push_back(message);
        text_ += message + "\n";
        AppendJson(DecodeMessage(message), "", text_);
        text_ += "\n";
    }

    std::string text() const { return text_; }

private:
    std::string text_;
    std::vector<std::string> added_;
};

void AddSamples(const MessageContract &contract, Corpus &corpus) {
    corpus.comment((contract.header == Header::Event ? "event " : "hook event ") +
                   std::to_string(contract.code) + " " + contract.operation);
    corpus.add(contract.example);
    corpus.add(EncodeMessage(Varied(contract, Zero)));
    corpus.add(EncodeMessage(Varied(contract, AllBitsSet)));
    corpus.add(EncodeMessage(Varied(contract, RangeEnds)));
    // A comma in the first text where the message still decodes, and in the first where it
    // makes the message ambiguous.
    bool decodable = false, ambiguous = false;
    for (size_t i = 0; i < contract.fields.size(); ++i) {
        if (!IsFreeText(contract.fields[i].kind)) continue;
        const std::string message = EncodeMessage(WithComma(contract, i));
        const DecodeResult result = DecodeMessage(message);
        if (result.ok && !decodable) {
            decodable = true;
            corpus.add(message);
        } else if (!result.ok && result.error == DecodeErrorKind::Ambiguous && !ambiguous) {
            ambiguous = true;
            corpus.add(message);
        }
    }
}

// A message of exactly `length` bytes: the header and one text of the right length.
std::string OfLength(const char *header, const char *tail, size_t length) {
    const std::string fixed = std::string(header) + tail;
    return std::string(header) + std::string(length - fixed.size(), 'x') + tail;
}

}  // namespace

std::string SampleMessages() {
    Corpus corpus;
    for (const MessageContract &contract : AllContracts()) AddSamples(contract, corpus);

    corpus.comment(
        "the longest messages the add-ins send: an event of 65535 bytes, a hook "
        "event of 255");
    corpus.add(OfLength("[[event:4]];", "", MaxMessageLength(Header::Event)));
    corpus.add(OfLength("[[dbhookevent:501]];", ",apps/orders.nsf,8f6,0",
                        MaxMessageLength(Header::HookEvent)));
    corpus.comment("what the add-ins never send: one byte more, an event id over 65535");
    corpus.add(OfLength("[[event:4]];", "", MaxMessageLength(Header::Event) + 1));
    corpus.add(OfLength("[[dbhookevent:501]];", ",apps/orders.nsf,8f6,0",
                        MaxMessageLength(Header::HookEvent) + 1));
    corpus.add("[[event:65536]];apps\\orders.nsf,CN=Admin/O=Org");

    std::string text = kIntroduction;
    const std::string marker = "@VERSION@";
    text.replace(text.find(marker), marker.size(), kContractVersion);
    return text + corpus.text();
}

}  // namespace contract
