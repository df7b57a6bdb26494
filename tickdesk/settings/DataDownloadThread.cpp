#include "tickdesk/settings/DataDownloadThread.h"
#include <atomic>
#include "platform/classlib/Wnd.h"

IMPLEMENT_DYNCREATE(CDataDownloadThread, CWinThread)

namespace {

std::atomic<CWnd*> g_mainWindow{nullptr};

}  // namespace

BOOL CDataDownloadThread::InitInstance()
{
    ThreadOwnedWindow* window = m_pWindow;
    m_pWindow = nullptr;
    if (window == nullptr)
        return FALSE;
    CWnd* created = window->CreateOnThread();
    if (created == nullptr || created->GetSafeHwnd() == NULL)
        return FALSE;
    m_pMainWnd = created;
    window->SetThreadMainSlot(&m_pMainWnd);
    return TRUE;
}

CWnd* GetTransferMainWindow() { return g_mainWindow.load(); }

CWinThread* StartRelayThread(ThreadOwnedWindow* pWindow, bool bKeep)
{
    if (pWindow == nullptr)
        return nullptr;
    auto* thread = new CDataDownloadThread;
    thread->m_pWindow = pWindow;  // handed over before the thread runs: no shared slot
    thread->m_bAutoDelete = bKeep ? FALSE : TRUE;
    if (!thread->CreateThread(CREATE_SUSPENDED)) {
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(THREAD_PRIORITY_HIGHEST);
    thread->ResumeThread();
    return thread;
}

CWinThread* StartDownloadWindow(ThreadOwnedWindow* pWindow)
{
    CWnd* expected = nullptr;
    g_mainWindow.compare_exchange_strong(expected, AfxGetMainWnd());
    return StartRelayThread(pWindow);
}
