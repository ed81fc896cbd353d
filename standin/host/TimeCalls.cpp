// TIMEDATE to text, with texts a test may set per TIMEDATE.
#include <cstdio>

#include "CallContract.h"
#include "HostModel.h"
#include "StandinExport.h"
#include "StrictBuffer.h"

using namespace standin;

namespace {

std::string DefaultTimeText(const TIMEDATE &time) {
    // The sample literal sizes the buffer, terminator included: 3 + 8 + 1 + 8 + 1 = 21 bytes. Each
    // word prints as exactly eight digits, so nothing is cut.
    char text[sizeof "TD:00000000:00000000"];
    std::snprintf(text, sizeof text, "TD:%08X:%08X", static_cast<unsigned>(time.Innards[0]),
                  static_cast<unsigned>(time.Innards[1]));
    return text;
}

}  // namespace

STANDIN_API void StandinSetTimeText(DWORD innards0, DWORD innards1, const char *text) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    if (text == nullptr) {
        // Null drops the set text and the conversion falls back to DefaultTimeText; an empty text
        // is stored and converts to zero bytes.
        m.timeTexts.erase({innards0, innards1});
    } else {
        m.timeTexts[{innards0, innards1}] = text;
    }
}

STANDIN_API STATUS ConvertTIMEDATEToText(const void *intlFormat, const void *textFormat,
                                         const TIMEDATE *time, char *retText, WORD textBufferLength,
                                         WORD *retTextLength) {
    Model &m = TheModel();
    ModelLock lock(m.mutex);
    // An injected fault returns before any argument is looked at, so retText and retTextLength
    // stay untouched.
    if (STATUS fault = m.calls.enter(STANDIN_CALL_ConvertTIMEDATEToText)) return fault;
    // The add-ins ask for the host's default settings and format.
    if (intlFormat != nullptr || textFormat != nullptr) {
        RecordMisuse(m, "ConvertTIMEDATEToText",
                     "international settings or a text format, where the add-ins pass none");
        return STANDIN_ERR_MISUSE;
    }
    if (Misused(m, "ConvertTIMEDATEToText", "buffer length", textBufferLength,
                kTimeTextBufferLength)) {
        return STANDIN_ERR_MISUSE;
    }
    if (time == nullptr || (retText == nullptr && textBufferLength != 0))
        return STANDIN_ERR_BAD_HANDLE;
    // The key holds the two words in the order StandinSetTimeText stores them. The lock taken
    // above keeps the entry in place while its text is copied.
    auto it = m.timeTexts.find({time->Innards[0], time->Innards[1]});
    const std::string text = it != m.timeTexts.end() ? it->second : DefaultTimeText(*time);
    // A text longer than the buffer is cut and n is the cut length. The output has no terminator,
    // so a caller needs retTextLength to find its end.
    const size_t n = WriteUnterminated(retText, textBufferLength, text);
    // After StandinOverstateLengths the stored length can exceed the n bytes written.
    if (retTextLength != nullptr) *retTextLength = m.reported(n);
    return NOERROR;
}
