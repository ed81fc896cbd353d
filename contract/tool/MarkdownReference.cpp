// The message reference, docs/messages.md: the general rules, then one section per message
// from the contract table, with its example decoded.
#include "MarkdownReference.h"

#include <stdio.h>

#include "EscapedCodePoints.h"
#include "JsonForm.h"
#include "MessageContract.h"
#include "MessageDecoder.h"
#include "TextExamples.h"
#include "Utf8.h"

namespace contract {

namespace {

// Builds the whole Markdown reference as one string and returns it, writing no file itself.
// MarkdownReference starts from GeneralRules, which copies the raw-string template below and fills
// each @NAME@ marker with a value or table computed from the contract, the decoder's error list
// and the text examples. It then appends Index and one Section per contract; both walk
// AllContracts(), so the rows and the sections come in the same order. Index links to the headings
// of Section, which ties Anchor to Title. In the template, the characters )" would end the literal
// early, and each marker has to stay present for Replace to find it.
const char kGeneralRules[] = R"(# The messages on "MQ$KIVO"

The two add-ins report each successful operation of the server as one message on the server
message queue "MQ$KIVO", which the Kivo task reads. This reference lists every message they
send: first the rules all messages follow, then one section per event with its fields in
order, when nothing is sent, and an example.

This file is generated from the contract table (`contract/ContractTable.cpp`) by
`kivo-decode --markdown > docs/messages.md`; a test fails when the two differ. The same
table gives the machine-readable contract, [`messages.json`](messages.json)
(`kivo-decode --contract-json`), the JSON Schema of a decoded message,
[`decoded-message.schema.json`](decoded-message.schema.json) (`kivo-decode --schema`), and
sample messages with what each decodes to, [`sample-messages.txt`](sample-messages.txt)
(`kivo-decode --samples`).

A program may take its types from the schema. json-schema-to-typescript gives one type per
message (`Event24NSFDbDeleteNotes`, `HookEvent501KivoNoteOpen`, `RefusedMessage`), in a
union whose branches the member `error`, or `event` or `dbhookevent` with its number, tell
apart; quicktype merges the union's branches into one type whose members are all optional,
and its `Convert` checks a message only against that. Every enum and const of the schema has a title of its
own, so that no generated type is named after a language's own (an `Error` that hides
JavaScript's).

This is version @CONTRACT_VERSION@ of the contract, a version of its own apart from the
add-ins': it is raised whenever the form of a message changes.

## The header

| add-in | header | then |
|---|---|---|
| extension-manager add-in (`kivoEmBridge`) | `[[event:ID]];`, ID in decimal, 0 to 65535 | the event's fields |
| database-hook add-in (`kivoDbHook`) | `[[dbhookevent:CODE]];`, 501 for a note open, 500 for a note update | user, path, note ID, flags |

A message is the bytes put on the queue: no terminating zero and no line end. An event
without fields is sent as its header alone (`[[event:69]];`). An event message is at most
65535 bytes (the queue's 16-bit length), a database-hook message at most 255 bytes (the
add-in's 256-byte buffer).

## Fields

Fields follow the header in a fixed order, separated by single commas, with no names and no
type marks: the event id says which fields come. Each field is of one of these kinds:

@KINDS@

Where an event sends the user name of a database, it is the event's last field.

## One number per note

A note ID is a 32-bit value. The extension-manager add-in writes it as a signed decimal
(`%d`), the database-hook add-in in hexadecimal, so the note 0x80000001 is sent as
`-2147483647` in an event and as `80000001` in a hook event. The decoder reads every note
ID (a field of the kind note ID, every entry of an ID list, and the hook events' `noteId`)
as the unsigned 32-bit ID: 2147483649 in both, so hook and event messages can be joined on
the note. Every other integer keeps its meaning: a signed 32-bit integer stays signed (`-1`
is -1), a 16-bit value lies between 0 and 65535.

## When nothing is sent

- Only a successful operation is reported; a failed one (a status other than 0) sends nothing.
- Each event below lists the tests that make its add-in send nothing for a successful
  operation. The operation itself goes on unchanged either way.
- A message of more than 65535 bytes, which the queue's 16-bit length cannot carry (a mail
  to very many recipients, a very long ID list), is not sent. Nor is a message that the
  extension-manager add-in could not build whole for lack of memory: a message is sent
  complete or not at all.
- A database-hook message of more than 255 bytes (a very long user name together with a
  long path) is not sent.
- Until the Kivo task has created "MQ$KIVO", every message is dropped: the add-ins never
  create the queue, and never retry or log a message they could not put.
- Inside the Kivo task's own process the add-ins install nothing, so it reports nothing.

## Console lines

The add-ins also write to the server console; these lines never go to the queue. On Linux,
loaded into the server's or client's main process, each add-in writes
`[Quorlan:] kivoEmBridge Loaded` or `[Quorlan:] kivoDbHook Loaded`, and in the Kivo task
`[Quorlan:] IsKivoProcess == TRUE`. The Windows extension-manager add-in writes the line
"LOADING" for every notification whose status is 0, before it looks at the event, also when
it then sends nothing.

## Texts are not escaped

A comma, `**`, `:` or `]` inside a text is sent unchanged, so a path such as `apps\a,b.nsf`
makes the message seem to carry one field more. The decoder (`contract/MessageDecoder.h`,
used by `kivo-decode`) reads such a message by the kinds of the fields: in a reading, every
text takes one or more neighbouring comma-separated pieces and every other field exactly one
piece in its own form. It decodes the message when exactly one reading fits, and otherwise
reports it as ambiguous and names the texts that could hold the extra commas, rather than
guessing. A message whose one reading has a number, flag or ID list out of its form is
refused as a bad value. So:

- a message with exactly as many pieces as its event has fields has one reading;
- so has every message of an event with at most one text, its other fields taken by count
  from both ends: @SINGLE_TEXT_EVENTS@;
- with two or more texts it decodes when the fields between them settle where the commas
  belong (`[[event:5]];apps\a,b.nsf,2310,0,CN=Admin/O=Org` has only one reading), and is
  ambiguous when they do not (`[[event:2]];apps\a,b.nsf,CN=Admin/O=Org` could be the path
  `apps\a` and the user `b.nsf,CN=Admin/O=Org`).

An entry of a text list that holds `**` cannot be told from two entries, and a list with one
empty entry looks like a list without entries; the decoder reads `**` as a joint and an
empty field as no entries.

Nor are line ends escaped: a text that holds a line end (a CR or LF byte) is sent as it is.
A capture that writes one message per line then splits such a message into two lines, which
decode as two broken messages, or not at all. Written with a NUL byte after each message
instead, and read with `kivo-decode -z`, every message comes back exactly: a message never
holds a zero byte, since the add-ins' texts end at their terminating zero.

## Texts that are not UTF-8, and characters that act on a reader

Texts are the host's bytes and need not be UTF-8. The decoder library gives them exactly:
the C interface's `kivo_decode` (a text's bytes with their length) and the C++
`DecodeMessage`. The JSON of `kivo-decode` and `kivo_decode_json` is always valid UTF-8: it
keeps well-formed UTF-8 as it is and writes each maximal subpart of an ill-formed sequence
as one U+FFFD, as Unicode recommends. A maximal subpart is the longest start of a sequence
that could still have become well-formed, or else a single byte, so a sequence that breaks
off after two of its three bytes gives one U+FFFD, and `caf\xe9\xff` gives `caf` and two.
An object with such a text names its field in `"notUtf8":["path"]`, after `"fields"`, so
that a reader knows that string is not the host's text. The JSON writes as `\uNNNN`, beside
the controls of ASCII, the characters that would act on a terminal that shows it raw: the
C1 controls U+0080 to U+009F (U+009B starts a command as ESC `[` does) and the
bidirectional controls U+061C, U+200E, U+200F, U+202A to U+202E and U+2066 to U+2069, which
reorder what follows; and U+2028 and U+2029, since they end a line in JavaScript. The
string is the same: a JSON reader gives the same characters back.

The `--text` form is for people at a terminal, and two different texts never look the same
in it: it shows a backslash doubled, every byte that is neither printable ASCII nor part of
well-formed UTF-8 as `\xNN` (so the text `\x01`, shown `\\x01`, and the byte 0x01, shown
`\x01`, differ), and as `\uNNNN` (`\UNNNNNNNN` above U+FFFF) every character that a
terminal shows as nothing, as a blank, or drawn onto what stands beside it: the C1 controls;
format characters (zero-width characters such as U+200B and U+FEFF, the bidirectional
controls, the tags U+E0000 to U+E007F); every space but U+0020; the line and paragraph
separators; combining marks and variation selectors, so that an "e" followed by U+0301
shows as `e\u0301` while the single character U+00E9 shows as itself; private use and
unassigned code points (the decoder follows @UNICODE@). It does not mark letters of other
scripts that look like Latin ones, such as Cyrillic "а": they are drawn, and differ in
their code point. A refused message's problem quotes the message in the same form.

@TEXT_EXAMPLES@

## Refused messages

A message the decoder cannot read is refused with one of these errors, tested in this order:

@ERRORS@

The first three are messages the add-ins can never send.

## Decoding messages

`kivo-decode` (in `build/<preset>/bin`, or `bin/` of the installed package) reads messages
one per line, from the files it is given or from standard input (also for `-`; `--` ends
the options), and prints one JSON object per message, on a line of its own. Each object
carries `"line"`, the message's line in its input, and `"file"` when several files are
read:

