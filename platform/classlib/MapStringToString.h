// CMapStringToString: a map from text to text; stored as the count and, in walk order, each key
// and value string.
#pragma once
#include "platform/classlib/Map.h"

class CMapStringToString : public CMap<CString, LPCSTR, CString, LPCSTR> {
    DECLARE_SERIAL(CMapStringToString)
public:
    explicit CMapStringToString(INT_PTR nBlockSize = 10) : CMap<CString, LPCSTR, CString, LPCSTR>(nBlockSize) {}
};
