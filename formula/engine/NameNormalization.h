// Formula names are compared upper-cased, with full-width letters, digits and dots turned into
// ASCII; every other double-byte character is kept as it is.
#pragma once
#include "platform/classlib/String.h"

CString NormalizeFormulaName(LPCSTR name);
