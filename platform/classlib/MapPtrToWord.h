// CMapPtrToWord: a map from pointer to 16-bit word (bucket = address >> 4 mod size). It
// stores nothing in an archive.
#pragma once
#include "platform/classlib/Map.h"

class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
    DECLARE_DYNAMIC(CMapPtrToWord)
public:
    explicit CMapPtrToWord(INT_PTR nBlockSize = 10) : CMap<void*, void*, WORD, WORD>(nBlockSize) {}
    // Nothing of an address is worth storing.
    void Serialize(CArchive& ar) override { CObject::Serialize(ar); }
};
