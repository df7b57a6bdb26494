// Messages that carry an address are meaningful only inside one process, yet any process of
// the desktop can send a registered message. Windows does not name the sender, so senders of
// the process enter each such message in a register of messages in flight, and a receiver
// acts on one only when the register holds it. The main program keeps the register of the
// process and exports it; every module (the program and each DLL, each with its own copy of
// this library) reaches it through those entries. In a host that exports none, each module
// keeps a register of its own, so its own senders and receivers still meet.
#pragma once
#include <windows.h>

// The program's exported entries (plain names, standard calling convention).
#define ZQ_SEND_IN_PROCESS_EXPORT "ZqSendInProcess"
#define ZQ_POST_IN_PROCESS_EXPORT "ZqPostInProcess"
#define ZQ_CAME_FROM_THIS_PROCESS_EXPORT "ZqCameFromThisProcess"
#define ZQ_NOTIFY_IN_PROCESS_EXPORT "ZqNotifyInProcess"
typedef LRESULT(WINAPI* ZqSendInProcessFn)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL(WINAPI* ZqPostInProcessFn)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL(WINAPI* ZqCameFromThisProcessFn)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL(WINAPI* ZqNotifyInProcessFn)(HWND, UINT, WPARAM, LPARAM);

// SendMessage, entered in the register for the length of the call.
LRESULT AfxSendInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// PostMessage, entered in the register until the receiver checks it; FALSE (and nothing
// entered) when the post fails.
BOOL AfxPostInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// SendNotifyMessage: handled as a sent message, in the order sent, without waiting for the
// receiver; entered until the receiver checks it. FALSE (nothing entered) when it fails. A
// host that exports no such entry gets a plain send through its register (TRUE once sent).
BOOL AfxNotifyInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// The receiver's check, made once per message before lParam is read: true when a sender of
// this process entered exactly this message for hWnd (a posted one is taken out by it).
bool AfxCameFromThisProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The same over this module's own register, whatever the host exports: what the
// program's exports run.
LRESULT AfxSendInProcessHere(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL AfxPostInProcessHere(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL AfxNotifyInProcessHere(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
bool AfxCameFromThisProcessHere(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
