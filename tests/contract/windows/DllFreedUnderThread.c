/* A program that loads the decoder on demand: it loads kivo-contract.dll (LoadLibrary), a
   thread of its own calls every function of the DLL, the program frees the DLL
   (FreeLibrary) while that thread still runs, and then the thread ends. Per-thread state
   of the DLL with a destructor would leave the thread's end calling into the unloaded DLL:
   the thread then never finishes, and neither does the process. The program waits for the
   thread a bounded time and reports such a hang as a failure.
     dll_freed_under_thread kivo-contract.dll */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <kivo/kivo_decode.h> /* the functions' types alone: nothing is linked */

/* How long a step may take before the program calls it a hang. */
enum { kWaitMilliseconds = 20000 };

/* A function of the DLL through its address, typed as the header declares it. */
#define KIVO_FUNCTION(name) __typeof__(&name) name##_

/* Every function of kivo_decode.h. */
static struct {
    KIVO_FUNCTION(kivo_decode_json);
    KIVO_FUNCTION(kivo_free);
    KIVO_FUNCTION(kivo_contract_version);
    KIVO_FUNCTION(kivo_decode);
    KIVO_FUNCTION(kivo_message_free);
    KIVO_FUNCTION(kivo_message_status);
    KIVO_FUNCTION(kivo_message_problem);
    KIVO_FUNCTION(kivo_status_name);
    KIVO_FUNCTION(kivo_message_header);
    KIVO_FUNCTION(kivo_message_code);
    KIVO_FUNCTION(kivo_message_operation);
    KIVO_FUNCTION(kivo_message_field_count);
    KIVO_FUNCTION(kivo_message_field);
    KIVO_FUNCTION(kivo_message_field_named);
    KIVO_FUNCTION(kivo_field_name);
    KIVO_FUNCTION(kivo_field_kind);
    KIVO_FUNCTION(kivo_field_text);
    KIVO_FUNCTION(kivo_field_number);
    KIVO_FUNCTION(kivo_field_note_id);
    KIVO_FUNCTION(kivo_field_flag);
    KIVO_FUNCTION(kivo_field_entry_count);
    KIVO_FUNCTION(kivo_field_entry_text);
    KIVO_FUNCTION(kivo_field_entry_id);
    KIVO_FUNCTION(kivo_library_version);
} gKivo;

static HANDLE gCalled; /* set by the thread once it has called every function */
static HANDLE gFreed;  /* set by the program once it has freed the DLL */
static int gWrong;     /* answers that were not right, written by the thread alone */

static void Check(int right, const char *what) {
    if (right) return;
    printf("FAIL: %s\n", what);
    ++gWrong;
}

