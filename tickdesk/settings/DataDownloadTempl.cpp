#include "tickdesk/settings/DataDownloadTempl.h"
#include "shared/market/LocalStaticRecord.h"
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <vector>
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/Channels.h"
#include "shared/market/RunLog.h"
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
// Commands to a relay's window from another thread.
constexpr WPARAM kRelayArmConnect = 1;
constexpr WPARAM kRelayShow = 2;
constexpr WPARAM kRelayStop = 3;
// Bounds for a relay's thread to make its window and to end.
constexpr DWORD kRelayStartWait = 10000;
constexpr DWORD kRelayJoinWait = 10000;

// A relay and the thread it runs on (kept to be joined at exit).
struct RelayEntry {
    std::unique_ptr<CDataDownloadTempl> relay;
    CWinThread* thread = nullptr;
};

std::mutex& RelayLock()
{
    static std::mutex lock;
    return lock;
}

std::map<int, RelayEntry>& Relays()
{
    static std::map<int, RelayEntry> relays = (NoteLocalStaticBuilt("GetTransferRelay"), std::map<int, RelayEntry>());
    return relays;
}

std::atomic<bool> g_relaysClosing{false};

UINT CommDataMessage() { return AfxRegisterWindowMessage("VEL Comm Data"); }
UINT RelayCommandMessage() { return AfxRegisterWindowMessage("Tickdesk Transfer Relay Command"); }

int64_t SystemClock() { return static_cast<int64_t>(std::time(nullptr)); }

bool OnWindowThread(HWND hWnd) { return ::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId(); }

// Waits for the handle while handling what other threads send to this one: a relay may be
// sending an answer to this thread's main window in the meantime.
bool WaitHandlingSent(HANDLE handle, DWORD milliseconds)
{
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        const ULONGLONG elapsed = ::GetTickCount64() - start;
        if (elapsed >= milliseconds)
            return ::WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
        const DWORD woken = ::MsgWaitForMultipleObjects(1, &handle, FALSE, static_cast<DWORD>(milliseconds - elapsed),
                                                        QS_SENDMESSAGE);
        if (woken == WAIT_OBJECT_0)
            return true;
        if (woken != WAIT_OBJECT_0 + 1)
            return ::WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
        MSG msg;
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

// The window the relays' answers go to: the program's main window, taken on the thread that
// makes the relays.
HWND ProgramMainWindow()
{
    CWnd* main = GetTransferMainWindow();
    if (main == nullptr)
        main = AfxGetMainWnd();
    return main != nullptr ? main->GetSafeHwnd() : NULL;
}

// Ends a relay's thread and frees the pair; a thread that does not end in time keeps its
// objects (they are left, not freed under it).
void StopRelay(RelayEntry& entry)
{
    if (entry.relay == nullptr)
        return;
    entry.relay->StopFromAnyThread();
    if (entry.thread == nullptr) {
        entry.relay.reset();
        return;
    }
    if (!WaitHandlingSent(entry.thread->m_hThread, kRelayJoinWait)) {
        WriteRunLog("transfer relay thread did not end");
        entry.relay.release();
        entry.thread = nullptr;
        return;
    }
    delete entry.thread;
    entry.thread = nullptr;
    entry.relay.reset();
}

}  // namespace

BEGIN_MESSAGE_MAP(CDataDownloadTempl, CVelBaseDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommData)
    ON_REGISTERED_MESSAGE_NAME("Tickdesk Transfer Relay Command", OnRelayCommand)
END_MESSAGE_MAP()

CDataDownloadTempl::CDataDownloadTempl(int nKind) : CVelBaseDialog(kDataDownloadTemplate), m_nKind(nKind)
{
    m_clock = &SystemClock;
}

CDataDownloadTempl::~CDataDownloadTempl()
{
    m_state.WipeLogin();
    if (m_hMade != NULL)
        ::CloseHandle(m_hMade);
}

BOOL CDataDownloadTempl::CreateHidden() { return Create(kDataDownloadTemplate, nullptr); }

CWnd* CDataDownloadTempl::CreateOnThread()
{
    const BOOL made = CreateHidden();
    if (m_hMade != NULL)
        ::SetEvent(m_hMade);
    return made ? this : nullptr;
}

void CDataDownloadTempl::PostCommand(WPARAM nCommand)
{
    const HWND hWnd = RelayWindow();
    if (hWnd != NULL)
        AfxPostInProcess(hWnd, RelayCommandMessage(), nCommand, 0);
}

void CDataDownloadTempl::ShowFromAnyThread()
{
    const HWND hWnd = RelayWindow();
    if (hWnd == NULL)
        return;
    if (OnWindowThread(hWnd))
        ShowOnOwnThread();
    else
        AfxSendInProcess(hWnd, RelayCommandMessage(), kRelayShow, 0);
}

void CDataDownloadTempl::StopFromAnyThread()
{
    const HWND hWnd = RelayWindow();
    if (hWnd == NULL)
        return;
    if (OnWindowThread(hWnd))
        DestroyWindow();
    else
        AfxSendInProcess(hWnd, RelayCommandMessage(), kRelayStop, 0);
}

LRESULT CDataDownloadTempl::OnRelayCommand(WPARAM wParam, LPARAM lParam)
{
    // Commands come from the program's own threads only.
    if (!AfxCameFromThisProcess(m_hWnd, RelayCommandMessage(), wParam, lParam))
        return 0;
    switch (wParam) {
    case kRelayArmConnect:
        if (m_state.QueuedCount() > 0)
            ArmConnectTimer();
        return 1;
    case kRelayShow:
        ShowOnOwnThread();
        return 1;
    case kRelayStop:
        DestroyWindow();
        return 1;
    default:
        return 0;
    }
}

