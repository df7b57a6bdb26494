#pragma once
#include <windows.h>

// Raises the shown windows the owner owns that lie below it back above it, keeping their order.
void KeepOwnedWindowsAbove(HWND owner);

// Has Wine take now the window events that are already due. In its desktop window Wine reads
// an expose late and then raises the exposed window in the z-order without a message, so an
// owner activated just before can come back above the dialog it owns.
void TakeDueWindowEvents();
