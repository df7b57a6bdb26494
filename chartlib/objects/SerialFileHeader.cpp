#include "chartlib/objects/SerialFileHeader.h"
#include "platform/classlib/Archive.h"

void SerialFileHeader::Serialize(CArchive& ar)
{
    for (int32_t& value : values) {
        if (ar.IsStoring()) {
            ar << static_cast<LONG>(value);
        } else {
            LONG read = 0;
            ar >> read;
            value = read;
        }
    }
}
