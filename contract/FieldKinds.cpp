// The kinds of fields and headers, in words.
#include "MessageContract.h"

namespace contract {

bool IsFreeText(FieldKind kind) {
    return kind == FieldKind::Text || kind == FieldKind::SafeText || kind == FieldKind::TextList;
}

const char *KindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int32:
            return "signed 32-bit integer";
        case FieldKind::Uint16:
            return "integer 0 to 65535";
        case FieldKind::Text:
            return "text";
        case FieldKind::SafeText:
            return "safe text";
        case FieldKind::Flag:
            return "flag";
        case FieldKind::TextList:
            return "text list";
        case FieldKind::IdList:
            return "ID list";
        case FieldKind::Hex32:
            return "hexadecimal 32-bit integer";
        case FieldKind::Hex16:
            return "hexadecimal 16-bit integer";
    }
    return "unknown kind";
}

const char *HeaderPrefix(Header header) {
    return header == Header::Event ? "[[event:" : "[[dbhookevent:";
}

}  // namespace contract
