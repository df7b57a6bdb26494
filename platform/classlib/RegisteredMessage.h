// Registered window messages by name. The window manager gives one value per name for the
// whole session, so every module of the process (the program and each DLL, each with its
// own copy of this library) that registers a name gets the same value.
#pragma once
#include <windows.h>

// The value of the named message, registered on first use and remembered; 0 when the
// name cannot be registered (null or empty name).
UINT AfxRegisterWindowMessage(LPCSTR lpszName);
