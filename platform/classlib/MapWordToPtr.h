// CMapWordToPtr: a map from 16-bit word to pointer (bucket = word >> 4 mod size). It owns
// nothing and stores nothing in an archive.
#pragma once
#include "platform/classlib/Map.h"

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(INT_PTR nBlockSize = 10) : CMap<WORD, WORD, void*, void*>(nBlockSize) {}
    // Nothing of an address is worth storing.
    void Serialize(CArchive& ar) override { CObject::Serialize(ar); }
};
