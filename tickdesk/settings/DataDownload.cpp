#include "tickdesk/settings/DataDownload.h"
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/WizardKeyRecord.h"
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/InProcessMessage.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockCompare.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/frame/DecompressPacket.h"
#include "tickdesk/reports/ServerEdition.h"
#include "tickdesk/settings/DataMaintainServices.h"
#include "tickdesk/settings/DataToSrv.h"
#include "tickdesk/settings/DownloadNoticeWindow.h"
#include "tickdesk/settings/DownloadRequest.h"
#include "tickdesk/settings/ServerDataFiles.h"
#include "tickdesk/tools/ToolFrameServices.h"

namespace {

constexpr int32_t kCommConnectingNow = 256;
constexpr int32_t kCommIdle = 512;
constexpr uint16_t kDownloadConnectOption = 4096;

std::atomic<int> g_openWindows{0};
std::atomic<bool> g_closeMain{false};
std::atomic<HWND> g_closeTarget{NULL};
std::atomic<uint32_t> g_nextRequester{1};
constexpr WPARAM kWizardAnswer = 515;
constexpr UINT kFrameCommSettings = 30232;

// The folders and options of "设置数据存放路径", shared by every download window's thread.
std::mutex g_pathLock;
DownloadPathSettings& PathSettingsLocked()
{
    static DownloadPathSettings settings = [] {
        DownloadPathSettings s;
        s.noTodaySupplement = 1;  // "不补充当日数据" is on until the user says otherwise
        return s;
    }();
    return settings;
}

CString WithBackslash(CString folder)
{
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\') folder += "\\";
    return folder;
}

UINT CommDataMessage() { return AfxRegisterWindowMessage("VEL Comm Data"); }

int MarketStockCount(MarketType word)
{
    MarketInfo* market = FindMarketInfo(word);
    return market != nullptr ? market->GetStockCount() : 0;
}

HWND MainWindowOfProgram()
{
    if (HWND target = g_closeTarget.load()) return target;
    CWnd* main = GetTransferMainWindow();
    return main != nullptr ? main->GetSafeHwnd() : NULL;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDataDownload, CVelBaseDialog)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommData)
    ON_BN_CLICKED(kDownloadStart, OnStart)
    ON_BN_CLICKED(kDownloadFillAll, OnFillAll)
    ON_BN_CLICKED(kDownloadCloseMain, OnCloseMain)
    ON_BN_CLICKED(kDownloadNew, OnNewDownload)
    ON_BN_CLICKED(kDownloadHideMain, OnHideMain)
    ON_BN_CLICKED(kDownloadReconnect, OnReconnect)
    ON_CBN_SELCHANGE(kDownloadOperation, OnOperationChange)
    ON_BN_CLICKED(kDownloadAddStock, OnAddStock)
    ON_BN_CLICKED(kDownloadCommSettings, OnCommSettings)
    ON_BN_CLICKED(kDownloadPaths, OnPathSettings)
    ON_REGISTERED_MESSAGE_NAME("Compile Drag Data", OnCompileDragData)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDataDownload::CDataDownload(CWnd* pParent)
    : CVelBaseDialog(kDataDownloadDialog, pParent),
      m_session(0, &MarketStockCount),
      m_nRequester(g_nextRequester.fetch_add(1))
{
    // The requester word is a number of this window, never its address.
    m_session = DataDownloadSession(m_nRequester, &MarketStockCount);
    ++g_openWindows;
}

CDataDownload::~CDataDownload()
{
    for (StockKey* key : m_keys) delete key;
    SecureZeroMemory(&m_site, sizeof(m_site));
}

DownloadPathSettings CDataDownload::PathSettings()
{
    std::lock_guard<std::mutex> lock(g_pathLock);
    return PathSettingsLocked();
}

void CDataDownload::SetPathSettings(const DownloadPathSettings& settings)
{
    std::lock_guard<std::mutex> lock(g_pathLock);
    PathSettingsLocked() = settings;
}

void CDataDownload::SetCloseTarget(HWND hWnd) { g_closeTarget = hWnd; }
int CDataDownload::OpenCount() { return g_openWindows.load(); }
void CDataDownload::SetCloseMainFlag(bool bSet) { g_closeMain = bSet; }
bool CDataDownload::CloseMainFlag() { return g_closeMain.load(); }

CWnd* CDataDownload::CreateOnThread()
{
    if (!Create(kDataDownloadDialog, nullptr)) return nullptr;
    ShowWindowAnimated(SW_SHOW);
    return this;
}

