// Splitting a text at every occurrence of a separator text.
#pragma once
#include "platform/classlib/StringArray.h"

// Empties pieces and fills it with the texts between the separators: empty pieces are kept
// and the text after the last separator is always added, so an empty text gives one empty
// piece (an empty separator gives the whole text). Returns the number of pieces.
int SplitString(const char* text, const char* separator, CStringArray& pieces);
