#include <winsock2.h>
#include "commlib/SpeedTestDlg.h"

#include <cstring>

#include "commlib/LinkwireGlobals.h"
#include "commlib/LinkwireMessages.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommConnection.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommLibrary.h"
#include "shared/market/CommNotify.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/CommThreadData.h"
#include "shared/market/ProgramFolders.h"

namespace {

constexpr int kLabel = 11033, kList = 11030, kTest = 11034, kSaveFastest = 11005, kWait = 11032;
constexpr int kFastestLimitMs = 5000000;
constexpr int kNameWidth = 150;
constexpr char kNoConnect[] = "不能够连接到服务器,请确认地址、端口是否正确！";
const COLORREF kStateColours[3] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255)};

CString SiteNameOf(const uint8_t* site)
{
    const char* name = reinterpret_cast<const char*>(site) + offsetof(ConnectInfo, siteName);
    return CString(name, static_cast<int>(strnlen(name, sizeof(ConnectInfo::siteName))));
}

CString ConnectionSiteName(CommConnection* connection)
{
    const ConnectInfo& info = connection->Info();
    return CString(info.siteName, static_cast<int>(strnlen(info.siteName, sizeof info.siteName)));
}

// Seconds as timer milliseconds, within what a window timer takes.
UINT TimerMs(int seconds)
{
    constexpr int kMaxSeconds = 0x7FFFFFFF / 1000;
    return static_cast<UINT>(seconds <= 0 ? 0 : seconds > kMaxSeconds ? kMaxSeconds : seconds) * 1000u;
}

CString CommIni()
{
    return CommDataManager::CommIniPath();
}

}  // namespace

BEGIN_MESSAGE_MAP(CSpeedTestDlg, CVelBaseDialog)
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(11034, OnTestButton)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommNotify)
END_MESSAGE_MAP()

CSpeedTestDlg::CSpeedTestDlg(CWnd* parent, CSpeedTestDlg** owner)
    : CVelBaseDialog(IDD_SPEED_TEST, parent), m_owner(owner), m_manager(std::make_unique<CommDataManager>())
{
    // The reconnect timers of the channels would start sites on their own.
    m_manager->SetTimersEnabled(false);
    CommLibrary::SetLibraryFolder(GetModuleFolder());
    Create(IDD_SPEED_TEST, parent);
}

CSpeedTestDlg::~CSpeedTestDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_manager->CloseAllChannels();
    SecureZeroMemory(&m_common, sizeof m_common);
    for (SpeedTestResult& r : m_results)
        SecureZeroMemory(&r, sizeof r);
}

BOOL CSpeedTestDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    CommSiteSettings settings;
    settings.ReadSiteCommonInfo(&m_common, CommIni());
    m_wait = 0;
    UpdateData(FALSE);
    return TRUE;
}

void CSpeedTestDlg::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kWait, m_wait);
    DDX_Check(pDX, kSaveFastest, m_saveFastest);
}

void CSpeedTestDlg::CountSites()
{
    CommSiteSettings settings;
    const CString ini = CommIni();
    for (int k = 1; k <= 6; ++k) {
        std::vector<CString> names;
        settings.ListSites(names, k, ini);
        m_siteCounts[k - 1] = static_cast<int>(names.size());
    }
}

int CSpeedTestDlg::CountTestableSites(int waitSeconds)
{
    m_automatic = 1;
    m_wait = waitSeconds;
    CountSites();
    int sum = 0;
    for (int count : m_siteCounts)
        if (count >= 2)
            sum += count;
    return sum;
}

void CSpeedTestDlg::CountAndStart()
{
    CountSites();
    StartTest();
}

void CSpeedTestDlg::OnTestButton()
{
    StartTest();
}

void CSpeedTestDlg::StartTest()
{
    m_stopped = 0;
    if (!m_automatic)
        UpdateData(TRUE);
    m_manager->CloseAllChannels();
    auto wanted = [&](int k) { return !m_automatic || m_siteCounts[k - 1] >= 2 ? 1 : 0; };
    m_pending = 0;
    for (int k = 1; k <= 6; ++k)
        m_pending += wanted(k);
    // Channels: quotes 1, futures 2, information 3, forex 4, Hong Kong 5, outer 6.
    m_manager->CreateMarketChannels(m_hWnd, GetCommDataMessage(), wanted(1), wanted(3), wanted(2), wanted(4),
                                    wanted(5), wanted(6), 0, nullptr);
    m_results.clear();
    ::SendDlgItemMessageA(m_hWnd, kList, LB_RESETCONTENT, 0, 0);
    m_state = 1;
    SetDlgItemText(kLabel, "开始测试...\n测试过程中关闭将不会保存结果!");
    ::InvalidateRect(::GetDlgItem(m_hWnd, kLabel), nullptr, TRUE);
    SetTimer(kBudgetTimer, TimerMs(m_budget), nullptr);
    for (int k = 1; k <= 6; ++k)
        if (wanted(k))
            TestChannel(k);
    // A timer of 0 ms comes only after the attempts' notices: a budget of 0 ends here, after
    // the first site of each channel has been started.
    if (m_budget <= 0)
        OnTestTimer(kBudgetTimer);
}

