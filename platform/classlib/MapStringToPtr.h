// CMapStringToPtr: a map from text to untyped pointer (text hash h = h * 33 + byte). It owns
// nothing it points to and stores nothing in an archive.
#pragma once
#include "platform/classlib/Map.h"

class CMapStringToPtr : public CMap<CString, LPCSTR, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : CMap<CString, LPCSTR, void*, void*>(nBlockSize) {}
    // Nothing of an address is worth storing.
    void Serialize(CArchive& ar) override { CObject::Serialize(ar); }
};
