// The last line of defence of the message loop and the window procedure: an exception that
// no handler caught becomes one log line and the program goes on. The line goes to a hook
// that the program sets (its run-log writer); without a hook it goes to the debugger output.
#pragma once
#include <windows.h>

// Receives the source file, line and description of a caught exception.
typedef void (*AFX_EXCEPTION_LOG_HOOK)(LPCSTR lpszFile, int nLine, LPCSTR lpszDescription);

// Sets the hook of this module (each program and DLL has its own); returns the previous one.
AFX_EXCEPTION_LOG_HOOK AfxSetExceptionLogHook(AFX_EXCEPTION_LOG_HOOK pfnHook);
AFX_EXCEPTION_LOG_HOOK AfxGetExceptionLogHook();

// Call only inside a catch block: describes the exception being handled ("<where>
// <kind>: <text>"), frees it when it is a CException, and hands the line to the hook.
void AfxLogCurrentException(LPCSTR lpszFile, int nLine, LPCSTR lpszWhere);
