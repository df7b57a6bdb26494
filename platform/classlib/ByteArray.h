// CByteArray: an array of bytes; stored as the count and the raw bytes.
#pragma once
#include "platform/classlib/Array.h"

class CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_SERIAL(CByteArray)
public:
    CByteArray() = default;
};
