// A name taken from a file or a server used as a file name: it must stay one plain name.
#pragma once
#include "platform/classlib/String.h"

// True for a non-empty name without path separators, drive colon, control characters or
// wildcards that is not "." or ".." and is no device name (CON, NUL, COM1, ... also with an
// extension). Double-byte characters are walked whole: a trail byte may be 0x5C.
bool IsPlainFileName(const char* name);
// Replaces each of / \ : * ? " < > | in the text by the replacement; double-byte characters
// are kept whole (their trail byte may be 0x5C). Returns text.
char* MakeValidFileName(char* text, char replacement);
// Cuts the name part of the path (drive, folder, name and extension apart) before the first
// of / \ : * ? " < > | it holds, keeping drive, folder and extension. Returns 1.
int MakeValidFileName(CString& path);
