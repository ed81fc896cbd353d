// For the TearDown of every fixture that lets an add-in call the host: the test fails when
// any host call was made with values the add-ins never pass.
#ifndef KIVO_TESTS_NOHOSTMISUSE_H
#define KIVO_TESTS_NOHOSTMISUSE_H

#include <gtest/gtest.h>

#include <string>

#include "HostJournal.h"

inline void ExpectNoHostMisuse() {
    for (const std::string &misuse : HostMisuses())
        ADD_FAILURE() << "host call misused: " << misuse;
}

#endif
