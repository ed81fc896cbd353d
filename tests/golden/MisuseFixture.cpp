// A test add-in that calls the host as ours never may, once for each kind of misuse the
// stand-in refuses, so a golden run shows how such a fault appears in the output.
#include "standin.h"

#if defined(_WIN32)
#define FIXTURE_EXPORT extern "C" __declspec(dllexport)
#else
#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

FIXTURE_EXPORT STATUS MainEntryPoint(void) {
    char buffer[400];
    MQHANDLE queue = 0;
    (void)MQOpen("MQ$KIVO", 1, &queue);  // would create the queue
    if (MQOpen("MQ$KIVO", 0, &queue) == NOERROR) {
        (void)MQPut(queue, 1, "m", 1, 0);
        (void)MQPut(queue, 0, "m", 1, 1000);
        (void)MQClose(queue, 1);
        (void)MQClose(queue, 0);
    }
    (void)NSFDbPathGet(0, buffer, buffer + 256);
    (void)NSFDbUserNameGet(0, buffer, 300);
    (void)NSFItemGetText(0, "From", buffer, 256);
    (void)NSFItemGetTextListEntry(0, "SendTo", 0, buffer, 256);
    WORD length = 0;
    NSFItemQuery(0, BLOCKID{0, 0}, buffer, 33, &length, nullptr, nullptr, nullptr, nullptr);
    const TIMEDATE time{{1, 2}};
    (void)ConvertTIMEDATEToText(nullptr, nullptr, &time, buffer, 81, &length);
    (void)ConvertTIMEDATEToText(buffer, nullptr, &time, buffer + 100, 80, &length);
    const NOTEID ids[] = {7};
    DWORD id = 0;
    (void)IDScan(StandinAddIdTable(ids, 1), FALSE, &id);
    return NOERROR;
}
