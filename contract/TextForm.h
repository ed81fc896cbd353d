// A decoded message as lines of text for people: a title, then one aligned "name: value"
// line per field. Texts are shown so that different bytes never look the same and nothing
// in them acts on the terminal: a backslash doubled, printable ASCII and well-formed UTF-8
// as they are, every other byte as \xNN (so the text \x01 shows as \\x01 and the byte 0x01
// as \x01), and the characters that move a terminal's cursor or the direction of what
// follows as \uNNNN: the C1 controls U+0080 to U+009F and the bidirectional controls
// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069).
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
// its entries each in double quotes (a quote inside as \"), separated by blanks.
std::vector<std::string> FieldLines(const DecodedMessage &message);

// A text in that form.
std::string PrintableText(std::string_view bytes);

}  // namespace contract

#endif
