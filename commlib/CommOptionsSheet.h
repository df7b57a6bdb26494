// The communication settings for codes 0x02 and 0x10 of VelSetCommOptions: a sheet holding
// the advanced page, run modally over the library's settings record, which is read from
// Communication.ini before and written back after.
#pragma once
#include <windows.h>

class CommSiteSettings;

// The library's settings object: the application's, else one kept for the process (a
// program that links the library's code without its application object).
CommSiteSettings& LibrarySiteSettings();

struct ConnectInfo;

// The settings sheet: an address page for each allowed kind whose market switch of
// Peltomark.ini is on, then the advanced page. Any end but OK puts the current sites back;
// the record is written in every case. 1 when the sheet was closed with OK.
int OpenCommSettingsSheet(ConnectInfo* caller, const char* title, bool information, bool futures,
                          bool foreignExchange, bool hongKong, bool outerMarkets, int firstPage,
                          bool trading, bool quotes, HWND parent = nullptr);

// Codes 0x02 (every kind) and 0x10 (the advanced page alone) of VelSetCommOptions.
int RunCommOptionsSheet(int code, HWND parent);
