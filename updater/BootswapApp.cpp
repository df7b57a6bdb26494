#include "updater/BootswapApp.h"
#include <shellapi.h>
#include <memory>
#include "updater/ProgramWait.h"
#include "updater/StagedUpdate.h"
#include "updater/UpdateCommandLine.h"
#include "shared/market/UpdatePaths.h"
#include "updater/UpdateProgressDlg.h"

CBootswapApp::CBootswapApp() : CWinApp("Bootswap")
{
}

BOOL CBootswapApp::InitInstance()
{
    CString folder = InstallFolder();
    CString program = ProgramToStart(m_lpCmdLine);
    {
        auto progress = std::make_unique<CUpdateProgressDlg>();
        // The fixed wait of old raced a slow close: wait for the program itself to end.
        WaitForProgramToEnd(folder + program, kMainProgramCloseWaitMs);
        UpdateFromSelfTemp(folder, DefaultUpdateHooks());
    }
    ShellExecuteA(NULL, NULL, folder + program, NULL, NULL, SW_SHOWNORMAL);
    return FALSE;
}

int CBootswapApp::ExitInstance()
{
    return CWinApp::ExitInstance();
}
