// The menu text of an entry of "外部委托设置": the title its value begins with
// ("title;xiadan;..."), else the key (entries written under their titles).
#pragma once
#include "platform/classlib/String.h"

inline CString TradingEntryLabel(const CString& key, const CString& value)
{
    const int end = value.Find(';');
    const CString title = end > 0 ? value.Left(end) : CString();
    return title.IsEmpty() ? key : title;
}
