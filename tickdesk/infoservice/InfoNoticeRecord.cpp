/*
 * Reduces a notice's path to its bare item name and rejects what could not stand in an ini line.
 */
#include "tickdesk/infoservice/InfoNoticeRecord.h"
#include <algorithm>
#include <cstring>
#include "shared/market/PlainFileName.h"

CString ItemNameOfPath(const char* path, size_t size)
{
    const CString full(path, static_cast<int>(strnlen(path, size)));
    const int slash = std::max(full.ReverseFind('\\'), full.ReverseFind('/'));
    CString name = full.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    // A dot in first place is kept, so ".doc" does not become an empty name.
    if (dot > 0)
        name = name.Left(dot);
    return IsPlainFileName(name) && name.FindOneOf("=[];\r\n") < 0 ? name : CString();
}
