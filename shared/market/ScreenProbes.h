// Probes of the screen and of the Windows family.
#pragma once

// 1 when the screen is 800 pixels wide or less.
int IsLowResolutionScreen();
int IsLowResolutionWidth(int screenWidth);

// Family codes: 0 Windows NT, 1 Win32s on 16-bit Windows, 2 Windows 95.
enum WindowsFamily : int {
    kWindowsNt = 0,
    kWindowsWin32s = 1,
    kWindows95 = 2,
};

// 1 when the running system belongs to the family.
int CheckWindowsFamily(int family);
// The rule on a reported platform id and major version.
int MatchesWindowsFamily(int family, unsigned long platformId, unsigned long majorVersion);
// 1 on Windows NT before version 5.
int IsOldWindowsNt();
