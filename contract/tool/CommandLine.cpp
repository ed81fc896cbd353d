// kivo-decode's options and its help text.
#include "CommandLine.h"

#include <string.h>

namespace contract {

namespace {

struct DocumentOption {
    const char *name;
    Task task;
};

// The options that choose a task other than decoding. A new one also belongs in the "each stand
// alone" message below and in the help text.
const DocumentOption kTaskOptions[] = {
    {"--markdown", Task::Markdown}, {"--contract-json", Task::ContractJson},
    {"--schema", Task::Schema},     {"--samples", Task::Samples},
    {"--help", Task::Help},         {"--version", Task::Version},
};

}  // namespace

// The loop collects the options and the checks after it judge how they combine, so "--text --help"
// and "--help --text" are refused alike. `options` is changed in place and should come in with its
// defaults; after a false return it may be partly filled.
bool ParseCommandLine(int argc, char **argv, Options &options, std::string &problem) {
    bool optionsEnded = false;
    bool decodeOptions = false;
    int tasks = 0;
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        // After "--" even "--text" is a file name. A lone "-" and an empty argument, whose first
        // character is the terminating zero, are taken as file names before it too.
        if (optionsEnded || argument[0] != '-' || strcmp(argument, "-") == 0) {
            options.files.push_back(argument);
            continue;
        }
        bool known = true;
        if (strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (strcmp(argument, "--text") == 0) {
            options.text = decodeOptions = true;
        } else if (strcmp(argument, "--errors=json") == 0) {
            options.jsonErrors = decodeOptions = true;
        } else if (strcmp(argument, "--errors=stderr") == 0) {
            // Of several --errors options the last one counts. This one restates the default but
            // is still a decoding option, so it is refused beside --help.
            options.jsonErrors = false;
            decodeOptions = true;
        } else if (strcmp(argument, "-z") == 0) {
            options.separator = '\0';
            decodeOptions = true;
        } else {
            known = false;
            for (const DocumentOption &option : kTaskOptions) {
                if (strcmp(argument, option.name) != 0) continue;
                // Repeats count as well: "--help --help" gives tasks = 2 and is refused below.
                options.task = option.task;
                known = true;
                ++tasks;
            }
        }
        // Names are compared whole, so "--text=1" is unknown. The first unknown option ends the
        // reading.
        if (!known) {
            problem = std::string("unknown option ") + argument;
            return false;
        }
    }
    // This has to come before "-" is added to the files: with it there, a plain --help would seem
    // to have a file and be refused. "--" is not counted as a decoding option, so "--help --"
    // passes.
    if (tasks > 1 || (tasks == 1 && (decodeOptions || !options.files.empty()))) {
        problem =
            "--markdown, --contract-json, --schema, --samples, --help and --version "
            "each stand alone";
        return false;
    }
    // The final values are what is tested, so "--text --errors=json --errors=stderr" passes.
    if (options.text && options.jsonErrors) {
        problem = "--errors=json goes with the JSON output, not with --text";
        return false;
    }
    // From here on `files` has at least one entry, even when the task is not decoding.
    if (options.files.empty()) options.files.push_back("-");
    return true;
}

const char *HelpText() {
    // A raw string, so \xNN and the quotes stand here just as they are printed. The exit statuses
    // repeat kExitRefused (1) and kExitTrouble (2) and must change with them.
    return R"(usage: kivo-decode [--text] [--errors=json] [-z] [--] [FILE...]
       kivo-decode --markdown | --contract-json | --schema | --samples
       kivo-decode --help | --version

Decodes messages of the queue "MQ$KIVO" into their named fields: one message per line of
each FILE, or of standard input when no FILE is given or for "-". Each message becomes one
JSON object on a line of its own, which carries "line" (its line in its input) and, when
several files are read, "file". Empty lines are skipped, and a CR before a line's LF is
removed; a line of more than 1 MiB, far longer than any message, is refused as too long
without being kept.

Options:
  --text          one "name: value" line per field under a title, instead of JSON; a
                  backslash in a text is shown doubled, a byte that is neither printable
                  ASCII nor part of well-formed UTF-8 as \xNN, and as \uNNNN (\UNNNNNNNN
                  above U+FFFF) every character a terminal shows as nothing, as a blank or
                  drawn onto its neighbour: controls, format characters (zero-width,
                  bidirectional, tags), every space but U+0020, line and paragraph
                  separators, combining marks, variation selectors, private-use and
                  unassigned code points; so no difference is invisible and none acts on the
                  terminal (the JSON writes the C1 and bidirectional controls as \uNNNN)
  --errors=json   a message that does not decode becomes an object in the same output,
                  {"line":N,"error":"...","problem":"..."}, so that every message has
                  exactly one output line; without it (or with --errors=stderr) it is
                  reported on standard error as FILE:LINE: error: problem
  -z              messages are separated by NUL bytes instead of line ends: the exact form
                  for messages whose texts hold line ends; "line" is then the message's
                  number in its input
  --              ends the options: every later argument is a FILE

Documents written from the contract table (the files in docs/):
  --markdown       the message reference, messages.md
  --contract-json  the machine-readable contract, messages.json
  --schema         the JSON Schema of a decoded message, decoded-message.schema.json
  --samples        sample messages with what each decodes to, sample-messages.txt

  --help           this text
  --version        kivo-decode's version and the version of the contract it reads

Exit status:
  0  every message decoded
  1  some message did not decode
  2  a file could not be read (FILE: reason), or a usage error
)";
}

}  // namespace contract