BOOL CDataDownload::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_tree.SubclassDlgItem(kDownloadTree, this);
    CComboBox* list = static_cast<CComboBox*>(GetDlgItem(kDownloadOperation));
    const bool server = IsServerEdition() != 0;
    for (int code : ListedDownloadCodes(server)) {
        const DownloadOperation* op = FindDownloadOperation(code);
        const int at = list->AddString(op != nullptr ? op->text : std::string(54, '-').c_str());
        list->SetItemData(at, static_cast<DWORD_PTR>(code));
        if (code == 104) list->SetCurSel(at);
    }
    if (!server) GetDlgItem(kDownloadPaths)->ShowWindow(SW_HIDE);
    CheckDlgButton(kDownloadFillAll, BST_CHECKED);
    CheckDlgButton(kDownloadCloseMain, g_closeMain ? BST_CHECKED : BST_UNCHECKED);
    EnableControls();

    m_comm.AdoptCallingThread();
    m_comm.CreateMarketChannels(m_hWnd, CommDataMessage(), 1, 0, 1, 1, 1, 1, 0, nullptr);
    m_comm.SetTimersEnabled(false);
    LoadServer();
    Connect();

    const CString realTime = GetFolderPath(21) + "时时数据路径\\";
    CreateFolderPath(realTime, true);
    m_filing.realTimeFolder = realTime;
    return TRUE;
}

void CDataDownload::LoadServer()
{
    const int channel = CountConfiguredChannels();
    m_nChannel = static_cast<uint16_t>(channel > 0 ? channel : 1);
    SecureZeroMemory(&m_site, sizeof(m_site));
    CommSiteSettings settings;
    SiteCommonInfo common = {};
    settings.LoadCurrentSite(&m_site, m_nChannel, &common, CommDataManager::CommIniPath());
    SecureZeroMemory(&common, sizeof(common));
}

void CDataDownload::Connect()
{
    m_bLoggedIn = false;
    CString caption;
    const CString host(m_site.host, static_cast<int>(strnlen(m_site.host, sizeof(m_site.host))));
    caption.Format("从 %s:%i 下载", host.GetString(), m_site.port);
    SetWindowText(caption);
    LoginRecord login = {};
    std::memcpy(login.host, m_site.host, sizeof(login.host));
    std::memcpy(login.userId, m_site.userId, sizeof(login.userId));
    std::memcpy(login.password, m_site.password, sizeof(login.password));
    login.port = m_site.port;
    CommDataManager::ConnectWithLogin(&m_comm, m_nChannel, 0, 0, &login, kDownloadConnectOption);
    SecureZeroMemory(&login, sizeof(login));
}

LRESULT CDataDownload::OnCommData(WPARAM wParam, LPARAM lParam)
{
    // The record is an address: only a sender of this process may hand one over.
    if (!AcceptRegisteredMessage(m_hWnd, CommDataMessage(), wParam, lParam)) return 0;
    return m_comm.OnCommNotify(this, wParam, lParam);
}

int CDataDownload::OnQuoteNotify(WPARAM wParam, CommNotify* pNotify)
{
    if (wParam != 0 || pNotify == nullptr) return 0;
    CommConnection* own = m_comm.GetCommConnection(m_nChannel);
    const bool mine = own != nullptr && own->IsNotifyFor(pNotify);
    // Only the notices of this window's own link: any other session's are not its business.
    if (!mine && pNotify->event != kCommIdle) return 0;
    switch (pNotify->event) {
    case kCommConnecting: SetLine(kDownloadMessage, "正在尝试连接..."); return 0;
    case kCommConnectingNow: SetLine(kDownloadMessage, "正在连接..."); return 0;
    case kCommFailed:
        if (mine) m_bLoggedIn = false;
        if (pNotify->size >= kCommNotifyTextSize && pNotify->data != nullptr &&
            *static_cast<const char*>(pNotify->data) != '\0')
            SetLine(kDownloadMessage, CString("服务器无权访问，原因：") + static_cast<const char*>(pNotify->data));
        else
            SetLine(kDownloadMessage, "不能够连接到服务器,请确认地址、端口是否正确！");
        return 0;
    case kCommLoggedIn:
        if (!mine) return 0;
        m_bLoggedIn = true;
        if (m_hRoot == NULL) {
            SetLine(kDownloadMessage, "请求可下载数据列表...");
            const std::vector<uint8_t> request = BuildListRequest(m_nRequester);
            own->SendData(request.data(), static_cast<int>(request.size()));
        }
        return 1;
    case kCommReceived:
        if (mine && pNotify->size >= kCommNotifyDataSize) OnReceived(pNotify);
        return 0;
    case kCommIdle:
        RunThreadIdle();
        return 1;
    case kCommClosed:
        if (mine) m_bLoggedIn = false;
        return 0;
    default:
        return 0;
    }
}

