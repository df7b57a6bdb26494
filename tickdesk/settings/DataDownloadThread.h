// CDataDownloadThread: the user-interface thread of one data transfer window (a download
// window or a transfer relay). The thread creates its window, runs that window's message loop
// at the highest priority and ends when the window is destroyed, so the window's sockets and
// timers all work on it.
#pragma once
#include "platform/classlib/WinThread.h"

class CWnd;

// A window that a transfer thread creates and runs.
class ThreadOwnedWindow {
public:
    virtual ~ThreadOwnedWindow() = default;
    // Creates the window on the calling thread; the window, or null when it cannot be made.
    virtual CWnd* CreateOnThread() = 0;
    // The thread's main-window slot, which the thread's loop watches: the window clears it
    // when it goes.
    virtual void SetThreadMainSlot(CWnd** pSlot) { (void)pSlot; }
};

class CDataDownloadThread : public CWinThread {
    DECLARE_DYNCREATE(CDataDownloadThread)
public:
    CDataDownloadThread() = default;

    // Set before the thread runs.
    ThreadOwnedWindow* m_pWindow = nullptr;

    // Creates the window and makes it the thread's main window; FALSE (the thread ends) with
    // no window or one that cannot be made.
    BOOL InitInstance() override;
};

// The window on a thread of its own at the highest priority; the thread (which deletes
// itself when it ends: not kept), or null when it cannot be made (the window is then never
// created). The first call remembers the program's main window, to which the download windows
// report.
CWinThread* StartDownloadWindow(ThreadOwnedWindow* pWindow);
// The same for a transfer relay. With bKeep the thread object outlives its thread, for the
// caller to Join and delete.
CWinThread* StartRelayThread(ThreadOwnedWindow* pWindow, bool bKeep = false);
// The main window the first start remembered, or null.
CWnd* GetTransferMainWindow();
