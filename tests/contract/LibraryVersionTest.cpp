// The C interface's version: the header's numbers are the project's (a release that raises
// the project's version must raise them too), and the library gives the header's number.
#include <gtest/gtest.h>

#include "kivo_decode.h"

namespace {

static_assert(KIVO_VERSION_MAJOR == KIVO_PROJECT_VERSION_MAJOR &&
                  KIVO_VERSION_MINOR == KIVO_PROJECT_VERSION_MINOR &&
                  KIVO_VERSION_PATCH == KIVO_PROJECT_VERSION_PATCH,
              "kivo_decode.h's KIVO_VERSION_MAJOR, _MINOR and _PATCH are the project's version "
              "(CMakeLists.txt's project())");

TEST(LibraryVersion, IsTheHeadersNumber) {
    EXPECT_EQ(KIVO_VERSION_NUMBER,
              KIVO_VERSION_MAJOR * 1000000L + KIVO_VERSION_MINOR * 1000L + KIVO_VERSION_PATCH);
    EXPECT_EQ(kivo_library_version(), KIVO_VERSION_NUMBER);
}

}  // namespace
