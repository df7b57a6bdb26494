// Whether a window message that carries an address came from this process. Windows does not
// name the sender of a sent or posted message, so the answer comes from the process-wide
// register of messages in flight that every sender inside the process enters its message in.
// A message from any other process is not in it and is not acted on.
#pragma once
#include <windows.h>

BOOL IsMessageFromThisProcess(UINT message, WPARAM wParam, LPARAM lParam);
// Sends a message that carries an address to a window of this process, entered in the
// register for the time of the send.
LRESULT SendWithinProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
