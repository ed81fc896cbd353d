// The word test of the JSON writer's plain bytes against the byte table: every byte value
// at every place of a word of plain bytes, and every pair of neighbouring bytes, where a
// borrow of the subtraction could mark the byte above.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include "PlainBytes.h"

namespace {

using contract::AllPlain;
using contract::kPlain;

uint64_t Word(const unsigned char (&bytes)[8]) {
    uint64_t word;
    memcpy(&word, bytes, sizeof word);
    return word;
}

TEST(PlainBytes, EveryByteAtEveryPlace) {
    for (int place = 0; place < 8; ++place)
        for (int value = 0; value < 256; ++value) {
            unsigned char bytes[8];
            memset(bytes, 'a', sizeof bytes);
            bytes[place] = static_cast<unsigned char>(value);
            ASSERT_EQ(AllPlain(Word(bytes)), kPlain.plain[value])
                << "byte " << value << " at " << place;
        }
}

TEST(PlainBytes, EveryPairOfNeighbours) {
    for (int place = 0; place < 7; ++place)
        for (int low = 0; low < 256; ++low)
            for (int high = 0; high < 256; ++high) {
                unsigned char bytes[8];
                // Plain bytes around the pair, the lowest and highest of them among them.
                memset(bytes, place % 2 ? 0x20 : 0x7f, sizeof bytes);
                bytes[place] = static_cast<unsigned char>(low);
                bytes[place + 1] = static_cast<unsigned char>(high);
                ASSERT_EQ(AllPlain(Word(bytes)), kPlain.plain[low] && kPlain.plain[high])
                    << "bytes " << low << ", " << high << " at " << place;
            }
}

}  // namespace
