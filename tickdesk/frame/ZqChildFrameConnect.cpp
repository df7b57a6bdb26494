// Connecting to the servers: the settings and login pages of the communication library, then
// the site's main server.
#include "platform/classlib/WinApp.h"
#include "shared/market/Channels.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommSiteSettings.h"
#include "tickdesk/frame/FrameLog.h"
#include "tickdesk/frame/ZqChildFrame.h"

namespace {

constexpr int kCommOptionsSettings = 1;
// The library's settings sheet of one connection.
constexpr int kCommOptionsConnection = 2;

// The sum of the site record's main-login bytes, 0 when the record cannot be read.
int ReadMainChannel()
{
    SiteCommonInfo record = {};
    CommSiteSettings settings;
    const CString commIni = CommDataManager::CommIniPath();
    if (::GetFileAttributesA(commIni) == INVALID_FILE_ATTRIBUTES || !settings.ReadSiteCommonInfo(&record, commIni))
        return 0;
    int sum = 0;
    for (uint8_t marker : record.mainLogin)
        sum += marker;
    SecureZeroMemory(&record, sizeof record);
    return sum;
}

}  // namespace

int GetMainServerChannel()
{
    const int channel = ReadMainChannel();
    return channel >= 1 && channel <= kChannelCount ? channel : 1;
}

int CZqChildFrame::OnCommSettings()
{
    CommDataManager& manager = GetCommDataManager();
    CommConnection* pConnection = manager.GetCommConnection(static_cast<uint16_t>(GetMainServerChannel()));
    if (pConnection == nullptr)
        return 0;
    // No reconnect notice may cut in while the library's settings pages are open.
    const bool timers = manager.TimersEnabled();
    manager.SetTimersEnabled(false);
    ShowConnectionOptions(pConnection);
    manager.SetTimersEnabled(timers);
    CommSiteSettings settings;
    return settings.ReadSiteCommonInfo(&GetCommSettingsRecord(), CommDataManager::CommIniPath());
}

int CZqChildFrame::ShowConnectionOptions(CommConnection* pConnection)
{
    return pConnection->SetCommOptions(kCommOptionsConnection, NULL);
}

void CZqChildFrame::ConnectToServers()
{
    CommDataManager& manager = GetCommDataManager();
    CommConnection* quotes = manager.GetCommConnection(kChannelQuotes);
    if (quotes == nullptr)
        return;
    manager.EnableReconnectTimer(0, -1, 0);
    const HWND self = m_hWnd;
    const int answer = AskCommSettings(quotes);
    // The login runs a modal loop: the program may have closed this frame meanwhile.
    if (self != NULL && (!::IsWindow(self) || CWnd::FromHandlePermanent(self) != this))
        return;
    if (answer == 0) {
        // The user cancelled: the program closes, through its own shut-down saves.
        CloseProgram();
        return;
    }
    SetServedKinds(-1, 0);
    const int mainChannel = ReadMainChannel();
    if (mainChannel >= 1 && mainChannel <= kChannelCount) {
        m_sink.ConnectChannel(mainChannel, 0, 1);
    } else {
        try {
            if (quotes->HasSession())
                quotes->Disconnect();
        } catch (...) {
            WriteFrameErrorLog(__LINE__, "断开连接出错");
        }
        ConnectConnection(0, quotes);
    }
    manager.EnableReconnectTimer(1, -1, 0);
}

int CZqChildFrame::AskCommSettings(CommConnection* pConnection)
{
    // The library's pages report to the connection's own notify window.
    return pConnection->SetCommOptions(kCommOptionsSettings, NULL);
}

void CZqChildFrame::ConnectConnection(int, CommConnection* pConnection)
{
    if (pConnection == nullptr || pConnection->HasSession())
        return;
    try {
        if (pConnection->Connect() == 0) {
            pConnection->SetSessionHandle(0);
            SetCommActivity(-1.0f);
        }
    } catch (...) {
        WriteFrameErrorLog(__LINE__, "连接出错");
    }
}

void CZqChildFrame::CloseProgram()
{
    if (CWnd* main = AfxGetMainWnd())
        ::PostMessageA(main->GetSafeHwnd(), WM_CLOSE, 0, 0);
}
