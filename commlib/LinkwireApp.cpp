#include "commlib/LinkwireApp.h"

#include <commctrl.h>
#include <objbase.h>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "commlib/CommManager.h"
#include "commlib/ForwardCenterAccess.h"
#include "commlib/LinkwireGlobals.h"
#include "commlib/LinkwireMessages.h"
#include "commlib/ThemeApiBinding.h"
#include "shared/market/ProgramFolders.h"
#include "shared/skin/ControlColourSet.h"

namespace {

constexpr long kChinaTimeZoneOffset = -28800;  // UTC+8, in seconds west of UTC
CLinkwireApp* g_app = nullptr;

} // namespace

CLinkwireApp* GetLinkwireApp()
{
    return g_app;
}

CLinkwireApp::CLinkwireApp() : CWinApp("Linkwire")
{
    g_app = this;
}

CLinkwireApp::~CLinkwireApp()
{
    if (g_app == this)
        g_app = nullptr;
}

CString CLinkwireApp::GetFileName()
{
    return CString(GetLibraryProfile().c_str());
}

void CLinkwireApp::SetProfileFile(const char* path)
{
    // Only the first profile file named is kept (a later VelCommInit changes nothing).
    if (!SetLibraryProfile(path))
        return;
    free(const_cast<char*>(m_pszProfileName));
    m_pszProfileName = _strdup(path);
}

BOOL CLinkwireApp::InitInstance()
{
    RegisterLinkwireMessages();
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    comStarted_ = SUCCEEDED(CoInitialize(nullptr));

    WSADATA data;
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0)
        return FALSE;
    socketsStarted_ = true;

    SiteCommonInfo& record = GetLibrarySettingsRecord();
    memset(&record, 0, sizeof record);
    _timezone = kChinaTimeZoneOffset;

    CString setting = GetFolderPath(kFolderSetting);
    SetProfileFile(setting + "Communication.ini");
    SetProgramIniPath(setting + "Peltomark.ini");

    // Nothing is read when the file does not exist; a good read also binds the dial-up library.
    if (!ReadSiteCommonInfo(&record))
        memset(&record, 0, sizeof record);
    SetExternalConnectSwitch(static_cast<int>(GetPrivateProfileIntA(
        "外部验证连接转发", "外部验证连接转发", 0, GetProgramIniPath().c_str())));

    CWinApp::InitInstance();
    return TRUE;
}

int CLinkwireApp::ExitInstance()
{
    if (comStarted_)
        CoUninitialize();
    comStarted_ = false;
    ReleaseForwardCenters();
    GetCommManager().ReleaseAll();
    ReleaseDialUp();
    ReleaseControlColorBrushes();
    if (socketsStarted_)
        WSACleanup();
    socketsStarted_ = false;

    ReleaseThemeBinding(true);

    return CWinApp::ExitInstance();
}
