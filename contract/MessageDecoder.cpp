// Turns one message into its named, typed fields: the header, then the one reading of the
// comma-separated pieces that fits the event's fields.
#include "MessageDecoder.h"

#include <string>
#include <vector>

#include "FieldParsing.h"

namespace contract {

namespace {

constexpr char kHeaderEnd[] = "]];";

DecodeResult Failure(DecodeErrorKind kind, std::string problem) {
    DecodeResult result;
    result.error = kind;
    result.problem = std::move(problem);
    return result;
}

// Reads "[[event:ID]];" or "[[dbhookevent:CODE]];" and leaves the rest in `body`.
bool ReadHeader(std::string_view bytes, Header &header, unsigned &code, std::string_view &body) {
    for (Header candidate : {Header::Event, Header::HookEvent}) {
        const std::string_view prefix = HeaderPrefix(candidate);
        if (bytes.substr(0, prefix.size()) != prefix) continue;
        const size_t end = bytes.find(kHeaderEnd, prefix.size());
        if (end == std::string_view::npos) return false;
        int64_t value = 0;
        if (!ParseUint16(bytes.substr(prefix.size(), end - prefix.size()), value)) return false;
        header = candidate;
        code = static_cast<unsigned>(value);
        body = bytes.substr(end + sizeof kHeaderEnd - 1);
        return true;
    }
    return false;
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
                    FieldValue ignored;
                    std::string problem;
                    fits_[f][p] = ParseField(fields[f].kind, pieces[p], ignored, problem);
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
        FieldValue ignored;
        std::string problem;
        if (taken == 1 && !ParseField(field.kind, pieces[p], ignored, problem))
            return Describe(contract) + ", field " + field.name + ": " + problem;
        p += taken;
    }
    return Describe(contract) + ": no reading of the fields fits";
}

DecodeResult DecodeFields(const MessageContract &contract, std::string_view body) {
    const std::vector<FieldDefinition> &fields = contract.fields;
    DecodeResult result;
    result.message.contract = &contract;
    if (fields.empty()) {
        if (!body.empty())
            return Failure(DecodeErrorKind::WrongFieldCount,
                           Describe(contract) + " has no fields, but text follows the header");
        result.ok = true;
        return result;
    }

    const std::vector<std::string_view> pieces = SplitAtCommas(body);
    size_t texts = 0;
    for (const FieldDefinition &field : fields) texts += IsFreeText(field.kind) ? 1 : 0;
    if (pieces.size() < fields.size() || (pieces.size() > fields.size() && texts == 0))
        return Failure(DecodeErrorKind::WrongFieldCount,
                       Describe(contract) + " has " + Plural(fields.size(), "field") +
                           ", the message " + Plural(pieces.size(), "comma-separated piece"));

    const Readings readings(fields, pieces);
    if (readings.count() == 0)
        return Failure(DecodeErrorKind::BadValue, FirstMisfit(contract, pieces));
    if (readings.count() > 1)
        return Failure(DecodeErrorKind::Ambiguous,
                       Describe(contract) + " has " + Plural(fields.size(), "field") +
                           ", the message " + Plural(pieces.size(), "comma-separated piece") +
                           ", and the extra commas could belong to " +
                           Join(readings.textsThatCouldHoldCommas()));

    const std::vector<size_t> starts = readings.onlyReading();
    for (size_t f = 0; f < fields.size(); ++f) {
        const char *first = pieces[starts[f]].data();
        const std::string_view &last = pieces[starts[f + 1] - 1];
        const std::string_view text(first, static_cast<size_t>(last.data() + last.size() - first));
        DecodedField field{&fields[f], {}};
        std::string problem;
        ParseField(fields[f].kind, text, field.value, problem);
        result.message.fields.push_back(std::move(field));
    }
    result.ok = true;
    return result;
}

}  // namespace

DecodeResult DecodeMessage(std::string_view bytes) {
    Header header = Header::Event;
    unsigned code = 0;
    std::string_view body;
    if (!ReadHeader(bytes, header, code, body))
        return Failure(
            DecodeErrorKind::UnknownHeader,
            "the message does not begin with \"[[event:ID]];\" or \"[[dbhookevent:CODE]];\"");
    const MessageContract *contract = FindContract(header, code);
    if (!contract)
        return Failure(DecodeErrorKind::UnknownEvent,
                       std::string(header == Header::Event ? "event " : "hook event ") +
                           std::to_string(code) + " is not one the add-ins send");
    return DecodeFields(*contract, body);
}

const char *DecodeErrorName(DecodeErrorKind kind) {
    switch (kind) {
        case DecodeErrorKind::UnknownHeader:
            return "unknown header";
        case DecodeErrorKind::UnknownEvent:
            return "unknown event";
        case DecodeErrorKind::WrongFieldCount:
            return "wrong field count";
        case DecodeErrorKind::BadValue:
            return "bad value";
        case DecodeErrorKind::Ambiguous:
            return "ambiguous";
    }
    return "error";
}

}  // namespace contract
