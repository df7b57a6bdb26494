// Sending and checking messages whose lParam is an address, in the main program. The program
// file exports the same operations (platform/classlib/InProcessMessage.h names them),
// so that Calcforge, Linkwire and every other module of the process enter the one register.
#pragma once
#include <windows.h>

// SendMessage, entered in the register for the length of the call.
LRESULT SendInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// PostMessage, entered in the register until the receiver checks it; FALSE (and nothing
// entered) when the post fails.
BOOL PostInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// SendNotifyMessage, entered until the receiver checks it; FALSE (nothing entered) when it fails.
BOOL NotifyInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// The receiver's check, made once per message before lParam is read: true when a sender of
// this process sent or posted exactly this message to hWnd through the register.
bool CameFromThisProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
