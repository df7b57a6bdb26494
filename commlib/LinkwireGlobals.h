// The library's process-wide settings state, filled when the library starts.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <cstdint>
#include <string>
#include "shared/market/SiteCommonInfo.h"

// The library's profile file (Communication.ini in the Setting folder). Only the first
// non-empty name given is kept; later calls change nothing. Returns true when it was set now.
bool SetLibraryProfile(const char* path);
std::string GetLibraryProfile();
// Peltomark.ini in the Setting folder.
void SetProgramIniPath(const char* path);
std::string GetProgramIniPath();

// "外部验证连接转发" of Peltomark.ini: sessions log in through the cookie login.
void SetExternalConnectSwitch(int value);
int GetExternalConnectSwitch();

// The library's own copy of the communication settings record, read at start-up (the main
// program's is GetCommSettingsRecord of shared/market; both are linked into Linkwire.dll).
SiteCommonInfo& GetLibrarySettingsRecord();

// The communication status window while it is open, else null.
HWND GetStatusWindow();
void SetStatusWindow(HWND window);

// Reads an integer from the library's profile (default when there is no profile).
int ReadLibraryProfileInt(const char* section, const char* key, int defaultValue);
