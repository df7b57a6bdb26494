// Formula names are compared upper-cased, with full-width letters, digits and dots turned into
// ASCII; every other double-byte character is kept as it is.
#pragma once
#include "platform/classlib/SmallString.h"
#include "platform/classlib/String.h"

CString NormalizeFormulaName(LPCSTR name);
// The same for the nLength bytes at text (up to a NUL byte among them), appended to out.
void NormalizeFormulaName(LPCSTR text, int nLength, CSmallString& out);
