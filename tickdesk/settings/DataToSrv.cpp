#include "tickdesk/settings/DataToSrv.h"
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <vector>
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/WinThread.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "shared/market/CommNotify.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/DecompressPacket.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/settings/DataMaintainServices.h"
#include "tickdesk/settings/DownloadNoticeWindow.h"
#include "tickdesk/settings/DownloadRequest.h"
#include "tickdesk/settings/ForwardPacket.h"
#include "tickdesk/tools/DlgPublicInput.h"

namespace {

constexpr int32_t kCommConnectingNow = 256;
constexpr int32_t kCommSending = 64;
constexpr int32_t kCommIdle = 512;
constexpr uint16_t kTargetConnectOption = 0x3000;
constexpr UINT kFrameCommSettings = 30232;
constexpr int kColumnState = 3, kColumnTransfer = 4;
// The password column shows a mask: the numbers stay in memory.
constexpr char kPasswordMask[] = "****";

UINT CommDataMessage() { return AfxRegisterWindowMessage("VEL Comm Data"); }

CString HostOf(const ConnectInfo& site) { return CString(site.host, static_cast<int>(strnlen(site.host, sizeof site.host))); }

bool SameServer(const ConnectInfo& a, const ConnectInfo& b)
{
    return a.port == b.port && std::strncmp(a.host, b.host, sizeof a.host) == 0;
}

int Ask(CWnd* owner, LPCSTR text, UINT type)
{
    const DataMaintainServices& services = GetDataMaintainServices();
    return services.messageBox ? services.messageBox(owner, text, "提示", type) : owner->MessageBox(text, "提示", type);
}

uint16_t Read16(const uint8_t* at)
{
    uint16_t value;
    std::memcpy(&value, at, 2);
    return value;
}

}  // namespace

ForwardTarget::ForwardTarget() = default;
ForwardTarget::~ForwardTarget()
{
    if (comm) comm->CloseAllChannels();
    SecureZeroMemory(&site, sizeof site);
    SecureZeroMemory(&password, sizeof password);
}

BEGIN_MESSAGE_MAP(CDataToSrv, CVelBaseDialog)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommData)
    ON_BN_CLICKED(kDataToSrvConnectAll, OnConnectAll)
    ON_BN_CLICKED(kDataToSrvDisconnectAll, OnDisconnectAll)
    ON_BN_CLICKED(kDataToSrvConnect, OnConnectOne)
    ON_BN_CLICKED(kDataToSrvDisconnect, OnDisconnectOne)
    ON_BN_CLICKED(kDataToSrvAdd, OnAdd)
    ON_BN_CLICKED(kDataToSrvDelete, OnDelete)
    ON_BN_CLICKED(kDataToSrvDeleteAll, OnDeleteAll)
    ON_BN_CLICKED(kDataToSrvPassword, OnChangePassword)
    ON_BN_CLICKED(kDataToSrvLoad, OnLoad)
    ON_BN_CLICKED(kDataToSrvSave, OnSave)
END_MESSAGE_MAP()

CDataToSrv::CDataToSrv(CWnd* pOwner, CDataToSrv** ppSlot, const ConnectInfo* pSource)
    : CVelBaseDialog(kDataToSrvDialog, pOwner, ppSlot), m_ppSlot(ppSlot)
{
    if (pSource != nullptr && pSource->host[0] != '\0') {
        m_source = *pSource;
        m_bHasSource = true;
    }
    if (ppSlot != nullptr) *ppSlot = this;
    Create(kDataToSrvDialog, pOwner);
    if (GetSafeHwnd() != NULL) ShowWindowAnimated(SW_SHOW);
}

CDataToSrv::~CDataToSrv()
{
    m_targets.clear();
    SecureZeroMemory(&m_source, sizeof m_source);
}

BOOL CDataToSrv::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_list.SubclassDlgItem(kDataToSrvList, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const struct {
        const char* title;
        int width;
    } columns[] = {{"发送密码", 70}, {"目标地址", 100}, {"目标端口", 60}, {"连接信息", 130}, {"传输状态", 130}};
    for (int i = 0; i < 5; ++i) m_list.InsertColumn(i, columns[i].title, LVCFMT_LEFT, columns[i].width);
    m_targets.clear();
    return TRUE;
}

uint16_t CDataToSrv::Channel() const
{
    const int channel = CountConfiguredChannels();
    return static_cast<uint16_t>(channel > 0 ? channel : 1);
}

