#include "commlib/DataForwardCenter.h"

#include <atomic>
#include <vector>
#include "commlib/ForwardCenterData.h"
#include "commlib/PacketCompression.h"
#include "commlib/StockListComposite.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/Channels.h"
#include "shared/market/CommLibrary.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

constexpr UINT_PTR kStartTimer = 1;
constexpr UINT kStartDelayMs = 2000;
constexpr UINT kAddressEdit = 11041;
constexpr UINT kPortEdit = 1002;
constexpr UINT kStatusEdit = 11042;
constexpr UINT kConnectButton = 11043;
constexpr uint16_t kConnectOptions = 0x1000;
constexpr uint32_t kRealtimeData = 0x100001;
constexpr uint32_t kCodeList = 0x100002;
constexpr uint32_t kRegisterWindow = 0x100003;
constexpr uint32_t kUnregisterWindow = 0x100004;
constexpr uint32_t kInfoFile = 0x100006;
constexpr size_t kStockSelectionSize = 74;  // selector, word, and 12 words ended by 0 from 48
const char kCommSection[] = "通讯设置";
const char kMessageSection[] = "通讯消息";

std::atomic<uint32_t> g_nextOwnerId{1};

HWND WindowOf(INT_PTR value)
{
    return reinterpret_cast<HWND>(value);
}

} // namespace

BEGIN_MESSAGE_MAP(DataForwardCenter, CVelBaseDialog)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommData)
    ON_WM_TIMER()
    ON_BN_CLICKED(kConnectButton, OnConnectButton)
END_MESSAGE_MAP()

DataForwardCenter::DataForwardCenter(CWnd* parent)
    : CVelBaseDialog(IDD_DATA_FORWARD_CENTER, parent), m_ownerId(g_nextOwnerId.fetch_add(1))
{
    // The channel reaches the library through its binder: this very library, from its folder.
    CommLibrary::SetLibraryFolder(GetModuleFolder());
    if (Create(IDD_DATA_FORWARD_CENTER, parent))
        ShowWindow(SW_SHOWMINNOACTIVE);
}

DataForwardCenter::~DataForwardCenter()
{
    Close();
    if (m_hWnd != nullptr)
        DestroyWindow();
}

UINT DataForwardCenter::CommDataMessage()
{
    static const UINT id = AfxRegisterWindowMessage("VEL Comm Data");
    return id;
}

BOOL DataForwardCenter::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_status.SubclassDlgItem(kStatusEdit, this);
    m_iniPath = GetFolderPath(kFolderSetting) + "DataInterface.ini";
    m_initFile = GetModuleFolder() + "init.dat";
    const CString address = ReadProfileStringOr(kCommSection, "地址", "127.0.0.1", m_iniPath).Left(127);
    const CString port = ReadProfileStringOr(kCommSection, "端口", "8001", m_iniPath);
    SetDlgItemText(kAddressEdit, address);
    SetDlgItemText(kPortEdit, port);
    lstrcpynA(m_login.host, address, sizeof m_login.host);
    m_login.port = static_cast<uint16_t>(atoi(port));
    m_manager.CreateMarketChannels(m_hWnd, CommDataMessage(), 1, 0, 0, 0, 0, 0, 0, nullptr);
    CString text;
    text.Format("%i", static_cast<int>(HandleToLong(m_hWnd)));
    WriteProfileString(kMessageSection, "窗口句柄", text, m_iniPath);
    text.Format("%i", static_cast<int>(CommDataMessage()));
    WriteProfileString(kMessageSection, "消息ID", text, m_iniPath);
    SetTimer(kStartTimer, kStartDelayMs, nullptr);
    return TRUE;
}

void DataForwardCenter::OnTimer(UINT_PTR id)
{
    if (id != kStartTimer)
        return;
    KillTimer(kStartTimer);
    if (!m_connectStarted)
        Connect();
}

void DataForwardCenter::OnConnectButton()
{
    Connect();
}

void DataForwardCenter::Connect()
{
    m_connectStarted = 1;
    m_manager.Reconnect(kAllChannels);
    CString address, port;
    GetDlgItemText(kAddressEdit, address);
    GetDlgItemText(kPortEdit, port);
    lstrcpynA(m_login.host, address, sizeof m_login.host);
    m_login.port = static_cast<uint16_t>(atoi(port));
    WriteProfileString(kCommSection, "地址", address, m_iniPath);
    WriteProfileString(kCommSection, "端口", port, m_iniPath);
    CommDataManager::ConnectWithLogin(&m_manager, kChannelQuotes, 0, 0, &m_login, kConnectOptions);
    SetStatus("连接");
}

