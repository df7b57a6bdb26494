#include "tickdesk/shell/ProgramComposition.h"
#include <windows.h>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include "platform/classlib/String.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "chartlib/indicators/FormulaFinanceSource.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/panes/KLineAnswerHooks.h"
#include "chartlib/quotepanels/DrawRCrossTip.h"
#include "chartlib/settings/PublicData.h"
#include "datastore/DataJobEngine.h"
#include "datastore/IntradayStore.h"
#include "shared/market/DataInitWorker.h"
#include "formula/engine/StockPickRequest.h"
#include "tickdesk/frame/FormulaServices.h"
#include "tickdesk/frame/FrameBlockDialogs.h"
#include "tickdesk/frame/FrameCrossMarketTools.h"
#include "tickdesk/frame/FrameSmallTools.h"
#include "tickdesk/frame/FrameToolServices.h"
#include "tickdesk/frame/GridFrameQueries.h"
#include "tickdesk/frame/HistoryWindow.h"
#include "tickdesk/frame/KeyboardLists.h"
#include "tickdesk/frame/OutsideProgramEntries.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "platform/classlib/WinThread.h"
#include "tickdesk/frame/FrameRequestServices.h"
#include "tickdesk/pages/PageChartFrames.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/pages/StockAnalysisPages.h"
#include "tickdesk/pages/ZqSplitViewBase.h"
#include "tickdesk/pageviews/CutPageCommandTarget.h"
#include "tickdesk/pageviews/PageChartRequests.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/PageMenuCommands.h"
#include "tickdesk/pageviews/PageKeyCommands.h"
#include "tickdesk/pageviews/TabRight.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ViewDetail.h"
#include "tickdesk/pageviews/ViewReportAnalysis.h"
#include "tickdesk/pageviews/ViewTopPage.h"
#include "tickdesk/pageviews/ViewMenuPage.h"
#include "tickdesk/reports/DetailRequest.h"
#include "tickdesk/shell/ChartCommandServices.h"
#include "tickdesk/shell/ChartInfoServices.h"
#include "tickdesk/shell/ChartServices.h"
#include "tickdesk/shell/ExRightsMode.h"
#include "tickdesk/shell/GradeServiceShell.h"
#include "tickdesk/shell/InfoTreeBarHost.h"
#include "tickdesk/shell/SharedFormulaStartup.h"
#include "formulaui/manager/FormulaMapLoad.h"
#include "chartlib/indicators/MoveCostSettings.h"
#include "tickdesk/shell/RightColumnRequests.h"
#include "tickdesk/shell/ShellInfoServices.h"
#include "tickdesk/shell/ShellMainCommands.h"
#include "tickdesk/shell/ShellStyleDefaultPage.h"
#include "tickdesk/shell/ToolBarEx.h"
#include "tickdesk/shell/MainFrame.h"
#include "tickdesk/shell/MainMenus.h"
#include "tickdesk/shell/WorkMan.h"
#include "tickdesk/settings/DataMaintenanceServices.h"
#include "tickdesk/settings/DownloadNoticeWindow.h"
#include "tickdesk/shell/ShellDialogueWindows.h"
#include "tickdesk/settings/OrnTabManageSet.h"
#include "tickdesk/settings/SettingsServices.h"
#include "tickdesk/info/InfoBrowserHooks.h"
#include "tickdesk/info/InfoFrameDragServices.h"
#include "tickdesk/info/GradedServiceDialogs.h"
#include "tickdesk/info/ZqHtmlManView.h"
#include "tickdesk/info/InfoServices.h"
#include "tickdesk/info/ZqHtmlDlg.h"
#include "tickdesk/frame/HtmlDialogHook.h"
#include "tickdesk/info/MoveCostDlg.h"
#include "tickdesk/info/MemoInfoDataBrowseDlg.h"
#include "tickdesk/infoservice/InfoServiceInstall.h"
#include "tickdesk/infoservice/DynNewsInstall.h"
#include "tickdesk/tools/DlgSelectStock.h"
#include "tickdesk/frame/ReportPeriodDialog.h"
#include "tickdesk/shell/DialogBarBaseEx.h"
#include "tickdesk/shell/OrderKitBar.h"
#include "tickdesk/infoservice/OrnPrompList.h"
#include "tickdesk/pages/ZqStatusBarWnd.h"
#include "shared/market/ProfileDates.h"
#include "tickdesk/info/EmbeddedHtmlView.h"
#include "tickdesk/pages/PagesByName.h"
#include "tickdesk/pageviews/IndicatorTabStrip.h"
#include "tickdesk/pageviews/VelDlgNewPage.h"
#include "tickdesk/reports/DetailHostHooks.h"
#include "tickdesk/reports/GridTableDetailBase.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/tools/DlgHisBuySellSetDate.h"
#include "tickdesk/tools/DlgInputName.h"

