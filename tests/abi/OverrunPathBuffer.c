/* Shows the database-hook add-in's stack protector at work: loaded against a host whose
   NSFDbPathGet overruns the path buffer, a note open must stop the process (SIGABRT on
   Linux, status 0xC0000409 on Windows) instead of returning through the overwritten frame.
   The note open runs in a child process, which this program watches.
   Usage: OverrunPathBuffer <add-in> */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

typedef unsigned short (*EntryPoint)(void **vec);
typedef unsigned short (*NoteOpen)(void **vec, const char *userName, void *groupList, unsigned hDb,
                                   unsigned noteId, unsigned hNote, unsigned short openFlags);

enum { kVectorMembers = 8, kNoteOpenMember = 3 };

/* In the child: load the add-in, let it fill a hook vector, report one note open. */
static int OpenOneNote(const char *path) {
#if defined(_WIN32)
    HMODULE addin = LoadLibraryA(path);
    EntryPoint entry = addin ? (EntryPoint)(void *)GetProcAddress(addin, "MainEntryPoint") : NULL;
#else
    void *addin = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    EntryPoint entry = addin ? (EntryPoint)dlsym(addin, "MainEntryPoint") : NULL;
#endif
    if (entry == NULL) {
        printf("FAIL: cannot load %s\n", path);
        return 2;
    }
    void *vec[kVectorMembers] = {0};
    entry(vec);
    NoteOpen noteOpen = NULL;
    memcpy(&noteOpen, &vec[kNoteOpenMember], sizeof noteOpen);
    if (noteOpen == NULL) {
        printf("FAIL: the add-in installed no note-open callback\n");
        return 2;
    }
    noteOpen(vec, "Reader", NULL, 1, 0x8f6, 1, 0);
    printf("FAIL: the note open returned through an overwritten frame\n");
    return 1;
}

int main(int argc, char **argv) {
    if (argc == 3 && strcmp(argv[2], "--child") == 0) return OpenOneNote(argv[1]);
    if (argc != 2) {
        fprintf(stderr, "usage: %s <add-in>\n", argv[0]);
        return 2;
    }
    fflush(stdout);
#if defined(_WIN32)
    char command[1024];
    snprintf(command, sizeof command, "\"%s\" \"%s\" --child", argv[0], argv[1]);
    STARTUPINFOA startup;
    PROCESS_INFORMATION process;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    if (!CreateProcessA(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
        printf("FAIL: cannot start the child (error %lu)\n", GetLastError());
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    if (status == STATUS_STACK_BUFFER_OVERRUN) {
        printf("ok: stopped with STATUS_STACK_BUFFER_OVERRUN\n");
        return 0;
    }
    printf("FAIL: the child ended with status 0x%lx\n", status);
    return 1;
#else
    pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) _exit(OpenOneNote(argv[1]));
    int status = 0;
    if (waitpid(child, &status, 0) != child) return 2;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) {
        printf("ok: stopped by SIGABRT\n");
        return 0;
    }
    if (WIFSIGNALED(status)) {
        printf("FAIL: the child was killed by signal %d\n", WTERMSIG(status));
    } else {
        printf("FAIL: the child exited with status %d\n", WEXITSTATUS(status));
    }
    return 1;
#endif
}
