// CPtrList: a list of untyped pointers. It owns nothing it points to and stores nothing in an
// archive.
#pragma once
#include "platform/classlib/List.h"

class CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : CList<void*, void*>(nBlockSize) {}
    // Nothing of an address is worth storing.
    void Serialize(CArchive& ar) override { CObject::Serialize(ar); }
};