void CDataToSrv::AppendRow(const ForwardTarget& target)
{
    const int row = m_list.InsertItem(m_list.GetItemCount(), kPasswordMask);
    m_list.SetItemText(row, 1, HostOf(target.site));
    char port[16];
    std::snprintf(port, sizeof port, "%d", target.site.port);
    m_list.SetItemText(row, 2, port);
    m_list.SetItemText(row, kColumnState, "没有连接");
}

int CDataToSrv::AddTargetFromSite(const ConnectInfo& site, uint32_t password)
{
    for (const auto& target : m_targets)
        if (SameServer(target->site, site)) return 0;
    auto target = std::make_unique<ForwardTarget>();
    target->comm = std::make_unique<CommDataManager>();
    target->comm->AdoptCallingThread();
    target->comm->CreateMarketChannels(m_hWnd, CommDataMessage(), 1, 0, 1, 1, 1, 1, 0, nullptr);
    target->comm->SetTimersEnabled(false);
    target->site = site;
    target->site.extraAddress = 0;  // the extra data stays with the settings reader
    target->password = password;
    AppendRow(*target);
    m_targets.push_back(std::move(target));
    return 1;
}

int CDataToSrv::LoadTargets(const CString& file)
{
    if (file.IsEmpty()) return -1;
    OnDisconnectAll();
    ReleaseTargets();
    m_lastFile = file;
    CommSiteSettings settings;
    std::vector<CString> names;
    const int kind = Channel();
    settings.ListSites(names, kind, file);
    for (const CString& name : names) {
        ConnectInfo site{};
        if (settings.ReadSiteRecord(name, &site, kind, file) <= 0) continue;
        const int added = AddTargetFromSite(site);
        SecureZeroMemory(&site, sizeof site);
        if (added == 0) break;  // the first repeat ends the list
    }
    return TargetCount();
}

void CDataToSrv::SetPassword(int row, uint32_t password)
{
    if (row < 0 || row >= TargetCount()) return;
    m_targets[row]->password = password;
    m_list.SetItemText(row, 0, kPasswordMask);
}

CommConnection* CDataToSrv::TargetConnection(int row)
{
    if (row < 0 || row >= TargetCount() || !m_targets[row]->comm) return nullptr;
    return m_targets[row]->comm->GetLiveConnection(Channel());
}

void CDataToSrv::ConnectTarget(int row)
{
    if (row < 0 || row >= TargetCount()) return;
    ForwardTarget& target = *m_targets[row];
    target.comm->DisconnectAllChannels();
    LoginRecord login = {};
    std::memcpy(login.host, target.site.host, sizeof login.host);
    std::memcpy(login.userId, target.site.userId, sizeof login.userId);
    std::memcpy(login.password, target.site.password, sizeof login.password);
    login.port = target.site.port;
    CommDataManager::ConnectWithLogin(target.comm.get(), Channel(), 0, 0, &login, kTargetConnectOption);
    SecureZeroMemory(&login, sizeof login);
}

void CDataToSrv::DisconnectTarget(int row)
{
    if (row < 0 || row >= TargetCount()) return;
    m_targets[row]->comm->DisconnectAllChannels();
    m_list.SetItemText(row, kColumnState, "手动停止");
}

int CDataToSrv::ForwardPacket(int row, const uint8_t* packet, size_t length, uint16_t operation)
{
    CommConnection* live = TargetConnection(row);
    if (live == nullptr) {
        m_list.SetItemText(row, kColumnState, "没有连接！");
        return 0;
    }
    std::vector<uint8_t> envelope = BuildForwardPacket(m_targets[row]->password, operation, packet, length);
    if (envelope.empty()) return 0;
    const int sent = live->SendData(envelope.data(), static_cast<int>(envelope.size())) > 0 ? 1 : 0;
    SecureZeroMemory(envelope.data() + 4, 4);
    return sent;
}

int CDataToSrv::ForwardToAll(const uint8_t* packet, size_t length, uint16_t operation)
{
    int sent = 0;
    for (int row = 0; row < TargetCount(); ++row) sent += ForwardPacket(row, packet, length, operation);
    return sent;
}

bool CDataToSrv::AnyTargetConnected()
{
    for (int row = 0; row < TargetCount(); ++row)
        if (TargetConnection(row) != nullptr) return true;
    return false;
}

