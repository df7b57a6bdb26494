#include "tickdesk/shell/VelControl.h"
#include <commdlg.h>
#include <cstdlib>
#include <cstring>
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/TemplateSettings.h"
#include "platform/classlib/CommandLineInfo.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "tickdesk/globals/ProgramClosing.h"
#include "tickdesk/globals/SettingsFilePath.h"
#include "tickdesk/pages/KeyboardSet.h"
#include "tickdesk/shell/ExRightsMode.h"
#include "tickdesk/shell/SkinResourceLibrary.h"

IMPLEMENT_DYNAMIC(CZqControlApp, CWinApp)

BEGIN_MESSAGE_MAP(CZqControlApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CZqControlApp::CZqControlApp() {}

void CZqControlApp::RecordStep(LPCSTR lpszStep) { m_startSteps.emplace_back(lpszStep); }

BOOL CZqControlApp::InitInstance()
{
    const CString profile = CompleteSettingsFilePath();  // before any setting is read
    std::free(const_cast<LPSTR>(m_pszProfileName));
    m_pszProfileName = ::_strdup(profile);
    RecordStep("profile");

    m_strUIStatePath = GetFolderPath(kFolderSetting) + "Pelto.UIstate";
    m_strProfileName = "Peltomark";

    {
        SkinResourceLibrary skin;
        skin.Load(GetModuleFolder());
    }
    RecordStep("skin");

    LoadDisplaySettings();
    RecordStep("display settings");

    ReadExRightsMode();
    RecordStep("ex-rights");
    return TRUE;
}

void CZqControlApp::LoadDisplaySettings()
{
    GetPublicData()->LoadDefaults();
    GetPublicData()->LoadCurrentPageStyle();
    // The current style's colour and font templates over the defaults.
    LoadTemplates("", "", kTemplateColour | kTemplateFont, nullptr);
    ApplyHotKeyTemplate();
    // The local store reads blocks through the display settings' block files.
    InstallBlockStockReader();
    StockKey index{};
    index.type = 0x1100;
    index.SetCode("1A0001");
    SetDefaultStock(index);
}

void CZqControlApp::ReadExRightsMode()
{
    ApplyExRights(ExRightsFromStored(static_cast<int>(GetProfileInt("system", "除权设置", 0))));
}

void CZqControlApp::WriteExRightsMode()
{
    WriteProfileInt("system", "除权设置", StoredFromExRights(GetExRightsSourceFlags()));
}

int CZqControlApp::Run()
{
    try {
        return CWinApp::Run();
    } catch (...) {
        if (!IsProgramClosing())
            WriteErrorLog("Tickdesk", "VelControl", 578, "CZqControlApp::Run()!");
    }
    return 0;
}

BOOL CZqControlApp::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYUP && pMsg->wParam == VK_F12)
        return TRUE;
    return CWinApp::PreTranslateMessage(pMsg);
}

BOOL CZqControlApp::OnIdle(LONG lCount) { return CWinApp::OnIdle(lCount); }

int CZqControlApp::ExitInstance()
{
    WriteExRightsMode();
    return CWinApp::ExitInstance();
}

void CZqControlApp::AddToRecentFileList(LPCSTR) {}

BOOL CZqControlApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    if (rCmdInfo.m_nShellCommand != CCommandLineInfo::FileNew)
        return CWinApp::ProcessShellCommand(rCmdInfo);
    if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, NULL, NULL))
        OnFileNew();
    if (m_pMainWnd == nullptr) {
        WriteProfileString("System", "LastOpenDoc", NULL);
        OnFileNew();
    }
    return m_pMainWnd != nullptr;
}

void CZqControlApp::OnFileNew()
{
    WriteProfileString("System", "LastOpenDoc", NULL);
    CWinApp::OnFileNew();
}

void CZqControlApp::OnFileOpen() { CWinApp::OnFileOpen(); }

void CZqControlApp::OnFilePrintSetup()
{
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof(pd);
    pd.hwndOwner = m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : NULL;
    pd.Flags = PD_PRINTSETUP;
    if (::PrintDlgA(&pd)) {
        if (pd.hDevMode != NULL)
            ::GlobalFree(pd.hDevMode);
        if (pd.hDevNames != NULL)
            ::GlobalFree(pd.hDevNames);
    }
}

void CZqControlApp::OnAppExit()
{
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE, 0, 0);
}
