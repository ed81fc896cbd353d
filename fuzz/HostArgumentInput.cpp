// Decoding the host's arguments from a fuzz input.
#include "HostArgumentInput.h"

#include <string.h>

#include "HostArguments.h"

namespace {

// Turns fuzz bytes into the arguments an add-in call receives. Each decoder takes a form byte that
// selects the kind of argument, then reads just the bytes that kind needs, so one argument's
// length decides where the next begins. Texts and value arrays land in a PointedBlock, which must
// outlive every use of its address. An IntArgument keeps only a source and a number, and slot()
// resolves them through value() once the model's handles exist.
constexpr size_t kMaxPieceLength = 16;
// The input picks an entry by index modulo the array's size, so adding, removing or reordering
// values changes what saved inputs decode to.
constexpr uint32_t kSpecialValues[] = {1,          0xFFFF,     0x10000,    0x10001,
                                       0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x8000};
constexpr uint32_t kFirstHandleKind = 0x01000000;

std::string TextBytes(FuzzInput &in, uint8_t form) {
    std::string bytes;
    switch (form % 4) {
        case 1: {
            size_t n = in.u16();
            // Without this cap a short input would be padded with up to 65535 zero bytes it never
            // held.
            if (n > in.remaining()) n = in.remaining();
            for (size_t i = 0; i < n; ++i) bytes += static_cast<char>(in.byte());
            break;
        }
        case 2: {
            std::string piece;
            const size_t n = in.byte() % (kMaxPieceLength + 1);
            for (size_t i = 0; i < n; ++i) piece += static_cast<char>(in.byte());
            // An empty piece could never grow, and the loop below would not end for a total above
            // 0.
            if (piece.empty()) piece = "x";
            const size_t total = in.u24() % (kMaxTextLength + 1);
            bytes.reserve(total);
            // Each pass appends the string to itself, at most doubling it. Until the last pass it
            // holds whole pieces, so the pattern stays intact: "abc" with total 10 grows to 3, 6,
            // then 10 bytes, "abcabcabca". A total below the piece's length cuts the piece.
            bytes.assign(piece, 0, total);
            while (bytes.size() < total) bytes.append(bytes, 0, total - bytes.size());
            break;
        }
        default:
            break;
    }
    return bytes;
}

}  // namespace

PointedBlock::PointedBlock(size_t offset, const std::vector<unsigned char> &bytes)
    : block_(new unsigned char[offset + bytes.size()]), offset_(offset), bytes_(bytes) {
    memset(block_.get(), 0xEE, offset);
    if (!bytes.empty()) memcpy(block_.get() + offset, bytes.data(), bytes.size());
}

std::unique_ptr<PointedBlock> PointedBlock::Text(const std::string &text) {
    std::vector<unsigned char> bytes(text.begin(), text.end());
    bytes.push_back('\0');
    return std::unique_ptr<PointedBlock>(new PointedBlock(0, bytes));
}

std::unique_ptr<PointedBlock> PointedBlock::Values(const std::vector<DWORD> &values,
                                                   size_t offset) {
    std::vector<unsigned char> bytes(values.size() * sizeof(DWORD));
    if (!values.empty()) memcpy(bytes.data(), values.data(), bytes.size());
    return std::unique_ptr<PointedBlock>(new PointedBlock(offset, bytes));
}

bool PointedBlock::unchanged() const {
    // Compares the argument's bytes only; the 0xEE filler in front of offset_ is not checked.
    return bytes_.empty() || memcmp(block_.get() + offset_, bytes_.data(), bytes_.size()) == 0;
}

std::unique_ptr<PointedBlock> DecodeText(FuzzInput &in) {
    const uint8_t form = in.byte();
    if (form % 4 == 0) return nullptr;
    return PointedBlock::Text(TextBytes(in, form));
}

bool DecodeModelText(FuzzInput &in, std::string &text) {
    const uint8_t form = in.byte();
    if (form % 4 == 0) return false;
    text = TextBytes(in, form);
    text = text.substr(0, text.find('\0'));
    return true;
}

std::unique_ptr<PointedBlock> DecodeValues(FuzzInput &in) {
    const uint8_t form = in.byte();
    if (form % 4 == 0) return nullptr;
    // Form 0x2D is not null (0x2D % 4 is 1) and gives 11 % 4 + 4 = 7 values at offset 2. The
    // minimum of four values keeps the promised 16 readable bytes.
    std::vector<DWORD> values((form >> 2) % 4 + 4);
    const size_t offset = (form >> 4) % 4;
    for (DWORD &v : values) v = in.u32();
    return PointedBlock::Values(values, offset);
}

IntArgument IntArgument::Decode(FuzzInput &in) {
    const uint8_t form = in.byte();
    IntArgument a;
    switch (form % 8) {
        case 0:
            a.source_ = Source::Zero;
            break;
        case 1:
            a.source_ = Source::Database;
            a.number_ = in.byte();
            break;
        case 2:
            a.source_ = Source::Note;
            a.number_ = in.byte();
            break;
        case 3:
            a.source_ = Source::IdTable;
            a.number_ = in.byte();
            break;
        case 4:
            a.source_ = Source::Value;
            a.number_ = in.u32();
            break;
        case 5:
            a.source_ = Source::Value;
            a.number_ = in.byte();
            break;
        case 6:
            a.source_ = Source::Value;
            a.number_ =
                kSpecialValues[in.byte() % (sizeof kSpecialValues / sizeof kSpecialValues[0])];
            break;
        default:
            // The stand-in numbers each kind of handle from its own range; one far past what an
            // input creates names no object, of any kind.
            a.source_ = Source::UnknownHandle;
            a.number_ = kFirstHandleKind * (1 + in.byte() % 5) + 0x00F00000 + in.u16();
            break;
    }
    // Bit 7 plays no part in form % 8, so any source can carry either upper half: 0x84 reads a u32
    // number, then a u32 upper half.
    a.upper_ = (form & 0x80) != 0 ? in.u32() : static_cast<uint32_t>(kDirtyUpperHalf >> 32);
    return a;
}

DWORD IntArgument::value(const ModelHandles &handles) const {
    const auto pick = [this](const std::vector<DWORD> &from) -> DWORD {
        // The modulo makes any number name an existing handle: number 7 with three handles picks
        // index 1.
        return from.empty() ? 0 : from[number_ % from.size()];
    };
    switch (source_) {
        case Source::Database:
            return pick(handles.databases);
        case Source::Note:
            return pick(handles.notes);
        case Source::IdTable:
            return pick(handles.idTables);
        case Source::Value:
        case Source::UnknownHandle:
            return number_;
        case Source::Zero:
            break;
    }
    return 0;
}

uint64_t IntArgument::slot(const ModelHandles &handles) const {
    // The upper half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    return (static_cast<uint64_t>(upper_) << 32) | value(handles);
}