int CDataToSrv::FindTargetBySession(const CommNotify* pNotify)
{
    for (int row = 0; row < TargetCount(); ++row)
        if (CommConnection* own = m_targets[row]->comm->GetCommConnection(Channel()))
            if (own->IsNotifyFor(pNotify)) return row;
    return -1;
}

LRESULT CDataToSrv::OnCommData(WPARAM wParam, LPARAM lParam)
{
    // The record is an address: only a sender of this process may hand one over.
    if (!AcceptRegisteredMessage(m_hWnd, CommDataMessage(), wParam, lParam) || wParam != 0 || lParam == 0) return 0;
    const int row = FindTargetBySession(reinterpret_cast<CommNotify*>(lParam));
    if (row < 0) return 0;  // a session of no target
    return m_targets[row]->comm->OnCommNotify(this, wParam, lParam);
}

int CDataToSrv::OnQuoteNotify(WPARAM wParam, CommNotify* pNotify)
{
    const int row = wParam == 0 ? FindTargetBySession(pNotify) : -1;
    if (row < 0) return 0;
    switch (pNotify->event) {
    case kCommConnecting: m_list.SetItemText(row, kColumnState, "正在尝试连接..."); return 0;
    case kCommConnectingNow: m_list.SetItemText(row, kColumnState, "正在连接..."); return 0;
    case kCommFailed:
        if (pNotify->size >= kCommNotifyTextSize && pNotify->data != nullptr &&
            *static_cast<const char*>(pNotify->data) != '\0')
            m_list.SetItemText(row, kColumnState, CString("服务器无权访问：") + static_cast<const char*>(pNotify->data));
        else
            m_list.SetItemText(row, kColumnState, "不能够连接到服务器,请确认地址、端口是否正确！");
        return 0;
    case kCommLoggedIn: m_list.SetItemText(row, kColumnState, "连接成功!"); return 1;
    case kCommSending: {
        char counts[64], text[96];
        std::snprintf(counts, sizeof counts, "%i/%i", pNotify->done, pNotify->total);
        std::snprintf(text, sizeof text, "正在补数据: %s!", counts);
        m_list.SetItemText(row, kColumnTransfer, text);
        return 0;
    }
    case kCommReceived: {
        if (pNotify->size < kCommNotifyDataSize || pNotify->subKind != kCommComplete || pNotify->data == nullptr ||
            pNotify->done != pNotify->total)
            return 0;
        CommNotify copy = *pNotify;
        std::vector<uint8_t> inflated;
        bool allocated = false;
        const uint8_t* packet = DecompressPacket(copy, inflated, allocated);
        if (packet != nullptr && copy.done > 0) OnTargetAnswer(row, packet, static_cast<size_t>(copy.done));
        return 0;
    }
    case kCommIdle: {
        CWinThread* thread = AfxGetThread();
        MSG msg;
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (thread != nullptr) thread->PumpMessage();
            return 1;
        }
        LONG count = 0;
        while (thread != nullptr && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && thread->OnIdle(count++)) {
        }
        return 1;
    }
    default:
        return 0;
    }
}

void CDataToSrv::OnTargetAnswer(int row, const uint8_t* packet, size_t length)
{
    if (length < 4) return;
    const uint16_t type = Read16(packet);
    if (type == kDownloadNotice) {
        if (length < 20) return;
        uint32_t size;
        std::memcpy(&size, packet + 16, 4);
        if (size > length - 20) return;
        const void* zero = std::memchr(packet + 20, 0, size);
        const size_t textLength = zero ? static_cast<const uint8_t*>(zero) - (packet + 20) : size;
        ShowDownloadNotice(this, CString(reinterpret_cast<const char*>(packet + 20), static_cast<int>(textLength)));
        return;
    }
    if (type != kDownloadPacket || length < 18) return;
    const uint16_t sub = Read16(packet + 16);
    CString what;
    if ((sub == 1 || sub == 8) && length >= 16) {
        what = CString(reinterpret_cast<const char*>(packet + 10), static_cast<int>(strnlen(reinterpret_cast<const char*>(packet + 10), 6)));
    } else if (sub == 4 && length >= 282) {
        what = CString(reinterpret_cast<const char*>(packet + 26), static_cast<int>(strnlen(reinterpret_cast<const char*>(packet + 26), 256)));
    } else if (sub == 4096) {
        what = "顺利完成";
    } else {
        return;
    }
    if (TargetConnection(row) == nullptr) {
        m_list.SetItemText(row, kColumnState, "没有连接！");
        return;
    }
    m_list.SetItemText(row, kColumnState, CString("正在补数据: ") + what + "!");
}

