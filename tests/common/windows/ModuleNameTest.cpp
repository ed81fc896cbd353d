// The Windows add-ins' test for the Kivo task, on executable paths that reach the end of the
// buffer the path is read into: each DLL as built, its GetModuleFileNameW answered by the
// test, cut the way Windows cuts a path that does not fit and the way Wine does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AddinLibrary.h"
#include "ImportReplacement.h"
#include "ModuleFileNameAnswer.h"
#include "NoHostMisuse.h"
#include "ProgramFolder.h"
#include "standin.h"

namespace {

// The path is read into 256 characters, 255 of them given to the system: with Windows' cut,
// the last character of a path of 255 no longer fits.
constexpr size_t kPathSizeGiven = 255;

struct ModuleNameCase {
    const char *name;
    size_t length;  // of the whole path
    const wchar_t *start;
    const wchar_t *end;  // the path is start, a folder of 'd's, then end
    PathCut cut;
    bool isKivo;
};

void PrintTo(const ModuleNameCase &c, std::ostream *os) {
    *os << c.name;
}

std::wstring PathOf(const ModuleNameCase &c) {
    const std::wstring start = c.start;
    const std::wstring end = c.end;
    return start + std::wstring(c.length - start.size() - end.size(), L'd') + end;
}

const wchar_t kDrive[] = L"C:\\";
const wchar_t kKivoTask[] = L"\\nkivo.exe";
const wchar_t kServer[] = L"\\nserver.exe";
constexpr PathCut kWindows = PathCut::LikeWindows;
constexpr PathCut kWine = PathCut::LikeWine;

const ModuleNameCase kCases[] = {
    {"ShortKivoPath", 40, kDrive, kKivoTask, kWindows, true},
    {"ShortServerPath", 40, kDrive, kServer, kWindows, false},
    // "kivo.exe" ends one character before the size given, at it, and past it.
    {"KivoPathOneShortOfTheSizeOnWindows", kPathSizeGiven - 1, kDrive, kKivoTask, kWindows, true},
    {"KivoPathAsLongAsTheSizeOnWindows", kPathSizeGiven, kDrive, kKivoTask, kWindows, false},
    {"KivoPathOnePastTheSizeOnWindows", kPathSizeGiven + 1, kDrive, kKivoTask, kWindows, false},
    {"KivoPathOneShortOfTheSizeOnWine", kPathSizeGiven - 1, kDrive, kKivoTask, kWine, true},
    {"KivoPathAsLongAsTheSizeOnWine", kPathSizeGiven, kDrive, kKivoTask, kWine, true},
    {"KivoPathOnePastTheSizeOnWine", kPathSizeGiven + 1, kDrive, kKivoTask, kWine, false},
    // A path cut short still counts by what it holds.
    {"LongPathWithKivoInItsFirstPart", 400, L"C:\\apps\\nkivo.exe.local\\", kServer, kWindows,
     true},
};

// An add-in as built, freshly loaded, whose MainEntryPoint says whether it installed itself.
struct Addin {
    const char *file;
    const char *what;
    // Calls MainEntryPoint; true when the add-in installed itself.
    bool (*installs)(AddinLibrary &library);
};

const Addin kAddins[] = {
    {"nkivoDbHook.dll", "database-hook add-in",
     [](AddinLibrary &library) {
         auto mainEntryPoint = library.function<STATUS (*)(void **)>("MainEntryPoint");
         EXPECT_EQ(mainEntryPoint(StandinHookVector()), NOERROR);
         return StandinHookVector()[3] != StandinHookSentinel(3);
     }},
    {"nkivoEmBridge.dll", "extension-manager add-in",
     [](AddinLibrary &library) {
         auto mainEntryPoint = library.function<STATUS (*)(void)>("MainEntryPoint");
         EXPECT_EQ(mainEntryPoint(), NOERROR);
         return StandinRegistrationCount() > 0;
     }},
};

class ModuleNameTest : public ::testing::TestWithParam<ModuleNameCase> {};

TEST_P(ModuleNameTest, TellsTheKivoTaskByThePathThatFits) {
    const ModuleNameCase &c = GetParam();
    const std::wstring path = PathOf(c);
    ASSERT_EQ(path.size(), c.length);
    for (const Addin &addin : kAddins) {
        SCOPED_TRACE(addin.what);
        StandinReset();
        {
            AddinLibrary library(ProgramFolder() + "\\" + addin.file);
            ASSERT_TRUE(library.loaded()) << library.error();
            ASSERT_TRUE(
                AnswerModuleFileName(ModuleHolding(library.symbol("MainEntryPoint")), path, c.cut))
                << "the add-in imports no GetModuleFileNameW";
            EXPECT_EQ(addin.installs(library), !c.isKivo)
                << (c.isKivo ? "installed itself in the Kivo task" : "took this for the Kivo task");
            EXPECT_EQ(ModuleFileNameSizes(), std::vector<unsigned long>{kPathSizeGiven})
                << "the size the add-in gave";
            ExpectNoHostMisuse();
            // The host forgets the registrations before the copy is freed: its detach then
            // deregisters nothing.
            StandinReset();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, ModuleNameTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ModuleNameCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
