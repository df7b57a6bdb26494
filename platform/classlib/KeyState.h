// Whether a key is held down at the moment of the message being handled.
#pragma once
#include <windows.h>

inline bool KeyHeld(int key) { return (::GetKeyState(key) & 0x8000) != 0; }
