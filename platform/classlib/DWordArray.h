// CDWordArray: an array of 32-bit words; stored as the count and the little-endian words.
#pragma once
#include "platform/classlib/Array.h"

class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
public:
    CDWordArray() = default;
};
