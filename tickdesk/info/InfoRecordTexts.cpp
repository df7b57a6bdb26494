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

CString FormatInfoDateTime(int32_t date, int32_t time)
{
    CString text;
    if (date > 19710101)
        text.Format("%04d年%02d月%02d日", date / 10000, date / 100 % 100, date % 100);
    if (time >= 0)
        text.AppendFormat("%02d:%02d:%02d", time / 10000, time / 100 % 100, time % 100);
    return text;
}

CString CutText(const CString& text, int maxBytes)
{
    return text.GetLength() <= maxBytes ? text : BoundedFieldText(text, maxBytes);
}
