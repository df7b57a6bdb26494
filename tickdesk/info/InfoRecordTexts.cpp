#include "tickdesk/info/InfoRecordTexts.h"
#include <cstring>

CString BoundedFieldText(const char* field, int size)
{
    int length = 0;
    while (length < size && field[length] != '\0')
        ++length;
    // A lead byte whose trail byte is cut off by the field's end is dropped.
    int whole = 0;
    while (whole < length) {
        const int step = CString::IsLeadByte(static_cast<unsigned char>(field[whole])) ? 2 : 1;
        if (whole + step > length)
            break;
        whole += step;
    }
    return CString(field, whole);
}

CString CutText(const CString& text, int maxBytes)
{
    return text.GetLength() <= maxBytes ? text : BoundedFieldText(text, maxBytes);
}
