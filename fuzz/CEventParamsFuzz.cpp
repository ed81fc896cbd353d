// Fuzz target of the event message builder: decodes the input into a sequence of builder
// operations, failed allocations included, and checks the builder after every one against a
// std::string model of the message text rules and of what fits one queue message. Any
// difference aborts.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AllocationControl.h"
#include "CEventParams.h"
#include "FuzzInput.h"
#include "HostLookups.h"
#include "MessageLimit.h"

namespace {

// Enough operations to mix every kind with closing in between.
constexpr size_t kMaxOperations = 32;
constexpr size_t kMaxShortText = 31;
constexpr size_t kMaxShortVector = 8;
constexpr size_t kMaxLongText = 2047;
constexpr size_t kMaxLongVector = 400;
constexpr size_t kGrowthSlack = 256;
// The lengths where the text's storage changes: the end of the builder's own storage, and the
// most one message carries. A piece "to an edge" brings the text up to 512 bytes short of one
// of them, to it, or up to 512 bytes past it: as far as the largest buffer and its separator
// reach, so that a buffer's text can start where the builder stops copying it whole.
constexpr size_t kEdges[] = {CEventParams::kInlineCapacity, kMaxQueueMessageLength};
constexpr int kMaxEdgeOffset = 512;
// Every block the builder grows into held these bytes before, so a text that is not
// terminated shows; the builder's own storage, in a block from new, holds ASan's fill.
constexpr int kStaleByte = 0xA5;

void Fail(const char *what, size_t step) {
    fprintf(stderr, "builder mismatch after operation %zu: %s\n", step, what);
    abort();
}

// Which allocations made during one operation fail.
enum class Faults { None, FirstOne, All };

Faults FaultsFromBits(uint8_t bits) {
    switch (bits & 3) {
        case 1:
            return Faults::FirstOne;
        case 2:
            return Faults::All;
        default:
            return Faults::None;
    }
}

enum class Kind { Int, Text, NullText, Vector, Close };

// The buffers the add-ins hand the builder, each with the text it holds terminated inside it.
// The piece's block holds exactly N bytes, seen here as the array an add-in passes.
template <size_t N>
void AddBuffer(CEventParams &builder, const char *buffer, bool continuation) {
    builder.addBufferStringParam(*reinterpret_cast<const char(*)[N]>(buffer), continuation);
}

struct BufferKind {
    size_t size;
    void (*add)(CEventParams &, const char *, bool);
};

constexpr BufferKind kBufferKinds[] = {
    {sizeof LookedUpDatabase::path, AddBuffer<sizeof LookedUpDatabase::path>},
    {sizeof LookedUpDatabase::user, AddBuffer<sizeof LookedUpDatabase::user>},
    {sizeof TimeText::text, AddBuffer<sizeof TimeText::text>},
    {sizeof ItemName::text, AddBuffer<sizeof ItemName::text>},
    {sizeof Sender::text, AddBuffer<sizeof Sender::text>},
};
constexpr size_t kBufferKindCount = sizeof kBufferKinds / sizeof kBufferKinds[0];

struct Operation {
    Kind kind = Kind::Close;
    Faults faults = Faults::None;
    int32_t value = 0;
    bool continuation = false;
    // A text: its bytes (a zero among them ends it early, as the caller's terminator), or,
    // for a piece to an edge, the byte it is made of and the length the text reaches.
    std::vector<char> bytes;
    char fill = 0;
    size_t edgeLength = 0;
    // Passed in a buffer of the add-in's (null: as a plain text), the bytes after the
    // terminator all `tail`, none of them zero.
    const BufferKind *buffer = nullptr;
    char tail = 0;
    std::vector<int32_t> values;
    const char *separator = ":";
};

// The text an operation appends, made as it runs, since a piece to an edge depends on the
// text before it: in a block of exactly its size (the text and its terminator, or the whole
// buffer), so that reading past it is an error ASan reports.
struct Piece {
    std::unique_ptr<char[]> block;
    const char *text() const { return block.get(); }
};

Piece MakePiece(const Operation &op, size_t lengthBefore, bool hasFields) {
    std::vector<char> bytes = op.bytes;
    if (op.edgeLength != 0) {
        const size_t separator = op.continuation ? 2 : hasFields ? 1 : 0;
        const size_t reached = lengthBefore + separator;
        bytes.assign(op.edgeLength > reached ? op.edgeLength - reached : 0, op.fill);
    }
    Piece piece;
    if (op.buffer == nullptr) {
        piece.block.reset(new char[bytes.size() + 1]);
        if (!bytes.empty()) memcpy(piece.block.get(), bytes.data(), bytes.size());
        piece.block[bytes.size()] = '\0';
        return piece;
    }
    const size_t size = op.buffer->size;
    const size_t kept = std::min(bytes.size(), size - 1);
    piece.block.reset(new char[size]);
    memset(piece.block.get(), op.tail, size);
    if (kept > 0) memcpy(piece.block.get(), bytes.data(), kept);
    piece.block[kept] = '\0';
    return piece;
}

const char *SeparatorFromByte(uint8_t b) {
    static const char *const kSeparators[] = {":", "", "--"};
    return kSeparators[b % 3];
}

// A text's buffer: one byte for its kind, one for the bytes after its terminator.
void DecodeBuffer(FuzzInput &in, Operation &op) {
    op.buffer = &kBufferKinds[in.byte() % kBufferKindCount];
    const char tail = static_cast<char>(in.byte());
    op.tail = tail != 0 ? tail : 'y';
}

// One operation byte: the low three bits choose the operation, the next two the faults,
// the next one the list-continuation flag where a text takes one; for a text, the next one
// passes it in a buffer of the add-in's, and for a long text the highest one makes it a
// piece to an edge.
Operation DecodeOperation(FuzzInput &in) {
    const uint8_t code = in.byte();
    Operation op;
    op.faults = FaultsFromBits(static_cast<uint8_t>(code >> 3));
    op.continuation = (code >> 5) & 1;
    const bool inBuffer = (code >> 6) & 1;
    switch (code & 7) {
        case 0:
            op.kind = Kind::Int;
            op.value = static_cast<int32_t>(in.u32());
            break;
        case 1:
        case 2: {
            // Raw bytes: a zero among them ends the text early, as the caller's terminator.
            op.kind = Kind::Text;
            op.continuation = (code & 7) == 2;
            op.bytes.resize(in.byte() % (kMaxShortText + 1));
            for (char &c : op.bytes) c = static_cast<char>(in.byte());
            if (inBuffer) DecodeBuffer(in, op);
            break;
        }
        case 3:
            op.kind = Kind::NullText;
            break;
        case 4: {
            op.kind = Kind::Text;
            op.fill = static_cast<char>(in.byte());
            if (code >> 7) {
                // Its length makes the text reach the edge (the low bit of a byte chooses it),
                // offset by a signed 16-bit number cut to at most 512 either way; an empty
                // fill would make it empty.
                const size_t edge = kEdges[in.byte() & 1];
                const int offset = static_cast<int16_t>(in.u16()) % (kMaxEdgeOffset + 1);
                op.edgeLength = static_cast<size_t>(static_cast<int>(edge) + offset);
                if (op.fill == 0) op.fill = 'e';
            } else {
                op.bytes.assign(in.u16() % (kMaxLongText + 1), op.fill);
            }
            if (inBuffer) DecodeBuffer(in, op);
            break;
        }
        case 5: {
            op.kind = Kind::Vector;
            op.values.resize(in.byte() % (kMaxShortVector + 1));
            op.separator = SeparatorFromByte(in.byte());
            for (int32_t &v : op.values) v = static_cast<int32_t>(in.u32());
            break;
        }
        case 6: {
            op.kind = Kind::Vector;
            op.values.resize(in.u16() % (kMaxLongVector + 1));
            op.separator = SeparatorFromByte(in.byte());
            uint32_t value = in.u32();
            const uint32_t step = in.u32();
            for (int32_t &v : op.values) {
                v = static_cast<int32_t>(value);
                value += step;
            }
            break;
        }
        default:
            op.kind = Kind::Close;
            break;
    }
    return op;
}

struct Input {
    WORD eventId = 0;
    Faults constructionFaults = Faults::None;
    std::vector<Operation> operations;
};

// The first byte: the faults of the construction in its two low bits; the others are not
// read.
Input Decode(const uint8_t *data, size_t size) {
    FuzzInput in(data, size);
    Input input;
    const uint8_t first = in.byte();
    input.constructionFaults = FaultsFromBits(first);
    input.eventId = in.u16();
    while (!in.atEnd() && input.operations.size() < kMaxOperations)
        input.operations.push_back(DecodeOperation(in));
    return input;
}

// The documented text rules, one field (its separator with it) at a time: the text starts in
// the builder's own storage; a field that does not fit grows the block to the needed length
// plus 256 or to twice the block, whichever is more, but never past one message and its
// terminator. A field that would take the text past one message, or whose allocation fails,
// is left out and stops the builder, which then appends nothing more.
class Model {
public:
    void startOperation(Faults faults) {
        faults_ = faults;
        allocations_ = 0;
    }

