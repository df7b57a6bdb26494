// Splitting the text tables' fields and finding a column name: shared by every reader of
// the text-table answers, the list files and the plain reply reader. Texts are bytes of the
// program's double-byte code page: a separator is only ever found at a character boundary.
#pragma once
#include <string>
#include <vector>

// The fields of text, each ended by the separator; text after the last separator is one
// more field, a separator at the very end adds none. 0, and out untouched, for an empty text
// or separator; else out holds the fields and their count is returned.
int SplitTextFields(const std::string& text, std::vector<std::string>& out, const std::string& separator);
// The text before and after the first separator (multi-byte aware): 1 after a split, 0 when
// the text or separator is empty (head and tail untouched). Without a separator the whole
// text is the head and the tail is empty.
int SplitAtSeparator(const std::string& text, std::string& head, std::string& tail, const std::string& separator);
// The first entry from start on equal to name without regard to letter case, or -1 (also
// for an empty name or a start outside the array).
int FindStringNoCase(const std::vector<std::string>& entries, const std::string& name, int start);
// Where separator first begins in text at a character boundary, or std::string::npos.
size_t FindAtCharacterBoundary(const std::string& text, const std::string& separator, size_t from = 0);
