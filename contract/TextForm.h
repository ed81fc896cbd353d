// A decoded message as lines of text for people: a title, then one aligned "name: value"
// line per field. Bytes outside 0x20 to 0x7e are written as \xNN.
#ifndef KIVO_CONTRACT_TEXTFORM_H
#define KIVO_CONTRACT_TEXTFORM_H

#include <string>
#include <string_view>
#include <vector>

#include "DecodedMessage.h"

namespace contract {

// "event 24 NSFDbDeleteNotes", "hook event 501 kivoNoteOpen".
std::string MessageTitle(const MessageContract &contract);

// One line per field, the values lined up after the longest name:
//   path:    apps\orders.nsf
//   noteIds: 1234:1238:2010
// Hexadecimal fields show as written and their value ("8f6 (2294)"); a text list shows
// its entries each in double quotes, separated by blanks.
std::vector<std::string> FieldLines(const DecodedMessage &message);

std::string PrintableText(std::string_view bytes);

}  // namespace contract

#endif
