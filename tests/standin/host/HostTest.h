// The fixture of the stand-in host's tests: every test starts and ends with an empty host.
#ifndef KIVO_TESTS_STANDIN_HOSTTEST_H
#define KIVO_TESTS_STANDIN_HOSTTEST_H

#include <gtest/gtest.h>

#include <string>

#include "standin.h"

class HostTest : public ::testing::Test {
protected:
    void SetUp() override { StandinReset(); }
    void TearDown() override {
        EXPECT_EQ(StandinMisuseCount(), 0u) << "a test called the host as the add-ins never do";
        StandinReset();
    }
};

// The next journal entry as (kind, queue name, text); kind 0 when the journal is empty.
struct Output {
    int kind = 0;
    std::string queue;
    std::string text;
};

inline Output NextOutput() {
    Output o;
    char queue[64];
    char text[1024];
    size_t length = 0;
    if (!StandinNextOutput(&o.kind, queue, sizeof queue, text, sizeof text, &length)) return o;
    o.queue = queue;
    o.text.assign(text, length < sizeof text ? length : sizeof text);
    return o;
}

#endif
