#pragma once
#include <string>

// The demo folder has no quote server: its communication settings say "log in automatically",
// so the first page starts the (idle) reconnect timers instead of asking for a login no site
// could answer. A folder that has its own Communication.ini keeps it.
bool WriteDemoCommSettings(const std::string& programFolder);
