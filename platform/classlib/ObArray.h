// CObArray: an array of object pointers; stored as the count and each object (objects met
// before are stored as references). It does not delete the objects.
#pragma once
#include "platform/classlib/Array.h"

class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
public:
    CObArray() = default;
};
