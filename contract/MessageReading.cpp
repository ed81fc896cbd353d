// Reads one message: the header, then the one reading of the comma-separated pieces that
// fits the event's fields (MessageDecoder.h says how texts with commas are read).
#include "MessageReading.h"

#include <string.h>

#include <string>
#include <vector>

#include "FieldParsing.h"

namespace contract {

namespace {

constexpr char kHeaderEnd[] = "]];";

void Fail(MessageReading &reading, DecodeErrorKind kind, std::string problem) {
    reading.ok = false;
    reading.error = kind;
    reading.problem = std::move(problem);
}

// The header of a message: which one, its code, and the text after it.
struct HeaderRead {
    Header header = Header::Event;
    std::string_view digits;  // the id or code as written
    std::string_view body;
};

// Reads "[[event:ID]];" or "[[dbhookevent:CODE]];": a prefix, decimal digits without a
// sign or a leading zero, and "]];".
bool ReadHeader(std::string_view bytes, HeaderRead &read) {
    for (Header candidate : {Header::Event, Header::HookEvent}) {
        const std::string_view prefix = HeaderPrefix(candidate);
        if (bytes.substr(0, prefix.size()) != prefix) continue;
        const size_t end = bytes.find(kHeaderEnd, prefix.size());
        if (end == std::string_view::npos) return false;
        const std::string_view digits = bytes.substr(prefix.size(), end - prefix.size());
        if (digits.empty() || (digits[0] == '0' && digits.size() > 1)) return false;
        for (char c : digits)
            if (c < '0' || c > '9') return false;
        read.header = candidate;
        read.digits = digits;
        read.body = bytes.substr(end + sizeof kHeaderEnd - 1);
        return true;
    }
    return false;
}

// The value of the header's digits, or -1 when it is over 65535.
long CodeOf(std::string_view digits) {
    if (digits.size() > 5) return -1;
    long value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value > static_cast<long>(kMaxEventId) ? -1 : value;
}

size_t CountCommas(std::string_view body) {
    size_t count = 0;
    for (const char *at = body.data(), *end = at + body.size();
         (at = static_cast<const char *>(memchr(at, ',', static_cast<size_t>(end - at)))); ++at)
        ++count;
    return count;
}

std::vector<std::string_view> SplitAtCommas(std::string_view body) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t comma = body.find(',', start);
        if (comma == std::string_view::npos) {
            pieces.push_back(body.substr(start));
            return pieces;
        }
        pieces.push_back(body.substr(start, comma - start));
        start = comma + 1;
    }
}

std::string Plural(size_t count, const char *word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

std::string Describe(const MessageContract &contract) {
    return std::string(contract.header == Header::Event ? "event " : "hook event ") +
           std::to_string(contract.code) + " (" + contract.operation + ")";
}

// The readings of the pieces by the fields. ways[f][p] counts, up to 2, the readings of
// fields f.. from pieces p..; a text takes one or more pieces, any other field one piece
// in its own form.
class Readings {
public:
    Readings(const std::vector<FieldDefinition> &fields,
             const std::vector<std::string_view> &pieces)
        : fields_(fields),
          pieces_(pieces),
          fits_(fields.size(), std::vector<bool>(pieces.size())),
          ways_(fields.size() + 1, std::vector<int>(pieces.size() + 1, 0)) {
        const size_t fieldCount = fields.size(), pieceCount = pieces.size();
        ways_[fieldCount][pieceCount] = 1;
        for (size_t f = fieldCount; f-- > 0;) {
            const bool freeText = IsFreeText(fields[f].kind);
            // Readings of the later fields from any piece after p, summed from the end.
            int later = 0;
            for (size_t p = pieceCount; p-- > 0;) {
                later = Capped(later + ways_[f + 1][p + 1]);
                if (freeText) {
                    fits_[f][p] = true;
                    ways_[f][p] = later;
                } else {
                    fits_[f][p] = FieldFits(fields[f].kind, pieces[p]);
                    ways_[f][p] = fits_[f][p] ? ways_[f + 1][p + 1] : 0;
                }
            }
        }
    }

    int count() const { return ways_[0][0]; }

    // The pieces each field takes in the one reading there is: field f takes pieces
    // [starts[f], starts[f + 1]).
    std::vector<size_t> onlyReading() const {
        std::vector<size_t> starts{0};
        size_t p = 0;
        for (size_t f = 0; f < fields_.size(); ++f) {
            size_t next = p + 1;
            if (IsFreeText(fields_[f].kind))
                while (ways_[f + 1][next] == 0) ++next;
            starts.push_back(next);
            p = next;
        }
        return starts;
    }

    // The texts that take more than one piece in some reading that fits.
    std::vector<std::string> textsThatCouldHoldCommas() const {
        std::vector<std::string> names;
        const size_t pieceCount = pieces_.size();
        // reachable[p]: the fields before f can take exactly pieces [0, p).
        std::vector<bool> reachable(pieceCount + 1, false);
        reachable[0] = true;
        for (size_t f = 0; f < fields_.size(); ++f) {
            std::vector<bool> next(pieceCount + 1, false);
            if (IsFreeText(fields_[f].kind)) {
                // From its first possible start a text can end anywhere after it.
                size_t first = 0;
                while (first < pieceCount && !reachable[first]) ++first;
                bool couldHold = false;
                for (size_t end = first + 1; end <= pieceCount; ++end) {
                    next[end] = true;
                    if (end >= first + 2 && ways_[f + 1][end] > 0) couldHold = true;
                }
                if (couldHold) names.push_back(fields_[f].name);
            } else {
                for (size_t p = 0; p < pieceCount; ++p)
                    if (reachable[p] && fits_[f][p]) next[p + 1] = true;
            }
            reachable = std::move(next);
        }
        return names;
    }

private:
    static int Capped(int n) { return n > 2 ? 2 : n; }

    const std::vector<FieldDefinition> &fields_;
    const std::vector<std::string_view> &pieces_;
    std::vector<std::vector<bool>> fits_;
    std::vector<std::vector<int>> ways_;
};

std::string Join(const std::vector<std::string> &names) {
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) joined += i + 1 == names.size() ? " and " : ", ";
        joined += names[i];
    }
    return joined;
}

