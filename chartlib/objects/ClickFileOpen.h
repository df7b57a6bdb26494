// Opening the file a formula names for a click on its output: formulas come from users and
// imports, so only web addresses and existing local documents are opened, never programs.
#pragma once
#include <windows.h>

// http or https addresses, and existing local files on a drive that are no program, script,
// shortcut or other file the shell would run; never UNC or device paths.
bool IsSafeToOpen(LPCSTR target);
// Opens a safe target with the shell verb "open"; a refused one gets a run-log line. True when
// the shell took it.
bool OpenClickFile(LPCSTR target, HWND owner);
