// A process that keeps an installed database-hook add-in loaded, as a running server does,
// for the test of install.sh: it loads the library from its path into the stand-in host
// and installs its hooks, then answers each line of standard input with the message one
// note open sends and the version text its loaded copy holds in memory.
//   held_addin LIBRARY
#include <dlfcn.h>
#include <link.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "standin.h"

struct dbhookvec;

namespace {

constexpr char kQueue[] = "MQ$KIVO";
constexpr char kVersionPrefix[] = "kivoDbHook ";

// The version text in the loaded segments of the object that holds `address`: what the
// process runs, whatever the file on disk holds now.
std::string LoadedVersionText(const void *address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0) return "(not loaded)";
    struct Search {
        const void *base;
        std::string found;
    } search{info.dli_fbase, ""};
    dl_iterate_phdr(
        [](dl_phdr_info *object, size_t, void *data) -> int {
            auto *s = static_cast<Search *>(data);
            if (reinterpret_cast<const void *>(object->dlpi_addr) != s->base) return 0;
            for (int i = 0; i < object->dlpi_phnum; ++i) {
                const ElfW(Phdr) &segment = object->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_R)) continue;
                const char *start =
                    reinterpret_cast<const char *>(object->dlpi_addr + segment.p_vaddr);
                const char *end = start + segment.p_memsz;
                const size_t prefix = sizeof kVersionPrefix - 1;
                // The name followed by a digit: the add-in's console texts begin with its
                // name too.
                for (const char *at = start; at < end;) {
                    const void *hit =
                        memmem(at, static_cast<size_t>(end - at), kVersionPrefix, prefix);
                    if (hit == nullptr) break;
                    const char *text = static_cast<const char *>(hit);
                    if (text + prefix < end && text[prefix] >= '0' && text[prefix] <= '9') {
                        s->found.assign(text, strnlen(text, static_cast<size_t>(end - text)));
                        return 1;
                    }
                    at = text + prefix;
                }
            }
            return 1;
        },
        &search);
    return search.found.empty() ? "(no version text)" : search.found;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
        return 2;
    }
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    auto mainEntryPoint =
        reinterpret_cast<STATUS (*)(dbhookvec *)>(dlsym(library, "MainEntryPoint"));
    if (mainEntryPoint == nullptr ||
        mainEntryPoint(reinterpret_cast<dbhookvec *>(StandinHookVector())) != NOERROR ||
        StandinCreateQueue(kQueue, 1000) != NOERROR) {
        fprintf(stderr, "%s did not install its hooks\n", argv[1]);
        return 1;
    }
    DBHANDLE database = StandinAddDatabase("apps\\held.nsf", "CN=Held/O=Test");
    NOTEHANDLE note = StandinAddNote(database, 0x2f6);
    printf("ready\n");
    fflush(stdout);
    char line[64];
    while (fgets(line, sizeof line, stdin) != nullptr) {
        StandinCallNoteOpen("CN=Held/O=Test", database, 0x2f6, note, 0);
        char message[512];
        size_t length = 0;
        if (!StandinQueueRead(kQueue, message, sizeof message, &length) ||
            length > sizeof message) {
            printf("no message | %s\n",
                   LoadedVersionText(reinterpret_cast<void *>(mainEntryPoint)).c_str());
        } else {
            printf("%.*s | %s\n", static_cast<int>(length), message,
                   LoadedVersionText(reinterpret_cast<void *>(mainEntryPoint)).c_str());
        }
        fflush(stdout);
    }
    return 0;
}
