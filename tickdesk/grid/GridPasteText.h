// Cuts pasted clipboard text into the fields of a rectangle of cells.
#pragma once
#include <cstddef>
#include <vector>
#include "platform/classlib/String.h"

// Lines at '\n', fields at tab, ',' and '\n', each trimmed on both sides; an empty line
// counts as " " (one blank field). Reads at most size bytes and stops at a zero byte; keeps
// at most maxLines lines of at most maxFields fields, so that text of any size builds no
// more than the grid can take.
std::vector<std::vector<CString>> SplitPasteText(const char* text, size_t size, int maxLines, int maxFields);
