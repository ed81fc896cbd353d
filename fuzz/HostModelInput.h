// The stand-in host's model for one fuzz input, built through the stand-in's controls from
// the commands that end the input: databases whose lookups may fail, notes and their
// items, ID tables that may misreport their counts, time texts, the Kivo queue (present,
// missing or full) and faults of the host calls the add-ins make.
//
// Commands, until the input ends (at most kMaxModelCommands), each a u8 opcode % 12:
//   0 database     path text (cut to 255 bytes), user text (null: none)
//   1 note         database: u8 %4 = 0 zero | 1, 2 database #u8 | 3 u32; note ID u32
//   2 text item    note #u8, item name, text
//   3 list entry   note #u8, item name, entry text (null: the item becomes an empty list),
//                  u8 n: the entry is added n + 1 times (then cut to 300 bytes)
//   4 item block   note #u8, pool u32, block u16, item name text
//   5 ID table     the IDs: u8 %2 = 0 count u16 % 8192, first u32, step u32 | 1 count u8,
//                  each ID u32; then what IDEntries reports: u8 %3 = 0 the count | 1 the
//                  count less u16 (at least 0) | 2 the count plus u16
//   6 time text    words u32 u32, text (null: the default text)
//   7 call fault   call u8 (of kFaultableCalls), nth u8 (0: every call), status u16 (0: 1)
//   8 zero handle  nth u8 (0: every open)
//   9 overstate    the lengths the host reports, by u16
//  10 queue        u8 %3 = 0 missing | 1 full | 2 present
//  11 db failures  database #u8, path status u16, user status u16
// Item names: u8 %4 = 0 "From" | 1 "SendTo" | 2 "CopyTo" | 3 any text, cut to 32 bytes.
// Texts as in HostArgumentInput.h. A #u8 names the object of that kind made so far, modulo
// their number; with none made, the command does nothing.
#ifndef KIVO_FUZZ_HOSTMODELINPUT_H
#define KIVO_FUZZ_HOSTMODELINPUT_H

#include <string>
#include <vector>

#include "FuzzInput.h"
#include "HostArgumentInput.h"

constexpr size_t kMaxModelCommands = 48;

struct HostModel {
    ModelHandles handles;
    // The canonical path of each database, in the order of handles.databases.
    std::vector<std::string> paths;
    bool queuePresent = true;
};

// Reads the commands and builds the model and the faults; the stand-in must have been reset.
HostModel BuildHostModel(FuzzInput &in);

// The path of a database of the model, or null for any other handle.
const std::string *DatabasePath(const HostModel &model, DBHANDLE hDb);

#endif