void ComposeProgram()
{
    InstallChartServices();
    InstallFormulaFinanceSource();  // the calculation thread's capital and finance figures
    InstallSettingsServices();  // the settings sheet, the key dialog, the tab manager, the palette
    SetOutsideProgramAppender(AppendOutsideProgramMenu);  // the 工具 menu's outside programs (29112-29121)
    InstallDataMaintenanceServices();  // the store's export reads the build page's selection range
    SetNoticeWindowMaker(MakeDownloadNoticeWindow);  // a server notice to a download window shows the notice window
    InstallChartInfoServices();     // the charts' information-list requests and readers
    InstallChartCommandServices();  // the minute pane's day count, the bar tip, the export dialog
    InstallInfoServices();  // the graded service's check request names the login settings' user number
    InstallInfoShellServices();  // the information browser's flat tool bar and main-frame test
    InstallInfoBrowserHooks();   // the chart panes' information mines and the K-line's information marks open the browser
    InstallDynNewsServices();  // the page frame's first creation makes the news ticker
    InstallInfoServiceServices();  // command 30277, the reservation links, "VEL_GET_VELMAIN" + 111's report search
    InstallGradedServiceDialogs();  // an item's attachment downloads in CDlgDownloadAttachFile (10289), a title list in 30873
    SetPromptListDialog(RunPromptListDialog);  // the status bar's information icon: "信息列表"
    InstallGradeServiceShell();    // the grade wizard's agreement runs in the shell's agreement window
    InstallInfoFrameDragServices();  // link codes 4115, 0x1009, 0x1013 and 28490 open the information view
    InstallBrowserPageServices();    // the tab tips' browser titles, the favourites dialog's 整理收藏
    InstallInfoTreeBar();            // bar 4101: the information tree bar (28508, the frame's reloads)
    SetHtmlDialogOpener([](int nCmdShow) { ShowHtmlDialog(nCmdShow); });  // 30021: the HTML command dialog
    InstallCrossTipMaker();  // the panes' floating value box
    InstallMoveCostDialog();  // service 30068 with 27: the cost-distribution settings dialog
    InstallMemoBrowser();     // ShowMemoInfoDialog makes the memo browser (F10's and the frame's 备忘录...)
    InstallPageServices();
    InstallDetailPage();
    InstallEmbeddedHtmlViews();  // the report windows' HTML tabs, the chart pages' small HTML view (40007)
    InstallNamingDialogs();      // the new-page dialog, "另存模板..."'s name, the history report's date
    InstallStyleDefaultPage();   // a page style's switch opens its default page with its hot keys
    InstallMainCommandServices();  // dialogs, the main frame's bars, page hide and ex-rights reload
    InstallGridFrameServices();    // the grids' frame queries, stock keys and block rows
    InstallToolFrameServices();    // the shared pickers and tools reach the page frame
    InstallSmallToolServices();    // the frame's timed notices run the countdown prompt
    InstallBlockDialogServices();  // the frame's blocks-of-a-stock dialog (30255), the pages' block dialog
    InstallCrossMarketTools();     // 30019: the joint A/B/H analysis
    InstallReportPeriodDialog();   // the analysis reports' 30130: the period and stock-list dialog
    InstallOrderBarServices();     // bar 4103: the order bar with the Dealcase.dll container, its stocks watched
    InstallInfoTabBar();           // bar 4097: the information tab bar (30085, the bar menu's 111)
    SetTableTabManager(EditTableTabs);      // a table window's own tabs
    SetDataJobEngine(RunStoreDataJob);      // the frame's data jobs install through the store
    // A market the server's init answer applies gets its intraday store's code index, which
    // checks the minute file's day itself.
    SetMarketCodeIndexBuilder([](MarketInfo* market, int rebuild) { BuildMarketCodeIndex(market, rebuild != 0); });
    SetHistoryWindowHider(HideHistoryWindow);  // Esc on a movement-only pane
    InstallExRightsQuery();
    SetMainLineKindQuery(GetMainLineKindCommand);  // menu 26009's radio mark
    SetToolBarCustomizeFactory(MakeToolBarCustomizeDialog);  // the customise dialog's text options and drawn lists
    // Installed by the windows that use them as well, for the pages tests build alone.
    InstallToolFrameServices();  // the tool windows' active frame and error prompt
    InstallQuoteAlarmHooks();
    InstallTopPageLiveListener();
    InstallSplitViewServices();
    CViewReportAnalysis::InstallInfoTextHandler();
}

