// CStringArray: an array of strings; stored as the count and each string in the archive's
// string form.
#pragma once
#include "platform/classlib/Array.h"

class CStringArray : public CArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)
public:
    CStringArray() = default;
};
