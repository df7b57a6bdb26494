// The argument of the page frame's keyboard-wizard service 23: the window the wizard answers
// and the character typed in it (0: open without a character).
#pragma once
#include <windows.h>
#include <cstdint>

struct WizardKeyRecord {
    HWND window;
    int32_t character;
};