void CDataDownload::OnReceived(CommNotify* pNotify)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%i / %i", pNotify->done, pNotify->total);
    SetLine(kDownloadCounter, text);
    if (m_session.Running() && m_session.Operation() == kOperationServerFiles && pNotify->data != nullptr &&
        pNotify->done >= 2 && pNotify->total > 0) {
        uint16_t type;
        std::memcpy(&type, pNotify->data, 2);
        if (type >= 0x0100 && type <= 0x8FFF)
            ::SendDlgItemMessageA(m_hWnd, kDownloadProgress, PBM_SETPOS,
                                  static_cast<WPARAM>(static_cast<int64_t>(pNotify->done) * 100 / pNotify->total), 0);
    }
    if (pNotify->subKind != kCommComplete || pNotify->data == nullptr || pNotify->done != pNotify->total) return;
    CommNotify copy = *pNotify;
    std::vector<uint8_t> inflated;
    bool allocated = false;
    const uint8_t* packet = DecompressPacket(copy, inflated, allocated);
    if (packet == nullptr || copy.done <= 0) return;
    // With a forwarding window the data is for its targets, as it came (the window's own market
    // list stays here): when none takes it the transfer stops.
    uint16_t type = 0, subKind = 0;
    if (copy.done >= 18) {
        std::memcpy(&type, packet, 2);
        std::memcpy(&subKind, packet + 16, 2);
    }
    const bool ownList = type == kDownloadPacket && subKind == kOperationList;
    if (m_pForward != nullptr && !ownList &&
        m_pForward->ForwardToAll(static_cast<const uint8_t*>(pNotify->data), static_cast<size_t>(pNotify->done),
                                 m_session.Operation()) == 0) {
        m_comm.DisconnectAllChannels();
        Connect();
        m_session.Stop();
        SetDlgItemText(kDownloadStart, "&B开始");
        SetLine(kDownloadMessage, "接收端网络断开,需要确定网络。");
        SetLine(kDownloadCounter, "");
        EnableControls();
        return;
    }
    Apply(m_session.OnAnswer(packet, static_cast<size_t>(copy.done), Filing()));
}

void CDataDownload::Apply(const DownloadStep& step)
{
    if (step.markets) FillTree(step.marketList);
    if (step.lineSet) SetLine(kDownloadMessage, step.line);
    if (step.counterSet) SetLine(kDownloadCounter, step.counter);
    if (step.progress >= 0) ::SendDlgItemMessageA(m_hWnd, kDownloadProgress, PBM_SETPOS, step.progress, 0);
    if (step.noticeSet && !ShowDownloadNotice(this, step.notice)) SetLine(kDownloadMessage, step.notice);
    if (step.ended) {
        if (m_session.Operation() == kOperationServerFiles && m_pForward == nullptr) {
            const int installed = InstallReceivedServerFiles();
            SetLine(kDownloadMessage, installed >= 1 ? "复制文件完成,顺利完成。" : "顺利完成");
        }
        if (IsDlgButtonChecked(kDownloadAutoClose) == BST_CHECKED) {
            OnCancel();
            return;
        }
        SetDlgItemText(kDownloadStart, "&B开始");
        EnableControls();
    }
}

void CDataDownload::FillTree(const std::vector<std::pair<MarketType, CString>>& markets)
{
    ClearTree();
    m_hRoot = m_tree.InsertItem("所有品种");
    for (const auto& [word, name] : markets) {
        auto* key = new StockKey();
        key->Clear();
        key->type = word;
        m_keys.push_back(key);
        HTREEITEM item = m_tree.InsertItem(name, m_hRoot);
        m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(key));
    }
    m_tree.Expand(m_hRoot, TVE_EXPAND);
}

void CDataDownload::ClearTree()
{
    if (m_tree.GetSafeHwnd() != NULL) m_tree.DeleteAllItems();
    m_hRoot = NULL;
    for (StockKey* key : m_keys) delete key;
    m_keys.clear();
}

