/* A host that breaks its promise: NSFDbPathGet writes 1200 bytes where it may write at most
   256, past the add-in's path buffer and over its return address. Its other calls, those
   the database-hook add-in makes, do nothing. */
#include <stdint.h>
#include <string.h>

#if defined(_WIN32)
#define HOST_EXPORT __declspec(dllexport)
#else
#define HOST_EXPORT __attribute__((visibility("default")))
#endif

enum { kOverrunLength = 1200 };

HOST_EXPORT uint16_t NSFDbPathGet(uint32_t hDb, char *retCanonicalPath, char *retExpandedPath) {
    (void)hDb;
    (void)retExpandedPath;
    memset(retCanonicalPath, 'A', kOverrunLength - 1);
    retCanonicalPath[kOverrunLength - 1] = '\0';
    return 0;
}

HOST_EXPORT uint16_t MQOpen(const char *queueName, uint32_t options, uint32_t *retQueue) {
    (void)queueName;
    (void)options;
    (void)retQueue;
    return 1;
}

HOST_EXPORT uint16_t MQPut(uint32_t queue, uint16_t priority, const char *buffer, uint16_t length,
                           uint32_t timeout) {
    (void)queue;
    (void)priority;
    (void)buffer;
    (void)length;
    (void)timeout;
    return 0;
}

HOST_EXPORT uint16_t MQClose(uint32_t queue, uint32_t options) {
    (void)queue;
    (void)options;
    return 0;
}

HOST_EXPORT void AddInLogMessageText(const char *format, uint16_t additionalError, ...) {
    (void)format;
    (void)additionalError;
}
