// Text helpers of the formula library.
#pragma once
#include "platform/classlib/String.h"
#include "platform/classlib/StringArray.h"

// Empties the array and appends the pieces of the text between any of the delimiter characters,
// in order; runs of delimiters give no empty pieces. A double-byte character is never split.
// Answers the array's new count.
int SplitText(LPCSTR text, LPCSTR delimiters, CStringArray& pieces);
// A copy in which the full-width digits become ASCII digits and the full-width full stop and
// the ideographic full stop become "."; other double-byte characters are kept whole.
CString NormalizeHalfWidthNumber(LPCSTR text);
// The token cuts of the wizard's layout and the lists: the landed helpers under the names the
// manager's code uses.
CString CutAtTokens(LPCSTR text, int& byteCount, CString& rest);
int SplitTokens(LPCSTR text, LPCSTR separators, CStringArray& tokens);
