// Fuzz target of the extension-manager add-in as the host drives it: each input fires one
// event with any status and any arguments a host could pass for it, into a stand-in host
// whose model and faults the input also chooses. The add-in must answer 725, put at most
// one message and only one that starts with its event's header, write nothing to the
// console, leave no queue handle open, misuse no host call, write into none of the host's
// memory, and leak nothing (libFuzzer's leak detection).
//
// Input: the event id u16, so that an input names its event whatever rows the table gains;
// the status, u8 < 0xE0: 0, else u16; then kSlots arguments, each decoded by its position's
// kind in the event's signature ('t' a text, 'v' values, otherwise an int); for an id
// without a row each argument is led by a u8 that picks the kind (%3: int, text, values).
// Then the model commands of HostModelInput.h. See HostArgumentInput.h for the encodings.
#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "AddinLibrary.h"
#include "EventRecord.h"
#include "EventSignatures.h"
#include "FuzzInput.h"
#include "HostArgumentInput.h"
#include "HostModelInput.h"
#include "HostOutputChecks.h"
#include "standin.h"

namespace {

// Every event is fired with twelve argument slots, as the stand-in server fires them.
constexpr size_t kSlots = 12;
constexpr STATUS kContinueWithOperation = 725;

struct Registration {
    WORD eventId;
    DWORD flags;
    EMHANDLER handler;
    WORD recursionId;
};

struct AddinUnderTest {
    std::unique_ptr<AddinLibrary> library;
    EMHANDLER emHandlerProc = nullptr;
    // What the add-in registered at load; every input resets the host and registers it again.
    std::vector<Registration> registrations;
};

AddinUnderTest &Addin() {
    static AddinUnderTest addin;
    return addin;
}

void RegisterAgain() {
    for (const Registration &r : Addin().registrations) {
        HEMREGISTRATION handle = 0;
        if (EMRegister(r.eventId, r.flags, r.handler, r.recursionId, &handle) != NOERROR) {
            FailInput("the host refused a registration");
        }
    }
}

// One argument of the event: its slot's value and, for a pointer, what it points at.
struct Argument {
    IntArgument integer;
    bool isPointer = false;
    std::unique_ptr<PointedBlock> pointed;

    uint64_t slot(const ModelHandles &handles) const {
        if (!isPointer) return integer.slot(handles);
        return pointed ? reinterpret_cast<uintptr_t>(pointed->address()) : 0;
    }
};

Argument DecodeArgument(FuzzInput &in, char kind) {
    Argument a;
    if (kind == 't') {
        a.isPointer = true;
        a.pointed = DecodeText(in);
    } else if (kind == 'v') {
        a.isPointer = true;
        a.pointed = DecodeValues(in);
    } else {
        a.integer = IntArgument::Decode(in);
    }
    return a;
}

struct Event {
    WORD eventId = 0;
    STATUS status = 0;
    const EventSignature *signature = nullptr;
    Argument arguments[kSlots];
};

Event DecodeEvent(FuzzInput &in) {
    Event event;
    event.eventId = in.u16();
    event.status = in.byte() < 0xE0 ? 0 : in.u16();
    event.signature = FindSignature(event.eventId);
    const std::string slots = event.signature ? event.signature->slots : "";
    for (size_t i = 0; i < kSlots; ++i) {
        char kind = i < slots.size() ? slots[i] : 'i';
        if (event.signature == nullptr) kind = "itv"[in.byte() % 3];
        event.arguments[i] = DecodeArgument(in, kind);
    }
    return event;
}

// An event without a row is never fired to the add-in by a host; it is handed to the
// handler directly, as if registered by mistake.
STATUS Deliver(const Event &event, const uint64_t (&s)[kSlots]) {
    if (event.signature == nullptr) {
        STATUS answer = 0;
        WithSlots([&answer](EMRECORD *record) { answer = Addin().emHandlerProc(record); },
                  event.eventId, event.status, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8],
                  s[9], s[10], s[11]);
        return answer;
    }
    DWORD called = 0;
    const STATUS answer = StandinFireEvent(&called, event.eventId, event.status, s[0], s[1], s[2],
                                           s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11]);
    if (called != 1) FailInput("the event reached " + std::to_string(called) + " handlers");
    return answer;
}

void CheckMessage(const Event &event, const HostCallCounts &before) {
    const HostCallCounts after = TakeHostCallCounts();
    std::string message;
    const bool put = TakeTheOneMessage(message);
    if (event.status != 0 || event.signature == nullptr) {
        if (after != before) FailInput("the host was called for an event that is not read");
        if (put) FailInput("a message for an event that is not read");
    }
    if (CallsBetween(before, after, STANDIN_CALL_MQOpen) > 1)
        FailInput("the queue was opened twice");
    if (CallsBetween(before, after, STANDIN_CALL_MQPut) > 1) FailInput("two puts");
    const std::string header = "[[event:" + std::to_string(event.eventId) + "]];";
    if (put && message.compare(0, header.size(), header) != 0) {
        FailInput("a message without its header: " + message.substr(0, 200));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    AddinUnderTest &addin = Addin();
    StandinReset();
    addin.library.reset(new AddinLibrary(KIVO_FUZZ_EMBRIDGE_PATH));
    if (!addin.library->loaded()) FailInput("cannot load the add-in: " + addin.library->error());
    const auto mainEntryPoint = addin.library->function<STATUS (*)(void)>("MainEntryPoint");
    addin.emHandlerProc = addin.library->function<EMHANDLER>("EMHandlerProc");
    if (mainEntryPoint == nullptr || addin.emHandlerProc == nullptr) FailInput("no entry points");
    if (mainEntryPoint() != NOERROR) FailInput("MainEntryPoint failed");
    for (DWORD i = 0; i < StandinRegistrationCount(); ++i) {
        Registration r{};
        StandinRegistrationAt(i, &r.eventId, &r.flags, &r.handler, &r.recursionId, nullptr);
        addin.registrations.push_back(r);
    }
    if (addin.registrations.size() != EventSignatures().size()) {
        FailInput("not every row registered");
    }
    StandinReset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    StandinReset();
    RegisterAgain();
    FuzzInput in(data, size);
    const Event event = DecodeEvent(in);
    const HostModel model = BuildHostModel(in);
    uint64_t slots[kSlots];
    for (size_t i = 0; i < kSlots; ++i) slots[i] = event.arguments[i].slot(model.handles);

    const HostCallCounts before = TakeHostCallCounts();
    if (Deliver(event, slots) != kContinueWithOperation) FailInput("the answer was not 725");
    CheckMessage(event, before);
    CheckHostLeftClean();
    for (size_t i = 0; i < kSlots; ++i) {
        const Argument &a = event.arguments[i];
        if (a.pointed && !a.pointed->unchanged()) {
            FailInput("the add-in wrote into argument " + std::to_string(i + 1));
        }
    }
    // Every input releases what it made, so one that leaves a block behind is a leak.
    StandinReset();
    return 0;
}