void CDataDownloadTempl::SetStatusText(LPCSTR lpszText)
{
    {
        std::lock_guard<std::mutex> hold(m_statusLock);
        m_strStatus = lpszText != nullptr ? lpszText : "";
    }
    // A hidden relay keeps its text: laying text out in an edit on this thread while the
    // application thread lays out its own is left to the times a person looks at the relays.
    if (m_hWnd != NULL && IsWindowVisible())
        SetDlgItemText(kDataDownloadStatusEdit, lpszText);
}

CString CDataDownloadTempl::GetStatusText() const
{
    std::lock_guard<std::mutex> hold(m_statusLock);
    return m_strStatus;
}

void CDataDownloadTempl::ShowOnOwnThread()
{
    SetDlgItemText(kDataDownloadStatusEdit, GetStatusText());
    ShowWindowAnimated(SW_SHOW);
}

BOOL CDataDownloadTempl::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    if (IsWindowVisible())
        ShowWindow(SW_HIDE);
    CenterWindow();
    // The manager was made with the object; its notices come to this window's thread.
    m_comm.AdoptCallingThread();
    m_comm.SetTimersEnabled(false);
    m_hRelayWnd = m_hWnd;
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
    const HWND hWnd = RelayWindow();
    if (nKind != m_nKind || hWnd == NULL || !m_state.Queue(pPacket, nLength, nOption))
        return FALSE;
    CopyMainSite();
    if (OnWindowThread(hWnd))
        ArmConnectTimer();
    else
        PostCommand(kRelayArmConnect);
    return TRUE;
}

void CDataDownloadTempl::ArmConnectTimer()
{
    m_bConnectArmed = true;
    SetTimer(kRelayConnectTimer, kRelayConnectDelay, nullptr);
}

void CDataDownloadTempl::CopyMainSite()
{
    CommDataManager& main = GetCommDataManager();
    CommThreadData* data = nullptr;
    if (main.GetCommConnection(static_cast<uint16_t>(m_nKind)) == nullptr)
        return;
    CommConnection* live = main.GetLiveConnection(static_cast<uint16_t>(m_nKind), &data);
    if (live == nullptr)
        return;
    const ConnectInfo& info = live->Info();
    std::string host(info.host, strnlen(info.host, sizeof(info.host)));
    std::string user(info.userId, strnlen(info.userId, sizeof(info.userId)));
    std::string password(info.password, strnlen(info.password, sizeof(info.password)));
    m_state.SetLogin(host.c_str(), info.port, user.c_str(), password.c_str());
    if (!password.empty())
        SecureZeroMemory(&password[0], password.size());
}

BOOL CDataDownloadTempl::ConnectLikeMain()
{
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
        // Sent only while both windows live: the exit stops the relays before the main window goes.
        HWND answer = AnswerWindow();
        if (!g_relaysClosing.load() && answer != NULL && answer != m_hWnd && ::IsWindow(answer))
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
    return m_hAnswerWindow != NULL ? m_hAnswerWindow : ProgramMainWindow();
}

void CDataDownloadTempl::OnDestroy()
{
    m_hRelayWnd = NULL;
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
    if (CDataDownloadTempl* known = FindTransferRelay(nKind))
        return known;
    RelayEntry entry;
    entry.relay = std::make_unique<CDataDownloadTempl>(nKind);
    CDataDownloadTempl* relay = entry.relay.get();
    relay->SetAnswerWindow(ProgramMainWindow());
    relay->m_hMade = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (relay->m_hMade == NULL)
        return nullptr;
    entry.thread = StartRelayThread(relay, true);
    if (entry.thread == nullptr)
        return nullptr;
    // The window exists before the relay is handed out: callers post to it at once.
    WaitHandlingSent(relay->m_hMade, kRelayStartWait);
    if (relay->RelayWindow() == NULL) {
        StopRelay(entry);
        return nullptr;
    }
    static bool registered = false;
    std::lock_guard<std::mutex> hold(RelayLock());
    if (!registered) {
        registered = true;
        GlobalReleases::Instance().Register("transfer relays", &ReleaseTransferRelays);
    }
    Relays()[nKind] = std::move(entry);
    return relay;
}

void ShowTransferRelays(int nMode)
{
    for (int kind : kDownloadKinds) {
        CDataDownloadTempl* pDialog = GetTransferRelay(kind);
        if (pDialog != nullptr && nMode == kShowEach)
            pDialog->ShowFromAnyThread();
    }
}

CDataDownloadTempl* FindTransferRelay(int nKind)
{
    std::lock_guard<std::mutex> hold(RelayLock());
    auto& relays = Relays();
    auto found = relays.find(nKind);
    return found != relays.end() ? found->second.relay.get() : nullptr;
}

void ReleaseTransferRelays()
{
    std::map<int, RelayEntry> taken;
    {
        std::lock_guard<std::mutex> hold(RelayLock());
        taken.swap(Relays());
    }
    // No lock held here: a relay being stopped may still be sending to this thread.
    for (auto& entry : taken)
        StopRelay(entry.second);
}

void SetTransferRelaysClosing(bool bClosing) { g_relaysClosing = bClosing; }
