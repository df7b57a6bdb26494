// Splitting and joining texts for the formula manager's parameter wizard and lists.
#pragma once
#include "platform/classlib/String.h"

// The head of the text: whole units (an ASCII letter, digit or punctuation character, or a
// two-byte character; control characters are dropped) appended while the head is still shorter
// than the budget, so the last unit may pass it. The head's length goes back into the budget
// and the remaining units into rest.
CString SplitTextAtWidth(LPCSTR text, int& budget, CString& rest);
// The pieces between any of the separator characters, each followed by the suffix.
CString JoinTokens(LPCSTR text, LPCSTR separators, LPCSTR suffix);
