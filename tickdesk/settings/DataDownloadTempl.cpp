#include "tickdesk/settings/DataDownloadTempl.h"
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <vector>
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/Channels.h"
#include "tickdesk/frame/DecompressPacket.h"
#include "tickdesk/frame/RelaySessions.h"
#include "tickdesk/globals/GlobalReleases.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/settings/DataDownloadThread.h"

namespace {

constexpr int kDownloadKinds[] = {1, 2, 4, 5, 6};
constexpr int kShowEach = 1;
constexpr int32_t kCommConnectingNow = 256;
constexpr int32_t kCommIdle = 512;

std::map<int, std::unique_ptr<CDataDownloadTempl>>& DownloadDialogs()
{
    static std::map<int, std::unique_ptr<CDataDownloadTempl>> dialogs;
    return dialogs;
}

UINT CommDataMessage() { return AfxRegisterWindowMessage("VEL Comm Data"); }

int64_t SystemClock() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace

BEGIN_MESSAGE_MAP(CDataDownloadTempl, CVelBaseDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommData)
END_MESSAGE_MAP()

CDataDownloadTempl::CDataDownloadTempl(int nKind) : CVelBaseDialog(kDataDownloadTemplate), m_nKind(nKind)
{
    m_clock = &SystemClock;
}

CDataDownloadTempl::~CDataDownloadTempl() { m_state.WipeLogin(); }

BOOL CDataDownloadTempl::CreateHidden() { return Create(kDataDownloadTemplate, nullptr); }

void CDataDownloadTempl::SetStatusText(LPCSTR lpszText) { SetDlgItemText(kDataDownloadStatusEdit, lpszText); }

CString CDataDownloadTempl::GetStatusText() const
{
    char text[256] = {};
    ::GetDlgItemTextA(m_hWnd, kDataDownloadStatusEdit, text, sizeof(text));
    return text;
}

BOOL CDataDownloadTempl::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    if (IsWindowVisible())
        ShowWindow(SW_HIDE);
    CenterWindow();
    m_comm.SetTimersEnabled(false);
    return 0;
}

CommConnection* CDataDownloadTempl::EnsureChannel()
{
    // Only the channel of its own kind, made when first needed; it connects when asked, never
    // on the manager's timers.
    CommConnection* own = m_comm.GetCommConnection(static_cast<uint16_t>(m_nKind));
    const int serverKind = ChannelToServerKind(m_nKind);
    if (own == nullptr && serverKind != 0 && m_hWnd != NULL) {
        m_comm.AddChannel(static_cast<uint16_t>(m_nKind), m_hWnd, static_cast<uint32_t>(serverKind), nullptr);
        m_comm.SetTimersEnabled(false);
        own = m_comm.GetCommConnection(static_cast<uint16_t>(m_nKind));
    }
    return own;
}

BOOL CDataDownloadTempl::QueueRequest(const void* pPacket, int nLength, uint16_t nOption, int nKind)
{
    if (nKind != m_nKind || m_hWnd == NULL || !m_state.Queue(pPacket, nLength, nOption))
        return FALSE;
    m_bConnectArmed = true;
    SetTimer(kRelayConnectTimer, kRelayConnectDelay, nullptr);
    return TRUE;
}

BOOL CDataDownloadTempl::ConnectLikeMain()
{
    CommDataManager& main = GetCommDataManager();
    CommThreadData* data = nullptr;
    if (main.GetCommConnection(static_cast<uint16_t>(m_nKind)) == nullptr)
        return FALSE;
    CommConnection* live = main.GetLiveConnection(static_cast<uint16_t>(m_nKind), &data);
    if (live != nullptr) {
        const ConnectInfo& info = live->Info();
        std::string host(info.host, strnlen(info.host, sizeof(info.host)));
        std::string user(info.userId, strnlen(info.userId, sizeof(info.userId)));
        std::string password(info.password, strnlen(info.password, sizeof(info.password)));
        m_state.SetLogin(host.c_str(), info.port, user.c_str(), password.c_str());
        SecureZeroMemory(&password[0], password.size());
    }
    SetWindowText(m_state.Caption().c_str());
    if (!m_state.CanConnect() || EnsureChannel() == nullptr)
        return FALSE;
    LoginRecord login = m_state.Login();
    const int result = CommDataManager::ConnectWithLogin(&m_comm, static_cast<uint16_t>(m_nKind), 0, 0, &login,
                                                         m_state.Option());
    SecureZeroMemory(&login, sizeof(login));
    return result != 0;
}