// Why no reading fits: the first field that is not in its form when the extra pieces, if
// any, go to the first text.
std::string FirstMisfit(const MessageContract &contract,
                        const std::vector<std::string_view> &pieces) {
    const std::vector<FieldDefinition> &fields = contract.fields;
    const size_t extra = pieces.size() - fields.size();
    size_t p = 0;
    bool extraPlaced = false;
    for (const FieldDefinition &field : fields) {
        size_t taken = 1;
        if (IsFreeText(field.kind) && !extraPlaced) {
            taken += extra;
            extraPlaced = true;
        }
        if (taken == 1 && !FieldFits(field.kind, pieces[p]))
            return Describe(contract) + ", field " + field.name + ": " +
                   MisfitProblem(field.kind, pieces[p]);
        p += taken;
    }
    return Describe(contract) + ": no reading of the fields fits";
}

// The fields when the extra commas sit inside texts: the one reading, if there is one.
void ReadFieldsWithCommas(const MessageContract &contract, std::string_view body,
                          MessageReading &reading) {
    const std::vector<FieldDefinition> &fields = contract.fields;
    const std::vector<std::string_view> pieces = SplitAtCommas(body);
    size_t texts = 0;
    for (const FieldDefinition &field : fields) texts += IsFreeText(field.kind) ? 1 : 0;
    if (pieces.size() < fields.size() || texts == 0)
        return Fail(reading, DecodeErrorKind::WrongFieldCount,
                    Describe(contract) + " has " + Plural(fields.size(), "field") +
                        ", the message " + Plural(pieces.size(), "comma-separated piece"));

    const Readings readings(fields, pieces);
    if (readings.count() == 0)
        return Fail(reading, DecodeErrorKind::BadValue, FirstMisfit(contract, pieces));
    if (readings.count() > 1)
        return Fail(reading, DecodeErrorKind::Ambiguous,
                    Describe(contract) + " has " + Plural(fields.size(), "field") +
                        ", the message " + Plural(pieces.size(), "comma-separated piece") +
                        ", and the extra commas could belong to " +
                        Join(readings.textsThatCouldHoldCommas()));

    const std::vector<size_t> starts = readings.onlyReading();
    for (size_t f = 0; f < fields.size(); ++f) {
        const char *first = pieces[starts[f]].data();
        const std::string_view &last = pieces[starts[f + 1] - 1];
        reading.fields[f] =
            std::string_view(first, static_cast<size_t>(last.data() + last.size() - first));
    }
    reading.ok = true;
}

void ReadFields(const MessageContract &contract, std::string_view body, MessageReading &reading) {
    const std::vector<FieldDefinition> &fields = contract.fields;
    reading.contract = &contract;
    if (fields.size() > kMostFields)
        return Fail(reading, DecodeErrorKind::WrongFieldCount,
                    Describe(contract) + " has more fields than the decoder can hold");
    if (fields.empty()) {
        if (!body.empty())
            return Fail(reading, DecodeErrorKind::WrongFieldCount,
                        Describe(contract) + " has no fields, but text follows the header");
        reading.ok = true;
        return;
    }
    if (CountCommas(body) + 1 != fields.size())
        return ReadFieldsWithCommas(contract, body, reading);

    // No comma inside a text: the one possible reading gives each field its own piece.
    size_t start = 0;
    for (size_t f = 0; f < fields.size(); ++f) {
        const size_t comma = f + 1 < fields.size() ? body.find(',', start) : body.size();
        const std::string_view piece = body.substr(start, comma - start);
        if (!FieldFits(fields[f].kind, piece))
            return Fail(reading, DecodeErrorKind::BadValue,
                        Describe(contract) + ", field " + fields[f].name + ": " +
                            MisfitProblem(fields[f].kind, piece));
        reading.fields[f] = piece;
        start = comma + 1;
    }
    reading.ok = true;
}

}  // namespace

void ReadMessage(std::string_view bytes, MessageReading &reading) {
    reading.ok = false;
    reading.contract = nullptr;
    HeaderRead read;
    if (!ReadHeader(bytes, read))
        return Fail(
            reading, DecodeErrorKind::UnknownHeader,
            "the message does not begin with \"[[event:ID]];\" or \"[[dbhookevent:CODE]];\"");
    const char *what = read.header == Header::Event ? "event " : "hook event ";
    const long code = CodeOf(read.digits);
    if (code < 0 && read.header == Header::Event)
        return Fail(reading, DecodeErrorKind::IdOutOfRange,
                    "event id " + std::string(read.digits) +
                        " is over 65535, the largest the 16-bit id can hold");
    if (bytes.size() > MaxMessageLength(read.header))
        return Fail(reading, DecodeErrorKind::TooLong,
                    std::string(what) + "messages are at most " +
                        std::to_string(MaxMessageLength(read.header)) + " bytes, this one has " +
                        std::to_string(bytes.size()));
    const MessageContract *contract =
        code < 0 ? nullptr : FindContract(read.header, static_cast<unsigned>(code));
    if (!contract)
        return Fail(reading, DecodeErrorKind::UnknownEvent,
                    what + std::string(read.digits) + " is not one the add-ins send");
    ReadFields(*contract, read.body, reading);
    if (!reading.ok) reading.contract = nullptr;
}

}  // namespace contract