    void construct(WORD eventId) {
        append("[[event:");
        append(std::to_string(eventId));
        append("]];");
    }

    void addIntParam(int32_t value) {
        if (stopped_) return;
        append((hasFields_ ? "," : "") + std::to_string(value));
        hasFields_ = true;
    }

    void addStringParam(const char *text, bool continuation) {
        if (stopped_ || text == nullptr) return;
        append((continuation ? "**" : hasFields_ ? "," : "") + std::string(text));
        hasFields_ = true;
    }

    // Built value by value; the builder measures the whole list and grows once for it, so
    // the list is one append as far as growth and failure go.
    void addIntVector(const std::vector<int32_t> &values, const char *separator) {
        if (stopped_) return;
        std::string list = hasFields_ ? "," : "";
        for (size_t i = 0; i < values.size(); ++i) {
            if (i > 0) list += separator;
            list += std::to_string(values[i]);
        }
        append(list);
        hasFields_ = true;
    }

    void close() { stopped_ = true; }

    const std::string &text() const { return text_; }
    bool hasFields() const { return hasFields_; }
    size_t capacity() const { return capacity_; }
    bool incomplete() const { return incomplete_; }
    unsigned long allocations() const { return allocations_; }

private:
    void append(const std::string &piece) {
        if (stopped_) return;
        const size_t needed = text_.size() + piece.size();
        if (needed > kMaxQueueMessageLength) {
            leaveOut();
            return;
        }
        if (capacity_ < needed + 1) {
            ++allocations_;
            if (faults_ == Faults::All || (faults_ == Faults::FirstOne && allocations_ == 1)) {
                leaveOut();
                return;
            }
            capacity_ = std::min(std::max(needed + kGrowthSlack, 2 * capacity_),
                                 kMaxQueueMessageLength + 1);
        }
        text_ += piece;
    }

