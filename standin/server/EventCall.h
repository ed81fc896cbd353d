// One Extension Manager event as the host fires it: the scenario's arguments laid out in
// the fixed argument slots, with the memory they point at kept alive for the call.
#ifndef KIVO_STANDIN_SERVER_EVENTCALL_H
#define KIVO_STANDIN_SERVER_EVENTCALL_H

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "Scenario.h"

class EventCall {
public:
    using HandleResolver = std::function<DWORD(const scenario::HandleRef &)>;

    EventCall(const scenario::FireEvent &event, const HandleResolver &resolve);
    EventCall(const EventCall &) = delete;
    EventCall &operator=(const EventCall &) = delete;

    // Calls every handler registered for the event; returns the last one's status.
    STATUS fire(DWORD *retCalled);

    // Argument positions (1-based, as the scenario wrote them) whose pointed-to values or
    // texts the handler changed: the host's structures are only to be read.
    std::vector<size_t> changedArguments() const;

private:
    const scenario::FireEvent &event_;
    // Copies of what the slots point at; reserved up front so their addresses never move.
    std::vector<std::vector<DWORD>> pointed_;
    std::vector<std::string> texts_;
    uintptr_t slots_[scenario::kEventSlots] = {};
};

#endif