void CSpeedTestDlg::ChannelComplete()
{
    if (--m_pending <= 0) {
        m_pending = 0;
        ShowSummary();
    }
}

void CSpeedTestDlg::TestChannel(int k)
{
    CommThreadData* data = nullptr;
    CommConnection* connection = m_manager->GetCommConnection(static_cast<uint16_t>(k), &data);
    if (m_stopped || !connection)
        return;
    if (connection->Info().siteName[0] == '\0') {
        ChannelComplete();
        return;
    }
    if (data && data->PrerequisiteDown())
        return;
    if (connection->HasSession())
        connection->Disconnect();
    SpeedTestResult result = {};
    result.channel = k;
    result.time = static_cast<int32_t>(::GetTickCount());
    std::memcpy(result.site, &connection->Info(), sizeof result.site);
    m_results.push_back(result);
    if (!connection->Connect()) {
        SpeedTestResult& last = m_results.back();
        last.status = 3;
        last.time = 0;
        AddResultLine(SiteNameOf(last.site), 3, 0, nullptr);
        NextSite(connection, k);
        return;
    }
    if (m_wait > 0)
        SetTimer(static_cast<UINT_PTR>(k), TimerMs(m_wait), nullptr);
}

LRESULT CSpeedTestDlg::OnCommNotify(WPARAM wParam, LPARAM lParam)
{
    // Copies for the status window carry their client in wParam; the address is read only
    // when a session of this process sent it.
    if (wParam != 0 || lParam == 0 || !AfxCameFromThisProcess(m_hWnd, GetCommDataMessage(), wParam, lParam))
        return 0;
    const CommNotify& notice = *reinterpret_cast<const CommNotify*>(lParam);
    if (notice.event != kCommFailed && notice.event != kCommLoggedIn)
        return 0;
    uint16_t channel = 0;
    CommConnection* connection = m_manager->FindChannelByHandle(notice.session, &channel);
    if (!connection)
        return 0;
    const char* text = nullptr;
    if (notice.event == kCommFailed) {
        text = notice.size >= kCommNotifyTextSize && notice.data ? static_cast<const char*>(notice.data) : nullptr;
        if (!text || !*text)
            text = kNoConnect;
    }
    EndAttempt(connection, channel, notice.event == kCommFailed ? 4 : 1, text);
    return 0;
}

void CSpeedTestDlg::EndAttempt(CommConnection* connection, int channel, uint8_t status, const char* text)
{
    KillTimer(static_cast<UINT_PTR>(channel));
    SpeedTestResult* result = FindResult(ConnectionSiteName(connection));
    if (!result) {
        if (status == 2)
            connection->Disconnect();
        return;
    }
    result->time = static_cast<int32_t>(::GetTickCount() - static_cast<DWORD>(result->time));
    result->status = status;
    AddResultLine(SiteNameOf(result->site), status, result->time, text);
    connection->Disconnect();
    NextSite(connection, channel);
}

void CSpeedTestDlg::OnTimer(UINT_PTR id)
{
    OnTestTimer(id);
}

void CSpeedTestDlg::OnTestTimer(UINT_PTR id)
{
    KillTimer(id);
    if (id == kBudgetTimer) {
        m_stopped = 1;
        return;
    }
    if (id < 1 || id > 6)
        return;
    CommConnection* connection = m_manager->GetCommConnection(static_cast<uint16_t>(id));
    if (!connection)
        return;
    EndAttempt(connection, static_cast<int>(id), 2, nullptr);
}