void CDataDownloadTempl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kRelayConnectTimer && m_bConnectArmed) {
        m_bConnectArmed = false;
        KillTimer(kRelayConnectTimer);
        CloseChannels();
        ConnectLikeMain();
    } else if (nIDEvent == kRelayWatchdogTimer && m_nWatchdogTimer != 0) {
        OnWatchdog();
    }
}

void CDataDownloadTempl::OnWatchdog()
{
    if (!m_state.WatchdogCuts(m_clock()))
        return;
    KillTimer(kRelayWatchdogTimer);
    m_nWatchdogTimer = 0;
    CloseChannels();
    SetStatusText("网络已断！");
}

void CDataDownloadTempl::ArmWatchdog()
{
    m_nWatchdogTimer = SetTimer(kRelayWatchdogTimer, m_nWatchdogPeriod, nullptr);
}

LRESULT CDataDownloadTempl::OnCommData(WPARAM wParam, LPARAM lParam)
{
    // The record is an address: only a sender of this process may hand one over.
    if (!AcceptRegisteredMessage(m_hWnd, CommDataMessage(), wParam, lParam))
        return 0;
    return m_comm.OnCommNotify(this, wParam, lParam);
}

int CDataDownloadTempl::OnQuoteNotify(WPARAM wParam, CommNotify* pNotify)
{
    if (wParam != 0 || pNotify == nullptr)
        return 0;
    switch (pNotify->event) {
    case kCommConnecting:
        m_state.SetLoggedIn(false);
        SetStatusText("正在尝试连接...");
        return 0;
    case kCommConnectingNow:
        m_state.SetLoggedIn(false);
        SetStatusText("正在连接...");
        return 0;
    case kCommFailed:
        m_state.SetLoggedIn(false);
        if (pNotify->size >= kCommNotifyTextSize && pNotify->data != nullptr &&
            *static_cast<const char*>(pNotify->data) != '\0')
            SetStatusText(CString("服务器无权访问，原因：") + static_cast<const char*>(pNotify->data));
        else
            SetStatusText("不能够连接到服务器,请确认地址、端口是否正确！");
        return 0;
    case kCommLoggedIn:
        if (!IsOwnSession(pNotify))
            return 0;
        OnLoggedIn();
        return 1;
    case kCommReceived:
        if (pNotify->size >= kCommNotifyDataSize && IsOwnSession(pNotify))
            OnReceived(wParam, pNotify);
        return 0;
    case kCommIdle:
        RunThreadIdle();
        return 1;
    default:
        return 0;
    }
}

bool CDataDownloadTempl::IsOwnSession(const CommNotify* pNotify)
{
    CommConnection* connection = m_comm.GetCommConnection(static_cast<uint16_t>(m_nKind));
    return connection != nullptr && connection->HasSession() && connection->IsNotifyFor(pNotify);
}

void CDataDownloadTempl::OnLoggedIn()
{
    if (m_nWatchdogTimer != 0) {
        KillTimer(kRelayWatchdogTimer);
        m_nWatchdogTimer = 0;
    }
    CommConnection* connection = m_comm.GetCommConnection(static_cast<uint16_t>(m_nKind));
    if (connection != nullptr) {
        ForgetRelaySession(m_nSession);
        m_nSession = connection->SessionHandle();
        RegisterRelaySession(m_nSession, m_nKind);
    }
    m_state.FlushOnLogin([connection](const uint8_t* data, int length) {
        if (connection != nullptr)
            connection->SendData(data, length);
    });
}

