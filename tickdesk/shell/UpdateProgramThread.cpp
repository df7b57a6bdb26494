#include "tickdesk/shell/UpdateProgramThread.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/shell/DlgAutoUpdatePrompt.h"

IMPLEMENT_DYNCREATE(CUpdateProgramThread, CWinThread)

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
    return AfxBeginThread(RUNTIME_CLASS(CUpdateProgramThread), THREAD_PRIORITY_HIGHEST);
}
