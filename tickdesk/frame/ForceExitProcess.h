// Ending a process of this program: with id 0 another running copy of the same program
// file, else the given process. One run-log line tells the outcome.
#pragma once
#include <windows.h>

// TRUE when a process was ended (500 ms pause after success). With id 0 and no other copy
// running, FALSE and nothing ended.
BOOL ForceExitProcess(DWORD processId);
// The first running process other than this one whose program file is the given path
// (compared without regard to case); 0 when none.
DWORD FindOtherProcessByPath(const char* programPath);
// The first running process, this one included, whose program file is the given path
// (case ignored); 0 when none.
DWORD FindProcessByPath(const char* programPath);