void DataForwardCenter::Close()
{
    if (m_hWnd != nullptr)
        KillTimer(kStartTimer);
    m_manager.SetTimersEnabled(false);
    m_windows.RemoveAll();
    m_manager.Reconnect(kAllChannels);
    m_manager.CloseAllChannels();
}

CString DataForwardCenter::StatusText() const
{
    CString text;
    if (m_status.m_hWnd != nullptr)
        m_status.GetWindowText(text);
    return text;
}

void DataForwardCenter::SetStatus(const CString& text)
{
    if (m_status.m_hWnd != nullptr)
        m_status.SetWindowText(text);
}

LRESULT DataForwardCenter::OnCommData(WPARAM wParam, LPARAM lParam)
{
    // Both forms carry an address: only a sender of this process is believed.
    if (lParam == 0 || !AfxCameFromThisProcess(m_hWnd, CommDataMessage(), wParam, lParam))
        return 0;
    if (wParam == CommDataMessage())
        return ExecuteCommand(*reinterpret_cast<const TavoCommand*>(lParam));
    return m_manager.OnCommNotify(&m_sink, wParam, lParam);
}

int DataForwardCenter::Sink::OnQuoteNotify(WPARAM wParam, CommNotify* notify)
{
    return wParam == 0 && notify != nullptr ? centre_.OnChannelNotify(*notify) : 0;
}

int DataForwardCenter::OnChannelNotify(const CommNotify& notify)
{
    switch (notify.event) {
    case kCommConnecting:
        SetStatus("正在尝试连接...");
        return 0;
    case kCommFailed: {
        const char* reason = notify.size >= kCommNotifyTextSize ? static_cast<const char*>(notify.data) : nullptr;
        SetStatus(reason != nullptr && *reason != '\0' ? CString("服务器无权访问，原因：") + reason
                                                       : CString("不能够连接到服务器,请确认地址、端口是否正确！"));
        return 0;
    }
    case kCommLoggedIn: {
        if (CommConnection* c = m_manager.GetCommConnection(kChannelQuotes)) {
            const std::vector<uint8_t> request = BuildForwardInitRequest(kServerQuotes);
            c->SendData(request.data(), static_cast<int>(request.size()));
        }
        return 1;
    }
    case kCommReceived:
        if (notify.subKind == kCommComplete && notify.size >= kCommNotifyDataSize && notify.data != nullptr &&
            notify.total > 0)
            OnPacket(static_cast<const uint8_t*>(notify.data), static_cast<size_t>(notify.total));
        return 0;
    default:
        return 0;
    }
}

void DataForwardCenter::OnPacket(const uint8_t* packet, size_t length)
{
    std::vector<uint8_t> inflated;
    const InflateResult inflate = InflatePacket(packet, length, inflated);
    if (inflate == InflateResult::Bad)
        return;
    if (inflate == InflateResult::Inflated) {
        packet = inflated.data();
        length = inflated.size();
    }
    if (length < 2)
        return;
    switch (ReadU16(packet)) {
    case 0x0101:
        ApplyForwardInitAnswer(packet, length);
        SetStatus("收到初始化数据-连接成功");
        break;
    case 0x0201:
    case 0x0A01:
        SetStatus("收到实时数据");
        ForwardRealtime(packet, length);
        break;
    case 0x0503:
        SaveInfoFile(packet, length);
        break;
    default:
        break;
    }
}

bool DataForwardCenter::WriteInitFile(const std::string& text)
{
    return WriteFileAside(m_initFile, text.data(), text.size());
}

void DataForwardCenter::ForwardRealtime(const uint8_t* answer, size_t length)
{
    std::string text;
    if (!BuildRealtimeText(answer, length, text)) {
        SetStatus("收到实时数据-error");
        return;
    }
    if (!WriteInitFile(text)) {
        SetStatus("收到实时数据-文件打不开");
        return;
    }
    CString count;
    count.Format("窗口数：%i", static_cast<int>(m_windows.GetCount()));
    SetStatus(count);
    NotifyWindows(kRealtimeData, true);
    DeleteFileA(m_initFile);
}

