// A message box that counts the seconds left down inside its own text and answers itself
// with a command when the time is up.
#pragma once
#include <windows.h>

// Runs the box (style nType, text lpszText plus lpszCountdown filled with the whole seconds
// left, caption lpszCaption) and, after nTimeout milliseconds, posts WM_COMMAND nCommand to
// it. The owner defaults to the application's main window. *pAnswered (when given) is 1 when
// the user answered, 0 when the timeout did. Returns the box's result.
int TimedMessageBox(UINT nType, LPCSTR lpszText, LPCSTR lpszCaption, DWORD nTimeout, UINT nCommand,
                    LPCSTR lpszCountdown, HWND hOwner, int* pAnswered);

// The boxes running now, on any thread; whether the lock of their list is free (ask from a
// thread that does not hold it).
int CountTimedMessageBoxes();
bool IsTimedMessageBoxLockFree();
