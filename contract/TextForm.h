// A decoded message as lines of text for people: a title, then one aligned "name: value"
// line per field. A text is shown so that two different texts never look the same on a
// terminal and nothing in it acts on the terminal: what is shown as it is, is a character
// that is drawn and takes its own place.
//   - Shown as they are: printable ASCII but the backslash, and the letters, digits,
//     punctuation and symbols of Unicode (its version in EscapedCodePoints.h).
//   - A backslash is doubled, so that an escape is never part of the text.
//   - An ASCII control, and each byte that is not part of well-formed UTF-8, is \xNN (the
//     text \x01 shows as \\x01, the byte 0x01 as \x01).
//   - Every other code point is \uNNNN (\UNNNNNNNN above U+FFFF): the C1 controls (U+009B
//     starts a command as ESC [ does); format characters (zero-width U+200B to U+200D,
//     U+2060 to U+2064, U+FEFF, the soft hyphen, the bidirectional controls U+061C, U+200E,
//     U+200F, U+202A to U+202E and U+2066 to U+2069, which reorder what follows, the tags
//     U+E0000 to U+E007F); every space but U+0020 (U+00A0, U+3000, ...) and the blank
//     Hangul fillers and Braille pattern; the line and paragraph separators U+2028 and
//     U+2029; combining marks, which are drawn onto the character before them (an "e"
//     then U+0301 shows as e\u0301, the precomposed U+00E9 as itself), the variation
//     selectors U+FE00 to U+FE0F and U+E0100 to U+E01EF among them; private use, and code
//     points unassigned in that version of Unicode, which have no agreed look.
// Not escaped: letters of other scripts that look like Latin ones (Cyrillic "а" beside "a")
// are drawn, and differ from them in their code point alone; telling them apart is not
// what this form does.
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
// its entries each in double quotes (a quote inside as \"), separated by blanks. No lines
// for a reading that is not ok.
std::vector<std::string> FieldLines(const MessageReading &reading);
std::vector<std::string> FieldLines(const DecodedMessage &message);

// A text in that form.
std::string PrintableText(std::string_view bytes);

}  // namespace contract

#endif
