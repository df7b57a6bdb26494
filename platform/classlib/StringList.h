// CStringList: a list of strings; stored as the count and each string.
#pragma once
#include "platform/classlib/List.h"

class CStringList : public CList<CString, const CString&> {
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CList<CString, const CString&>(nBlockSize) {}
};
