// One Extension Manager event as the host fires it: the scenario's arguments laid out in
// the fixed argument slots, with the memory they point at kept alive for the call.
#include "EventCall.h"

using scenario::EventArgument;

namespace {

// The host passes each int-sized argument in an 8-byte slot whose upper half the calling
// convention leaves undefined. The stand-in fills it with this pattern, so an add-in that
// read an int-sized argument pointer-wide would see a value it was never given.
constexpr uint64_t kUpperHalfPattern = 0x5A5A5A5A00000000ull;

uintptr_t IntSlot(DWORD value) {
    return static_cast<uintptr_t>(kUpperHalfPattern | value);
}

}  // namespace

EventCall::EventCall(const scenario::FireEvent &event, const HandleResolver &resolve)
    : event_(event) {
    pointed_.reserve(event.arguments.size());
    texts_.reserve(event.arguments.size());
    size_t slot = 0;
    for (const EventArgument &argument : event.arguments) {
        switch (argument.kind) {
            case EventArgument::Kind::Immediate:
                for (DWORD word : argument.words) slots_[slot++] = IntSlot(word);
                break;
            case EventArgument::Kind::Handle:
                slots_[slot++] = IntSlot(resolve(argument.handle));
                break;
            case EventArgument::Kind::Text:
                if (argument.text.isNull) {
                    slots_[slot++] = 0;
                } else {
                    texts_.push_back(argument.text.bytes);
                    slots_[slot++] = reinterpret_cast<uintptr_t>(texts_.back().c_str());
                }
                break;
            case EventArgument::Kind::Pointer:
                if (argument.nullPointer) {
                    slots_[slot++] = 0;
                } else {
                    pointed_.push_back(argument.words);
                    slots_[slot++] = reinterpret_cast<uintptr_t>(pointed_.back().data());
                }
                break;
        }
    }
}

STATUS EventCall::fire(DWORD *retCalled) {
    // Always twelve uintptr_t arguments, unused ones 0. Every variadic argument takes one
    // 8-byte slot on both targets (x86-64 System V and Windows x64), so a handler that
    // reads a slot as an int-sized value gets the 32-bit value in its low half, and one
    // that reads it as a pointer gets the pointer: each event's arguments arrive as the
    // host passes them, whatever the event's extractor reads.
    return StandinFireEvent(retCalled, event_.eventId, event_.status, slots_[0], slots_[1],
                            slots_[2], slots_[3], slots_[4], slots_[5], slots_[6], slots_[7],
                            slots_[8], slots_[9], slots_[10], slots_[11]);
}

std::vector<size_t> EventCall::changedArguments() const {
    std::vector<size_t> changed;
    size_t pointedIndex = 0, textIndex = 0;
    for (size_t i = 0; i < event_.arguments.size(); ++i) {
        const EventArgument &argument = event_.arguments[i];
        if (argument.kind == EventArgument::Kind::Pointer && !argument.nullPointer) {
            if (pointed_[pointedIndex++] != argument.words) changed.push_back(i + 1);
        } else if (argument.kind == EventArgument::Kind::Text && !argument.text.isNull) {
            if (texts_[textIndex++] != argument.text.bytes) changed.push_back(i + 1);
        }
    }
    return changed;
}
