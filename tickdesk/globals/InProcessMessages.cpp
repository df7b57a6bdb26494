#include "tickdesk/globals/InProcessMessages.h"
#include "platform/classlib/InProcessMessage.h"

// The program's register is the program module's own; the exports hand it to the others.
LRESULT SendInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return AfxSendInProcessHere(hWnd, message, wParam, lParam);
}

BOOL PostInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return AfxPostInProcessHere(hWnd, message, wParam, lParam);
}

BOOL NotifyInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return AfxNotifyInProcessHere(hWnd, message, wParam, lParam);
}

bool CameFromThisProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return AfxCameFromThisProcessHere(hWnd, message, wParam, lParam);
}

// The entries of the other modules of the process; nothing is thrown across them.
extern "C" __declspec(dllexport) LRESULT WINAPI ZqSendInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        return SendInProcess(hWnd, message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

extern "C" __declspec(dllexport) BOOL WINAPI ZqPostInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        return PostInProcess(hWnd, message, wParam, lParam);
    } catch (...) {
        return FALSE;
    }
}

extern "C" __declspec(dllexport) BOOL WINAPI ZqCameFromThisProcess(HWND hWnd, UINT message, WPARAM wParam,
                                                                   LPARAM lParam)
{
    try {
        return CameFromThisProcess(hWnd, message, wParam, lParam) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

extern "C" __declspec(dllexport) BOOL WINAPI ZqNotifyInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        return NotifyInProcess(hWnd, message, wParam, lParam);
    } catch (...) {
        return FALSE;
    }
}
