// The one connection progress window of the program, made on the first connection attempt
// of a channel and closed once no channel waits for its first connection.
#pragma once

class CDlgWaitProgress;
class CWnd;

CDlgWaitProgress* GetConnectProgressWindow();
// The window, created (owned by pOwner) when there is none; null when it cannot be made.
CDlgWaitProgress* EnsureConnectProgressWindow(CWnd* pOwner);
// Destroys the window when there is one; the pointer is null afterwards.
void CloseConnectProgressWindow();
