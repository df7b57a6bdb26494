// CWordArray: an array of 16-bit words; stored as the count and the little-endian words.
#pragma once
#include "platform/classlib/Array.h"

class CWordArray : public CArray<WORD, WORD> {
    DECLARE_SERIAL(CWordArray)
public:
    CWordArray() = default;
};
