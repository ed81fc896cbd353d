/* Threads that decode through the DLL at once and then end, round after round, so that a
   fault in what the DLL does at a thread's start or end, or state shared between threads,
   shows as a crash or a wrong answer here. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <kivo/kivo_decode.h>

static const char kMessage[] = "[[event:83]];CN=Clerk/O=Org,a**b,c,7";
static const char kJson[] =
    "{\"event\":83,\"operation\":\"MailSendNote\",\"fields\":{\"sender\":\"CN=Clerk/O=Org\","
    "\"sendTo\":[\"a\",\"b\"],\"copyTo\":[\"c\"],\"flags\":7}}";
static volatile LONG gWrong;

static DWORD WINAPI Decode(LPVOID unused) {
    int i;
    (void)unused;
    for (i = 0; i < 500; ++i) {
        char *json = kivo_decode_json(kMessage, sizeof kMessage - 1, NULL);
        kivo_message *message = kivo_decode(kMessage, sizeof kMessage - 1);
        if (!json || strcmp(json, kJson) != 0 ||
            kivo_field_entry_count(kivo_message_field_named(message, "sendTo")) != 2)
            InterlockedIncrement(&gWrong);
        kivo_free(json);
        kivo_message_free(message);
    }
    return 0;
}

int main(void) {
    enum { kThreads = 8, kRounds = 4 };
    HANDLE threads[kThreads];
    int round, i;
    for (round = 0; round < kRounds; ++round) {
        for (i = 0; i < kThreads; ++i) threads[i] = CreateThread(NULL, 0, Decode, NULL, 0, NULL);
        WaitForMultipleObjects(kThreads, threads, TRUE, INFINITE);
        for (i = 0; i < kThreads; ++i) CloseHandle(threads[i]);
    }
    printf("%d threads decoded, %ld wrong answers\n", kThreads * kRounds, (long)gWrong);
    return gWrong ? 1 : 0;
}