/* Looks up every function; 0 when one is missing. */
static int LookUp(HMODULE library) {
    int missing = 0;
/* A C function pointer from GetProcAddress's FARPROC: the cast Windows programs make. */
#define KIVO_LOOK_UP(name)                                                                 \
    do {                                                                                   \
        gKivo.name##_ = (__typeof__(&name))(void (*)(void))GetProcAddress(library, #name); \
        if (!gKivo.name##_) {                                                              \
            printf("FAIL: the DLL has no %s\n", #name);                                    \
            missing = 1;                                                                   \
        }                                                                                  \
    } while (0)
    KIVO_LOOK_UP(kivo_decode_json);
    KIVO_LOOK_UP(kivo_free);
    KIVO_LOOK_UP(kivo_contract_version);
    KIVO_LOOK_UP(kivo_decode);
    KIVO_LOOK_UP(kivo_message_free);
    KIVO_LOOK_UP(kivo_message_status);
    KIVO_LOOK_UP(kivo_message_problem);
    KIVO_LOOK_UP(kivo_status_name);
    KIVO_LOOK_UP(kivo_message_header);
    KIVO_LOOK_UP(kivo_message_code);
    KIVO_LOOK_UP(kivo_message_operation);
    KIVO_LOOK_UP(kivo_message_field_count);
    KIVO_LOOK_UP(kivo_message_field);
    KIVO_LOOK_UP(kivo_message_field_named);
    KIVO_LOOK_UP(kivo_field_name);
    KIVO_LOOK_UP(kivo_field_kind);
    KIVO_LOOK_UP(kivo_field_text);
    KIVO_LOOK_UP(kivo_field_number);
    KIVO_LOOK_UP(kivo_field_note_id);
    KIVO_LOOK_UP(kivo_field_flag);
    KIVO_LOOK_UP(kivo_field_entry_count);
    KIVO_LOOK_UP(kivo_field_entry_text);
    KIVO_LOOK_UP(kivo_field_entry_id);
    KIVO_LOOK_UP(kivo_library_version);
#undef KIVO_LOOK_UP
    return !missing;
}

/* Calls every function of the DLL, a refused message's JSON included, then waits until the
   DLL is freed, and ends. */
static DWORD WINAPI CallEveryFunction(LPVOID unused) {
    static const char kMail[] = "[[event:83]];CN=Clerk/O=Org,a**b,c,1";
    static const char kDelete[] = "[[event:24]];apps\\orders.nsf,1234:-1,CN=Admin/O=Org";
    static const char kCreate[] = "[[event:3]];apps\\new.nsf,1,true";
    kivo_message *mail, *remove, *create;
    const kivo_field *field;
    char *json, *error = NULL;
    size_t length = 0;
    (void)unused;

    json = gKivo.kivo_decode_json_(kMail, sizeof kMail - 1, &error);
    Check(json && strstr(json, "\"sendTo\":[\"a\",\"b\"]") && !error, "kivo_decode_json");
    gKivo.kivo_free_(json);
    json = gKivo.kivo_decode_json_("garbage", 7, &error);
    Check(!json && error && strstr(error, "unknown header"), "kivo_decode_json's error");
    gKivo.kivo_free_(error);
    Check(strcmp(gKivo.kivo_contract_version_(), KIVO_CONTRACT_VERSION) == 0,
          "kivo_contract_version");
    Check(strcmp(gKivo.kivo_status_name_(KIVO_AMBIGUOUS), "ambiguous") == 0, "kivo_status_name");
    Check(gKivo.kivo_library_version_() == KIVO_VERSION_NUMBER, "kivo_library_version");

    mail = gKivo.kivo_decode_(kMail, sizeof kMail - 1);
    remove = gKivo.kivo_decode_(kDelete, sizeof kDelete - 1);
    create = gKivo.kivo_decode_(kCreate, sizeof kCreate - 1);
    Check(gKivo.kivo_message_status_(mail) == KIVO_OK, "kivo_message_status");
    Check(strcmp(gKivo.kivo_message_problem_(mail), "") == 0, "kivo_message_problem");
    Check(gKivo.kivo_message_header_(mail) == KIVO_HEADER_EVENT, "kivo_message_header");
    Check(gKivo.kivo_message_code_(mail) == 83, "kivo_message_code");
    Check(strcmp(gKivo.kivo_message_operation_(mail), "MailSendNote") == 0,
          "kivo_message_operation");
    Check(gKivo.kivo_message_field_count_(mail) == 4, "kivo_message_field_count");
    field = gKivo.kivo_message_field_(mail, 0);
    Check(strcmp(gKivo.kivo_field_name_(field), "sender") == 0, "kivo_field_name");
    Check(gKivo.kivo_field_kind_(field) == KIVO_KIND_TEXT, "kivo_field_kind");
    Check(strcmp(gKivo.kivo_field_text_(field, &length), "CN=Clerk/O=Org") == 0 && length == 14,
          "kivo_field_text");
    field = gKivo.kivo_message_field_named_(mail, "sendTo");
    Check(gKivo.kivo_field_entry_count_(field) == 2, "kivo_field_entry_count");
    Check(strcmp(gKivo.kivo_field_entry_text_(field, 1, &length), "b") == 0 && length == 1,
          "kivo_field_entry_text");
    Check(gKivo.kivo_field_number_(gKivo.kivo_message_field_named_(mail, "flags")) == 1,
          "kivo_field_number");
    field = gKivo.kivo_message_field_named_(remove, "noteIds");
    Check(gKivo.kivo_field_entry_id_(field, 1) == 0xffffffffu, "kivo_field_entry_id");
    Check(gKivo.kivo_field_note_id_(gKivo.kivo_message_field_named_(remove, "noteIds")) == 0,
          "kivo_field_note_id of a list");
    Check(gKivo.kivo_field_flag_(gKivo.kivo_message_field_named_(create, "force")) == 1,
          "kivo_field_flag");
    gKivo.kivo_message_free_(mail);
    gKivo.kivo_message_free_(remove);
    gKivo.kivo_message_free_(create);

    SetEvent(gCalled);
    /* The DLL is gone from here on: nothing of it may run in this thread again. */
    WaitForSingleObject(gFreed, INFINITE);
    return 0;
}

/* The process ends at once, whatever its other threads are doing. */
static int Fail(const char *what) {
    printf("FAIL: %s\n", what);
    fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 1);
    return 1;
}

int main(int argc, char **argv) {
    HMODULE library;
    HANDLE thread;
    if (argc != 2) {
        fprintf(stderr, "usage: dll_freed_under_thread DLL\n");
        return 2;
    }
    library = LoadLibraryA(argv[1]);
    if (!library) return Fail("LoadLibrary");
    if (!LookUp(library)) return Fail("a function is missing");
    gCalled = CreateEventA(NULL, TRUE, FALSE, NULL);
    gFreed = CreateEventA(NULL, TRUE, FALSE, NULL);
    thread = CreateThread(NULL, 0, CallEveryFunction, NULL, 0, NULL);
    if (!gCalled || !gFreed || !thread) return Fail("CreateEvent or CreateThread");
    if (WaitForSingleObject(gCalled, kWaitMilliseconds) != WAIT_OBJECT_0)
        return Fail("the thread did not call every function in time");
    if (!FreeLibrary(library)) return Fail("FreeLibrary");
    SetEvent(gFreed);
    if (WaitForSingleObject(thread, kWaitMilliseconds) != WAIT_OBJECT_0)
        return Fail("the thread did not end once the DLL was freed");
    CloseHandle(thread);
    printf("every function called, the DLL freed, the thread ended: %d wrong answers\n", gWrong);
    return gWrong ? 1 : 0;
}
