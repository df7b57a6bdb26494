#include "platform/classlib/AsyncSocket.h"  // first: winsock2.h before windows.h
#include "platform/classlib/WinThread.h"
#include <process.h>
#include "platform/classlib/ExceptionLog.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/Wnd.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

namespace {

thread_local CWinThread* t_pThread = nullptr;

// Frees what the thread kept and, for a self-deleting object, the object.
void EndThreadObject(CWinThread* pThread, BOOL bDelete)
{
    CWnd::FreeThreadTempMap();
    AfxSocketThreadTerm();
    t_pThread = nullptr;
    if (bDelete)
        pThread->Delete();
}

}  // namespace

unsigned __stdcall AfxThreadEntry(void* pParam)
{
    CWinThread* pThread = static_cast<CWinThread*>(pParam);
    t_pThread = pThread;
    UINT nResult = 0;
    try {
        if (pThread->m_pfnThreadProc != nullptr)
            nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
        else if (!pThread->InitInstance())
            nResult = static_cast<UINT>(pThread->ExitInstance());
        else
            nResult = static_cast<UINT>(pThread->Run());
    } catch (...) {
        AfxLogCurrentException(__FILE__, __LINE__, "CWinThread thread");
        nResult = static_cast<UINT>(-1);
    }
    EndThreadObject(pThread, TRUE);
    return nResult;
}

void CWinThread::CommonConstruct()
{
    m_pMainWnd = nullptr;
    m_pActiveWnd = nullptr;
    m_bAutoDelete = TRUE;
    m_hThread = NULL;
    m_nThreadID = 0;
    m_msgCur = MSG{};
    m_bOwnsHandle = false;
    m_ptCursorLast = POINT{-1, -1};
    m_nMsgLast = 0;
}

CWinThread::CWinThread() : m_pfnThreadProc(nullptr), m_pThreadParams(nullptr) { CommonConstruct(); }

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam)
{
    CommonConstruct();
}

CWinThread::~CWinThread()
{
    if (m_bOwnsHandle && m_hThread != NULL)
        ::CloseHandle(m_hThread);
    if (t_pThread == this)
        t_pThread = nullptr;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (m_hThread != NULL)
        return FALSE;
    unsigned nThreadID = 0;
    // Started suspended so that the handle and id are stored before the thread can end
    // (and a self-deleting object vanish).
    uintptr_t h = _beginthreadex(lpSecurityAttrs, nStackSize, AfxThreadEntry, this, CREATE_SUSPENDED, &nThreadID);
    if (h == 0)
        return FALSE;
    m_hThread = reinterpret_cast<HANDLE>(h);
    m_nThreadID = nThreadID;
    m_bOwnsHandle = true;
    if ((dwCreateFlags & CREATE_SUSPENDED) == 0)
        ::ResumeThread(m_hThread);
    return TRUE;
}

int CWinThread::GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
BOOL CWinThread::SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
DWORD CWinThread::SuspendThread() { return ::SuspendThread(m_hThread); }
DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostThreadMessageA(m_nThreadID, message, wParam, lParam);
}

BOOL CWinThread::Join(DWORD dwMilliseconds)
{
    if (m_hThread == NULL)
        return FALSE;
    return ::WaitForSingleObject(m_hThread, dwMilliseconds) == WAIT_OBJECT_0;
}

DWORD CWinThread::GetExitCode() const
{
    DWORD dwCode = STILL_ACTIVE;
    if (m_hThread == NULL || !::GetExitCodeThread(m_hThread, &dwCode))
        return STILL_ACTIVE;
    return dwCode;
}

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    bool bQuit = false;
    while (!bQuit) {
        try {
            while (bIdle && !::PeekMessageA(&m_msgCur, NULL, 0, 0, PM_NOREMOVE)) {
                if (!OnIdle(lIdleCount++))
                    bIdle = FALSE;
            }
            do {
                if (!PumpMessage()) {
                    bQuit = true;
                    break;
                }
                if (IsIdleMessage(&m_msgCur)) {
                    bIdle = TRUE;
                    lIdleCount = 0;
                }
            } while (::PeekMessageA(&m_msgCur, NULL, 0, 0, PM_NOREMOVE));
        } catch (...) {
            // One failed message must not end the program: log it and go on with the next.
            AfxLogCurrentException(__FILE__, __LINE__, "CWinThread::Run");
            bIdle = TRUE;
            lIdleCount = 0;
        }
    }
    return ExitInstance();
}