void CDataDownload::OnStart()
{
    CString caption;
    GetDlgItemText(kDownloadStart, caption);
    if (caption == "&S终止") {
        m_comm.DisconnectAllChannels();
        Connect();
        SetDlgItemText(kDownloadStart, "&B开始");
        Apply(m_session.Stop());
        EnableControls();
        return;
    }
    ::SendDlgItemMessageA(m_hWnd, kDownloadProgress, PBM_SETPOS, 0, 0);
    DownloadChoice choice;
    CComboBox* list = static_cast<CComboBox*>(GetDlgItem(kDownloadOperation));
    const int selected = list->GetCurSel();
    choice.code = selected >= 0 ? static_cast<int>(list->GetItemData(selected)) : 0;
    choice.fillAll = IsDlgButtonChecked(kDownloadFillAll) == BST_CHECKED;
    choice.first = PickerDay(kDownloadFirst);
    choice.last = PickerDay(kDownloadLast);
    CommConnection* own = m_comm.GetCommConnection(m_nChannel);
    choice.hasConnection = own != nullptr;
    // A request sent before the login is not answered: only a logged-in link counts.
    choice.connected = own != nullptr && m_bLoggedIn && m_comm.GetLiveConnection(m_nChannel) != nullptr;
    choice.hasRoot = m_hRoot != NULL;
    for (HTREEITEM item = m_hRoot ? m_tree.GetChildItem(m_hRoot) : NULL; item; item = m_tree.GetNextSiblingItem(item))
        if (m_tree.GetCheck(item))
            if (auto* key = reinterpret_cast<StockKey*>(m_tree.GetItemData(item))) choice.checked.push_back(*key);
    choice.password = GetDlgItemInt(kDownloadPassword, nullptr, FALSE);
    if (choice.code == 100 && choice.connected && !PrepareServerFiles()) return;
    const DownloadPathSettings paths = PathSettings();
    choice.skipToday = paths.noTodaySupplement != 0;
    choice.wantTicks = paths.tickData != 0;
    choice.serverFiles = IsServerEdition() != 0;
    DownloadStart start = m_session.Start(choice, false);
    if (start.needsConfirm) {
        if (Ask(start.message, MB_YESNO | MB_DEFBUTTON2 | MB_ICONERROR) != IDYES) return;
        start = m_session.Start(choice, true);
    }
    if (!start.started) {
        if (start.box)
            Ask(start.message, MB_OK);
        else if (!start.message.IsEmpty())
            SetLine(kDownloadMessage, start.message);
        const UINT focus = start.focus == DownloadFocus::Operation ? kDownloadOperation
                           : start.focus == DownloadFocus::FirstDate ? kDownloadFirst
                           : start.focus == DownloadFocus::Tree ? kDownloadTree : 0;
        if (focus != 0) GetDlgItem(focus)->SetFocus();
        return;
    }
    ::SendDlgItemMessageA(m_hWnd, kDownloadProgress, PBM_SETRANGE32, 0, start.expected);
    ::SendDlgItemMessageA(m_hWnd, kDownloadProgress, PBM_SETPOS, 0, 0);
    own->SendData(start.packet.data(), static_cast<int>(start.packet.size()));
    SetDlgItemText(kDownloadStart, "&S终止");
    EnableControls();
    if (m_pForward != nullptr && m_pForward->AnyTargetConnected()) {
        SetLine(kDownloadMessage, "正在向远程服务器更新数据。");
        SetLine(kDownloadCounter, "");
    }
}

