#include "tickdesk/shell/UpdateProgramThread.h"
#include <atomic>
#include "platform/classlib/WinApp.h"
#include "tickdesk/shell/DlgAutoUpdatePrompt.h"

IMPLEMENT_DYNCREATE(CUpdateProgramThread, CWinThread)

namespace {
std::atomic<int> g_promptThreads{0};
}

bool IsUpdatePromptRunning() { return g_promptThreads.load() > 0; }

int CUpdateProgramThread::ExitInstance()
{
    g_promptThreads.fetch_sub(1);
    return CWinThread::ExitInstance();
}

BOOL CUpdateProgramThread::InitInstance()
{
    auto* prompt = new CDlgAutoUpdatePrompt(&GetUpdateFileLists(), &m_pMainWnd);
    if (!prompt->Create(kUpdatePromptDialog, nullptr)) {
        delete prompt;
        return FALSE;
    }
    prompt->ShowWindowAnimated(SW_SHOW);
    m_pMainWnd = prompt;
    return TRUE;
}

CWinThread* StartUpdateProgramThread()
{
    static bool stored = false;
    if (!stored) {
        CWnd* main = AfxGetMainWnd();
        StoreUpdateLaunchTargets(main ? main->m_hWnd : nullptr, AfxGetInstanceHandle());
        stored = true;
    }
    // Counted from the start: ExitInstance runs also when InitInstance fails.
    g_promptThreads.fetch_add(1);
    CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(CUpdateProgramThread), THREAD_PRIORITY_HIGHEST);
    if (thread == nullptr)
        g_promptThreads.fetch_sub(1);
    return thread;
}