void CSpeedTestDlg::NextSite(CommConnection* connection, int k)
{
    CString name = ConnectionSiteName(connection);
    if (name.IsEmpty())
        name = CommSiteSettings::GetCurrentSiteName(&m_common, k);
    CommSiteSettings settings;
    ConnectInfo next = {};
    if (!settings.NextSite(name, &next, k, CommIni())) {
        // The name is no longer listed: trying it again would never end the channel.
        ChannelComplete();
        return;
    }
    const CString nextName(next.siteName, static_cast<int>(strnlen(next.siteName, sizeof next.siteName)));
    if (FindResult(nextName)) {
        SecureZeroMemory(&next, sizeof next);
        ChannelComplete();
        return;
    }
    CommSiteSettings::ApplySite(&connection->Info(), &next, &m_common);
    SecureZeroMemory(&next, sizeof next);
    TestChannel(k);
}

void CSpeedTestDlg::AddResultLine(const char* siteName, int status, int milliseconds, const char* text)
{
    HWND list = ::GetDlgItem(m_hWnd, kList);
    CString line(siteName);
    if (HDC dc = ::GetDC(list)) {
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(list, WM_GETFONT, 0, 0)));
        SIZE size = {};
        for (int guard = 0; guard < 200; ++guard) {
            ::GetTextExtentPoint32A(dc, line, line.GetLength(), &size);
            if (size.cx >= kNameWidth)
                break;
            line += ' ';
        }
        ::SelectObject(dc, old);
        ::ReleaseDC(list, dc);
    }
    static const char* const kStatusText[] = {"未测试", ">>", "测试失败", "测试错误"};
    line += status >= 0 && status <= 3 ? kStatusText[status] : (text ? text : "");
    CString seconds;
    seconds.Format("%.3f", milliseconds * 0.001);
    line += seconds;
    ::SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(static_cast<const char*>(line)));
}

void CSpeedTestDlg::ShowSummary()
{
    m_state = 2;
    int counts[4] = {};
    for (const SpeedTestResult& r : m_results)
        if (r.status <= 3)
            ++counts[r.status];
    CString text;
    text.Format("测试结束!结果查看下面列表.\n成功:%d, 失败:%d, 错误:%d, 未测试:%d", counts[1], counts[2], counts[3],
                counts[0]);
    SetDlgItemText(kLabel, text);
    ::InvalidateRect(::GetDlgItem(m_hWnd, kLabel), nullptr, TRUE);
}

SpeedTestResult* CSpeedTestDlg::FindResult(const char* siteName)
{
    for (SpeedTestResult& r : m_results)
        if (SiteNameOf(r.site) == siteName)
            return &r;
    return nullptr;
}

int CSpeedTestDlg::FindFastest(const std::vector<SpeedTestResult>& results, int channel)
{
    int best = -1;
    for (size_t i = 0; i < results.size(); ++i) {
        const SpeedTestResult& r = results[i];
        if (r.channel == channel && r.status == 1 && r.time < kFastestLimitMs &&
            (best < 0 || r.time < results[static_cast<size_t>(best)].time))
            best = static_cast<int>(i);
    }
    return best;
}

bool CSpeedTestDlg::IsDone() const
{
    return m_stopped != 0 || (m_saveFastest && m_pending == 0);
}

void CSpeedTestDlg::SaveFastestOrder()
{
    std::vector<SpeedTestResult> left = m_results;
    CommSiteSettings settings;
    const CString ini = CommIni();
    for (int k = 1; k <= 6; ++k) {
        std::vector<CString> order;
        for (int i; (i = FindFastest(left, k)) >= 0;) {
            order.push_back(SiteNameOf(left[static_cast<size_t>(i)].site));
            left.erase(left.begin() + i);
        }
        if (order.empty())
            continue;
        settings.SaveCurrentSite(order.front(), k, ini);
        for (const SpeedTestResult& r : left)
            if (r.channel == k)
                order.push_back(SiteNameOf(r.site));
        // One rewrite aside and moved in place: a stop midway cannot lose a site.
        settings.ReorderSites(k, order, ini);
    }
    for (SpeedTestResult& r : left)
        SecureZeroMemory(&r, sizeof r);
    settings.ReadSiteCommonInfo(&GetLibrarySettingsRecord(), ini);
}

void CSpeedTestDlg::OnCancel()
{
    if (m_hWnd)
        UpdateData(TRUE);
    if (m_saveFastest && m_pending == 0 && !m_results.empty())
        SaveFastestOrder();
    m_manager->CloseAllChannels();
    if (m_owner) {
        if (m_hWnd)
            DestroyWindow();
        *m_owner = nullptr;
    } else {
        CVelBaseDialog::OnCancel();
    }
}

HBRUSH CSpeedTestDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    const HBRUSH brush = CVelBaseDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd && pWnd->GetDlgCtrlID() == kLabel && m_state >= 0 && m_state <= 2)
        pDC->SetTextColor(kStateColours[m_state]);
    return brush;
}
