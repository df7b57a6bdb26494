// The main command handler 30004-30504: frame-wide switches, tools and the page's commands,
// in the order the ids are tested.
#include <cstring>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "formulaui/CalcforgeApi.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/Channels.h"
#include "shared/market/CommConnection.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommLibrary.h"
#include "shared/market/CommStatusList.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/skin/MessageBoxDontAskAgain.h"
#include "tickdesk/frame/DialogueWindows.h"
#include "tickdesk/frame/FormulaServices.h"
#include "tickdesk/frame/FrameDialogs.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/FrameLog.h"
#include "tickdesk/frame/InfoColumnDialogHook.h"
#include "tickdesk/frame/HtmlDialogHook.h"
#include "tickdesk/frame/LoginReplies.h"
#include "tickdesk/frame/MainCommandServices.h"
#include "tickdesk/frame/OwnedWindowsAbove.h"
#include "tickdesk/frame/PageFrameShell.h"
#include "tickdesk/frame/PageOperations.h"
#include "tickdesk/frame/SettingsDialogServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/PageForecast.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ViewMulti.h"
#include "tickdesk/pageviews/ViewReportAnalysis.h"
#include "tickdesk/frame/FrameReplayPage.h"
#include "tickdesk/reports/GridIntensityReport.h"
#include "tickdesk/tools/BlockBatch.h"
#include "tickdesk/tools/BlockCalDlg.h"
#include "tickdesk/tools/DlgAddToBlock.h"
#include "tickdesk/tools/FktQZReportDlg.h"
#include "tickdesk/tools/TLFXdlg.h"
#include "tickdesk/tools/DlgBrokerList.h"
#include "tickdesk/tools/DlgChangeIcon.h"
#include "tickdesk/tools/DlgFuturesCalc.h"
#include "tickdesk/tools/DlgInvestCalc.h"
#include "tickdesk/tools/DlgSelectRange.h"
#include "tickdesk/tools/DlgSelectStock.h"
#include "tickdesk/tools/DlgStageSort.h"
#include "tickdesk/tools/FloatProfitDlg.h"

namespace {

constexpr uint32_t kShowExRights = 0x40000;
constexpr uint32_t kShowBackward = 0x80000;
constexpr int32_t kSourceForward = 0x20000;
constexpr int32_t kSourceBackward = 0x40000;
constexpr DWORD kMultiChartViewFlags = 0x2 | 0x1000000;
constexpr int kTechAnalysisPageType = -1;

bool IsConsumedWithoutEffect(UINT id) { return (id >= 30322 && id <= 30330) || id == 30332; }

// 30185-30190, the zoom, scroll and page keys of the charts.
const UINT kChartKeys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT};

void SendPageKey(CViewCutPage* pPage, UINT key, LPARAM lParam = 0)
{
    if (pPage != nullptr && pPage->IsWindow())
        pPage->SendMessage(WM_KEYDOWN, key, lParam);
}

// The notice before full screen, and the key that remembers a ticked box in again.ini.
constexpr char kFullScreenNotice[] =
    "将切换到全屏状态。\n可用Alt+Enter组合键或是单击左下角的“菜单”返回到非全屏状态!";
constexpr char kFullScreenNoticeKey[] = "切换到全屏状态";
// The main frame's own style bits (FWS_ADDTOTITLE among them) while it is full screen: the
// border comes back from the frame style, these from here.
LONG g_frameBitsBeforeFullScreen = FWS_ADDTOTITLE;

// 30088: the user picks a security among those of the page's market group; the dialog hands
// it to the active frame as a dropped stock, which shows it on the active page. 30089: the
// security is overlaid on the active chart page.
void SelectStockForPage(CZqChildFrame* pFrame, CViewCutPage* pPage, WORD nMode)
{
    const StockEntry* pShown = pPage != nullptr ? GetMainCommandServices().GetPageStock(pPage) : nullptr;
    CDlgSelectStock dialog(pFrame);
    dialog.m_nMode = nMode;
    if (nMode == kSelectStockSendToFrame)
        dialog.m_marketFilter = pShown != nullptr ? static_cast<MarketType>(pShown->key.type & 0xF000) : 0;
    dialog.DoModal();
}

