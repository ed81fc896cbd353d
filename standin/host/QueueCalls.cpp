// Named message queues: the host's open, put and close, and the reader's side the
// controls give to tests and the stand-in server.
#include <algorithm>
#include <cstring>

#include "CallContract.h"
#include "HostModel.h"
#include "StandinExport.h"

using namespace standin;

// Runs named message queues with two sides: the host's side opens, puts and closes by handle,
// while the control side creates, deletes, counts and reads by name. A queue is shared between the
// map of names and the map of open handles, so it lives until both have let go of it. A queue has
// to be created before MQOpen can find it. Messages are read in the order they were put, and an
// accepted put is also written to the journal.
STANDIN_API STATUS StandinCreateQueue(const char *queueName, DWORD capacity) {
    if (queueName == nullptr) return STANDIN_ERR_NO_SUCH_QUEUE;
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    // An existing name is refused and not replaced. A replacement would be a different queue
    // object, and MQPut would then fail on the handles already open.
    if (m.queues.count(queueName) != 0) return STANDIN_ERR_QUEUE_EXISTS;
    auto queue = std::make_shared<Queue>();
    queue->name = queueName;
    queue->capacity = capacity;
    m.queues[queueName] = queue;
    return NOERROR;
}

// Handles still open on a deleted queue stay open, but their puts fail.
STANDIN_API void StandinDeleteQueue(const char *queueName) {
    if (queueName == nullptr) return;
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    m.queues.erase(queueName);
}

STANDIN_API DWORD StandinQueueCount(const char *queueName) {
    if (queueName == nullptr) return 0;
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    auto it = m.queues.find(queueName);
    // An unknown queue and an empty one both give 0.
    return it == m.queues.end() ? 0 : static_cast<DWORD>(it->second->messages.size());
}

STANDIN_API BOOL StandinQueueRead(const char *queueName, char *buffer, size_t bufferSize,
                                  size_t *retLength) {
    if (queueName == nullptr) return FALSE;
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    auto it = m.queues.find(queueName);
    if (it == m.queues.end() || it->second->messages.empty()) return FALSE;
    // The text has to be moved out before pop_front destroys the element that holds it.
    const std::string message = std::move(it->second->messages.front());
    it->second->messages.pop_front();
    // The message has already left the queue, so whatever does not fit is gone: 300 bytes read
    // into a 256-byte buffer copy 256, and retLength says 300. No terminator is added.
    if (buffer != nullptr)
        std::memcpy(buffer, message.data(), std::min(bufferSize, message.size()));
    if (retLength != nullptr) *retLength = message.size();
    return TRUE;
}

STANDIN_API DWORD StandinOpenQueueHandles(void) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    return static_cast<DWORD>(m.openQueues.size());
}

STANDIN_API DWORD StandinDroppedMessageCount(void) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    return m.droppedMessages;
}

STANDIN_API STATUS MQOpen(const char *queueName, DWORD options, MQHANDLE *retQueue) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    if (STATUS fault = m.calls.enter(STANDIN_CALL_MQOpen)) return fault;
    // Other options would create the queue, which is its reader's to do.
    if (Misused(m, "MQOpen", "options", options, kQueueOptions)) return STANDIN_ERR_MISUSE;
    // This case reports success but hands back handle 0. It comes before the checks of the name,
    // so it applies even if the queue does not exist.
    if (m.calls.zeroHandleOnThisOpen()) {
        if (retQueue != nullptr) *retQueue = 0;
        return NOERROR;
    }
    if (retQueue == nullptr) return STANDIN_ERR_BAD_HANDLE;
    if (queueName == nullptr) return STANDIN_ERR_NO_SUCH_QUEUE;
    auto it = m.queues.find(queueName);
    if (it == m.queues.end()) {
        // An open that finds no queue counts as one dropped message, although nothing has been put
        // yet. A null name is refused above without being counted.
        ++m.droppedMessages;
        return STANDIN_ERR_NO_SUCH_QUEUE;
    }
    MQHANDLE h;
    // Queue handles wrap around within their range, so a new number could still belong to an open
    // handle. Without the loop the assignment below would redirect that handle to another queue.
    do {
        h = m.newHandle(HandleKind::Queue);
    } while (m.openQueues.count(h) != 0);
    // The handle shares ownership, so the queue object outlives StandinDeleteQueue for as long as
    // the handle is open.
    m.openQueues[h] = it->second;
    *retQueue = h;
    return NOERROR;
}

STANDIN_API STATUS MQPut(MQHANDLE queue, WORD priority, const char *buffer, WORD length,
                         DWORD timeout) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    if (STATUS fault = m.calls.enter(STANDIN_CALL_MQPut)) return fault;
    // One priority for all, so messages stay in put order; a timeout would let a full
    // queue stall the server's thread.
    if (Misused(m, "MQPut", "priority", priority, kPutPriority) ||
        Misused(m, "MQPut", "timeout", timeout, kPutTimeout)) {
        return STANDIN_ERR_MISUSE;
    }
    auto it = m.openQueues.find(queue);
    if (it == m.openQueues.end()) return STANDIN_ERR_BAD_HANDLE;
    Queue &q = *it->second;
    const auto current = m.queues.find(q.name);
    // Comparing the objects matters as well as finding the name: a queue deleted and created again
    // under the same name is a new one, and an old handle must not put into it.
    if (current == m.queues.end() || current->second != it->second) {
        ++m.droppedMessages;
        return STANDIN_ERR_NO_SUCH_QUEUE;
    }
    if (buffer == nullptr && length != 0) return STANDIN_ERR_BAD_HANDLE;
    // With a capacity of 2 the third unread message is refused, and a capacity of 0 refuses every
    // put. Reading a message makes room again.
    if (q.messages.size() >= q.capacity) {
        ++m.droppedMessages;
        return STANDIN_ERR_QUEUE_FULL;
    }
    // The length decides, so zero bytes inside the message are kept. A null buffer gets this far
    // only with length 0 and becomes an empty message; the "" avoids building a string from a null
    // pointer.
    std::string message(buffer != nullptr ? buffer : "", length);
    // The journal takes its copy first, because the next line moves the text away.
    m.journal.push_back(JournalEntry{STANDIN_OUTPUT_PUT, q.name, message});
    q.messages.push_back(std::move(message));
    return NOERROR;
}

STANDIN_API STATUS MQClose(MQHANDLE queue, DWORD options) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    if (STATUS fault = m.calls.enter(STANDIN_CALL_MQClose)) return fault;
    if (Misused(m, "MQClose", "options", options, kQueueOptions)) return STANDIN_ERR_MISUSE;
    // erase returns how many entries it removed, so closing the same handle twice gives the
    // bad-handle error. Closing also works for a deleted queue, and the last handle to go frees
    // it.
    return m.openQueues.erase(queue) != 0 ? NOERROR : STANDIN_ERR_BAD_HANDLE;
}
