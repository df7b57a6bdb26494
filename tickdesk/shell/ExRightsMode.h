// The ex-rights mode: [system] "除权设置" of Peltomark.ini (-1 forward, 1 backward, else
// none), as the display settings' option bits and the formula data source's flags.
#pragma once
#include <windows.h>

constexpr DWORD kOptionExRights = 0x40000;          // display option: adjusted
constexpr DWORD kOptionExRightsBackward = 0x80000;  // display option: backward
constexpr DWORD kSourceForward = 0x20000;           // data source: forward adjustment
constexpr DWORD kSourceBackward = 0x40000;          // data source: backward adjustment

constexpr UINT kCmdForwardAdjust = 30135;   // "前复权"
constexpr UINT kCmdBackwardAdjust = 30136;  // "后复权"
constexpr UINT kCmdNoAdjust = 30138;        // "不复权"

struct ExRightsBits {
    DWORD optionBits;   // bits of the display settings' option word
    DWORD sourceFlags;  // bits of the data source's flags
};

ExRightsBits ExRightsFromStored(int stored);
// -1 for the forward flag, else 1 for the backward flag, else 0.
int StoredFromExRights(DWORD sourceFlags);
// The one of 30135, 30136, 30138 that carries the check mark.
UINT ExRightsCheckedCommand(DWORD sourceFlags);
// Checks that item of the menu (searched through its pop-ups) and clears the other two.
void ApplyExRightsChecks(HMENU hMenu, DWORD sourceFlags);

// Puts the bits into the display settings' option word and the shared data source's flags.
void ApplyExRights(const ExRightsBits& bits);
// The shared data source's flags, which carry the mode while the program runs.
DWORD GetExRightsSourceFlags();
