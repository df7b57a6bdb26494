// The pinyin-initials table (pyjc.dat in the Setting folder): each character to its initial
// letters, several separated by "," for characters with more than one reading, and the
// builder of the 16-byte pinyin field of stock entries.
#pragma once
#include "platform/classlib/String.h"

constexpr int kPinyinFieldSize = 16;

// Empties the table and fills it from pyjc.dat (sections and keys "A" to "Z", each value a
// ","-separated list of characters); a missing file changes nothing. Returns the number of
// characters in the table.
int LoadPinyinTable();
// The letters of one character ("H,X"), empty when it is not in the table.
CString GetPinyinLetters(const CString& character);
// Fills out (exactly 16 bytes) with four groups of four initials built from the first
// length bytes of name (reading stops at a zero byte). Positions not filled stay zero.
void BuildPinyinInitials(const char* name, char* out, int length);
