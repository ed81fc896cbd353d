// Fuzz target of the event message builder: decodes the input into a sequence of builder
// operations, failed allocations included, and checks the builder after every one against
// a std::string model of the message text rules. Any difference aborts.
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

namespace {

// Enough operations to mix every kind with closing in between.
constexpr size_t kMaxOperations = 32;
constexpr size_t kMaxShortText = 31;
constexpr size_t kMaxShortVector = 8;
constexpr size_t kMaxLongText = 2047;
constexpr size_t kMaxLongVector = 400;
constexpr size_t kGrowthSlack = 256;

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

struct Operation {
    Kind kind = Kind::Close;
    Faults faults = Faults::None;
    int32_t value = 0;
    bool continuation = false;
    // The text in a block of exactly its size, terminator included, so that reading past
    // the terminator is an error ASan reports.
    std::unique_ptr<char[]> text;
    std::vector<int32_t> values;
    const char *separator = ":";
};

std::unique_ptr<char[]> TextBlock(const std::vector<char> &bytes) {
    std::unique_ptr<char[]> block(new char[bytes.size() + 1]);
    if (!bytes.empty()) memcpy(block.get(), bytes.data(), bytes.size());
    block[bytes.size()] = '\0';
    return block;
}

const char *SeparatorFromByte(uint8_t b) {
    static const char *const kSeparators[] = {":", "", "--"};
    return kSeparators[b % 3];
}

// One operation byte: the low three bits choose the operation, the next two the faults,
// the next one the list-continuation flag where a text takes one.
Operation DecodeOperation(FuzzInput &in) {
    const uint8_t code = in.byte();
    Operation op;
    op.faults = FaultsFromBits(static_cast<uint8_t>(code >> 3));
    op.continuation = (code >> 5) & 1;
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
            std::vector<char> bytes(in.byte() % (kMaxShortText + 1));
            for (char &c : bytes) c = static_cast<char>(in.byte());
            op.text = TextBlock(bytes);
            break;
        }
        case 3:
            op.kind = Kind::NullText;
            break;
        case 4: {
            op.kind = Kind::Text;
            const char fill = static_cast<char>(in.byte());
            std::vector<char> bytes(in.u16() % (kMaxLongText + 1), fill);
            op.text = TextBlock(bytes);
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

Input Decode(const uint8_t *data, size_t size) {
    FuzzInput in(data, size);
    Input input;
    input.constructionFaults = FaultsFromBits(in.byte());
    input.eventId = in.u16();
    while (!in.atEnd() && input.operations.size() < kMaxOperations)
        input.operations.push_back(DecodeOperation(in));
    return input;
}

// The documented text rules, one raw append at a time: the text starts in the builder's own
// storage; an append that does not fit grows the block to the needed length plus 256 or to
// twice the block, whichever is more, and one whose allocation fails is dropped.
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
        if (closed_) return;
        append((hasFields_ ? "," : "") + std::to_string(value));
        hasFields_ = true;
    }

    void addStringParam(const char *text, bool continuation) {
        if (closed_ || text == nullptr) return;
        if (continuation)
            append("**");
        else if (hasFields_)
            append(",");
        append(text);
        hasFields_ = true;
    }

    // Built value by value; the builder measures the whole list and grows once for it, so
    // the list is one append as far as growth and failure go.
    void addIntVector(const std::vector<int32_t> &values, const char *separator) {
        if (closed_) return;
        std::string list = hasFields_ ? "," : "";
        for (size_t i = 0; i < values.size(); ++i) {
            if (i > 0) list += separator;
            list += std::to_string(values[i]);
        }
        append(list);
        hasFields_ = true;
    }

    void close() { closed_ = true; }

    const std::string &text() const { return text_; }
    size_t capacity() const { return capacity_; }
    bool failed() const { return failed_; }
    unsigned long allocations() const { return allocations_; }

private:
    void append(const std::string &piece) {
        const size_t needed = text_.size() + piece.size();
        if (capacity_ < needed + 1) {
            ++allocations_;
            if (faults_ == Faults::All || (faults_ == Faults::FirstOne && allocations_ == 1)) {
                failed_ = true;
                return;
            }
            capacity_ = std::max(needed + kGrowthSlack, 2 * capacity_);
        }
        text_ += piece;
    }

    std::string text_;
    size_t capacity_ = CEventParams::kInlineCapacity;
    bool closed_ = false;
    bool hasFields_ = false;
    bool failed_ = false;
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
const char *Apply(CEventParams &builder, const Operation &op) {
    FaultScope faults(op.faults);
    switch (op.kind) {
        case Kind::Int:
            builder.addIntParam(op.value);
            break;
        case Kind::Text:
            builder.addStringParam(op.text.get(), op.continuation);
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

void ApplyToModel(Model &model, const Operation &op) {
    model.startOperation(op.faults);
    switch (op.kind) {
        case Kind::Int:
            model.addIntParam(op.value);
            break;
        case Kind::Text:
            model.addStringParam(op.text.get(), op.continuation);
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
    if (builder.hasFailed() != model.failed()) Fail("failure flag", step);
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
    Model model;
    model.startOperation(input.constructionFaults);
    model.construct(input.eventId);
    unsigned long before = KivoAllocationCount();
    std::unique_ptr<CEventParams> builder(Construct(input));
    CheckState(*builder, model, KivoAllocationCount() - before, 0);
    for (size_t i = 0; i < input.operations.size(); ++i) {
        const Operation &op = input.operations[i];
        ApplyToModel(model, op);
        before = KivoAllocationCount();
        const char *closed = Apply(*builder, op);
        CheckState(*builder, model, KivoAllocationCount() - before, i + 1);
        if (op.kind == Kind::Close) CheckText(closed, model.text(), i + 1);
    }
    CheckText(builder->close(), model.text(), input.operations.size() + 1);
    return 0;
}
