#include "tickdesk/shell/DlgAutoUpdatePrompt.h"
#include <commctrl.h>
#include <algorithm>
#include <cstring>
#include <ctime>
#include "chartlib/objects/CompositeRequest.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/RegisteredMessage.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/SignedUpdate.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/frame/DecompressPacket.h"
#include "tickdesk/globals/RegisteredMessages.h"

IMPLEMENT_DYNAMIC(CDlgAutoUpdatePrompt, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgAutoUpdatePrompt, CVelBaseDialog)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommData)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

const char kUpdateSection[] = "更新设置";
const char kAskKey[] = "是否更新";
const char kRemindKey[] = "下次更新提示时间";
constexpr int kTagAt = static_cast<int>(kUpdateFileTagAt);
constexpr int kLengthAt = static_cast<int>(kUpdateFileBodyLengthAt);
constexpr int kNameAt = static_cast<int>(kUpdateFileNameAt);
constexpr int kNameBytes = static_cast<int>(kUpdateFileNameBytes);
constexpr int kDataLengthAt = static_cast<int>(kUpdateAnswerLengthAt);

int g_today = 0;
HWND g_mainWindow = nullptr;
HINSTANCE g_instance = nullptr;

int Today()
{
    if (g_today)
        return g_today;
    std::time_t now = std::time(nullptr);
    std::tm local = *std::localtime(&now);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

CString UpdateIniPath()
{
    return CString(GetFolderPath(kFolderSetting)) + "update.ini";
}

} // namespace

HWND GetUpdateMainWindow() { return g_mainWindow; }
HINSTANCE GetUpdateInstance() { return g_instance; }

void StoreUpdateLaunchTargets(HWND mainWindow, HINSTANCE instance)
{
    g_mainWindow = mainWindow;
    g_instance = instance;
}

CDlgAutoUpdatePrompt::CDlgAutoUpdatePrompt(const UpdateFileLists* lists, CWnd** ppThreadMainWnd)
    : CVelBaseDialog(kUpdatePromptDialog, nullptr), m_lists(lists), m_ppThreadMainWnd(ppThreadMainWnd)
{
}

CDlgAutoUpdatePrompt::~CDlgAutoUpdatePrompt() = default;

void CDlgAutoUpdatePrompt::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    if (!m_list.m_hWnd)
        m_list.SubclassDlgItem(kUpdateFileList, this);
    if (!m_status.m_hWnd)
        m_status.SubclassDlgItem(kUpdateStatusBox, this);
    if (!m_progress.m_hWnd)
        m_progress.SubclassDlgItem(kUpdateProgressBar, this);
}

int CDlgAutoUpdatePrompt::DateAWeekAfter(int yyyymmdd)
{
    std::tm t = {};
    t.tm_year = yyyymmdd / 10000 - 1900;
    t.tm_mon = yyyymmdd / 100 % 100 - 1;
    t.tm_mday = yyyymmdd % 100 + 7;
    t.tm_hour = 12;  // clear of daylight-saving edges
    std::mktime(&t);
    return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
}

void CDlgAutoUpdatePrompt::SetTodayForTests(int yyyymmdd) { g_today = yyyymmdd; }

CString CDlgAutoUpdatePrompt::FindVersion(const std::vector<UpdateFileVersion>& list, const CString& name)
{
    if (name.IsEmpty())
        return CString();
    for (const UpdateFileVersion& v : list) {
        if (v.name.CompareNoCase(name) == 0)
            return CString(v.version, static_cast<int>(strnlen(v.version, sizeof v.version - 1)));
    }
    return CString();
}

BOOL CDlgAutoUpdatePrompt::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    for (const char* item : {"立刻升级程序", "暂不升级程序", "不升级，并且一周内不再提示", "不升级，并且以后不再提示"})
        ::SendDlgItemMessageA(m_hWnd, kUpdateChoiceCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    ::SendDlgItemMessageA(m_hWnd, kUpdateChoiceCombo, CB_SETCURSEL, 0, 0);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    m_list.InsertColumn(0, " ", LVCFMT_CENTER, 10);
    m_list.InsertColumn(1, "程序名称", LVCFMT_LEFT, 110);
    m_list.InsertColumn(2, "当前版本", LVCFMT_LEFT, 90);
    m_list.InsertColumn(3, "升级版本", LVCFMT_LEFT, 90);
    m_list.InsertColumn(4, "可用最低版本", LVCFMT_LEFT, 90);
    if (m_lists) {
        int row = 0;
        for (const CString& name : m_lists->names) {
            // The names become SelfTemp\ + name: a row that is no plain name is dropped.
            if (!IsPlainFileName(name)) {
                m_rejected += (m_rejected.IsEmpty() ? "" : ", ") + name;
                continue;
            }
            CString number;
            number.Format("%d", row + 1);
            m_list.InsertItem(row, number);
            m_list.SetItemText(row, 1, name);
            CString installed = FindVersion(m_lists->installed, name);
            m_list.SetItemText(row, 2, installed.GetLength() > 3 ? installed.Mid(3) : CString());
            m_list.SetItemText(row, 3, FindVersion(m_lists->offered, name));
            m_list.SetItemText(row, 4, FindVersion(m_lists->lowest, name));
            ++row;
        }
    }
    if (!m_rejected.IsEmpty())
        SetStatus("升级列表中的文件名称不正确，已忽略：" + m_rejected);
    m_comm.CreateMarketChannels(m_hWnd, AfxRegisterWindowMessage("VEL Comm Data"), 1, 0, 1, 1, 1, 1, 1, nullptr);
    return TRUE;
}