int CDataToSrv::SelectedRow() const
{
    return m_list.GetSafeHwnd() != NULL ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CDataToSrv::OnConnectAll()
{
    for (int row = 0; row < TargetCount(); ++row) ConnectTarget(row);
}

void CDataToSrv::OnDisconnectAll()
{
    for (int row = 0; row < TargetCount(); ++row) DisconnectTarget(row);
}

void CDataToSrv::OnConnectOne() { ConnectTarget(SelectedRow()); }
void CDataToSrv::OnDisconnectOne() { DisconnectTarget(SelectedRow()); }

bool CDataToSrv::AskPassword(const char* titleFormat, const ForwardTarget& target, uint32_t* password)
{
    char title[256];
    std::snprintf(title, sizeof title, titleFormat, HostOf(target.site).GetString(), target.site.port);
    CDlgPublicInput input(this);
    // Typed masked: the number is a password.
    if (input.ShowModal(title, "请输入密码（数字）", "", nullptr, kPublicInputDigitsOnly | ES_PASSWORD) != IDOK)
        return false;
    *password = static_cast<uint32_t>(std::strtoul(input.m_strText, nullptr, 10));
    SecureZeroMemory(input.m_strText.GetBuffer(), input.m_strText.GetLength());
    input.m_strText.ReleaseBuffer(0);
    return true;
}

void CDataToSrv::OnAdd()
{
    if (!m_bHasSource) {
        Ask(this, "原始数据服务器为空...", MB_OK);
        return;
    }
    // The main connection's settings belong to the application thread: its page frame runs them.
    if (CZqChildFrame* frame = GetActiveChildFrame())
        if (const HWND target = frame->GetSafeHwnd()) ::SendMessageA(target, WM_COMMAND, kFrameCommSettings, 0);
    ForwardTarget candidate;
    CommSiteSettings settings;
    SiteCommonInfo common = {};
    settings.LoadCurrentSite(&candidate.site, Channel(), &common, CommDataManager::CommIniPath());
    SecureZeroMemory(&common, sizeof common);
    if (SameServer(candidate.site, m_source)) {
        Ask(this, "使用了和源相同地址,请重新设置...", MB_OK);
        return;
    }
    for (const auto& target : m_targets)
        if (SameServer(target->site, candidate.site)) return;
    uint32_t password = 0;
    AskPassword("输入%s:%d密码", candidate, &password);
    AddTargetFromSite(candidate.site, password);
}

void CDataToSrv::RemoveTarget(int row)
{
    if (row < 0 || row >= TargetCount()) return;
    m_targets.erase(m_targets.begin() + row);
    m_list.DeleteItem(row);
}

void CDataToSrv::OnDelete() { RemoveTarget(SelectedRow()); }

void CDataToSrv::ReleaseTargets()
{
    m_targets.clear();
    if (m_list.GetSafeHwnd() != NULL) m_list.DeleteAllItems();
}

void CDataToSrv::OnDeleteAll() { ReleaseTargets(); }

void CDataToSrv::OnChangePassword()
{
    const int row = SelectedRow();
    if (row < 0 || row >= TargetCount()) return;
    uint32_t password = 0;
    if (AskPassword("更新%s:%d密码", *m_targets[row], &password)) SetPassword(row, password);
}

void CDataToSrv::OnLoad()
{
    FileChoice choice;
    choice.open = true;
    choice.filter = "Config Files(*.ini)|*.ini|All files(*.*)|*.*||";
    choice.defaultExt = ".ini";
    choice.folder = GetFolderPath(4);
    choice.name = "Communication.ini";
    const DataMaintainServices& services = GetDataMaintainServices();
    CString file = choice.folder + "Communication.ini";
    if (services.chooseFile && services.chooseFile(this, choice) && !choice.name.IsEmpty()) file = choice.name;
    LoadTargets(file);
}

void CDataToSrv::OnSave() { Ask(this, "暂不支持保存", MB_OK); }

void CDataToSrv::OnOK() { ReleaseTargets(); }

void CDataToSrv::OnCancel()
{
    ReleaseTargets();
    DestroyWindow();
}

void CDataToSrv::PostNcDestroy()
{
    // The base clears the owner's slot and deletes the window.
    CVelBaseDialog::PostNcDestroy();
}
