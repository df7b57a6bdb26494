// Escape in a detail table: an active sort is cleared first; otherwise the next page window
// of the main window's MDI client is activated and the now active page resumes its panes.
#pragma once
#include <windows.h>
#include <functional>

// clearSort answers whether a sort was active (and ended it). The key counts as handled.
bool HandleDetailEscape(const std::function<bool()>& clearSort, HWND mdiClient, const std::function<void()>& resumeActive);
