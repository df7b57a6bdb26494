// Paths of an update run: the installation folder and the names an update may use.
#pragma once
#include "platform/classlib/String.h"

// The folder of this program's file, ending in a backslash (long paths included).
CString InstallFolder();

// A target path relative to the installation folder that stays inside it: not empty, no
// drive or stream (':'), not rooted ('\' or '/' first, so no "\\server" either), no ".."
// step, no control or wildcard characters. Double-byte characters are walked whole, so a
// trail byte of 0x5C is not taken for a backslash.
bool IsSafeRelativeTarget(const CString& path);

// A plain program file name: no folder part, no drive, ending in ".exe" (any case).
bool IsPlainProgramName(const CString& name);

// The text after the first '.' of a file name (empty when it has none); double-byte aware.
CString FirstDotExtension(const CString& name);