    $ echo '[[event:24]];apps\orders.nsf,1234:1238:2010,CN=Admin/O=Org' | build/linux/bin/kivo-decode
    {"line":1,"event":24,"operation":"NSFDbDeleteNotes","fields":{"path":"apps\\orders.nsf","noteIds":[1234,1238,2010],"user":"CN=Admin/O=Org"}}

Empty lines are skipped, and a CR before a line's LF is removed (captures made on Windows);
a line of more than 1 MiB is refused as too long without being kept in memory.
A message that does not decode is reported on standard error as `FILE:LINE: error: problem`;
with `--errors=json` it becomes an object in the same output instead,
`{"line":29,"error":"ambiguous","problem":"…"}`, so that every message has exactly one
output line. `-z` reads messages separated by NUL bytes (its `"line"` is then the message's
number). With `--text` it prints the event and one `name: value` line per field. The exit
status is 0 when every message decoded, 1 when some message did not, and 2 when a file
could not be read (`FILE: reason`, a directory too) or the command line was wrong;
`kivo-decode --help` says all of this, `kivo-decode --version` gives its version and the
contract's.

The Kivo task can link the decoder itself: `cmake --install <build> --component contract`
installs `kivo-decode`, the libraries and their headers (`find_package(KivoContract)`, or
`pkg-config kivo-contract`). From C, `kivo_decode` in `<kivo/kivo_decode.h>` decodes one
message into its named fields with the host's exact bytes, and `kivo_decode_json` turns it
into the JSON object above (without `"line"`), or gives the error object of a refused one.
)";

// The events whose extra commas can only be in their one text.
std::string SingleTextEvents() {
    std::string list;
    for (const MessageContract &contract : AllContracts()) {
        // Counted afresh for each contract, through IsFreeText, the same test that
        // DecodedSchema.cpp uses to choose the fields that notUtf8 may name.
        size_t texts = 0;
        for (const FieldDefinition &field : contract.fields)
            texts += IsFreeText(field.kind) ? 1 : 0;
        // An event with no text at all passes too, so event 69, which is a header alone, is
        // listed. Hook events are left out because the sentence around the marker speaks of events
        // by their number.
        if (contract.header != Header::Event || texts > 1) continue;
        // The word "events" is written only before the first code, while the list is still empty;
        // later codes get a comma. Codes 7 and 69 would give "events 7, 69".
        list += (list.empty() ? "events " : ", ") + std::to_string(contract.code);
    }
    return list;
}

// A text's bytes as a C string literal: printable ASCII as it is, a backslash and a quote
// escaped, every other byte as \xNN.
std::string CLiteral(const std::string &bytes) {
    std::string literal = "\"";
    for (char c : bytes) {
        // A plain char may be signed, and then the byte 0xE9 would be negative: it would index
        // kHex out of bounds after the shift. As an unsigned char it is 233 and both the range
        // test and the shift work on the real byte value.
        const unsigned char byte = static_cast<unsigned char>(c);
        // Tested before the printable range, which contains both characters and would otherwise
        // let them through without their backslash.
        if (c == '\\' || c == '"') {
            literal += '\\';
            literal += c;
        } else if (byte >= 0x20 && byte < 0x7f) {
            literal += c;
        } else {
            static const char kHex[] = "0123456789abcdef";
            literal += "\\x";
            // The high four bits give the first digit and the low four the second: 0xE9 gives 14
            // and 9, so "e9". There are always two digits, so 0x01 becomes \x01.
            literal += kHex[byte >> 4];
            literal += kHex[byte & 15];
        }
    }
    return literal + "\"";
}

// Well-formed UTF-8 with every character that is not printable ASCII shown as {U+NNNN}, so
// that the reference itself holds none that act on its reader.
std::string CodePoints(const std::string &text) {
    // Walks the text one character at a time rather than one byte at a time. The caller passes the
    // JSON and --text forms of an example here, while its raw bytes, which need not be UTF-8, go
    // through CLiteral instead.
    std::string shown;
    for (size_t i = 0; i < text.size();) {
        const Utf8Step step = NextUtf8(std::string_view(text).substr(i));
        // In well-formed UTF-8 a sequence of length 1 is an ASCII character, so the range test
        // only has to set aside the controls below 0x20 and the DEL character 0x7F. Longer
        // sequences fail on the length before their first byte is compared.
        if (step.length == 1 && text[i] >= 0x20 && text[i] < 0x7f) {
            shown += text[i];
        } else {
            // The longest result is "{U+10FFFF}", ten characters and the terminating zero, so 16
            // bytes hold every code point.
            char code[16];
            // %04X pads to four digits but does not cut longer values: the two bytes C3 A9 are
            // shown as {U+00E9}, and a character above U+FFFF takes five or six digits.
            snprintf(
                code, sizeof code, "{U+%04X}",
                static_cast<unsigned>(CodePointOf(std::string_view(text).substr(i, step.length))));
            shown += code;
        }
        // Steps over the whole sequence, so continuation bytes are never taken for characters of
        // their own. The loop has no other advance and relies on a length of at least 1.
        i += step.length;
    }
    return shown;
}

// Gives the table and the note below it. The header row names four columns, and each row has to
// keep that number of cells.
std::string TextExamplesTable() {
    std::string table =
        "| a text's bytes | what they are | its JSON string | with `--text` |\n"
        "|---|---|---|---|\n";
    // The bytes, JSON and --text cells stand in backticks so that Markdown shows their backslashes
    // literally. The remark about notUtf8 is put after the closing backtick, as prose in the JSON
    // cell and not as part of the string.
    for (const TextExample &example : TextExamples())
        table += "| `" + CLiteral(example.bytes) + "` | " + example.what + " | `" +
                 CodePoints(example.json) + "`" + (example.notUtf8 ? ", named in `notUtf8`" : "") +
                 " | `" + CodePoints(example.text) + "` |\n";
    // The last row already ends its line, so the leading line end here makes the blank line that
    // closes the table. The note itself ends without one, since the template's marker line
    // supplies it.
    return table +
           "\nA character that is not printable ASCII is shown here as {U+NNNN}; the JSON and\n"
           "`--text` write it as it is unless the table shows an escape.";
}

// The three cells of a row come from KindName, KindForm and KindDecoded, so a new field kind
// appears in the reference once AllKinds() lists it and these functions describe it.
std::string KindsTable() {
    std::string table = "| kind | written as | decoded as |\n|---|---|---|\n";
    for (FieldKind kind : AllKinds())
        table += "| " + std::string(KindName(kind)) + " | " + KindForm(kind) + " | " +
                 KindDecoded(kind) + " |\n";
    // Drops the line end of the last row, because the line of the @KINDS@ marker in the template
    // keeps its own; with both, two blank lines would follow the table. The header is always
    // there, so the string is never empty here.
    table.pop_back();
    return table;
}

// The order of AllDecodeErrors() is visible to readers: the template says that the errors are
// tested in this order and that the first three are messages the add-ins can never send.
// Reordering that list or adding to its start means checking both sentences.
std::string ErrorsTable() {
    std::string table = "| error | when |\n|---|---|\n";
    for (DecodeErrorKind error : AllDecodeErrors())
        table += "| `" + std::string(DecodeErrorName(error)) + "` | " + DecodeErrorMeaning(error) +
                 " |\n";
    // As in KindsTable, the marker's line in the template ends the last row.
    table.pop_back();
    return table;
}

// Replaces the first occurrence only, so a marker used twice in the template would keep its second
// copy in the output. When the marker is absent, find returns npos and std::string::replace throws
// std::out_of_range, so a marker renamed on one side only stops the generation.
void Replace(std::string &text, const std::string &marker, const std::string &value) {
    text.replace(text.find(marker), marker.size(), value);
}

std::string GeneralRules() {
    // A copy, since the replacements change the length of the text and the template itself is
    // constant.
    std::string text = kGeneralRules;
    // Each call searches from the start of the text, including what earlier calls put in. The
    // order of the calls is therefore free only as long as no inserted value contains a marker
    // that is still to be replaced.
    Replace(text, "@CONTRACT_VERSION@", kContractVersion);
    Replace(text, "@KINDS@", KindsTable());
    Replace(text, "@SINGLE_TEXT_EVENTS@", SingleTextEvents());
    Replace(text, "@ERRORS@", ErrorsTable());
    Replace(text, "@TEXT_EXAMPLES@", TextExamplesTable());
    Replace(text, "@UNICODE@", std::string("Unicode ") + EscapedCodePointsUnicodeVersion());
    return text;
}

// The text of a section's heading, such as "Event 24: NSFDbDeleteNotes" or "Hook event 501:
// KivoNoteOpen". Anchor spells out the link target for this very form, so the two must be changed
// together.
std::string Title(const MessageContract &contract) {
    return (contract.header == Header::Event ? "Event " : "Hook event ") +
           std::to_string(contract.code) + ": " + contract.operation;
}

// Reproduces the id that common Markdown renderers derive from a heading: lower case, the colon
// dropped, spaces turned into hyphens. "Event 24: NSFDbDeleteNotes" becomes
// "event-24-nsfdbdeletenotes". If it differs from what Title yields, the links of the index lead
// nowhere.
std::string Anchor(const MessageContract &contract) {
    return (contract.header == Header::Event ? "event-" : "hook-event-") +
           std::to_string(contract.code) + "-" + [&] {
               // Lowers only A to Z, independent of the locale. Other characters are kept as they
               // are, so the match with the heading holds for operation names made of letters and
               // digits, not for names with spaces or punctuation.
               std::string lower;
               for (char c : contract.operation)
                   lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
               return lower;
           }();
}

std::string FieldNames(const MessageContract &contract) {
    // Keeps the cell from being blank in the index for an event that is sent as its header alone.
    if (contract.fields.empty()) return "(none)";
    std::string names;
    for (const FieldDefinition &field : contract.fields)
        names += (names.empty() ? "" : ", ") + field.name;
    return names;
}

// One row per contract, its first cell being the header as it is sent and a link to the section.
// For event 24 the cell shows [[event:24]]; and links to #event-24-nsfdbdeletenotes. HeaderPrefix
// supplies the part before the number, and the closing brackets are added here.
std::string Index() {
    std::string text = "## The messages\n\n| header | operation | fields |\n|---|---|---|\n";
    for (const MessageContract &contract : AllContracts())
        text += "| [`" + std::string(HeaderPrefix(contract.header)) +
                std::to_string(contract.code) + "]];`](#" + Anchor(contract) + ") | `" +
                contract.operation + "` | " + FieldNames(contract) + " |\n";
    return text;
}

// Every block appended here ends with a blank line, the last one included, so that the next
// heading, table or list starts as a Markdown block of its own. MarkdownReference counts on that
// ending.
std::string Section(const MessageContract &contract) {
    std::string text = "### " + Title(contract) + "\n\n";
    if (contract.fields.empty()) {
        text += "No fields: the header alone.\n\n";
    } else {
        text += "| # | field | kind | holds |\n|---|---|---|---|\n";
        // Positions count from 1 and follow the order of contract.fields, which is the order of
        // the fields in the message.
        int position = 1;
        for (const FieldDefinition &field : contract.fields)
            text += "| " + std::to_string(position++) + " | `" + field.name + "` | " +
                    KindName(field.kind) + " | " + field.meaning + " |\n";
        text += "\n";
    }
    // An empty list of refusals is a statement in itself: the reference then says that the message
    // is always sent. A contract whose conditions are not entered in the table would be documented
    // that way too.
    if (contract.refusals.empty()) {
        text += "Always sent.\n\n";
    } else {
        text += "Nothing is sent when:\n\n";
        for (const std::string &refusal : contract.refusals) text += "- " + refusal + "\n";
        text += "\n";
    }
    // Four spaces after a blank line make a Markdown code block, which keeps the brackets,
    // asterisks and backslashes of the message from being read as markup. The decoded line below
    // gets the same indent and so stays in the same block.
    text += "Example, and what `kivo-decode` makes of it:\n\n    " + contract.example + "\n";
    // The example is run through the real decoder each time, so the output shown follows a change
    // of the decoder or of the fields without being edited by hand.
    const DecodeResult decoded = DecodeMessage(contract.example);
    // The message is read only when decoding succeeded; otherwise the problem is printed in its
    // place and the generation goes on. JsonLine writes the code, the operation and the fields, so
    // the object shown has no "line" member.
    text += "    " +
            (decoded.ok ? JsonLine(decoded.message) : "does not decode: " + decoded.problem) +
            "\n\n";
    return text;
}

}  // namespace

std::string MarkdownReference() {
    std::string text = GeneralRules();
    // The template ends with a line end, so the one added before the index makes a blank line
    // above its heading. The one after it closes the index table before the first section.
    text += "\n" + Index() + "\n";
    for (const MessageContract &contract : AllContracts()) text += Section(contract);
    text.pop_back();  // one line end at the end of the file
    return text;
}

}  // namespace contract
