// CMapWordToOb: a map from 16-bit word to object pointer; stored as the count and, in walk
// order, each word and object. It does not delete the objects.
#pragma once
#include "platform/classlib/Map.h"

class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
    DECLARE_SERIAL(CMapWordToOb)
public:
    explicit CMapWordToOb(INT_PTR nBlockSize = 10) : CMap<WORD, WORD, CObject*, CObject*>(nBlockSize) {}
};
