// Every size and layout of the host interface the add-ins rely on, checked as they compile:
// built against another host's interface header, an add-in that would misread the host's
// records or hook vector fails to compile here, saying which assumption does not hold.
#ifndef KIVO_COMMON_HOSTLAYOUT_H
#define KIVO_COMMON_HOSTLAYOUT_H

#include <stdarg.h>
#include <stddef.h>

#include <type_traits>

#include "notesapi.h"

namespace kivo_host_layout {

template <typename T>
constexpr bool IsUnsignedOfSize(size_t size) {
    return std::is_integral<T>::value && std::is_unsigned<T>::value && sizeof(T) == size;
}

static_assert(IsUnsignedOfSize<WORD>(2), "host layout: WORD must be an unsigned 16-bit integer");
static_assert(IsUnsignedOfSize<DWORD>(4), "host layout: DWORD must be an unsigned 32-bit integer");
static_assert(IsUnsignedOfSize<STATUS>(2),
              "host layout: STATUS must be an unsigned 16-bit integer");
static_assert(sizeof(BOOL) == sizeof(int), "host layout: BOOL must be an int");

static_assert(sizeof(DHANDLE) == 4, "host layout: DHANDLE must be 4 bytes");
static_assert(sizeof(DBHANDLE) == 4, "host layout: DBHANDLE must be 4 bytes");
static_assert(sizeof(NOTEHANDLE) == 4, "host layout: NOTEHANDLE must be 4 bytes");
static_assert(sizeof(NOTEID) == 4, "host layout: NOTEID must be 4 bytes");
static_assert(sizeof(MQHANDLE) == 4, "host layout: MQHANDLE must be 4 bytes");
static_assert(sizeof(HEMREGISTRATION) == 4, "host layout: HEMREGISTRATION must be 4 bytes");

// A TIMEDATE arrives as its two words; an item's BLOCKID as its pool, then its block.
static_assert(sizeof(TIMEDATE) == 8 && sizeof(TIMEDATE::Innards) == 8,
              "host layout: TIMEDATE must be two DWORDs, 8 bytes");
static_assert(sizeof(BLOCKID) == 8, "host layout: BLOCKID must be 8 bytes");
static_assert(offsetof(BLOCKID, pool) == 0 && sizeof(BLOCKID::pool) == 4,
              "host layout: BLOCKID.pool must be the DWORD at offset 0");
static_assert(offsetof(BLOCKID, block) == 4 && sizeof(BLOCKID::block) == 2,
              "host layout: BLOCKID.block must be the WORD at offset 4");
// A UNID is read as four DWORDs in memory order.
static_assert(sizeof(UNID) == 16, "host layout: UNID must be 16 bytes");

// The notification record: three WORDs, then the operation's argument list. (va_list is a
// structure array on x86-64 Linux, which makes EMRECORD no standard-layout type for C++;
// GCC and clang give the offsets all the same.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(EMRECORD, EId) == 0 && sizeof(EMRECORD::EId) == 2,
              "host layout: EMRECORD.EId must be the WORD at offset 0");
static_assert(offsetof(EMRECORD, NotificationType) == 2 && sizeof(EMRECORD::NotificationType) == 2,
              "host layout: EMRECORD.NotificationType must be the WORD at offset 2");
static_assert(offsetof(EMRECORD, Status) == 4 && sizeof(EMRECORD::Status) == 2,
              "host layout: EMRECORD.Status must be the STATUS at offset 4");
static_assert(offsetof(EMRECORD, Ap) == 8 && sizeof(EMRECORD::Ap) == sizeof(va_list) &&
                  alignof(decltype(EMRECORD::Ap)) == alignof(va_list),
              "host layout: EMRECORD.Ap must be the va_list at offset 8");
#pragma GCC diagnostic pop
static_assert(std::is_same<EMHANDLER, STATUS (*)(EMRECORD *)>::value,
              "host layout: EMHANDLER must be STATUS (*)(EMRECORD *)");

// The database hook vector: pointer-sized members, which the add-in writes its callbacks
// into by index (kivoDbHook.cpp names the members it owns).
static_assert(sizeof(void *) == 8, "host layout: hook-vector members must be 8 bytes");
using HookCallback = STATUS (*)(void);
static_assert(sizeof(HookCallback) == sizeof(void *),
              "host layout: a callback must fit a pointer-sized hook-vector member");

}  // namespace kivo_host_layout

#endif
