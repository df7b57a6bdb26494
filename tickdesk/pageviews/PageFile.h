// The two words of the page document that the page content reads.
#pragma once
#include <windows.h>

// The version of the page file being written (6) or read (as stored). Readers of nested
// content skip fields added in a later version than the file's.
extern WORD PageFileVersion;
// The version this program writes; a file of a later one is refused, not read.
constexpr WORD kPageFileVersion = 6;
// 0 while a page file loads or pages switch (no refresh, no server request), else non-zero.
extern int PageOpenMode;
