// The program Bootswap starts when it is done.
#pragma once
#include "platform/classlib/String.h"

extern const char kDefaultProgram[];  // "Peltomark.exe"

// Only the first argument counts: "-NAME" or "/NAME" names the program to start; anything
// else, nothing after the sign, or a name that is not a plain ".exe" file name gives the
// default. cmdLine is the text after the program's own name (WinMain's lpCmdLine).
CString ProgramToStart(const char* cmdLine);
