// The built libkivoEmBridge.so as a server's loader sees it: exactly two exports, only
// libnotes.so and libc.so.6 needed, no run path, host functions bound without versions,
// and no glibc symbol newer than the servers' oldest glibc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ElfImage.h"

namespace {

std::set<std::string> HostFunctions() {
    std::set<std::string> names;
    std::ifstream in(KIVO_HOST_FUNCTIONS_LIST);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') names.insert(line);
    }
    return names;
}

// "GLIBC_2.17" and older; false for anything that is not a plain GLIBC_2.x version.
bool NoNewerThanGlibc217(const std::string &version) {
    unsigned major = 0, minor = 0, patch = 0;
    if (std::sscanf(version.c_str(), "GLIBC_%u.%u.%u", &major, &minor, &patch) < 2) return false;
    return major < 2 || (major == 2 && minor <= 17);
}

class LibraryShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        image_ = ReadElfImage(KIVO_EMBRIDGE_PATH);
        ASSERT_TRUE(image_.valid) << KIVO_EMBRIDGE_PATH;
    }
    ElfImage image_;
};

TEST_F(LibraryShapeTest, ExportsExactlyItsTwoEntryPoints) {
    std::vector<std::string> exported;
    for (const ElfSymbol &s : image_.symbols) {
        if (s.defined) exported.push_back(s.name);
    }
    std::sort(exported.begin(), exported.end());
    EXPECT_EQ(exported, (std::vector<std::string>{"EMHandlerProc", "MainEntryPoint"}));
    EXPECT_FALSE(image_.hasRunPath);
}

#if defined(KIVO_SANITIZED)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Sanitizer builds bring their runtimes; these hold for the optimised, shipped build.
TEST_F(LibraryShapeTest, NeedsOnlyTheHostLibraryAndTheCLibrary) {
    if (kSanitized) GTEST_SKIP() << "a sanitizer build needs its runtimes";
    std::vector<std::string> needed = image_.needed;
    std::sort(needed.begin(), needed.end());
    EXPECT_EQ(needed, (std::vector<std::string>{"libc.so.6", "libnotes.so"}));
    for (const std::string &version : image_.neededVersions) {
        EXPECT_TRUE(NoNewerThanGlibc217(version)) << version;
    }
}

TEST_F(LibraryShapeTest, BindsOnlyToHostFunctionsAndTheCLibrary) {
    if (kSanitized) GTEST_SKIP() << "a sanitizer build binds to its runtimes";
    const std::set<std::string> host = HostFunctions();
    ASSERT_FALSE(host.empty());
    for (const ElfSymbol &s : image_.symbols) {
        if (s.defined || s.weak) continue;
        if (host.count(s.name)) {
            EXPECT_EQ(s.version, "") << s.name << " is a host function";
        } else {
            EXPECT_EQ(s.version.rfind("GLIBC_", 0), 0u) << s.name << " binds to neither";
        }
    }
}

}  // namespace