void ComposeProgramSettings()
{
    InstallSharedFormulaObjects();  // the formula maps the charts and Calcforge share ("Compile Data" 0)
    InstallFormulaTreeFiles();      // the default tree files when missing, their formulas in the shared map
    LoadMoveCostSettings();         // the cost distribution's stored settings
    LoadInfoServiceUser();          // the graded service's user from the login settings
}

// The K-line overlays adjust as the frame's ex-rights mode says.
void InstallExRightsQuery()
{
    SetExRightsModeQuery([] {
        const int32_t flags = GetPublicData()->m_dataSource.TestRootFlags(kSourceForward | kSourceBackward);
        return static_cast<int>((flags & kSourceBackward) != 0 ? kSourceBackward : flags & kSourceForward);
    });
}

void InstallPageServices()
{
    InstallStockAnalysisPages();  // report tables reach the chart pages through it
    // Pages reach the frame of another page type (the finance chart's) and the caption.
    SetPageFrameOfTypeFinder([](int nPageType) -> CFrameWnd* { return FindPageFrame(nPageType, TRUE); });
    SetPageTitleSink([](CViewCutPage*, const CString& title) { UpdateMainFrameTitle(title, FALSE); });
    SetKeyboardMarketFilter(ApplyMarketMenuFilter);  // the wizard offers what the menus show
    InstallPageChartFrames();                         // chart commands reach the page frames
    InstallRightColumnRequests();  // the bars' right-hand columns ask with the page beside them
    SetTechAnalysisOpener(OpenPageTechAnalysis);      // the default chart page opens the day chart
    // The right-hand view offers only the web page when the menu filter says so.
    SetRightIeOnlyReader([] { return ReadProfileInt("选项", "右边小图只显示ie页面", 0, GetFilterMenuCfgPath()) != 0; });
    // The tab menu's "管理工作区...".
    SetWorkspaceManagerDialog([](CWnd* pParent) {
        CWorkMan dialog(pParent);
        return static_cast<int>(dialog.DoModal());
    });
    // The main menu page's stock choice: the select-stock dialog. A market choice keeps the
    // market the entry names.
    MenuPageServices menuServices;
    menuServices.chooseStock = [](int mode, ChartOpenRequest* request) {
        if (mode != kSelectStockReturnStock)
            return true;
        StockPickRequest chosen;
        CDlgSelectStock dialog(AfxGetMainWnd());
        dialog.m_nMode = kSelectStockReturnStock;
        dialog.m_pRequest = &chosen;
        if (dialog.DoModal() != IDOK || chosen.key.type == 0)
            return false;
        request->stock = chosen.key;
        return true;
    };
    SetMenuPageServices(menuServices);
}

void InstallDetailPage()
{
    SetDetailPageOpener([](const ChartOpenRequest& request) {
        CViewDetail::SetPendingRequest(request);  // a new page opens on it
        CZqChildFrame* pFrame = FindPageFrame(26023, TRUE);
        CViewDetail::SetPendingRequest(ChartOpenRequest{});
        CView* pView = pFrame != nullptr ? pFrame->GetActiveView() : nullptr;
        auto* pDetail = pView != nullptr && pView->IsKindOf(RUNTIME_CLASS(CViewDetail)) ? static_cast<CViewDetail*>(pView)
                                                                                     : nullptr;
        if (pDetail == nullptr)
            return false;
        if (pDetail->GetDetailTable() != nullptr && pDetail->GetShownOpenType() == request.openType &&
            pDetail->GetLastShownStock() != nullptr &&
            std::memcmp(pDetail->GetLastShownStock(), &request.key, sizeof(StockKey)) == 0)
            return true;  // the new page showed it already
        return pDetail->ShowDetail(request) != FALSE;
    });
    // A detail table's Escape brought the next page window forward: its page relays out and
    // asks for its data again, as a page's own Escape does.
    CGridTableDetailBase::SetResumeActiveView([] {
        CZqChildFrame* pFrame = GetActiveChildFrame();
        if (pFrame == nullptr)
            return;
        if (CViewCutPage* pPage = pFrame->GetMainFramePage(); pPage != nullptr && pPage->GetSafeHwnd() != NULL)
            pPage->RelayoutAll();
        pFrame->RefreshFrameRequests();
    });
}

