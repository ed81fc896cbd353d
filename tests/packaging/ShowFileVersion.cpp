// Prints a file's version resource the way its properties show it: the fixed file and
// product versions, then the texts of the first language the resource names.
//   ShowFileVersion FILE
#include <windows.h>

#include <stdio.h>

#include <vector>

namespace {

// Loads the whole version resource of the file named on the command line into one buffer, then
// looks up each printed value in it with VerQueryValueA. The size query comes first because it
// sizes that buffer, and the buffer must outlive the returned pointers, since they point into it.
// A missing resource, fixed block or language ends the run with 1, while a missing text prints as
// (none) and leaves the result 0.
const char *const kTextNames[] = {"FileDescription",  "FileVersion", "InternalName",
                                  "OriginalFilename", "ProductName", "ProductVersion"};

// Each DWORD packs two 16-bit parts, the leading one in the high word: high 0x00010002 and low
// 0x00030004 print as 1.2.3.4.
void PrintVersion(const char *label, DWORD high, DWORD low) {
    printf("%s %u.%u.%u.%u\n", label, static_cast<unsigned>(HIWORD(high)),
           static_cast<unsigned>(LOWORD(high)), static_cast<unsigned>(HIWORD(low)),
           static_cast<unsigned>(LOWORD(low)));
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(argv[1], &ignored);
    if (size == 0) {
        printf("%s: no version resource (error %u)\n", argv[1],
               static_cast<unsigned>(GetLastError()));
        return 1;
    }
    std::vector<char> info(size);
    if (!GetFileVersionInfoA(argv[1], 0, size, info.data())) {
        printf("%s: cannot read the version resource\n", argv[1]);
        return 1;
    }

    void *value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(info.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) {
        printf("%s: no fixed version\n", argv[1]);
        return 1;
    }
    const VS_FIXEDFILEINFO *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
    PrintVersion("file version", fixed->dwFileVersionMS, fixed->dwFileVersionLS);
    PrintVersion("product version", fixed->dwProductVersionMS, fixed->dwProductVersionLS);

    // The length is in bytes here, so this asks for at least one pair of language and code page.
    if (!VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", &value, &length) ||
        length < 2 * sizeof(WORD)) {
        printf("%s: no language\n", argv[1]);
        return 1;
    }
    // The pair becomes the name of the string table: 0x0409 and 0x04B0 give
    // \StringFileInfo\040904b0\FileVersion.
    const WORD *language = static_cast<const WORD *>(value);
    for (const char *name : kTextNames) {
        char query[80];
        snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\%s",
                 static_cast<unsigned>(language[0]), static_cast<unsigned>(language[1]), name);
        if (VerQueryValueA(info.data(), query, &value, &length) && length > 0) {
            printf("%s: %s\n", name, static_cast<const char *>(value));
        } else {
            printf("%s: (none)\n", name);
        }
    }
    return 0;
}