constexpr UINT kInfoReservationCommand = 30277;  // the column dialog in reservation mode
constexpr UINT kResearchSearchCommand = 30278;   // 研报检索...: the report search for the page's stocks
constexpr int kResearchReportService = 111;      // "VEL_GET_VELMAIN" + 111
constexpr int kSelectedRowsKept = 5;             // the table's selected rows, the selection left as it is
constexpr UINT kConnectInfoCommand = 30244;
constexpr UINT kHtmlDialogCommand = 30021;
constexpr UINT kOptionsReportCommand = 30270;
constexpr UINT kArbitrageCommand = 30268;      // 连接到资讯...: the grade wizard, asked for

uint32_t& DisplayFlags() { return GetPublicData()->m_displayFlags[0]; }

// The tools whose dialogs and pages are not in this build: each logs once and does nothing.
const char* MissingToolName(UINT id)
{
    static const struct {
        UINT first, last;
        const char* name;
    } kTools[] = {
        {30080, 30082, "report-analysis page"},
        {30106, 30107, "report-analysis page"}, {30109, 30109, "K-line page"},
        {30123, 30126, "report-analysis page"}, {30128, 30131, "interval report"},
        {30145, 30146, "communication icon dialogs"},
        {30254, 30254, "grid block removal"},
        {30264, 30265, "open-request page and site download"},
        {30271, 30272, "warrant report and self-block multi-chart"},
        {30274, 30274, "grid export"},
    };
    for (const auto& tool : kTools) {
        if (id >= tool.first && id <= tool.last)
            return tool.name;
    }
    return nullptr;
}

// 研报检索...: the stocks of the page's selected rows, else the page's current stock, go to the
// frame's own report-search service as the stock array it takes (a search of none says so).
void SendResearchReportSearch(CZqChildFrame* pFrame, CViewCutPage* pPage)
{
    std::vector<const StockEntry*> stocks;
    if (pPage != nullptr) {
        if (CTableBaseWnd* pTable = pPage->GetTableWnd())
            pTable->CollectStocks(stocks, kSelectedRowsKept);
        if (stocks.empty())
            if (const StockEntry* pStock = pPage->GetSelectedStock())
                stocks.push_back(pStock);
        if (stocks.empty())
            if (const StockEntry* pStock = GetMainCommandServices().GetPageStock(pPage))
                stocks.push_back(pStock);
    }
    CPtrArray array;
    for (const StockEntry* pStock : stocks)
        array.Add(const_cast<StockEntry*>(pStock));
    const UINT message = GetServiceMessage();
    AfxSendInProcess(pFrame->GetSafeHwnd(), message, message + kResearchReportService,
                     reinterpret_cast<LPARAM>(&array));
}

// The test-packet flag of this module, handed to the status window for its life.
int g_commTestPacketFlag = 0;