int CDlgAutoUpdatePrompt::SaveUpdateChoice()
{
    UpdateData(TRUE);
    CString ini = UpdateIniPath();
    int choice = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kUpdateChoiceCombo, CB_GETCURSEL, 0, 0));
    WriteProfileInt(kUpdateSection, kAskKey, 1, ini);
    if (choice == kUpdateNow)
        WriteProfileInt(kUpdateSection, kRemindKey, 0, ini);
    else if (choice == kPutOff)
        WriteProfileInt(kUpdateSection, kRemindKey, -1, ini);
    else if (choice == kPutOffAWeek)
        WriteProfileInt(kUpdateSection, kRemindKey, DateAWeekAfter(Today()), ini);
    return choice;
}

void CDlgAutoUpdatePrompt::OnOK()
{
    if (SaveUpdateChoice() != kUpdateNow) {
        OnCancel();
        return;
    }
    m_bDownloading = 1;
    m_channel = static_cast<uint16_t>(CountConfiguredChannels());
    CommDataManager::ConnectWithLogin(&m_comm, m_channel, 0, 0, nullptr, 0x1000);
    m_progress.SetPos(0);
}

void CDlgAutoUpdatePrompt::OnClose() { OnCancel(); }

void CDlgAutoUpdatePrompt::OnCancel()
{
    m_comm.Reconnect(kAllChannels, nullptr);
    DestroyWindow();
}

void CDlgAutoUpdatePrompt::PostNcDestroy()
{
    if (m_ppThreadMainWnd)
        *m_ppThreadMainWnd = nullptr;
    m_comm.CloseAllChannels();
    delete this;
}

void CDlgAutoUpdatePrompt::SetStatus(const CString& text)
{
    if (m_status.m_hWnd)
        m_status.SetWindowText(text);
}

CString CDlgAutoUpdatePrompt::StatusText() const
{
    CString text;
    if (m_status.m_hWnd)
        m_status.GetWindowText(text);
    return text;
}

LRESULT CDlgAutoUpdatePrompt::OnCommData(WPARAM wParam, LPARAM lParam)
{
    // The record is an address: only a sender of this process may hand one over.
    if (!AcceptRegisteredMessage(m_hWnd, AfxRegisterWindowMessage("VEL Comm Data"), wParam, lParam))
        return 0;
    auto* notify = reinterpret_cast<CommNotify*>(lParam);
    // The closed notice is posted with a record of its own, released by its receiver.
    struct PostedRelease {
        bool posted;
        LPARAM record;
        ~PostedRelease() { if (posted) ReleasePostedCommNotify(record); }
    } release{IsPostedCommNotify(wParam, notify), lParam};
    if (wParam != 0 || !m_bDownloading || !notify)
        return 0;
    switch (notify->event) {
    case kCommConnecting:
        SetStatus("正在尝试连接...");
        return 0;
    case kCommFailed:
        if (notify->size >= kCommNotifyTextSize && notify->data && *static_cast<const char*>(notify->data))
            SetStatus(CString("服务器无权访问，原因：") + static_cast<const char*>(notify->data));
        else
            SetStatus("不能够连接到服务器,请确认地址、端口是否正确！");
        return 0;
    case kCommConnectingNow:
        SetStatus("正在连接...");
        return 0;
    case kCommLoggedIn:
        SetStatus("正在下载...");
        RequestFiles();
        return 1;
    case kCommReceived:
        if (notify->size >= kCommNotifyDataSize)
            OnDataNotify(*notify);
        return 0;
    case kCommIdle:
        RunIdle();
        return 1;
    default:
        return 0;
    }
}

void CDlgAutoUpdatePrompt::RequestFiles()
{
    CommConnection* connection = m_comm.GetCommConnection(m_channel);
    if (!connection)
        return;
    m_log.Empty();
    m_pending.clear();
    m_received.clear();
    std::vector<CompositeEntry> requests;
    std::vector<CString> names;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        names.push_back(m_list.GetItemText(row, 1));
    if (names.empty())
        return;
    // The update's signed manifest comes with its files.
    for (const char* extra : {kManifestFileName, kSignatureFileName}) {
        bool listed = std::any_of(names.begin(), names.end(), [&](const CString& n) { return n.CompareNoCase(extra) == 0; });
        if (!listed)
            names.push_back(extra);
    }
    for (const CString& name : names) {
        std::vector<uint8_t> request = BuildFileRequest(name);
        if (!request.empty())
            requests.push_back(std::move(request));
    }
    std::vector<uint8_t> envelope;
    if (requests.empty() || !BuildCompositeRequest(requests, false, 1, 0, envelope))
        return;
    SendToServer(connection, envelope.data(), static_cast<int>(envelope.size()));
}

