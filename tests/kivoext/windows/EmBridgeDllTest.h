// Fixture for tests of nkivoEmBridge.dll as built: a fresh copy of the DLL from beside the
// test program, in a freshly reset stand-in host with the Kivo queue present. The program's
// path holds no "kivo.exe", so the add-in installs itself.
#ifndef KIVO_TESTS_WINDOWS_EMBRIDGEDLLTEST_H
#define KIVO_TESTS_WINDOWS_EMBRIDGEDLLTEST_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AddinLibrary.h"
#include "standin.h"

class EmBridgeDllTest : public ::testing::Test {
protected:
    EmBridgeDllTest();

    void SetUp() override;
    void TearDown() override;

    STATUS mainEntryPoint() { return mainEntryPoint_(); }
    STATUS emHandlerProc(EMRECORD *record) { return emHandlerProc_(record); }

    AddinLibrary library_;

private:
    STATUS (*mainEntryPoint_)(void) = nullptr;
    EMHANDLER emHandlerProc_ = nullptr;
};

// Every entry of the host's journal in order: "console: TEXT" or "MQ$KIVO: TEXT".
std::vector<std::string> TakeJournalInOrder();

#endif
