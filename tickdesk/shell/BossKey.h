// The boss key's combination from option 26228: the hot-key control's value, its modifier
// flags in the high word (1 Shift, 2 Ctrl, 4 Alt) and the key in the low word.
#pragma once
#include <windows.h>

struct BossKey {
    UINT modifiers;   // MOD_ bits of RegisterHotKey
    UINT virtualKey;
};

// F11 alone (122 without modifiers) becomes Ctrl+F11, so the key stays usable in pages.
BossKey BossKeyFromOption(int value);
// Ctrl+F11, when the option is missing.
BossKey DefaultBossKey();

// A message box that counts down and closes itself after nTimeout milliseconds with
// nTimeoutResult; the countdown line (a format with one %i, the seconds left) follows the
// text. The button's result when the user closes it first.
int TimedMessageBox(HWND hOwner, LPCSTR lpszText, LPCSTR lpszCountdown, LPCSTR lpszCaption, UINT nType,
                    UINT nTimeout, int nTimeoutResult);