bool CDlgAutoUpdatePrompt::SendToServer(CommConnection* connection, const uint8_t* data, int length)
{
    return connection->SendData(data, length) != 0;
}

std::vector<uint8_t> CDlgAutoUpdatePrompt::BuildFileRequest(const CString& name)
{
    if (!IsPlainFileName(name)) {
        SetStatus("升级列表中的文件名称不正确，已忽略：" + name);
        return {};
    }
    std::vector<uint8_t> request(kFileRequestSize, 0);
    // The server echoes the tag: a small number of the pending entry, looked up on return.
    uint32_t tag = m_nextTag++;
    if (m_nextTag == 0)
        m_nextTag = 1;
    m_pending.push_back({tag, name});
    PutValue<uint16_t>(request.data(), 0, kFileRequestType);
    PutValue<uint32_t>(request.data(), kTagAt, tag);
    PutValue<uint16_t>(request.data(), kLengthAt, kUpdateFileBodyLength);
    std::memcpy(request.data() + kNameAt, name.GetString(), std::min(name.GetLength(), kNameBytes));
    return request;
}

void CDlgAutoUpdatePrompt::OnDataNotify(CommNotify& notify)
{
    const auto* packet = static_cast<const uint8_t*>(notify.data);
    if (packet && notify.done >= 2) {
        uint16_t type = ReadU16(packet);
        if (type >= 0x0100 && type <= 0x8FFF && notify.total != 0) {
            double percent = static_cast<double>(notify.done) / notify.total * 100.0;
            m_progress.SetPos(static_cast<int>(std::clamp(percent, 0.0, 100.0)));
        }
    }
    if (notify.subKind != kCommComplete)
        return;
    // The log collects the failures of this one answer.
    m_log.Empty();
    std::vector<uint8_t> buffer;
    bool allocated = false;
    CommNotify copy = notify;
    const uint8_t* answer = DecompressPacket(copy, buffer, allocated);
    if (!answer)
        return;
    SaveDownloadedFile(answer, copy.done);
    if (!m_log.IsEmpty())
        SetStatus(m_log);
}

void CDlgAutoUpdatePrompt::SaveDownloadedFile(const uint8_t* answer, int length)
{
    if (!answer || !FitsIn(length, 0, 2) || ReadU16(answer) != kFileRequestType)
        return;
    // The data length is bounded by the bytes that arrived.
    if (!FitsIn(length, 0, kFileAnswerDataAt)) {
        m_log += "无效返回\r\n";
        return;
    }
    uint32_t tag = ValueAt<uint32_t>(answer, kTagAt);
    int32_t dataLength = ValueAt<int32_t>(answer, kDataLengthAt);
    if (tag == 0 || dataLength < 0 || !FitsIn(length, kFileAnswerDataAt, static_cast<size_t>(dataLength))) {
        m_log += "无效返回\r\n";
        return;
    }
    if (dataLength == 0) {
        m_log += "服务器传过来数据为空!\r\n";
        return;
    }
    auto entry = std::find_if(m_pending.begin(), m_pending.end(), [tag](const PendingFile& p) { return p.tag == tag; });
    if (entry == m_pending.end() || entry->name.IsEmpty()) {
        m_log += "没有找到文件名称\r\n";
        return;
    }
    CString name = entry->name;
    CString path = CString(GetFolderPath(kFolderSelfTemp)) + name;
    // Written beside and moved over once whole; a file that cannot be saved stays pending.
    if (!WriteFileAside(path, answer + kFileAnswerDataAt, static_cast<size_t>(dataLength))) {
        m_log += "文件不能够保存\r\n" + path + "\r\n";
        return;
    }
    m_pending.erase(entry);
    m_received.push_back(name);
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (m_list.GetItemText(row, 1).CompareNoCase(name) == 0) {
            m_list.DeleteItem(row);
            break;
        }
    }
    if (g_mainWindow && m_pending.empty())
        LaunchSetupAndExit();
}

void CDlgAutoUpdatePrompt::LaunchSetupAndExit()
{
    if (!g_mainWindow || !g_instance)
        return;
    if (!m_rejected.IsEmpty()) {
        SetStatus("升级列表中的文件名称不正确，未启动升级程序：" + m_rejected);
        return;
    }
    char module[MAX_PATH] = "";
    ::GetModuleFileNameA(g_instance, module, MAX_PATH);
    CString program(module);
    int slash = program.ReverseFind('\\');
    program = program.Mid(slash + 1);
    CString why;
    if (!LaunchVerifiedSetup(GetModuleFolder(), m_received, program, why)) {
        m_log += why + "\r\n";
        SetStatus("升级文件校验失败，未启动升级程序：" + why);
        return;
    }
    ::PostMessageA(g_mainWindow, WM_COMMAND, kAppExitCommand, 0);
}

void CDlgAutoUpdatePrompt::RunIdle()
{
    CWinThread* thread = AfxGetThread();
    if (!thread)
        return;
    MSG msg;
    LONG count = 0;
    while (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && thread->OnIdle(count++)) {
    }
}
