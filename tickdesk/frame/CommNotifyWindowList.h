// The program-wide list of windows outside the page frames that receive every answer
// (report windows, information windows, alarm and tool dialogs, the news ticker). The list
// does not own its windows; a window removes itself before it is destroyed.
#pragma once
#include <windows.h>
#include <cstdint>
#include "shared/market/CommNotify.h"

class CWnd;

// The id of the registered message "VEL Comm Data".
UINT GetCommDataMessage();

// Appends the window (null is ignored); it enters with the window it has then, so a window
// added before it exists receives nothing. A window added twice receives every answer twice.
void AddNotifyWindow(CWnd* pWnd);
// Removes every occurrence of the window; 0 for a null window or an empty list.
int RemoveNotifyWindow(CWnd* pWnd);
// Sends "VEL Comm Data" (wParam, record) to every listed window that is still the live
// window it was, from the last entry to the first; a receiver may remove itself (or others)
// meanwhile. The result of the last send, 0 when none was made.
LRESULT BroadcastCommData(WPARAM wParam, const CommNotify* pNotify);
int GetNotifyWindowCount();
// The number of the broadcast running or made last: receivers of one answer that only one of
// them may take tell its broadcast from the next one by it.
uint32_t GetBroadcastNumber();
// A window of another module (the formula library's dialogs), listed by its handle once; it
// receives while the handle names a window. Removed by handle; 0 when it was not listed.
void AddNotifyHandle(HWND hWnd);
int RemoveNotifyHandle(HWND hWnd);

// Whether the object still owns the live window it had: a deleted window's handle may come
// back for another window, and then the object must not be reached through it.
bool IsSameLiveWindow(CWnd* pWnd, HWND hWnd);