BOOL CWinThread::PumpMessage()
{
    const BOOL bRet = ::GetMessageA(&m_msgCur, NULL, 0, 0);
    if (bRet == 0)
        return FALSE;
    if (bRet == -1)
        return TRUE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->hwnd == NULL && DispatchThreadMessageEx(pMsg))
        return TRUE;
    CWnd* pMainWnd = GetMainWnd();
    HWND hMain = pMainWnd != nullptr ? pMainWnd->m_hWnd : NULL;
    bool reachedMain = false;
    for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hMain) {
            reachedMain = true;
            break;
        }
    }
    // Messages of windows outside the main window (tool windows, other top-level windows)
    // still pass the main window's filter, for its accelerators.
    if (!reachedMain && pMainWnd != nullptr && pMsg->hwnd != NULL && CWnd::FromHandlePermanent(hMain) == pMainWnd)
        return pMainWnd->PreTranslateMessage(pMsg);
    return FALSE;
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg)
{
    const AFX_MSGMAP_ENTRY* pEntry = AfxFindMessageEntry(GetMessageMap(), pMsg->message);
    if (pEntry == nullptr)
        return FALSE;
    AFX_MSGCALL call = {};
    call.message = pMsg->message;
    call.wParam = pMsg->wParam;
    call.lParam = pMsg->lParam;
    CallEntry(pEntry, call);
    return TRUE;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount <= 0)
        return TRUE;
    CWnd::DeleteTempMap();
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        const bool same = m_nMsgLast == pMsg->message && m_ptCursorLast.x == pMsg->pt.x &&
                          m_ptCursorLast.y == pMsg->pt.y;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return same ? FALSE : TRUE;
    }
    m_nMsgLast = pMsg->message;
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;  // 0x0118: the caret's system timer
}

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

CWnd* CWinThread::GetMainWnd()
{
    if (m_pActiveWnd != nullptr)
        return m_pActiveWnd;
    return m_pMainWnd;
}

void CWinThread::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

namespace {

// Starts a new thread object's thread (suspended until its priority is set); frees the
// object and answers null when no thread could be made.
CWinThread* StartThreadObject(CWinThread* pThread, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                              LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        pThread->Delete();
        return nullptr;
    }
    pThread->SetThreadPriority(nPriority);
    if ((dwCreateFlags & CREATE_SUSPENDED) == 0)
        pThread->ResumeThread();
    return pThread;
}

}  // namespace

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (pfnThreadProc == nullptr)
        return nullptr;
    CWinThread* pThread = new CWinThread(pfnThreadProc, pParam);
    return StartThreadObject(pThread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (pThreadClass == nullptr || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread)))
        return nullptr;
    CWinThread* pThread = static_cast<CWinThread*>(pThreadClass->CreateObject());
    if (pThread == nullptr)
        return nullptr;
    return StartThreadObject(pThread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

void AfxEndThread(UINT nExitCode, BOOL bDelete)
{
    if (CWinThread* pThread = t_pThread)
        EndThreadObject(pThread, bDelete);
    _endthreadex(nExitCode);
}

CWinThread* AfxGetThread()
{
    if (t_pThread != nullptr)
        return t_pThread;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_nThreadID == ::GetCurrentThreadId())
        return pApp;
    return nullptr;
}

CWnd* AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThread();
    if (pThread != nullptr && pThread->GetMainWnd() != nullptr)
        return pThread->GetMainWnd();
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->m_pMainWnd : nullptr;
}

BOOL AfxPumpMessage()
{
    if (CWinThread* pThread = AfxGetThread())
        return pThread->PumpMessage();
    MSG msg;
    if (::GetMessageA(&msg, NULL, 0, 0) == 0)
        return FALSE;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
    return TRUE;
}
