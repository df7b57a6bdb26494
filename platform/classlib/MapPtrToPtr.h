// CMapPtrToPtr: a map from pointer to pointer (bucket = address >> 4 mod size). It owns
// nothing and stores nothing in an archive.
#pragma once
#include "platform/classlib/Map.h"

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : CMap<void*, void*, void*, void*>(nBlockSize) {}
    // Nothing of an address is worth storing.
    void Serialize(CArchive& ar) override { CObject::Serialize(ar); }
};
