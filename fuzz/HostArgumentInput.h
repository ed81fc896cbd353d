// Arguments a host hands to an add-in, decoded from a fuzz input: texts and structures of
// 32-bit values in memory laid out as a host would give them, and int-sized values that
// may name the handles of the stand-in's model.
//
// Encodings (bytes in input order; numbers little-endian):
//   text      form: %4 = 0 null | 1 u16 n, n bytes | 2 u8 n, n bytes (at most 16, none: "x"),
//             u24 total: the piece repeated to total % 100001 bytes | 3 empty
//   values    form: %4 = 0 null | else (form >> 2) % 4 + 4 values, at a block offset of
//             (form >> 4) % 4 bytes, then each value u32
//   int       form: %8 = 0 zero | 1 database #u8 | 2 note #u8 | 3 ID table #u8 | 4 u32 |
//             5 u8 | 6 one of kSpecialValues #u8 | 7 a handle no model object has, u16;
//             form & 0x80: a u32 upper half follows, else the host's fixed pattern
#ifndef KIVO_FUZZ_HOSTARGUMENTINPUT_H
#define KIVO_FUZZ_HOSTARGUMENTINPUT_H

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "notesapi.h"

// A text may be this long; longer ones than any message can carry still reach the add-in.
constexpr size_t kMaxTextLength = 100000;

// The memory behind a pointer argument: one heap block that ends exactly where the text's
// terminator or the last value ends, so a read past it is an error AddressSanitizer
// reports. A copy of its bytes tells whether the add-in wrote to it.
class PointedBlock {
public:
    static std::unique_ptr<PointedBlock> Text(const std::string &bytes);
    // The values start `offset` bytes into the block: a host structure may sit at any
    // address.
    static std::unique_ptr<PointedBlock> Values(const std::vector<DWORD> &values, size_t offset);

    const void *address() const { return block_.get() + offset_; }
    bool unchanged() const;

private:
    PointedBlock(size_t offset, const std::vector<unsigned char> &bytes);

    std::unique_ptr<unsigned char[]> block_;
    size_t offset_;
    std::vector<unsigned char> bytes_;
};

// Null for a null text.
std::unique_ptr<PointedBlock> DecodeText(FuzzInput &in);
// The text's bytes without its terminator; false for null. For texts the host keeps in its
// own model (paths, names, items), which never see an embedded zero.
bool DecodeModelText(FuzzInput &in, std::string &text);
// Null for a null pointer.
std::unique_ptr<PointedBlock> DecodeValues(FuzzInput &in);

// The handles of the stand-in's model that int-sized arguments may name.
struct ModelHandles {
    std::vector<DBHANDLE> databases;
    std::vector<NOTEHANDLE> notes;
    std::vector<DHANDLE> idTables;
};

// An int-sized argument, decoded before the model exists and resolved against it.
class IntArgument {
public:
    static IntArgument Decode(FuzzInput &in);
    // The 32-bit value; naming a kind of handle the model has none of gives 0.
    DWORD value(const ModelHandles &handles) const;
    // The 8-byte slot the host passes it in.
    uint64_t slot(const ModelHandles &handles) const;

private:
    enum class Source : uint8_t { Zero, Database, Note, IdTable, Value, UnknownHandle };
    Source source_ = Source::Zero;
    uint32_t number_ = 0;
    uint32_t upper_ = 0;
};

#endif
