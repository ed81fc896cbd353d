// The argument slots of every reported operation, as the fuzzer decodes them, built from
// the stand-in host's argument lists.
#include "EventSignatures.h"

namespace {

std::string SlotsOf(standin::ArgumentKind kind) {
    using standin::ArgumentKind;
    switch (kind) {
        case ArgumentKind::Text:
            return "t";
        case ArgumentKind::Unid:
        case ArgumentKind::Pair:
        case ArgumentKind::FourValues:
        case ArgumentKind::OneValue:
            return "v";
        // The skipped slot still needs its character, since a character's index is its argument
        // position; DecodeArgument reads it as an int.
        case ArgumentKind::Skip:
            return "-";
        case ArgumentKind::Time:
        case ArgumentKind::ItemBlock:
            // These kinds take two slots, so a list of Text, Time, Pair gives "tiiv" and the pair
            // lands at index 3.
            return "ii";
        default:
            return "i";
    }
}

std::vector<EventSignature> BuildSignatures() {
    std::vector<EventSignature> signatures;
    for (size_t row = 0; row < standin::kHostArgumentListCount; ++row) {
        const standin::HostArgumentList &list = standin::kHostArgumentLists[row];
        EventSignature signature{list.eventId, ""};
        for (size_t i = 0; i < list.count(); ++i) signature.slots += SlotsOf(list.kinds[i]);
        signatures.push_back(signature);
    }
    return signatures;
}

}  // namespace

const std::vector<EventSignature> &EventSignatures() {
    // Built once on first use and never changed after, so the pointers FindSignature returns into
    // it stay valid between inputs.
    static const std::vector<EventSignature> signatures = BuildSignatures();
    return signatures;
}

// Gives the first row with this id, or null when there is none; DecodeEvent then lets the input
// pick each argument's kind.
const EventSignature *FindSignature(WORD eventId) {
    for (const EventSignature &signature : EventSignatures()) {
        if (signature.eventId == eventId) return &signature;
    }
    return nullptr;
}
