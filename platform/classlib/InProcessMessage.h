// Messages that carry an address are meaningful only inside one process, yet any process of
// the desktop can send a registered message. Windows does not name the sender, so the main
// program keeps one register of the messages in flight that senders of this process enter;
// a receiver acts on such a message only when the register holds it. Every module (the
// program and each DLL, each with its own copy of this library) reaches the one register
// through the entries that the program file exports; without them (a host that keeps no
// register) the messages go out plainly and nothing counts as coming from this process.
#pragma once
#include <windows.h>

// The program's exported entries (plain names, standard calling convention).
#define ZQ_SEND_IN_PROCESS_EXPORT "ZqSendInProcess"
#define ZQ_POST_IN_PROCESS_EXPORT "ZqPostInProcess"
#define ZQ_CAME_FROM_THIS_PROCESS_EXPORT "ZqCameFromThisProcess"
typedef LRESULT(WINAPI* ZqSendInProcessFn)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL(WINAPI* ZqPostInProcessFn)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL(WINAPI* ZqCameFromThisProcessFn)(HWND, UINT, WPARAM, LPARAM);

// SendMessage, entered in the register for the length of the call.
LRESULT AfxSendInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// PostMessage, entered in the register until the receiver checks it.
BOOL AfxPostInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// True when the message that hWnd is handling was sent or posted by this process through
// the register (a posted one is taken out by this check).
bool AfxCameFromThisProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
