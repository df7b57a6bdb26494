// The program's values under HKEY_LOCAL_MACHINE\software\<company>\<product>.
#pragma once
#include <windows.h>

// Entry null: the section key is deleted; value null: the entry is deleted; else the entry
// is set as REG_SZ. TRUE when the last registry call succeeded.
BOOL SetMachineRegistryValue(LPCSTR company, LPCSTR product, LPCSTR section, LPCSTR entry, LPCSTR value);
// The program file's path as "FileFullPath" under Zquant\ZqTickdesk\FilePath; then
// Tickpanel.ocx in the program folder registers itself when it is there.
void WriteProgramPathToRegistry();
