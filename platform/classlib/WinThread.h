// CWinThread: a thread of the program. A worker thread runs one function
// (AfxBeginThread(pfn, param)); a user-interface thread runs InitInstance, a message loop
// (Run) with idle processing and the PreTranslateMessage chain, then ExitInstance.
#pragma once
#include <windows.h>
#include "platform/classlib/CmdTarget.h"

class CWnd;

typedef UINT (*AFX_THREADPROC)(LPVOID);

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    ~CWinThread() override;

    // Starts the thread. The object's handle and id are set before the thread runs;
    // CREATE_SUSPENDED leaves it waiting for ResumeThread.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);

    CWnd* m_pMainWnd;    // the thread's main window: its loop ends when the window is destroyed
    CWnd* m_pActiveWnd;
    BOOL m_bAutoDelete;  // the object deletes itself when the thread ends (default TRUE)
    HANDLE m_hThread;
    DWORD m_nThreadID;
    MSG m_msgCur;        // the message the loop is handling
    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;

    operator HANDLE() const { return m_hThread; }
    int GetThreadPriority();
    BOOL SetThreadPriority(int nPriority);
    DWORD SuspendThread();
    DWORD ResumeThread();
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Waits at most dwMilliseconds for the thread to end; TRUE when it has ended. Only for
    // an object that outlives its thread (m_bAutoDelete FALSE, set before the thread runs).
    BOOL Join(DWORD dwMilliseconds);
    // The thread's exit code, or STILL_ACTIVE; same condition as Join.
    DWORD GetExitCode() const;

    virtual BOOL InitInstance();
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Gets and dispatches one message; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // Idle work while the queue is empty; lCount counts the calls since the last message.
    // TRUE asks for more idle calls. Count 1 frees the thread's temporary window objects.
    virtual BOOL OnIdle(LONG lCount);
    // FALSE for messages that should not restart idle processing (paint, same-place mouse move).
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual int ExitInstance();
    virtual CWnd* GetMainWnd();
    // Deletes the object when m_bAutoDelete is set.
    virtual void Delete();

    // Dispatches a thread message (no window) through the thread's message map.
    BOOL DispatchThreadMessageEx(MSG* pMsg);

    DECLARE_MESSAGE_MAP()

protected:
    bool m_bOwnsHandle;  // m_hThread was opened by CreateThread

private:
    friend unsigned __stdcall AfxThreadEntry(void* pParam);
    void CommonConstruct();
    POINT m_ptCursorLast;
    UINT m_nMsgLast;
};

// A worker thread running pfnThreadProc(pParam); its object deletes itself when it ends.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);
// A user-interface thread of a class made with DECLARE_DYNCREATE from CWinThread.
CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);
// Ends the calling thread at once (objects on its stack are not destroyed).
void AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
// The CWinThread of the calling thread: its own object, or the application on the
// application's thread; null elsewhere.
CWinThread* AfxGetThread();
// The main window of the calling thread, else the application's.
CWnd* AfxGetMainWnd();
// Gets and dispatches one message for the calling thread; FALSE on WM_QUIT.
BOOL AfxPumpMessage();
