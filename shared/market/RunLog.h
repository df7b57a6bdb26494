// The run log runlog.dat in the Setting folder, one time-stamped line per call.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

// A log that grows past this many bytes is emptied before the next line.
constexpr LONGLONG kRunLogLimit = 10485760;

// Appends "yyyy-mm-dd hh:mm:ss\t<text>\r\n" with the local time. A log that cannot be
// opened drops the line silently.
void WriteRunLog(CString text);
// The full path of the run log (folder id 4 + "runlog.dat"), fixed at first use.
CString GetRunLogPath();
// One run-log line for the given moment.
CString FormatRunLogLine(const SYSTEMTIME& time, const char* text);
// The error line of the catch handlers, written to the run log:
// "模块：<module>  文件：<file> 行：<line> \r\n\t\t\t描述：<description>".
void WriteErrorLog(const char* module, const char* file, int line, const char* description);
CString FormatErrorLine(const char* module, const char* file, int line, const char* description);
