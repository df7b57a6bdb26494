// Text helpers of the formula library.
#pragma once
#include "platform/classlib/String.h"
#include "platform/classlib/StringArray.h"

// Empties the array and appends the pieces of the text between any of the delimiter characters,
// in order; runs of delimiters give no empty pieces. A double-byte character is never split.
// Answers the array's new count.
int SplitText(LPCSTR text, LPCSTR delimiters, CStringArray& pieces);
