// Splitting a path into its folder and its last element, with double-byte characters walked
// whole (a trail byte may be a backslash).
#pragma once
#include "platform/classlib/String.h"

// The length of the folder part of path, its last separator ('\' or '/') included; 0 without one.
int PathFolderLength(const char* path);
// The last element of path (the whole text without a separator).
CString PathLastElement(const char* path);
