/*
 * Advances by whole GBK characters, so a two-byte character that would cross n is left out and the
 * text ends earlier.
 */
#include "tickdesk/tools/StockNameStart.h"
#include <windows.h>

CString StockNameStart(const char* name, int n)
{
    int length = 0;
    while (length < n && name[length] != '\0') {
        const int step = ::IsDBCSLeadByteEx(936, static_cast<BYTE>(name[length])) && name[length + 1] != '\0' ? 2 : 1;
        if (length + step > n)
            break;
        length += step;
    }
    return CString(name, length);
}