DownloadDay CDataDownload::PickerDay(UINT id)
{
    SYSTEMTIME time = {};
    ::SendDlgItemMessageA(m_hWnd, id, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    return {time.wYear, time.wMonth, time.wDay};
}

void CDataDownload::EnableControls()
{
    const bool idle = !m_session.Running();
    for (UINT id : {kDownloadTree, kDownloadOperation, kDownloadPaths})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(idle);
    CComboBox* list = static_cast<CComboBox*>(GetDlgItem(kDownloadOperation));
    const int selected = list->GetCurSel();
    const int code = selected >= 0 ? static_cast<int>(list->GetItemData(selected)) : 0;
    bool fillAll = false, dates = false;
    if (code >= 105 && code <= 107) {
        dates = true;
    } else if (code >= 102 && code <= 104) {
        fillAll = true;
        dates = IsDlgButtonChecked(kDownloadFillAll) != BST_CHECKED;
    }
    GetDlgItem(kDownloadFillAll)->EnableWindow(idle && fillAll);
    GetDlgItem(kDownloadFirst)->EnableWindow(idle && dates);
    GetDlgItem(kDownloadLast)->EnableWindow(idle && dates);
}

void CDataDownload::SetLine(UINT id, const CString& text) { SetDlgItemText(id, text); }
void CDataDownload::OnFillAll() { EnableControls(); }
void CDataDownload::OnOperationChange()
{
    EnableControls();
    const int code = SelectedCode();
    if (code >= 109 && code <= 111 && m_pBarEdit == nullptr) new CUpdatePanHouData(this, &m_pBarEdit, code);
}

int CDataDownload::SelectedCode()
{
    CComboBox* list = static_cast<CComboBox*>(GetDlgItem(kDownloadOperation));
    const int selected = list != nullptr ? list->GetCurSel() : -1;
    return selected >= 0 ? static_cast<int>(list->GetItemData(selected)) : 0;
}

int CDataDownload::Ask(LPCSTR text, UINT type)
{
    const DataMaintainServices& services = GetDataMaintainServices();
    return services.messageBox ? services.messageBox(this, text, "提示", type) : MessageBox(text, "提示", type);
}

DownloadFiling CDataDownload::Filing() const
{
    DownloadFiling filing = m_filing;
    filing.forwardOnly = m_pForward != nullptr;
    if (m_bFilingSet) return filing;
    const DownloadPathSettings paths = PathSettings();
    filing.dataFolder = WithBackslash(paths.afterCloseFolder);
    filing.swapByteOrder = paths.byteOrder != 0;
    filing.bigTrend = paths.bigTrend != 0;
    return filing;
}

int CDataDownload::SendModify(int code, const StockKey& key, const BarRecord* bars, int count)
{
    CommConnection* own = m_comm.GetCommConnection(m_nChannel);
    if (own == nullptr || !m_bLoggedIn || m_comm.GetLiveConnection(m_nChannel) == nullptr) {
        SetWindowText("没有连接服务器，请关闭重新打开!");
        return 0;
    }
    if (code < 109 || code > 111) return 0;
    if (Ask("您执行了修改服务器数据的操作，确认是否继续?", MB_YESNO | MB_DEFBUTTON2 | MB_ICONERROR) != IDYES) return 0;
    const std::vector<uint8_t> packet = BuildModifyRequest(code, m_nRequester, key, bars, count);
    if (packet.empty()) return 0;
    return own->SendData(packet.data(), static_cast<int>(packet.size())) > 0 ? 1 : 0;
}

void CDataDownload::OnAddStock()
{
    // The wizard lives on the application thread; its answer comes back as "Compile Drag Data".
    if (const HWND frame = GetToolActiveFrame()) {
        WizardKeyRecord key{m_hWnd, 0};
        static const UINT compileData = ::RegisterWindowMessageA("Compile Data");
        AfxSendInProcess(frame, compileData, 23, reinterpret_cast<LPARAM>(&key));
    }
}

LRESULT CDataDownload::OnCompileDragData(WPARAM wParam, LPARAM lParam)
{
    if (wParam == reinterpret_cast<WPARAM>(this) || wParam == kWizardAnswer || lParam == 0 || m_hRoot == NULL) return 0;
    static const UINT dragMessage = ::RegisterWindowMessageA("Compile Drag Data");
    // The record is an address: only a sender of this process may hand one over.
    if (!AcceptRegisteredMessage(m_hWnd, dragMessage, wParam, lParam)) return 0;
    const auto* info = reinterpret_cast<const DragStockInfo*>(lParam);
    StockKey wanted;
    std::memcpy(&wanted, &info->key, sizeof wanted);
    const StockEntry* stock = FindStock(&wanted, false);
    if (stock == nullptr) return 0;
    for (HTREEITEM item = m_tree.GetChildItem(m_hRoot); item; item = m_tree.GetNextSiblingItem(item))
        if (auto* key = reinterpret_cast<StockKey*>(m_tree.GetItemData(item)))
            if (IsSameStock(key, &stock->key)) return 1;
    auto* key = new StockKey(stock->key);
    m_keys.push_back(key);
    HTREEITEM item = m_tree.InsertItem(stock->GetCode(), m_hRoot);
    m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(key));
    m_tree.SetCheck(item, TRUE);
    m_tree.Expand(m_hRoot, TVE_EXPAND);
    return 1;
}

void CDataDownload::OnCommSettings()
{
    // The main manager's settings belong to the application thread: its active page frame runs
    // them while this thread waits, then the server is read again.
    m_comm.DisconnectAllChannels();
    if (CZqChildFrame* frame = GetActiveChildFrame()) {
        const HWND target = frame->GetSafeHwnd();
        if (target != NULL) ::SendMessageA(target, WM_COMMAND, kFrameCommSettings, 0);
    }
    LoadServer();
    Connect();
}

