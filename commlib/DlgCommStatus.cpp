#include <winsock2.h>
#include "commlib/DlgCommStatus.h"

#include <cstring>
#include <exception>
#include <vector>

#include "commlib/ExSession.h"
#include "commlib/LinkwireGlobals.h"
#include "commlib/LinkwireMessages.h"
#include "commlib/Session.h"
#include "commlib/SessionRegistry.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/CommNotify.h"
#include "shared/market/CommStatusList.h"
#include "shared/market/RunLog.h"
#include "shared/skin/VelMenu.h"

namespace {

constexpr int kLog = 11006;
constexpr int kLabelIds[6] = {1068, 11007, 11009, 11008, 11010, 1070};
constexpr int kPushLabels[5] = {11011, 11012, 11013, 11019, 11018};
constexpr int kOptionIds[5] = {11005, 11015, 11016, 11017, 11014};
constexpr UINT_PTR kSecondTimer = 1;
constexpr size_t kFramePrefix = 8;  // the session's send buffer carries its frame first
constexpr char kAllServers[] = "所有服务器";

CDlgCommStatus* g_window = nullptr;

// The session of a notice and its live connection object, or nulls.
CExSession* LiveSession(uint32_t handle, CSession** session)
{
    CSession* s = handle ? GetSessionRegistry().Find(handle) : nullptr;
    if (session)
        *session = s;
    return s ? s->ExSession() : nullptr;
}

CString Address(uint32_t handle)
{
    CString text;
    if (CExSession* ex = LiveSession(handle, nullptr))
        text.Format("%s : %d", ex->Host().c_str(), static_cast<int>(ex->Port()));
    return text;
}

CString KindName(uint32_t handle)
{
    CSession* session = nullptr;
    return LiveSession(handle, &session) ? CString(CSession::GetServerKindName(session->ServerKind())) : CString();
}

// Push types that reset a timer: real time, index bar, alert, broker, ticks.
int PushTimerIndex(uint16_t type)
{
    switch (type) {
    case 0x0A01: return 1;
    case 0x0A02: return 0;
    case 0x0A03: return 2;
    case 0x0A05: return 4;
    case 0x0A06: return 3;
    default: return -1;
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCommStatus, CVelBaseDialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(11005, OnOption)
    ON_BN_CLICKED(11014, OnOption)
    ON_BN_CLICKED(11015, OnOption)
    ON_BN_CLICKED(11016, OnOption)
    ON_BN_CLICKED(11017, OnOption)
    ON_BN_CLICKED(3, OnServerMenu)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommNotify)
END_MESSAGE_MAP()

CDlgCommStatus::CDlgCommStatus(CWnd* parent, CDlgCommStatus** owner)
    : CVelBaseDialog(IDD_COMM_STATUS, parent), m_owner(owner)
{
    ::LoadLibraryA("riched20.dll");  // the log's window class
    Create(IDD_COMM_STATUS, parent);
}

CDlgCommStatus::~CDlgCommStatus()
{
    if (m_owner && *m_owner == this)
        *m_owner = nullptr;
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDlgCommStatus::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_log.SubclassDlgItem(kLog, this);
    for (int i = 0; i < 6; ++i)
        m_labels[i].SubclassDlgItem(kLabelIds[i], this);
    m_monitored = kAllServers;
    SetLabel(1068, m_monitored);
    CheckDlgButton(11014, m_testFlag && *m_testFlag ? BST_CHECKED : BST_UNCHECKED);
    SetTimer(kSecondTimer, 1000, nullptr);
    return TRUE;
}

void CDlgCommStatus::PostNcDestroy()
{
    // The object is deleted by its owner (CloseCommStatusWindow or OnCancel).
}

void CDlgCommStatus::SetTestPacketFlag(int* flag)
{
    m_testFlag = flag;
    if (HWND box = ::GetDlgItem(m_hWnd, 11014)) {
        ::EnableWindow(box, flag != nullptr);
        CheckDlgButton(11014, flag && *flag ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CDlgCommStatus::OnOption()
{
    int* options[5] = {&m_clearOnSend, &m_addTick, &m_stopReceiving, &m_addKind, &m_testPacket};
    for (int i = 0; i < 5; ++i)
        *options[i] = IsDlgButtonChecked(kOptionIds[i]) == BST_CHECKED ? 1 : 0;
    if (m_testFlag)
        *m_testFlag = m_testPacket;
}

void CDlgCommStatus::OnCancel()
{
    KillTimer(kSecondTimer);
    CDlgCommStatus** owner = m_owner;
    m_owner = nullptr;
    if (owner && *owner == this)
        *owner = nullptr;
    SetStatusWindow(nullptr);
    m_testFlag = nullptr;
    DestroyWindow();
    delete this;
}

void CDlgCommStatus::SetLabel(int id, const CString& text)
{
    SetDlgItemText(id, text);
}

void CDlgCommStatus::Append(const CString& text, COLORREF colour)
{
    // The log control keeps its own size bounded.
    if (m_log.GetTextLength() > 125000) {
        m_log.SetSel(0, 50000);
        m_log.ReplaceSel("");
    }
    m_log.AddLine(text, colour);
}

bool CDlgCommStatus::Accepts(const CommNotify& notice) const
{
    return m_filter == 0 || m_filter == notice.session;
}

LRESULT CDlgCommStatus::OnCommNotify(WPARAM wParam, LPARAM lParam)
{
    // lParam is an address: read only when a session of this process sent it.
    if (lParam == 0 || !AfxCameFromThisProcess(m_hWnd, GetCommDataMessage(), wParam, lParam))
        return 0;
    const CommNotify& notice = *reinterpret_cast<const CommNotify*>(lParam);
    try {
        HandleNotify(notice, reinterpret_cast<HWND>(wParam));
    } catch (...) {
        CString line;
        line.Format("模块：%s  文件：%s 行：%d \r\n\t\t\t描述：%s", "CommDll", __FILE__, __LINE__,
                    static_cast<const char*>([&] {
                        CString d;
                        d.Format("CommStatus Wnd Comm Notify Press Error %d(%x)", notice.event, notice.event);
                        return d;
                    }()));
        WriteRunLog(line);
    }
    return 0;
}

void CDlgCommStatus::HandleNotify(const CommNotify& notice, HWND client)
{
    if (m_stopReceiving)
        return;
    CString line;
    switch (notice.event) {
    case kCommConnecting:
        if (CExSession* ex = LiveSession(notice.session, nullptr)) {
            line.Format("开始连接(%s) %s : %d\r\n", static_cast<const char*>(KindName(notice.session)),
                        ex->Host().c_str(), static_cast<int>(ex->Port()));
            Append(line, m_eventColour);
            CString address;
            address.Format("%s : %d", ex->Host().c_str(), static_cast<int>(ex->Port()));
            SetLabel(1068, address);
        }
        return;
    case kCommFailed: {
        const char* text = notice.size >= kCommNotifyTextSize && notice.data ? static_cast<const char*>(notice.data) : nullptr;
        if (text)
            line.Format("连接失败(%s):%s\r\n", static_cast<const char*>(Address(notice.session)), text);
        else
            line.Format("连接失败(%s)\r\n", static_cast<const char*>(Address(notice.session)));
        Append(line, m_eventColour);
        return;
    }
    case kCommLoggedIn: {
        CString what;
        if (CExSession* ex = LiveSession(notice.session, nullptr))
            what.Format("%s %s : %d", static_cast<const char*>(KindName(notice.session)), ex->Host().c_str(),
                        static_cast<int>(ex->Port()));
        line.Format("连接成功(%s)\r\n", static_cast<const char*>(what));
        Append(line, m_eventColour);
        return;
    }
    case kCommClosed: {
        const bool byServer = notice.size >= kCommNotifyClosedSize && notice.subKind != 0;
        line.Format("连接断开(%s):%s\r\n", static_cast<const char*>(Address(notice.session)),
                    byServer ? "服务器端主动" : "客户端主动");
        Append(line, m_eventColour);
        return;
    }
    case kCommSent:
        if (notice.size >= kCommNotifyDataSize && Accepts(notice))
            LogSend(notice, client);
        return;
    case kCommReceived:
        if (notice.size >= kCommNotifyDataSize && Accepts(notice) && notice.done >= 2 && notice.data)
            LogReceive(notice, client);
        return;
    default:
        return;
    }
}

CString CDlgCommStatus::Describe(const CommNotify& notice, HWND client, size_t offset, bool sent)
{
    // The packet lies within the bytes done of this notice.
    if (!notice.data || notice.done <= 0 || static_cast<size_t>(notice.done) <= offset)
        return CString();
    DescribeContext context;
    context.names = &m_names;
    context.clientAlive = client && ::IsWindow(client);
    context.sent = sent;
    context.now = ::GetTickCount();
    auto* packet = const_cast<uint8_t*>(static_cast<const uint8_t*>(notice.data)) + offset;
    return CString(DescribePacket(packet, static_cast<size_t>(notice.done) - offset, context).c_str());
}

CString CDlgCommStatus::WithPrefixes(const CommNotify& notice, const CString& text)
{
    if (!m_addKind || !LiveSession(notice.session, nullptr))
        return text;
    CString out;
    out.Format("(%s) %s", static_cast<const char*>(KindName(notice.session)), static_cast<const char*>(text));
    return out;
}

void CDlgCommStatus::LogSend(const CommNotify& notice, HWND client)
{
    if (!notice.session)
        return;
    CString text, progress;
    progress.Format("发送:%d/%d", notice.done, notice.total);
    if (notice.marker == 3 || notice.marker == 4) {
        text.Format("<HTTP<Get>>发送开始\t%i\r\n", notice.total);
        Append(text, m_sendStartColour);
    } else if (m_sendStartPending) {
        m_sendStartPending = 0;
        const CString description = Describe(notice, client, kFramePrefix, true);
        if (m_addTick)
            text.Format("(%d)发送开始\t%s\r\n", static_cast<int>(::GetTickCount()), static_cast<const char*>(description));
        else
            text.Format("发送开始\t%s\r\n", static_cast<const char*>(description));
        text = WithPrefixes(notice, text);
        if (m_clearOnSend && notice.total > 10)
            m_log.Clear();
        Append(text, m_sendStartColour);
        SetLabel(1070, progress);
        CString count;
        count.Format("%i", ++m_sentPackets);
        SetLabel(11007, count);
    }
    if (notice.subKind == kCommComplete) {
        if (m_addTick)
            text.Format("(%d)发送完成\t%i\t%i。\r\n", static_cast<int>(::GetTickCount()), notice.total, notice.done);
        else
            text.Format("发送完成\t%i\t%i。\r\n", notice.total, notice.done);
        Append(WithPrefixes(notice, text), m_sendDoneColour);
        SetLabel(1070, progress);
        m_sendStartPending = 1;
        m_sentBase = m_sentBytes;
    } else if (notice.subKind == kCommProgressing) {
        SetLabel(1070, progress);
    }
    m_sentBytes = m_sentBase + notice.done;
    CString bytes;
    bytes.Format("%d B", m_sentBytes);
    SetLabel(11009, bytes);
}

void CDlgCommStatus::LogReceive(const CommNotify& notice, HWND client)
{
    uint16_t type = 0;
    std::memcpy(&type, notice.data, sizeof type);
    if ((type & 0x0A00) == 0x0A00) {
        // Pushed data is never logged; five kinds restart their timer.
        const int index = PushTimerIndex(type);
        if (index >= 0)
            m_pushTimers[index] = 0;
        return;
    }
    if (!notice.session)
        return;
    CString text, progress;
    progress.Format("接收:%d/%d", notice.done, notice.total);
    if (m_receiveStartPending) {
        m_receiveStartPending = 0;
        if (m_addTick)
            text.Format("(%d)接收开始\t%i\t%i\r\n", static_cast<int>(::GetTickCount()), notice.total, notice.done);
        else
            text.Format("接收开始\t%i\t%i\r\n", notice.total, notice.done);
        Append(WithPrefixes(notice, text), m_receiveColour);
        SetLabel(1070, progress);
        CString count;
        count.Format("%i", ++m_receivedPackets);
        SetLabel(11008, count);
    }
    if (notice.subKind == kCommComplete) {
        const CString description = Describe(notice, client, 0, false);
        if (m_addTick)
            text.Format("(%d)接收完成\t%s\r\n", static_cast<int>(::GetTickCount()), static_cast<const char*>(description));
        else
            text.Format("接收完成\t%s\r\n", static_cast<const char*>(description));
        Append(WithPrefixes(notice, text), m_receiveDoneColour);
        SetLabel(1070, progress);
        m_receiveStartPending = 1;
        m_receivedBase = m_receivedBytes;
    } else if (notice.subKind == kCommProgressing) {
        if (notice.marker == 3) {
            text.Format("HTTP<Get>接收:%d/%d\r\n", notice.done, notice.total);
            Append(text, m_receiveColour);
        } else {
            SetLabel(1070, progress);
        }
    }
    m_receivedBytes = m_receivedBase + notice.done;
    CString bytes;
    bytes.Format("%d B", m_receivedBytes);
    SetLabel(11010, bytes);
}

void CDlgCommStatus::OnTimer(UINT_PTR)
{
    for (int i = 0; i < 5; ++i) {
        CString text;
        text.Format("%d s", m_pushTimers[i]);
        SetLabel(kPushLabels[i], text);
        ++m_pushTimers[i];
    }
}

void CDlgCommStatus::OnServerMenu()
{
    // Menu ids 2, 3, ... name sessions through this table, never through addresses.
    std::vector<uint32_t> handles;
    CVelMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING | (m_filter == 0 ? MF_CHECKED : 0), 1, kAllServers);
    for (uint32_t handle : GetSessionRegistry().Handles()) {
        CSession* session = nullptr;
        CExSession* ex = LiveSession(handle, &session);
        if (!ex || !session->IsConnect())
            continue;
        CString item;
        if (m_addKind)
            item.Format("%s %s:%d", CSession::GetServerKindName(session->ServerKind()), ex->Host().c_str(),
                        static_cast<int>(ex->Port()));
        else
            item.Format("%s:%d", ex->Host().c_str(), static_cast<int>(ex->Port()));
        handles.push_back(handle);
        menu.AppendMenu(MF_STRING | (m_filter == handle ? MF_CHECKED : 0), static_cast<UINT>(handles.size() + 1), item);
    }
    POINT at = {};
    ::GetCursorPos(&at);
    const UINT chosen = static_cast<UINT>(::TrackPopupMenu(static_cast<HMENU>(menu.m_hMenu),
                                                           TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x,
                                                           at.y, 0, m_hWnd, nullptr));
    if (chosen == 0)
        return;
    const uint32_t handle = chosen >= 2 && chosen - 2 < handles.size() ? handles[chosen - 2] : 0;
    CExSession* ex = handle ? LiveSession(handle, nullptr) : nullptr;
    if (!ex) {
        // "所有服务器", or a session that has gone since the menu was built.
        m_filter = 0;
        m_monitored = kAllServers;
    } else {
        m_filter = handle;
        m_monitored.Format("%s:%d", ex->Host().c_str(), static_cast<int>(ex->Port()));
    }
    SetLabel(1068, m_monitored);
}

int ShowCommStatusWindow(void* const* list, int count)
{
    if (!list || count < 2)
        return 0;
    if (g_window && g_window->m_hWnd) {
        g_window->ShowWindow(SW_SHOW);
        return 1;
    }
    CWnd* parent = AfxGetMainWnd();
    if (!parent && count >= 3 && list[2] && ::IsWindow(static_cast<HWND>(list[2])))
        parent = CWnd::FromHandle(static_cast<HWND>(list[2]));
    auto* window = new CDlgCommStatus(parent, &g_window);
    if (!window->m_hWnd) {
        delete window;
        return 0;
    }
    g_window = window;
    window->SetTestPacketFlag(static_cast<int*>(list[1]));
    SetStatusWindow(window->m_hWnd);
    window->ShowWindow(SW_SHOW);
    return 1;
}

void CloseCommStatusWindow()
{
    if (CDlgCommStatus* window = g_window) {
        g_window = nullptr;
        SetStatusWindow(nullptr);
        delete window;
    }
}