void CDataDownloadTempl::OnReceived(WPARAM wParam, CommNotify* pNotify)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%i / %i", pNotify->done, pNotify->total);
    SetStatusText(text);
    m_state.OnData(m_clock(), nullptr, 0, false);
    if (m_nWatchdogTimer != 0)
        ArmWatchdog();
    if (pNotify->subKind != kCommComplete || pNotify->data == nullptr || pNotify->done != pNotify->total)
        return;
    // Inflated on a copy: the record goes on to the main window as it came.
    CommNotify copy = *pNotify;
    std::vector<uint8_t> inflated;
    bool allocated = false;
    const uint8_t* packet = DecompressPacket(copy, inflated, allocated);
    if (packet == nullptr)
        return;
    m_state.OnData(m_clock(), packet, copy.done, true);
    if (m_state.WatchdogArmed() && m_nWatchdogTimer == 0)
        ArmWatchdog();
    // Our own mark's echo stays here; every other answer goes on as if it came over the
    // main program's channel.
    if (!TransferRelayState::IsRelayMark(packet, copy.done)) {
        HWND answer = AnswerWindow();
        if (answer != NULL && ::IsWindow(answer))
            AfxSendInProcess(answer, CommDataMessage(), wParam, reinterpret_cast<LPARAM>(pNotify));
    }
    const uint16_t type = copy.done >= 2 ? static_cast<uint16_t>(packet[0] | (packet[1] << 8)) : 0;
    std::snprintf(text, sizeof(text), "%hx,%i / %i", type, pNotify->done, pNotify->total);
    SetStatusText(text);
}

void CDataDownloadTempl::RunThreadIdle()
{
    // The relay's own thread's idle work, never the application's.
    CWinThread* thread = AfxGetThread();
    MSG msg;
    if (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (thread != nullptr)
            thread->PumpMessage();
        return;
    }
    LONG count = 0;
    while (thread != nullptr && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && thread->OnIdle(count++)) {
    }
}

HWND CDataDownloadTempl::AnswerWindow() const
{
    if (m_hAnswerWindow != NULL)
        return m_hAnswerWindow;
    CWnd* main = GetTransferMainWindow();
    if (main == nullptr)
        main = AfxGetMainWnd();
    return main != nullptr ? main->GetSafeHwnd() : NULL;
}

void CDataDownloadTempl::OnDestroy()
{
    m_bConnectArmed = false;
    m_nWatchdogTimer = 0;
    KillTimer(kRelayConnectTimer);
    KillTimer(kRelayWatchdogTimer);
    CloseChannels();
    m_comm.CloseAllChannels();
    CVelBaseDialog::OnDestroy();
}

// Every link dropped; the channel stays for the next connect.
void CDataDownloadTempl::CloseChannels()
{
    ForgetRelaySession(m_nSession);
    m_nSession = 0;
    m_state.SetLoggedIn(false);
    m_comm.Reconnect(kAllChannels);
}

CDataDownloadTempl* GetTransferRelay(int nKind)
{
    auto& dialogs = DownloadDialogs();
    auto found = dialogs.find(nKind);
    if (found != dialogs.end())
        return found->second.get();
    auto dialog = std::make_unique<CDataDownloadTempl>(nKind);
    if (!dialog->CreateHidden())
        return nullptr;
    if (dialogs.empty())
        GlobalReleases::Instance().Register("transfer relays", &ReleaseTransferRelays);
    return (dialogs[nKind] = std::move(dialog)).get();
}

void ShowTransferRelays(int nMode)
{
    for (int kind : kDownloadKinds) {
        CDataDownloadTempl* pDialog = GetTransferRelay(kind);
        if (pDialog != nullptr && nMode == kShowEach)
            pDialog->ShowWindowAnimated(SW_SHOW);
    }
}

CDataDownloadTempl* FindTransferRelay(int nKind)
{
    auto& dialogs = DownloadDialogs();
    auto found = dialogs.find(nKind);
    return found != dialogs.end() ? found->second.get() : nullptr;
}

void ReleaseTransferRelays()
{
    for (auto& entry : DownloadDialogs()) {
        if (entry.second->m_hWnd != NULL)
            entry.second->DestroyWindow();
    }
    DownloadDialogs().clear();
}
