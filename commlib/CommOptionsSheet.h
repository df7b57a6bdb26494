// The communication settings for codes 0x02 and 0x10 of VelSetCommOptions: a sheet holding
// the advanced page, run modally over the library's settings record, which is read from
// Communication.ini before and written back after.
#pragma once
#include <windows.h>

class CommSiteSettings;

// The library's settings object: the application's, else one kept for the process (a
// program that links the library's code without its application object).
CommSiteSettings& LibrarySiteSettings();

// 1 when the sheet was closed with OK.
int RunCommOptionsSheet(int code, HWND parent);
