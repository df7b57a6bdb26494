// Small settings files read as a list of lines, with comment lines left out; a missing file
// is written with its default text.
#pragma once
#include <memory>
#include <vector>
#include "platform/classlib/String.h"

// The lines of the file (split at CR LF) less those that begin with ";" or the full-width
// "；": 1 when a line remains, else 0. When the file cannot be read and defaultText is not
// empty, the file is written with that text (whole, or not at all) and 0 is returned; the
// lines stay empty.
int LoadListFile(std::vector<CString>& lines, const char* path, const char* defaultText);
// The whole file in a new zero-filled buffer of its length: 1 on success. Refuses a buffer
// already set and an empty path; an empty or unreadable file gives 0.
int ReadWholeFile(std::unique_ptr<char[]>& buffer, int& length, const char* path);
