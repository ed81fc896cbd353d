// An event line's arguments against the host's argument list for its event.
#include "EventArgumentCheck.h"

namespace scenario {

using standin::ArgumentKind;

// Value32, Value16 and Flag share one word, so a check by keyword cannot tell them apart. None
// leaves the switch and gives "?", as would a value outside the enum.
const char *ArgumentKeyword(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::Database:
            return "db";
        case ArgumentKind::Note:
            return "note";
        case ArgumentKind::IdTable:
            return "idtable";
        case ArgumentKind::Value32:
        case ArgumentKind::Value16:
        case ArgumentKind::Flag:
            return "int";
        case ArgumentKind::Text:
            return "text";
        case ArgumentKind::Unid:
            return "unid";
        case ArgumentKind::Pair:
            return "pair";
        case ArgumentKind::FourValues:
            return "four";
        case ArgumentKind::OneValue:
            return "value";
        case ArgumentKind::Time:
            return "time";
        case ArgumentKind::ItemBlock:
            return "block";
        case ArgumentKind::Skip:
            return "skip";
        case ArgumentKind::None:
            break;
    }
    return "?";
}

std::string ArgumentListText(const standin::HostArgumentList &list) {
    std::string text = "event " + std::to_string(list.eventId) + " (" + list.operation + ") takes";
    const size_t count = list.count();
    if (count == 0) return text + " no arguments";
    for (size_t i = 0; i < count; ++i)
        text += (i == 0 ? ": " : ", ") + std::string(ArgumentKeyword(list.kinds[i]));
    return text;
}

// Walks the host's list and the line's keywords side by side and stops at the first difference, so
// one message names one position even when several are wrong.
std::string ArgumentListMismatch(const standin::HostArgumentList &list,
                                 const std::vector<std::string> &keywords) {
    const size_t count = list.count();
    // Runs to the end of the longer list, which is how both missing and surplus arguments are
    // found.
    for (size_t i = 0; i < count || i < keywords.size(); ++i) {
        const std::string position = "argument " + std::to_string(i + 1);
        std::string problem;
        // The range tests come before the comparison, because it reads both lists at i. The loop
        // condition ensures that when one list has ended, the other still has an entry to name.
        if (i >= keywords.size()) {
            problem = position + " (" + ArgumentKeyword(list.kinds[i]) + ") is missing";
        } else if (i >= count) {
            problem = position + " (" + keywords[i] + ") is one too many";
        } else if (keywords[i] != ArgumentKeyword(list.kinds[i])) {
            // For the list note, skip, int and the keywords note, int, i = 1 gives "argument 2 is
            // int, not skip".
            problem = position + " is " + keywords[i] + ", not " + ArgumentKeyword(list.kinds[i]);
        } else {
            continue;
        }
        return ArgumentListText(list) + "; " + problem;
    }
    // Reached only when both lists have the same length and every keyword matches, two empty lists
    // included.
    return "";
}

}  // namespace scenario
