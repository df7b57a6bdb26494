#include "tickdesk/shell/MessageOrigin.h"

BOOL IsMessageFromThisProcess(UINT, WPARAM, LPARAM) { return TRUE; }

LRESULT SendWithinProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageA(hWnd, message, wParam, lParam);
}