void DataForwardCenter::SaveInfoFile(const uint8_t* answer, size_t length)
{
    CString name;
    const uint8_t* data = nullptr;
    size_t size = 0;
    const CString folder = GetModuleFolder() + "LMEDATA\\";
    CreateDirectoryA(folder, nullptr);
    if (!ReadInfoFileAnswer(answer, length, name, data, size) || !WriteFileAside(folder + name, data, size)) {
        SetStatus("收到实时数据-文件打不开");
        return;
    }
    NotifyWindows(kInfoFile, false);
}

void DataForwardCenter::NotifyWindows(WPARAM code, bool send)
{
    for (POSITION pos = m_windows.GetStartPosition(); pos != nullptr;) {
        void* key = nullptr;
        void* value = nullptr;
        m_windows.GetNextAssoc(pos, key, value);
        HWND window = static_cast<HWND>(key);
        if (!::IsWindow(window)) {
            SetStatus("不是有效窗口");
            continue;
        }
        SetStatus("转发数据");
        const LPARAM own = reinterpret_cast<LPARAM>(window);
        if (send)
            ::SendMessageA(window, CommDataMessage(), code, own);
        else
            ::PostMessageA(window, CommDataMessage(), code, own);
    }
}

int DataForwardCenter::ExecuteCommand(const TavoCommand& command)
{
    switch (command.code) {
    case kRealtimeData:
        SendQuoteRequest(command);
        break;
    case kCodeList:
        SendCodeList(command);
        break;
    case kRegisterWindow:
        if (command.c != 0)
            m_windows.SetAt(WindowOf(command.c), WindowOf(command.c));
        break;
    case kUnregisterWindow:
        m_windows.RemoveKey(WindowOf(command.c));
        break;
    case kInfoFile:
        SendInfoFileRequest(command);
        break;
    default:
        break;
    }
    return 0;
}

void DataForwardCenter::SendQuoteRequest(const TavoCommand& command)
{
    CommConnection* c = m_manager.GetLiveConnection(kChannelQuotes);
    if (command.a == 0 || command.b <= 0 || c == nullptr)
        return;
    const auto* keys = reinterpret_cast<const StockKey*>(command.a);
    const size_t n = static_cast<size_t>(command.b);
    for (size_t i = 0; i < n; ++i) {
        CString text;
        text.Format("%i,%s", static_cast<int>(keys[i].type), (LPCSTR)keys[i].GetCode());
        SetStatus(text);
    }
    std::vector<uint8_t> composite;
    if (!BuildStockListComposite(0x0201, keys, n, composite))
        return;
    c->SendData(composite.data(), static_cast<int>(composite.size()));
    SetStatus("发送请求数据");
}

void DataForwardCenter::SendCodeList(const TavoCommand& command)
{
    if (command.a == 0 || command.b <= 0)
        return;
    const std::vector<const StockEntry*> stocks = CollectForwardStocks(
        reinterpret_cast<const uint8_t*>(command.a), kStockSelectionSize, [this](const CString& t) { SetStatus(t); });
    if (stocks.empty()) {
        SetStatus("没有数据");
        return;
    }
    if (WriteInitFile(BuildCodeListText(stocks))) {
        HWND window = WindowOf(command.c);
        if (::IsWindow(window)) {
            ::SendMessageA(window, CommDataMessage(), kCodeList, reinterpret_cast<LPARAM>(window));
            SetStatus("返回OK");
        }
    }
    DeleteFileA(m_initFile);
}

void DataForwardCenter::SendInfoFileRequest(const TavoCommand& command)
{
    if (command.b <= 0 || command.a == 0)
        return;
    const CString prefix = ReadProfileStringOr(kCommSection, "LME路径", "", m_iniPath);
    SetStatus(prefix);
    CommConnection* c = m_manager.GetLiveConnection(kChannelQuotes);
    if (c == nullptr)
        return;
    const std::vector<uint8_t> request = BuildInfoFileRequest(reinterpret_cast<const char*>(command.a),
                                                              static_cast<size_t>(command.b), prefix, m_ownerId);
    c->SendData(request.data(), static_cast<int>(request.size()));
    SetStatus("发送请求数据");
}
