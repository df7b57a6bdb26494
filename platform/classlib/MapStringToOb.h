// CMapStringToOb: a map from text to object pointer; stored as the count and, in walk order,
// each text and object. It does not delete the objects.
#pragma once
#include "platform/classlib/Map.h"

class CMapStringToOb : public CMap<CString, LPCSTR, CObject*, CObject*> {
    DECLARE_SERIAL(CMapStringToOb)
public:
    explicit CMapStringToOb(INT_PTR nBlockSize = 10) : CMap<CString, LPCSTR, CObject*, CObject*>(nBlockSize) {}
};