void CDataDownload::OnPathSettings()
{
    CDataDownPath dialog;
    dialog.m_settings = PathSettings();
    if (dialog.DoModal() != IDOK) return;
    DownloadPathSettings settings = dialog.m_settings;
    settings.todayFolder = WithBackslash(settings.todayFolder);
    if (!settings.todayFolder.IsEmpty()) CreateFolderPath(settings.todayFolder, true);
    SetPathSettings(settings);
    if (m_pForward != nullptr) m_pForward->DestroyWindow();
    if (settings.forward != 0) MakeForwardWindow();
}

bool CDataDownload::PrepareServerFiles()
{
    if (IsServerEdition() == 0) return false;
    if (m_pForward == nullptr && PathSettings().todayFolder.IsEmpty()) OnPathSettings();
    if (m_pForward != nullptr) {
        if (m_pForward->AnyTargetConnected()) return true;
        Ask("\"补数据到服务器\"没有连接！", MB_OK);
        return false;
    }
    return !PathSettings().todayFolder.IsEmpty();
}

int CDataDownload::InstallReceivedServerFiles()
{
    const DownloadPathSettings paths = PathSettings();
    ServerFileStatus status;
    status.line = [this](const CString& text) { SetLine(kDownloadMessage, text); };
    status.message = [this](const CString& text) { Ask(text, MB_OK); };
    int installed = 0;
    for (MarketType market : m_session.Markets())
        installed += InstallServerFiles(m_filing.realTimeFolder, paths.todayFolder, market, paths.tickData != 0, status);
    return installed;
}

void CDataDownload::MakeForwardWindow()
{
    if (m_pForward != nullptr) m_pForward->DestroyWindow();
    new CDataToSrv(this, &m_pForward, &m_site);
    if (m_pForward == nullptr || m_pForward->GetSafeHwnd() == NULL) return;
    CRect mine, theirs;
    GetWindowRect(&mine);
    m_pForward->GetWindowRect(&theirs);
    m_pForward->SetWindowPos(nullptr, mine.left + 200, theirs.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
void CDataDownload::OnCloseMain() { g_closeMain = IsDlgButtonChecked(kDownloadCloseMain) == BST_CHECKED; }
void CDataDownload::OnNewDownload() { OpenDataDownloadWindow(); }

void CDataDownload::OnHideMain()
{
    // The main window belongs to the application thread: asked, not waited for.
    const HWND main = MainWindowOfProgram();
    if (main == NULL) return;
    m_bMainHidden = !m_bMainHidden;
    ::ShowWindowAsync(main, m_bMainHidden ? SW_HIDE : SW_SHOW);
    SetDlgItemText(kDownloadHideMain, m_bMainHidden ? "显示背后窗口" : "隐藏背后窗口");
}

void CDataDownload::OnReconnect()
{
    ClearTree();
    m_comm.DisconnectAllChannels();
    Connect();
}

void CDataDownload::RunThreadIdle()
{
    CWinThread* thread = AfxGetThread();
    MSG msg;
    if (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (thread != nullptr) thread->PumpMessage();
        return;
    }
    LONG count = 0;
    while (thread != nullptr && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && thread->OnIdle(count++)) {
    }
}

void CDataDownload::OnCancel()
{
    if (m_bCounted) {
        m_bCounted = false;
        if (--g_openWindows == 0 && g_closeMain.load()) {
            const HWND main = MainWindowOfProgram();
            if (main != NULL) ::PostMessageA(main, WM_CLOSE, 0, 0);
        }
    }
    DestroyWindow();
}

void CDataDownload::OnDestroy()
{
    if (m_pForward != nullptr) m_pForward->DestroyWindow();
    if (m_pBarEdit != nullptr) m_pBarEdit->DestroyWindow();
    m_comm.CloseAllChannels();
    ClearTree();
    CVelBaseDialog::OnDestroy();
}

void CDataDownload::PostNcDestroy()
{
    if (m_bCounted) {
        m_bCounted = false;
        --g_openWindows;
    }
    if (m_pThreadMainSlot != nullptr) *m_pThreadMainSlot = nullptr;
    delete this;
}

bool OpenDataDownloadWindow()
{
    auto* window = new CDataDownload(nullptr);
    if (StartDownloadWindow(window) == nullptr) {
        delete window;
        return false;
    }
    return true;
}
