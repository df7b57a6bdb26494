// The system blocks that the servers define arrive as sysblock.ini (block names with a start
// and a count) and sysblock.dat (the keys they index); once both are in, a thread turns them
// into block.def and one ".blk" file per block.
#pragma once
#include <windows.h>
#include <cstdint>
#include "platform/classlib/String.h"

struct SystemBlockConversion {
    CString iniPath;
    CString datPath;
    CString blockFolder;  // ends with a backslash
    HWND window = nullptr;
    UINT message = 0;
};

// For a stored 0x0505 file answer: the handle value of a started conversion, 1 for
// "clientversion.ini", else 0.
int OnSystemBlockFile(const void* packet, int length);
// The conversion itself (the thread's work): 1 when the block files were written.
int ConvertSystemBlocks(const SystemBlockConversion& conversion);
// Waits until no conversion runs; false when one still runs after the timeout.
bool WaitForSystemBlockConversions(DWORD milliseconds);
// Forgets which part has arrived (tests).
void ResetSystemBlockArrivals();
