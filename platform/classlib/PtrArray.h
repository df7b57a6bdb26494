// CPtrArray: an array of untyped pointers (also used for integers stored as pointer-sized
// values). It owns nothing it points to and stores nothing in an archive.
#pragma once
#include "platform/classlib/Array.h"

class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
public:
    CPtrArray() = default;
    // Nothing of an address is worth storing.
    void Serialize(CArchive& ar) override { CObject::Serialize(ar); }
};
