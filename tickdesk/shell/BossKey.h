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
