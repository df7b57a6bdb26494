// The n-th entry of an ini file counted over every section in file order, keys in section
// order, keys with an empty value not counted (the user-defined information pages).
#pragma once
#include "platform/classlib/String.h"

// true with the entry's key and value; false when the file holds fewer entries or n < 0.
bool FindIniEntryByIndex(const char* file, int n, CString* key, CString* value);
