// CUIntArray: an array of 32-bit unsigned integers; stored as the count and the little-endian
// values.
#pragma once
#include "platform/classlib/Array.h"

class CUIntArray : public CArray<UINT, UINT> {
    DECLARE_SERIAL(CUIntArray)
public:
    CUIntArray() = default;
};
