// Reads a scenario file of the stand-in server into a checked Scenario.
//
// The scenario language: one operation per line, run from the top. Words are separated by
// blanks; `#` outside a text starts a comment. Comment and blank lines are copied to the
// output unchanged; every other line is echoed as "> line" with its effects under it.
//
// Values
//   N16, N32   a number, decimal (2294) or hexadecimal (0x8f6), that must fit 16 / 32 bits
//   TEXT       "double quoted" with \\ \" \n \r \t \xNN, or 'single quoted' as written
//              ('apps\orders.nsf'); "x"*300 repeats a piece, "a"+"b" joins pieces
//   TEXT|null  a text, or `null` for a null pointer
//   NAME       a name declared by an earlier line: a letter, then letters, digits, _ - .
//   DB, NOTE, TABLE   a declared name of that kind, or a number as the raw handle (0: none)
//   QUEUE      a queue name, as a word (MQ$KIVO) or a text
//
// Declarations (the in-memory server)
//   database NAME path TEXT user TEXT|null   an open database; a null user reads as ""
//   note NAME db DB id N32                   an open note of that database, with that ID
//   textitem NAME ITEM TEXT                  a text item on a note (ITEM: word or text)
//   textlist NAME ITEM [TEXT...]             a text list item, possibly with no entries
//   itemblock NAME pool N32 block N16 name TEXT   the item name at an item block id
//   idtable NAME [N32...] [count N32]        an ID table; count: what IDEntries reports
//   timetext NAME N32 N32 TEXT               the text of the TIMEDATE with these words
//   queue QUEUE [capacity N32]               the queue exists, as its reader creates it;
//                                            without a capacity it is emptied after each
//                                            line, with one it fills until `drain`
//   deletequeue QUEUE                        the queue is gone
//   drain QUEUE                              the reader takes every waiting message
//   A scenario with neither `queue MQ$KIVO` nor `deletequeue MQ$KIVO` gets a note at its
//   first event or note hook call: no message can reach the Kivo task.
//
// Faults
//   fail CALL nth N32|always status N16      the nth call from now on (or every call) of a
//                                            host function fails with that status
//   zerohandle nth N32|always                MQOpen succeeds but gives a zero handle
//   dbfail DB [path N16] [user N16]          NSFDbPathGet / NSFDbUserNameGet fail for it
//                                            with that status; one not named works again
//   clearfaults                              every waiting call fault is dropped
//
// Add-ins
//   load extmgr BASE       as EXTMGR_ADDINS=BASE: loads <add-in dir>/libBASE.so, calls
//                          MainEntryPoint()
//   load nsfhook BASE      as NSF_HOOKS=BASE: loads libBASE.so, calls
//                          MainEntryPoint(hook vector)
//   mainentry extmgr|nsfhook   calls the last loaded add-in's MainEntryPoint again
//   unload extmgr          unloads it where the platform's server does (Windows)
//   registrations          lists the live Extension Manager registrations
//   calls CALL...          how often each host function was called so far
//
// Database hook calls, as the host makes them after a note open or update
//   noteopen note NOTE [db DB] [id N32] user TEXT|null flags N16
//   noteupdate note NOTE [db DB] [id N32] user TEXT|null flags N16|null
//   term
//   stampnotes
//   (db and id default to the note's declaration; for a raw note handle, to 0)
//
// Extension Manager events, fired after the operation
//   event EID [status N16] [raw] ARG...   EID is N16; ARG, in the host's order, one of
//     db DB | note NOTE | idtable TABLE   a handle (one slot)
//     int N32                             a 16- or 32-bit value, or a flag (one slot)
//     text TEXT|null                      a text (one slot)
//     unid N32 N32 N32 N32 | unid null    the address of a UNID (one slot)
//     pair N32 N32 | pair null            the address of two 32-bit values
//     four N32 N32 N32 N32 | four null    the address of four 32-bit values
//     value N32 | value null              the address of one 32-bit value
//     time NAME | time N32 N32            a TIMEDATE: its two words (two slots)
//     block N32 N32                       an item block id: pool, then block (two slots)
//     skip                                a position the event does not use (one slot, 0)
//   The arguments must be the host's argument list for the event, position by position
//   (standin/host/HostArgumentLists.cpp; `server --help` lists them): a missing, surplus or
//   wrong argument is an error. `raw` passes them as written instead, at most 12 slots, to
//   show what an add-in does with arguments a host would never pass; the output says so,
//   and if the add-in dies of them, says that under the line and ends with status 3.
//   An event id no add-in of ours registers has no list: its arguments go as written.
//
// Limits (ScenarioLimits.h), each a mistake when passed: a line of at most 64 KiB as
// written, a scenario of at most 1 MiB; a text of at most 1 MiB as it expands, the texts of
// one line 4 MiB in all, those of the scenario 64 MiB.
//
// CALL is a host function name: EMCreateRecursionID, EMRegister, EMDeregister, MQOpen,
// MQPut, MQClose, NSFDbPathGet, NSFDbUserNameGet, NSFNoteGetInfo, NSFItemGetTextListEntries,
// NSFItemGetTextListEntry, NSFItemInfo, NSFItemGetText, NSFItemQuery, IDEntries, IDScan,
// ConvertTIMEDATEToText, AddInLogMessageText (`fail` takes only those returning a STATUS).
#ifndef KIVO_STANDIN_SERVER_SCENARIOPARSER_H
#define KIVO_STANDIN_SERVER_SCENARIOPARSER_H

#include <istream>
#include <string>
#include <vector>

#include "Scenario.h"

namespace scenario {

// Parses the whole text. On the first problem returns false and sets `error` to
// "FILE:LINE: problem"; nothing of the scenario has run by then.
bool ParseScenario(const std::string &fileName, std::istream &input, Scenario &result,
                   std::string &error);

// The first words of the operations, in the order of the reference above.
std::vector<std::string> OperationKeywords();

}  // namespace scenario

#endif