    void leaveOut() {
        incomplete_ = true;
        stopped_ = true;
    }

    std::string text_;
    size_t capacity_ = CEventParams::kInlineCapacity;
    // Closed, or a field left out.
    bool stopped_ = false;
    bool hasFields_ = false;
    bool incomplete_ = false;
    Faults faults_ = Faults::None;
    unsigned long allocations_ = 0;
};

// Arms the allocator for one operation, and disarms it when the operation is done.
class FaultScope {
public:
    explicit FaultScope(Faults faults) {
        if (faults == Faults::FirstOne) KivoFailAllocation(1);
        if (faults == Faults::All) KivoFailAllocationsFrom(1);
    }
    ~FaultScope() { KivoFailAllocation(0); }
    FaultScope(const FaultScope &) = delete;
    FaultScope &operator=(const FaultScope &) = delete;
};

CEventParams *Construct(const Input &input) {
    FaultScope faults(input.constructionFaults);
    return new CEventParams(input.eventId);
}

// Runs one operation; returns what close gave, or null for the others.
const char *Apply(CEventParams &builder, const Operation &op, const Piece &piece) {
    FaultScope faults(op.faults);
    switch (op.kind) {
        case Kind::Int:
            builder.addIntParam(op.value);
            break;
        case Kind::Text:
            if (op.buffer != nullptr) {
                op.buffer->add(builder, piece.text(), op.continuation);
            } else {
                builder.addStringParam(piece.text(), op.continuation);
            }
            break;
        case Kind::NullText:
            builder.addStringParam(nullptr, op.continuation);
            break;
        case Kind::Vector:
            builder.addIntVector(op.values.data(), op.values.size(), op.separator);
            break;
        case Kind::Close:
            return builder.close();
    }
    return nullptr;
}

void ApplyToModel(Model &model, const Operation &op, const Piece &piece) {
    model.startOperation(op.faults);
    switch (op.kind) {
        case Kind::Int:
            model.addIntParam(op.value);
            break;
        case Kind::Text:
            model.addStringParam(piece.text(), op.continuation);
            break;
        case Kind::NullText:
            model.addStringParam(nullptr, op.continuation);
            break;
        case Kind::Vector:
            model.addIntVector(op.values, op.separator);
            break;
        case Kind::Close:
            model.close();
            break;
    }
}

void CheckState(const CEventParams &builder, const Model &model, unsigned long allocations,
                size_t step) {
    if (builder.getLength() != model.text().size()) Fail("getLength", step);
    if (builder.getCapacity() != model.capacity()) Fail("capacity", step);
    if (builder.getLength() + 1 > builder.getCapacity())
        Fail("length + 1 exceeds the capacity", step);
    if (builder.isIncomplete() != model.incomplete()) Fail("incomplete", step);
    if (allocations != model.allocations()) Fail("number of allocations", step);
}

void CheckText(const char *text, const std::string &expected, size_t step) {
    if (text == nullptr) Fail("no text", step);
    if (memcmp(text, expected.data(), expected.size()) != 0) Fail("text", step);
    if (text[expected.size()] != '\0') Fail("terminator", step);
}

}  // namespace

// The text can only be read by closing, after which the field operations do nothing: it is
// compared at every close in the sequence and once more at its end. Inputs with the close
// at each position read the text after every kind of operation.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const Input input = Decode(data, size);
    KivoFillAllocations(kStaleByte);
    Model model;
    model.startOperation(input.constructionFaults);
    model.construct(input.eventId);
    unsigned long before = KivoAllocationCount();
    std::unique_ptr<CEventParams> builder(Construct(input));
    CheckState(*builder, model, KivoAllocationCount() - before, 0);
    for (size_t i = 0; i < input.operations.size(); ++i) {
        const Operation &op = input.operations[i];
        Piece piece;
        if (op.kind == Kind::Text) piece = MakePiece(op, model.text().size(), model.hasFields());
        ApplyToModel(model, op, piece);
        before = KivoAllocationCount();
        const char *closed = Apply(*builder, op, piece);
        CheckState(*builder, model, KivoAllocationCount() - before, i + 1);
        if (op.kind == Kind::Close) CheckText(closed, model.text(), i + 1);
    }
    CheckText(builder->close(), model.text(), input.operations.size() + 1);
    return 0;
}
