// The process identification helpers at their buffer edges, compiled in from common/.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ProcessIdentity.h"
#include "ProgramName.h"

namespace {

constexpr char kGuard = '\x5a';

// A destination of `size` bytes followed by guard bytes that must stay untouched.
struct GuardedBuffer {
    explicit GuardedBuffer(size_t size) : size(size), bytes(size + 16, kGuard) {}
    char *data() { return &bytes[0]; }
    std::string text() const { return std::string(bytes.c_str()); }
    bool guardIntact() const { return bytes.find_first_not_of(kGuard, size) == std::string::npos; }
    size_t size;
    std::string bytes;
};

}  // namespace

TEST(StrlcpyTest, CopiesAtMostSizeMinusOneAndAlwaysTerminates) {
    const std::string source300(300, 'x');
    GuardedBuffer cut(260);
    kivo::strlcpy(cut.data(), source300.c_str(), cut.size);
    EXPECT_EQ(cut.text(), std::string(259, 'x'));
    EXPECT_EQ(cut.bytes[259], '\0');
    EXPECT_TRUE(cut.guardIntact());

    // A shorter source: the rest of the destination is zero-filled.
    GuardedBuffer padded(8);
    kivo::strlcpy(padded.data(), "abc", padded.size);
    EXPECT_EQ(padded.bytes.substr(0, 8), std::string("abc\0\0\0\0\0", 8));
    EXPECT_TRUE(padded.guardIntact());

    GuardedBuffer single(1);
    kivo::strlcpy(single.data(), "abc", single.size);
    EXPECT_EQ(single.bytes[0], '\0');
    EXPECT_TRUE(single.guardIntact());

    GuardedBuffer none(0);
    kivo::strlcpy(none.data(), "abc", none.size);
    EXPECT_TRUE(none.guardIntact());
}

TEST(GetCurrentProcessNameTest, BuildsTheLowerCaseWindowsName) {
    struct Case {
        std::string program;
        std::string name;
    };
    const Case cases[] = {
        {"server", "nserver.exe"},
        {"Server", "nserver.exe"},
        {"KIVO", "nkivo.exe"},
        {"", "n.exe"},
        // A name over 255 characters is cut there, and stays terminated.
        {std::string(300, 'A'), "n" + std::string(254, 'a')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program);
        ProgramNamedAs program(c.program);
        GuardedBuffer name(kProcessNameSize);
        GetCurrentProcessName(name.data(), name.size);
        EXPECT_EQ(name.text(), c.name);
        EXPECT_TRUE(name.guardIntact());
    }
}

TEST(GetCurrentProcessNameTest, NeverWritesPastTheDestination) {
    ProgramNamedAs program("server");
    GuardedBuffer name(4);
    GetCurrentProcessName(name.data(), name.size);
    EXPECT_EQ(name.text(), "nse");
    EXPECT_TRUE(name.guardIntact());
}
