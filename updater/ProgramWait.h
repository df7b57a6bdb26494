// Waiting for the main program to end before its files are replaced.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

// TRUE when some process other than this one runs the program file at path.
BOOL IsProgramRunning(const CString& path);

// Waits until no process runs the program at path, at most timeoutMs, dispatching this
// thread's messages meanwhile so that its windows paint. TRUE when none runs any more.
BOOL WaitForProgramToEnd(const CString& path, DWORD timeoutMs);
