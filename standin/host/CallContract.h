// What the add-ins pass to the host calls that take options, lengths or optional buffers.
// A call that passes anything else is a fault of the caller: the stand-in refuses it and
// records it as a misuse, so a test or a golden run shows it.
#ifndef KIVO_STANDIN_CALLCONTRACT_H
#define KIVO_STANDIN_CALLCONTRACT_H

#include <string>

#include "HostModel.h"

namespace standin {

constexpr DWORD kQueueOptions = 0;
constexpr WORD kPutPriority = 0;
constexpr DWORD kPutTimeout = 0;
constexpr WORD kUserNameBufferLength = 256;
constexpr WORD kItemTextBufferLength = 259;
constexpr WORD kTextListEntryMaxLength = 255;
constexpr WORD kItemNameBufferLength = 32;
constexpr WORD kTimeTextBufferLength = 80;

// Journals the misuse and keeps it in the model's list. Call with the model's mutex held.
void RecordMisuse(Model &m, const char *call, const std::string &problem);

// True, and recorded, when `actual` is not the value the add-ins pass.
bool Misused(Model &m, const char *call, const char *what, unsigned long actual,
             unsigned long expected);

}  // namespace standin

#endif
