// The nkivoEmBridge.dll fixture and the ordered journal.
#include "EmBridgeDllTest.h"

#include "HostJournal.h"
#include "NoHostMisuse.h"
#include "ProgramFolder.h"

// A constructor cannot use ASSERT_ macros, so a failed load surfaces only in SetUp, through
// loaded().
EmBridgeDllTest::EmBridgeDllTest() : library_(ProgramFolder() + "\\nkivoEmBridge.dll") {}

void EmBridgeDllTest::SetUp() {
    StandinReset();
    ASSERT_TRUE(library_.loaded()) << library_.error();
    mainEntryPoint_ = library_.function<STATUS (*)(void)>("MainEntryPoint");
    emHandlerProc_ = library_.function<EMHANDLER>("EMHandlerProc");
    ASSERT_NE(mainEntryPoint_, nullptr);
    ASSERT_NE(emHandlerProc_, nullptr);
    ASSERT_EQ(StandinCreateQueue(kKivoQueue, 1000000), NOERROR);
}

void EmBridgeDllTest::TearDown() {
    ExpectNoHostMisuse();
    // The host forgets the registrations before the copy is freed: its detach then
    // deregisters nothing.
    StandinReset();
}

// Drains the journal: each call returns only what was written since the last, so tests also call
// it to discard the load's output.
std::vector<std::string> TakeJournalInOrder() {
    std::vector<std::string> entries;
    std::vector<char> buffer(1 << 17);
    char queue[64];
    int kind = 0;
    size_t length = 0;
    while (StandinNextOutput(&kind, queue, sizeof queue, buffer.data(), buffer.size(), &length)) {
        // Built from the length, not a terminator; a length of 200000 would be cut to the buffer's
        // 131072 bytes.
        const std::string text(buffer.data(), length < buffer.size() ? length : buffer.size());
        // The explicit std::string makes both branches strings; two char arrays would decay to
        // pointers, which + cannot join.
        entries.push_back((kind == STANDIN_OUTPUT_CONSOLE ? std::string("console") : queue) + ": " +
                          text);
    }
    return entries;
}
