// kivo-decode: turns messages of "MQ$KIVO" into their named fields, and writes the
// documents of the contract (the options and exit statuses: CommandLine.cpp).
#include <errno.h>
#include <stdio.h>
#include <string.h>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include <string>

#include "CommandLine.h"
#include "ContractDocument.h"
#include "DecodedSchema.h"
#include "JsonForm.h"
#include "JsonWriter.h"
#include "KivoSourceCommit.h"
#include "MarkdownReference.h"
#include "MessageReading.h"
#include "RecordReader.h"
#include "SampleMessages.h"
#include "TextForm.h"

namespace {

using contract::Options;

// Output is gathered and written a large block at a time.
constexpr size_t kFlushSize = 1 << 16;

// A record far longer than any message (a capture of NUL-separated messages read without
// -z, say), which is not kept in memory to be decoded.
void Overlong(contract::MessageReading &reading) {
    reading.ok = false;
    reading.error = contract::DecodeErrorKind::TooLong;
    reading.problem = "over " + std::to_string(contract::RecordReader::kLongestRecord) +
                      " bytes, far longer than any message";
}

class Decoder {
public:
    explicit Decoder(const Options &options) : options_(options) {}
    ~Decoder() { flush(); }

    // Decodes every record of the input; false when a record did not decode.
    bool decodeAll(FILE *input, const std::string &name, bool nameInOutput) {
        std::string leadingFile;
        if (nameInOutput) {
            leadingFile = "\"file\":";
            contract::AppendJsonString(name, leadingFile);
            leadingFile += ',';
        }
        bool allDecoded = true;
        contract::RecordReader reader(input, options_.separator, [this] { flush(); });
        std::string_view record;
        bool overlong = false;
        for (long number = 1; reader.next(record, overlong); ++number) {
            if (record.empty() && !overlong) continue;
            // Both forms are written from the reading itself, nothing copied.
            if (overlong)
                Overlong(reading_);
            else
                contract::ReadMessage(record, reading_);
            allDecoded = reading_.ok && allDecoded;
            if (reading_.ok || options_.jsonErrors) {
                if (options_.text)
                    appendText();
                else
                    appendJson(leadingFile, number);
            } else {
                flush();
                fprintf(stderr, "%s:%ld: %s: %s\n", name.c_str(), number,
                        contract::DecodeErrorName(reading_.error), reading_.problem.c_str());
            }
            if (out_.size() >= kFlushSize) flush();
        }
        readError_ = reader.readError();
        return allDecoded;
    }

    // The errno of the last input's failed read, or 0.
    int readError() const { return readError_; }

    void flush() {
        if (!out_.empty()) fwrite(out_.data(), 1, out_.size(), stdout);
        out_.clear();
        fflush(stdout);
    }

private:
    void appendJson(const std::string &leadingFile, long number) {
        leading_ = leadingFile;
        leading_ += "\"line\":";
        leading_ += std::to_string(number);
        leading_ += ',';
        json_.clear();
        contract::WriteJson(reading_, leading_, json_);
        out_ += json_.text();
        out_ += '\n';
    }

    void appendText() {
        out_ += contract::MessageTitle(*reading_.contract);
        out_ += '\n';
        for (const std::string &line : contract::FieldLines(reading_)) {
            out_ += "  ";
            out_ += line;
            out_ += '\n';
        }
    }

    const Options &options_;
    contract::MessageReading reading_;  // of the record at hand, kept for its problem's room
    std::string out_;
    contract::JsonWriter json_;  // the JSON of the record at hand, its block kept
    std::string leading_;
    int readError_ = 0;
};

int Decode(const Options &options) {
#if defined(_WIN32)
    // Messages are bytes: no conversion of line ends or stop at a Ctrl-Z byte.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    Decoder decoder(options);
    const bool nameInOutput = options.files.size() > 1;
    bool allDecoded = true, allRead = true;
    for (const std::string &file : options.files) {
        const bool standardInput = file == "-";
        FILE *input = standardInput ? stdin : fopen(file.c_str(), "rb");
        int failure = input ? 0 : errno;
        if (input) {
            allDecoded = decoder.decodeAll(input, file, nameInOutput) && allDecoded;
            failure = decoder.readError();
            if (!standardInput) fclose(input);
        }
        if (failure) {
            decoder.flush();
            fprintf(stderr, "%s: %s\n", file.c_str(), strerror(failure));
            allRead = false;
        }
    }
    decoder.flush();
    if (ferror(stdout)) {
        // A full disk, say: the output is not whole, which must not pass for success.
        fprintf(stderr, "kivo-decode: the output could not be written: %s\n", strerror(errno));
        return contract::kExitTrouble;
    }
    if (!allRead) return contract::kExitTrouble;
    return allDecoded ? 0 : contract::kExitRefused;
}

int Print(const std::string &text) {
    fwrite(text.data(), 1, text.size(), stdout);
    return fflush(stdout) == 0 ? 0 : contract::kExitTrouble;
}

}  // namespace

int main(int argc, char **argv) {
    Options options;
    std::string problem;
    if (!contract::ParseCommandLine(argc, argv, options, problem)) {
        fprintf(stderr, "kivo-decode: %s\nTry 'kivo-decode --help' for more.\n", problem.c_str());
        return contract::kExitTrouble;
    }
    switch (options.task) {
        case contract::Task::Decode:
            return Decode(options);
        case contract::Task::Markdown:
            return Print(contract::MarkdownReference());
        case contract::Task::ContractJson:
            return Print(contract::ContractDocument());
        case contract::Task::Schema:
            return Print(contract::DecodedSchema());
        case contract::Task::Samples:
            return Print(contract::SampleMessages());
        case contract::Task::Help:
            return Print(contract::HelpText());
        case contract::Task::Version:
            return Print(std::string("kivo-decode ") + KIVO_VERSION_TEXT + " (contract " +
                         contract::kContractVersion + ")\n");
    }
    return contract::kExitTrouble;
}