// 30143: the communication status window of the library that carries channel 1.
void OpenCommStatusWindow(CZqChildFrame* pFrame)
{
    CommConnection* pQuotes = GetCommDataManager().GetCommConnection(kChannelQuotes);
    CommLibrary* pLibrary = pQuotes != nullptr ? pQuotes->Library() : nullptr;
    if (pLibrary == nullptr) {
        pFrame->FrameMessageBox("与服务器的连接已断开", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    CommStatusList list = {2, {reinterpret_cast<void*>(static_cast<uintptr_t>(pQuotes->SessionHandle())),
                               &g_commTestPacketFlag, nullptr}};
    // Straight to the library: code 5 with no text, window or value opens the window.
    pLibrary->SetCommOptions(nullptr, nullptr, &list, 5, 0);
}

}  // namespace

int CZqChildFrame::GetExRightsMode()
{
    const int32_t flags = GetPublicData()->m_dataSource.TestRootFlags(kSourceForward | kSourceBackward);
    if (flags & kSourceBackward)
        return 2;
    return (flags & kSourceForward) ? 1 : 0;
}

void CZqChildFrame::SetExRightsMode(int nMode)
{
    CPublicData* pData = GetPublicData();
    pData->m_displayFlags[0] &= ~(kShowExRights | kShowBackward);
    pData->m_dataSource.ClearChainFlags(kSourceForward | kSourceBackward);
    if (nMode == 1) {
        pData->m_displayFlags[0] |= kShowExRights;
        pData->m_dataSource.SetChainFlags(kSourceForward);
    } else if (nMode == 2) {
        pData->m_displayFlags[0] |= kShowExRights | kShowBackward;
        pData->m_dataSource.SetChainFlags(kSourceBackward);
    }
}

void CZqChildFrame::RunExRightsCommand(UINT nId, CViewCutPage* pPage)
{
    MainCommandServices& services = GetMainCommandServices();
    if (pPage != nullptr && services.TestViewFlags(pPage, kMultiChartViewFlags) != 0) {
        services.ApplyExRightsMode(pPage, nId);
        return;
    }
    if (nId == 30139) {
        static const UINT kNext[] = {30135, 30136, 30138};  // none, forward, backward
        SendMessage(WM_COMMAND, kNext[GetExRightsMode()], 0);
        return;
    }
    if (pPage == nullptr)
        return;
    int mode = 0;
    if (nId == 30135) {
        if (GetExRightsMode() == 1) {
            SendMessage(WM_COMMAND, 30138, 0);  // forward works as a switch
            return;
        }
        mode = 1;
    } else if (nId == 30136) {
        mode = 2;
    }
    SetExRightsMode(mode);
    services.ReloadViewData(pPage, services.GetPageStock(pPage), mode != 0 ? 1 : 0);
    // A multi page reloads every cell.
    if (auto* pMulti = dynamic_cast<CViewMulti*>(pPage))
        pMulti->SetExRightsMode(static_cast<int>(nId));
}

void CZqChildFrame::RunPeriodCommand(UINT nId, CViewCutPage* pPage)
{
    const int period = static_cast<int>(nId) - 30053;
    MainCommandServices& services = GetMainCommandServices();
    if (nId == 30062 && !IsMultiPeriodDialogOff() && !services.AskMultiPeriod(this))
        return;
    if (pPage == nullptr)
        return;
    CViewCutPage* pTarget = pPage;
    if (services.TestViewFlags(pPage, kMultiChartViewFlags) == 0) {
        StockEntry* pStock = services.GetPageStock(pPage);
        CZqChildFrame* pFrame = GetFrameDragServices().FindPageFrame(kTechAnalysisPageType);
        pTarget = pFrame != nullptr ? pFrame->GetActiveCutPage() : nullptr;
        if (pTarget == nullptr)
            return;
        services.OpenTechAnalysis(pTarget, pStock);
    }
    static const UINT parentMessage = ::RegisterWindowMessageA("VEL_PARENT_MSG");
    SendPageKey(pTarget, VK_F8, static_cast<LPARAM>((period << 16) | (parentMessage & 0xFFFF)));
}

void CZqChildFrame::ToggleFullScreen()
{
    CWnd* pMain = AfxGetMainWnd();
    if (pMain == nullptr || !pMain->IsWindow())
        return;
    if (DisplayFlags() & 0x100) {
        DisplayFlags() &= ~0x100u;
        ::SetWindowLongA(pMain->m_hWnd, GWL_STYLE, 0x00CF0000 | g_frameBitsBeforeFullScreen);
        pMain->ShowWindow(SW_SHOWNORMAL);
        pMain->ShowWindow(SW_SHOWMAXIMIZED);
        return;
    }
    AskFullScreen();
    g_frameBitsBeforeFullScreen = ::GetWindowLongA(pMain->m_hWnd, GWL_STYLE) & 0xFFFF;
    DisplayFlags() |= 0x100;
    ::SetWindowLongA(pMain->m_hWnd, GWL_STYLE, static_cast<LONG>(0x80880000));
    pMain->ShowWindow(SW_SHOWMAXIMIZED);
    if (CWnd* pStatus = GetMainStatusBar(); pStatus != nullptr && (pStatus->GetStyle() & WS_VISIBLE) == 0)
        pStatus->ShowWindow(SW_SHOW);
}

void CZqChildFrame::AskFullScreen()
{
    // Told once: the answer does not matter, a tick keeps the box away afterwards.
    CWnd* pMain = AfxGetMainWnd();
    MessageBoxDontAskAgain(pMain != nullptr ? pMain->m_hWnd : m_hWnd, kFullScreenNotice, "提示",
                           MB_ICONEXCLAMATION | kMbDontShowAgain, 0, FALSE, kFullScreenNoticeKey);
}

CWnd* CZqChildFrame::GetMainStatusBar()
{
    CWnd* pMain = AfxGetMainWnd();
    CWnd* pStatus = pMain != nullptr && pMain->IsWindow() ? pMain->GetDlgItem(4099) : nullptr;
    return pStatus != nullptr ? pStatus : GetMainCommandServices().GetStatusBarWindow();
}

// The commands 30011-30035 of the bars and the page; false for an id without an entry.
bool CZqChildFrame::RunFirstRangeCommand(UINT nId, CViewCutPage* pPage)
{
    MainCommandServices& services = GetMainCommandServices();
    switch (nId) {
    case 30011:
        DisplayFlags() ^= 0x200;
        RefreshActiveView();
        return true;
    case 30014:  // 备忘录(&M)...
        services.ShowMemoBrowser(this, pPage);
        return true;
    case 30013:
        if (pPage != nullptr)
            services.EnableAutoSwitch(pPage, !services.IsAutoSwitchRunning(pPage));
        return true;
    case 30016:
        SendPageKey(pPage, VK_TAB);
        return true;
    case 30019:  // 联动分析: the one joint-analysis window, shown again as it was left
        ShowUniteAnalysisDialog(this);
        return true;
    case 30020: {
        CBlockCalDlg dialog(this);
        dialog.DoModal();
        return true;
    }
    case kHtmlDialogCommand:  // 添加账户: the HTML command dialog
        if (!OpenHtmlDialog(SW_SHOWNORMAL))
            MainCommandServices::Missing("HTML dialog");
        return true;
    case 30022:
        // Alarms on (the list answers 5 with 1) are switched off, otherwise on.
        OnFormulaService(40, IsAlarmOn() ? 0 : 1);
        return true;
    case 30023:
        OnFormulaService(42, 0);
        return true;
    case 30024:
        OnFormulaService(41, 1);
        return true;
    case 30025:  // 股市计算器: the one modeless window, raised when it is open
        ShowInvestCalc(this);
        return true;
    case 30028: {
        CDlgFuturesCalc dialog(this);
        dialog.DoModal();
        return true;
    }
    case 30030:
    case 30031:
    case 30032:
    case 30033: {
        static const WPARAM kButtons[] = {4, 5, 2, 3};
        CWnd* pTarget = pPage != nullptr ? pPage->GetTableGrid() : nullptr;
        if (pTarget == nullptr || !pTarget->IsWindow())
            return true;
        SyntheticClickFlag = 1;
        pTarget->SendMessage(WM_LBUTTONDBLCLK, kButtons[nId - 30030], 0);
        SyntheticClickFlag = 0;
        return true;
    }
    default:
        return false;
    }
}

// The entries of 30036-30337; false for an id without one (it goes to the page).
bool CZqChildFrame::RunTableCommand(UINT nId, CViewCutPage* pPage)
{
    if (nId >= 30185 && nId <= 30190) {
        SendPageKey(pPage, kChartKeys[nId - 30185]);
        return true;
    }
    if (RunFormulaTool(nId))
        return true;
    if (nId == 30143) {
        OpenCommStatusWindow(this);
        return true;
    }
    if (nId == 30280) {  // 历史播放器 over the page's K-line figures
        RunReplayDialog(this, pPage);
        return true;
    }
    // 时间股票设置 of an analysis table's menu: the table runs its own period dialog.
    if (nId == kIntensityRangeCommand) {
        auto* view = dynamic_cast<CViewReportAnalysis*>(pPage);
        if (CGridReportAnalysisBase* table = view != nullptr ? view->GetTable() : nullptr) {
            table->OnReportCommand(static_cast<int>(nId));
            return true;
        }
    }
    if (nId == kArbitrageCommand) {  // 套利分析: the modal arbitrage dialog
        CTLFXdlg dialog(this);
        dialog.DoModal();
        return true;
    }
    if (nId == kOptionsReportCommand) {  // 港股期权: the one report, focused when open
        ShowOptionsReport(this);
        return true;
    }
    if (const char* pDialog = MissingToolName(nId)) {
        MainCommandServices::Missing(pDialog);
        return true;
    }
    if (nId == kConnectInfoCommand) {
        ShowServiceGradePrompt(FALSE);
        return true;
    }
    if (nId == kResearchSearchCommand) {
        SendResearchReportSearch(this, pPage);
        return true;
    }
    if (nId == kInfoReservationCommand) {
        if (!OpenInfoColumnDialog(this, 2, -1))
            MainCommandServices::Missing("CDlgWQZiXunInfo");
        return true;
    }
    switch (nId) {
    case 30281:  // 未来预测: the forecast bars of the page's K-line series
        RunPageForecast(pPage);
        return true;
    case 30201:  // 港股经纪追踪: the one broker window
        ShowBrokerList(this);
        return true;
    case 30144: {  // 更改图标 (Ctrl+Alt+Shift+6)
        CDlgChangeIcon dialog(this);
        dialog.DoModal();
        return true;
    }
    case 30269: {  // 浮动盈亏计算器
        CFloatProfitDlg dialog(this);
        dialog.DoModal();
        return true;
    }
    case 30275:  // 区间统计: the page's chart object asks for its selected interval
        if (pPage != nullptr && pPage->GetActivePane() != nullptr)
            pPage->ChartCommand(30275, reinterpret_cast<LPARAM>(pPage->GetActivePane()));
        return true;
    case 30105: {  // 阶段排序 without preset dates or range; 确定 comes back as service 70
        CDlgStageSort dialog(this);
        dialog.DoModal();
        return true;
    }
    case 30202:  // 指数条设置: the status bar's index tickers
        GetSettingsDialogServices().RunIndexBarSettings(this);
        return true;
    case 30236:  // 数据维护: build and install data files
        GetSettingsDialogServices().RunDataManageSheet(this);
        return true;
    case 30137:  // 高级复权: the one modeless ex-rights manager, for the page's stock
        GetSettingsDialogServices().OpenExRightManager(this, kExRightManagerModeless,
                                                       GetMainCommandServices().GetPageStock(pPage));
        return true;
    case 30229:  // 财务/除权数据: the manager with the stock list, modal
        GetSettingsDialogServices().OpenExRightManager(this, kExRightManagerModal,
                                                       GetMainCommandServices().GetPageStock(pPage));
        return true;
    case 30235:  // 数据下载: a download window on a thread of its own
        GetSettingsDialogServices().OpenDataDownload();
        return true;
    case 30140:  // the transfer windows shown (Ctrl+Alt+Shift+H)
        GetSettingsDialogServices().ShowTransferRelays(1);
        return true;
    case 30088:
        SelectStockForPage(this, pPage, kSelectStockSendToFrame);
        return true;
    case 30089:
        SelectStockForPage(this, pPage, kSelectStockOverlay);
        return true;
    case 30066:
    case 30067:
        if (pPage != nullptr)
            GetPageOperations().MultiChartCommand(pPage, 0, static_cast<int>(nId));
        return true;
    case 30093:
        ShowSystemSettingsSheet(10091);
        return true;
    case 30208:
    case 30233: {
        CDlgAddToBlock dialog(nId == 30208 ? kAddToBlockAddMode : kAddToBlockUserMode, this);
        dialog.DoModal();
        return true;
    }
    case 30249: {
        CBlockBatch dialog(this);
        dialog.DoModal();
        return true;
    }
    case 30255: {
        const StockEntry* pStock = pPage != nullptr ? GetMainCommandServices().GetPageStock(pPage) : nullptr;
        ShowBlockIncludeDialog(pStock != nullptr ? &pStock->key : nullptr, this);
        return true;
    }
    case 30095:
        ShowSystemSettingsSheet(10021);
        return true;
    case 30203:
        ShowSystemSettingsSheet(30853);
        return true;
    case 30210:
        ShowSystemSettingsSheet(130);
        return true;
    case 30219:  // 返回 of the pages' menus: what Esc does on the page (the info views take it first)
        SendPageKey(pPage, VK_ESCAPE);
        return true;
    case 30227:
        if (pPage != nullptr && IsViewOfClass(pPage, "CViewMenuPage"))
            SendPageKey(pPage, VK_ESCAPE);
        else if (pPage != nullptr)
            ActivatePreviousWindow();
        return true;
    case 30073:
        SendPageKey(pPage, VK_DELETE);
        return true;
    case 30085:  // 信息地雷 (the bar menu's 111, a chart's Shift+Enter)
        GetDialogueWindows().OpenInfoTabBar(this);
        return true;
    case 30087:
    case 30127:
        return true;
    case 30104:
        ReinitialiseData();
        return true;
    case 30100: {
        // Which user blocks count as common blocks.
        CDlgSelectRange dialog(this);
        dialog.m_nMode = kSelectRangeCommonBlocks;
        dialog.DoModal();
        return true;
    }
    case 30135:
    case 30136:
    case 30138:
    case 30139:
        RunExRightsCommand(nId, pPage);
        return true;
    case 30184:
        if (pPage != nullptr) {
            DisplayFlags() ^= 0x80;
            if (DisplayFlags() & 0x80)
                DisplayFlags() |= 0x20000000;
            else
                DisplayFlags() &= ~0x20000000u;
        }
        return true;
    case 30191:
        if (pPage != nullptr)
            pPage->SendMessage(0x465, 0x8000, 0);
        return true;
    case 30192:
    case 30194:
        if (pPage != nullptr)
            pPage->SplitUnitColumns(nId == 30192 ? 1 : 0);
        return true;
    case 30193:
    case 30195:
        if (pPage != nullptr)
            pPage->SplitUnitRows(nId == 30193 ? 1 : 0);
        return true;
    case 30196:
        if (pPage != nullptr)
            pPage->RemoveUnit();
        return true;
    case 30197:
        if (pPage != nullptr)
            pPage->SplitUnitColumns(30197);
        return true;
    case 30206:
        ToggleFullScreen();
        return true;
    case 30207:
        ToggleSelfSelected(pPage);
        return true;
    case 30214:
        ConnectToServers();
        return true;
    case 30215:
        Disconnect();
        return true;
    case 30224:
        SendPageKey(pPage, VK_F10, 0x1000);
        return true;
    case 30225:
        SendPageKey(pPage, VK_RETURN);
        return true;
    case 30250:
        if (pPage != nullptr && pPage->IsWindow())
            pPage->OnExportData();
        return true;
    case 30243:
        if (CWnd* pGrid = pPage != nullptr ? pPage->GetTableGrid() : nullptr; pGrid != nullptr && pGrid->IsWindow())
            pGrid->SendMessage(WM_COMMAND, 27442, 0);
        return true;
    case 30245:
        return true;
    case 30256:
        Reconnect();
        return true;
    case 30260:
        if (pPage != nullptr && pPage->IsWindow()) {
            SyntheticClickFlag = 1;
            pPage->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
            SyntheticClickFlag = 0;
        }
        return true;
    case 30267:
        ChangePassword();
        return true;
    case 30273:
        RestoreDefaultTemplates();
        return true;
    case 30276:
        ImportBlockFile(nullptr);
        return true;
    case 30259:
        BuildHongKongCategoryMenu();
        return true;
    case 30334:
    case 30335:
    case 30336:
    case 30337:
        RunUserStockMenuItems();
        return true;
    default:
        return false;
    }
}

void CZqChildFrame::OnMainCommand(UINT nId)
{
    CViewCutPage* pPage = GetActiveCutPage();
    MainCommandServices& services = GetMainCommandServices();
    if (nId == 30228)
        return;
    if (nId == 30092) {
        SendPageKey(pPage, VK_DELETE);
        return;
    }
    if (nId == 30232) {
        OnCommSettings();
        return;
    }
    if (nId == 30230) {
        if (PageFrameShell* pShell = GetPageFrameShell())
            pShell->ShowTipOfTheDay();
        return;
    }
    if (nId == 30231 || nId == 30226) {
        RunVersionCheckCommand(nId);
        return;
    }
    if (nId == static_cast<UINT>(kMenuPageType)) {
        GetFrameDragServices().FindPageFrame(kMenuPageType);
        return;
    }
    if (IsConsumedWithoutEffect(nId))
        return;
    if (nId >= 30005 && nId <= 30009) {
        RunBarCommand(nId);
        return;
    }
    if (nId >= 30097 && nId <= 30099) {
        static const int kValues[] = {768, 256, 512};
        CString text;
        text.Format("%i;%i", 130, kValues[nId - 30097]);
        services.RunMenuCommandText(pPage, text);
    } else if (nId >= 30101 && nId <= 30103) {
        CString text;
        text.Format("96;%i", 48 + static_cast<int>(nId - 30101));
        services.RunMenuCommandText(pPage, text);
    } else if (nId >= 30005 && nId <= 30035) {
        if (!RunFirstRangeCommand(nId, pPage))
            RunFormulaTool(nId);
        return;
    } else if (nId >= 30291 && nId <= 30321) {
        ForwardToPage(nId, pPage);
        return;
    } else if (nId >= 30054 && nId <= 30063) {
        RunPeriodCommand(nId, pPage);
        return;
    } else if (nId == 30068 || (nId >= 30147 && nId <= 30157)) {
        if (pPage != nullptr)
            services.OpenChartCommand(pPage, nId, 0);
        return;
    }
    if (nId < 30018 || nId > 30337 || !RunTableCommand(nId, pPage))
        ForwardToPage(nId, pPage);
}

void CZqChildFrame::RunBarCommand(UINT nId)
{
    MainCommandServices& services = GetMainCommandServices();
    if (nId == 30006 || nId == 30007) {
        services.ToggleMainFrameBar(nId);
        return;
    }
    CWnd* pStatus = GetMainStatusBar();
    if (nId == 30009) {
        if (pStatus != nullptr)
            pStatus->ShowWindow((pStatus->GetStyle() & WS_VISIBLE) ? SW_HIDE : SW_SHOW);
        return;
    }
    if (nId != 30008)
        return;
    CWnd* pTicker = services.GetTickerWindow();
    if (pTicker == nullptr || !pTicker->IsWindow() || pStatus == nullptr)
        return;
    const bool visible = (pTicker->GetStyle() & WS_VISIBLE) == 0;
    pTicker->ShowWindow(visible ? SW_SHOW : SW_HIDE);
    services.RelayoutStatusBar();
    if (CWinApp* pApp = AfxGetApp(); pApp != nullptr)
        pApp->WriteProfileInt("system", "滚动条是否显示", visible ? 5 : 0);
}

void CZqChildFrame::ForwardToPage(UINT nId, CViewCutPage* pPage)
{
    if (pPage != nullptr && pPage->IsWindow())
        pPage->SendMessage(WM_COMMAND, nId, 0);
}

namespace {

// The formula tools of the library: the request type, its title and the flags.
struct FormulaTool {
    UINT id;
    uint16_t type;
    const char* title;
    int32_t flags;
    bool screening;  // the argument is the screening window's pointer
};
const FormulaTool kFormulaTools[] = {
    {30018, 0xB00, nullptr, 0, false},          {30072, 0x701, "请选择技术指标", 0, false},
    {30074, 0x900, nullptr, 0, true},           {30075, 0x900, nullptr, 0, true},
    {30076, 0x920, nullptr, 0, true},           {30077, 0x930, nullptr, 0, true},
    {30078, 0x980, nullptr, 0, true},           {30083, 0x960, nullptr, 0, true},
    {30084, 0x70E, "系统指示", 0, false},       {30086, 0x950, nullptr, 0, true},
    {30090, 0x711, "请选择技术指标", 0, false}, {30096, 0xD00, nullptr, 0, false},
    {30108, 0x711, "请选择财务指标", 0x10000000, false},
    {30110, 0x704, "交易系统指示", 0, false},   {30111, 0x708, "五彩K线指示", 0, false},
    {30113, 0xE00, nullptr, 0, false},
    // The library's 联动分析 (the main program's own is 30019): a new window per command.
    {30037, 0xC00, nullptr, 0, false},
    // 加入到公式预警 of the page menus: the library asks for the active view's stocks itself.
    {30114, 0x1000, nullptr, 0, false},
};

// The library's alert window, kept for the tools that reuse it.
void* g_pAlertWindow = nullptr;

}  // namespace

void** GetScreeningWindowSlot() { return &ScreeningWindowSlot(); }

bool CZqChildFrame::RunFormulaTool(UINT nId)
{
    FormulaEngineLibrary& library = GetFormulaEngineLibrary();
    if (nId == 30216) {
        const HWND manager = reinterpret_cast<HWND>(library.OpenFormulaManager(m_hWnd));
        CWnd* pMain = AfxGetMainWnd();
        if (pMain == nullptr || !pMain->IsWindow())
            return true;
        pMain->SetFocus();
        // The main window's activation must not bury the manager it owns: it stays above, as
        // it was shown, also once Wine has handled the events the activation and the raise
        // caused (a late expose of the main window raises it over the manager).
        if (manager != NULL && ::IsWindow(manager) && ::IsWindowVisible(manager))
            ::SetWindowPos(manager, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        TakeDueWindowEvents();
        KeepOwnedWindowsAbove(pMain->m_hWnd);
        return true;
    }
    if (nId == 30079) {
        if (CWnd* pStatus = GetMainStatusBar(); pStatus != nullptr && pStatus->IsWindow())
            AfxSendInProcess(pStatus->m_hWnd, ::RegisterWindowMessageA("Compile Data"), 1, 0);
        OpenExpressRequest request(0xE00);
        request.argument = &g_pAlertWindow;
        g_pAlertWindow = reinterpret_cast<void*>(library.VelOpenExpress(0, &request));
        return true;
    }
    for (const FormulaTool& tool : kFormulaTools) {
        if (tool.id != nId)
            continue;
        OpenExpressRequest request(tool.type);
        const CString title = tool.title != nullptr ? CString(tool.title) : CString();
        request.text = tool.title != nullptr ? title.GetString() : nullptr;
        request.first = tool.flags;
        if (tool.screening)
            request.argument = GetScreeningWindowSlot();
        library.VelOpenExpress(0, &request);
        return true;
    }
    return false;
}