// The buy and sell history report's 选择日期 works in yyyymmdd; the dialog in local midnights.
bool PickDetailDate(CWnd* pParent, int* date)
{
    if (date == nullptr)
        return false;
    time_t day = static_cast<time_t>(DateToTime(*date));
    if (!PickHistoryDate(pParent, day))
        return false;
    const int picked = TimeToDate(day);
    if (picked <= 0)
        return false;
    *date = picked;
    return true;
}

void InstallNamingDialogs()
{
    SetNewPageDialog(RunVelDlgNewPage);
    SetTemplateNameAsker([](CWnd* pParent, CString& name) {
        CDlgInputName dialog(pParent);
        if (dialog.DoModal() != IDOK)
            return false;
        name = dialog.m_strName;
        return true;
    });
    SetDetailDateDialog(PickDetailDate);
}

// The seams whose real forms are not built yet: each keeps its neutral answer until they are.
const std::vector<NeutralSeam>& GetNeutralSeams()
{
    static const std::vector<NeutralSeam> seams = {
        // Their real forms are not built; each says what is missing.
        {"PageLayoutSource", "the pages store no figure-layout record of their own; no open issue builds one"},
        {"MarketRankingAppender", "the table windows' market-ranking menu builder is not built; no open issue builds it"},
        {"KLineNoteSource", "the formula data source keeps no note list of screening hints; no open issue builds one"},
        {"FuturesCodeMapper", "the futures markets' contract data files are not built; no open issue builds them"},
        {"MainFrameBars", "the main frame's two member bars of the docking kit are not built as one object; nothing reads the free area yet"},
        {"KLineCostWindows", "the page data object's cost window and the pane host's floating cost window are not built"},
        {"StockLookupHook", "the current-stock copy asks the main window by message, and the lookups also run on the calculation threads: it waits for a copy that is safe off the main thread"},
        {"MarketTextValueRelease", "the local store's second text map of the markets"},
        {"ReportMineLookup", "the market tables' information mines"},
        {"ReportExtraValueLookup", "the market tables' extra records"},
        {"ReportAliasLookup", "the market tables' names of the codes"},
        {"GridOwnerCollector", "the frame's other pages' push lists"},
    };
    return seams;
}

std::vector<std::string> DescribeSeams(const std::vector<SeamState>& states, const std::vector<NeutralSeam>& neutralSeams)
{
    // Two seams of one name count as installed only when both are.
    std::vector<SeamState> seams;
    for (const SeamState& state : states) {
        auto same = std::find_if(seams.begin(), seams.end(), [&](const SeamState& s) { return s.name == state.name; });
        if (same == seams.end())
            seams.push_back(state);
        else
            same->installed = same->installed && state.installed;
    }
    std::vector<std::string> lines;
    for (const SeamState& seam : seams) {
        const auto neutral = std::find_if(neutralSeams.begin(), neutralSeams.end(),
                                          [&](const NeutralSeam& entry) { return seam.name == entry.name; });
        if (seam.installed)
            lines.push_back("installed " + seam.name);
        else if (neutral != neutralSeams.end())
            lines.push_back("neutral " + seam.name + ": " + neutral->installer);
        else
            lines.push_back("missing " + seam.name);
    }
    for (const NeutralSeam& entry : neutralSeams)
        if (std::none_of(seams.begin(), seams.end(), [&](const SeamState& s) { return s.name == entry.name; }))
            lines.push_back(std::string("unknown ") + entry.name);
    return lines;
}

bool HasSeamReportSwitch()
{
    for (int i = 1; i < __argc; ++i)
        if (__argv[i] != nullptr && lstrcmpiA(__argv[i], "/seamreport") == 0)
            return true;
    return false;
}

bool WriteSeamReport()
{
    std::string text;
    for (const std::string& line : DescribeSeams(GetSeamStates(), GetNeutralSeams()))
        text += line + "\r\n";
    const CString path = GetModuleFolder() + "seamreport.txt";
    return WriteFileAside(path, text.data(), text.size());
}
