// The chart library's error log, error.dat in the program folder: catch handlers of chart
// objects append one stamped record naming the failing routine. Nothing reads or trims it.
#pragma once
#include <windows.h>
#include <string>

// "***DDhhmmss***" + the first length bytes of text + CR LF.
std::string FormatErrorRecord(const SYSTEMTIME& localTime, const char* text, int length);
// Appends one record stamped with the local time; nothing for length 0 or less or when the
// file cannot be opened.
void WriteErrorLog(const char* text, int length);
