// Reads an event record's arguments in the host's order, one argument kind per call, from
// a copy of the record's list: reading never moves the record's own position.
//
// Every read takes the next position, so a kind made of several positions reads each in a
// statement of its own, in the host's order. Never write two reads as the arguments of one
// call (F(args.value32(), args.value32())): g++ and clang evaluate them in different orders.
#ifndef KIVO_KIVOEXT_ARGUMENTREADER_H
#define KIVO_KIVOEXT_ARGUMENTREADER_H

#include <stdarg.h>

#include "notesapi.h"

class ArgumentReader {
public:
    explicit ArgumentReader(EMRECORD *record) { va_copy(args_, record->Ap); }
    ~ArgumentReader() { va_end(args_); }
    ArgumentReader(const ArgumentReader &) = delete;
    ArgumentReader &operator=(const ArgumentReader &) = delete;

    // Int-sized arguments: every 16-bit and 32-bit host value arrives promoted to int size.
    DBHANDLE databaseHandle() { return readInt(); }
    NOTEHANDLE noteHandle() { return readInt(); }
    DWORD value32() { return readInt(); }
    // Only the low 16 bits count, zero-extended.
    WORD value16() { return static_cast<WORD>(readInt() & 0xFFFFu); }
    // Tested for zero only.
    DWORD flagValue() { return readInt(); }
    // Handed to the host's ID table calls as it comes.
    DHANDLE idTableHandle() { return readInt(); }

    // A TIMEDATE arrives as its two words, the first word first.
    TIMEDATE timeDate() {
        TIMEDATE time;
        time.Innards[0] = readInt();
        time.Innards[1] = readInt();
        return time;
    }
    // An item block id arrives as its pool handle (all 32 bits), then its block number
    // (only the low 16 bits count).
    BLOCKID itemBlockId() {
        BLOCKID item;
        item.pool = readInt();
        item.block = value16();
        return item;
    }

    // Pointer-sized arguments.
    const char *text() { return va_arg(args_, const char *); }
    const void *pointer() { return va_arg(args_, const void *); }
    // Addresses of host values, or null; what they point at is read when the fields are
    // appended, after the operation.
    const void *pairPointer() { return pointer(); }
    const void *unidPointer() { return pointer(); }
    const void *valuePointer() { return pointer(); }
    const void *fourValuePointer() { return pointer(); }

    // Passes over an argument the event does not use, with the width the host gave it.
    void skip() { (void)readInt(); }
    void skipPointer() { (void)pointer(); }

private:
    DWORD readInt() { return va_arg(args_, unsigned int); }

    va_list args_;
};

#endif
