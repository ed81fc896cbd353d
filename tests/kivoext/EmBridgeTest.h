// Fixture for tests of the extension-manager add-in as built: a fresh copy of the library
// in a freshly reset stand-in host with the Kivo queue present, in a process that is
// neither the server nor the Kivo task.
#ifndef KIVO_TESTS_EMEXT_EMBRIDGETEST_H
#define KIVO_TESTS_EMEXT_EMBRIDGETEST_H

#include <gtest/gtest.h>

#include <string>

#include "AddinLibrary.h"
#include "HostArguments.h"
#include "HostJournal.h"
#include "ProgramName.h"
#include "standin.h"

class EmBridgeTest : public ::testing::Test {
protected:
    explicit EmBridgeTest(const char *libraryPath = KIVO_EMBRIDGE_PATH);

    void SetUp() override;
    void TearDown() override;

    STATUS mainEntryPoint() { return mainEntryPoint_(); }
    STATUS emHandlerProc(EMRECORD *record) { return emHandlerProc_(record); }
    EMHANDLER handler() const { return emHandlerProc_; }
    // MainEntryPoint, expecting every row registered.
    void start();

    AddinLibrary library_;
    ProgramNamedAs program_{"emexttest"};

private:
    STATUS (*mainEntryPoint_)(void) = nullptr;
    EMHANDLER emHandlerProc_ = nullptr;
};

// The message an event with these fields is sent as.
std::string EventMessage(unsigned eventId, const std::string &fields);

#endif
