#include "platform/classlib/TimeSpan.h"
#include <cstdio>

CString CTimeSpan::Format(LPCSTR pFormat) const
{
    CString result;
    if (pFormat == nullptr)
        return result;
    char number[32];
    for (; *pFormat != '\0'; ++pFormat) {
        if (*pFormat != '%' || pFormat[1] == '\0') {
            result += *pFormat;
            continue;
        }
        switch (*++pFormat) {
        case 'D': std::snprintf(number, sizeof number, "%lld", static_cast<long long>(GetDays())); break;
        case 'H': std::snprintf(number, sizeof number, "%02ld", static_cast<long>(GetHours())); break;
        case 'M': std::snprintf(number, sizeof number, "%02ld", static_cast<long>(GetMinutes())); break;
        case 'S': std::snprintf(number, sizeof number, "%02ld", static_cast<long>(GetSeconds())); break;
        case '%': std::snprintf(number, sizeof number, "%%"); break;
        default: std::snprintf(number, sizeof number, "%%%c", *pFormat); break;
        }
        result += number;
    }
    return result;
}

CString CTimeSpan::Format(UINT nID) const
{
    CString format;
    if (!format.LoadString(nID))
        return CString();
    return Format(static_cast<LPCSTR>(format));
}
