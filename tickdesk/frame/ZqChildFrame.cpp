#include "tickdesk/frame/RunTimeMenus.h"
#include "shared/market/SeamRegistry.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/frame/TickerHooks.h"
#include "tickdesk/pageviews/PageKeyCommands.h"
#include "tickdesk/frame/LastDragRecord.h"
#include "chartlib/settings/MainDataObject.h"
#include "tickdesk/frame/LoginReplies.h"
#include <algorithm>
#include <set>
#include <string>
#include <vector>
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/CreateContext.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/RegisteredMessage.h"
#include "platform/classlib/View.h"
#include "platform/classlib/WinThread.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/FormulaServices.h"
#include "tickdesk/frame/ExpressWindow.h"
#include "tickdesk/frame/FrameCalcServices.h"
#include "tickdesk/frame/FrameDialogs.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/FrameLog.h"
#include "tickdesk/frame/PageFrameShell.h"
#include "tickdesk/frame/PageNameMap.h"
#include "tickdesk/frame/PageTypeSource.h"
#include "tickdesk/globals/ProgramClosing.h"
#include "chartlib/objects/LiveRequesters.h"
#include "tickdesk/pageviews/ExRightRecordsInUse.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/VelGridTableSpe.h"
#include "tickdesk/pageviews/ViewMulti.h"
#include "tickdesk/pageviews/SplitUnitCast.h"
#include "platform/classlib/CmdUI.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ViewReportAnalysis.h"
#include "tickdesk/reports/GridReportAnalysisBase.h"
#include "tickdesk/pageviews/ZqBaseView.h"

IMPLEMENT_DYNCREATE(CZqChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CZqChildFrame, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_MDIACTIVATE, OnMdiActivate)
    ON_COMMAND(kHomePageCommand, OnHomePage)
    ON_COMMAND(kReconnectCommand, Reconnect)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommDataMessage)
    ON_REGISTERED_MESSAGE_NAME("VEL Init Data", OnInitDataEntry)
    ON_REGISTERED_MESSAGE_NAME("Compile Update Data", OnCompileUpdateDataEntry)
    ON_REGISTERED_MESSAGE_NAME("Compile Data", OnCompileDataEntry)
    ON_REGISTERED_MESSAGE_NAME("VEL_GET_VELMAIN", OnServiceMessageEntry)
    ON_REGISTERED_MESSAGE_NAME("VEL Init Apply", OnDataInitApply)
    ON_REGISTERED_MESSAGE_NAME("VEL Server Settings", OnServerSettingsDone)
    ON_REGISTERED_MESSAGE_NAME("VEL_DOWNLOADDATA_Other_MSG", OnReturnZero)
    ON_REGISTERED_MESSAGE_NAME("VEL_DOWNLOADDATA_MSG", OnDownloadDataEntry)
    ON_COMMAND(kWriteVersionFileCommand, OnWriteVersionFile)
    ON_REGISTERED_MESSAGE_NAME("ZQ_MENU_SELECT_MSG", OnReturnZero)
    ON_REGISTERED_MESSAGE_NAME("CZqStatusBarMsgWnd_Send_Parent", OnReturnZero)
    ON_REGISTERED_MESSAGE_NAME("Tickdesk Close Page", OnClosePage)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_COMMAND(kQuickHelpCommand, OnQuickHelp)
    ON_COMMAND(kNothingCommand, OnNothingCommand)
    ON_COMMAND_RANGE(kUnitCommandFirst, kUnitCommandLast, OnUnitCommandRange)
    ON_COMMAND_RANGE(kInsertCommandFirst, kInsertCommandLast, OnUnitCommandRange)
    ON_UPDATE_COMMAND_UI_RANGE(40510, 40513, OnUpdateUnitCheck)
    ON_REGISTERED_MESSAGE_NAME("VEL_ALL_MSG_DATA", OnAllMessageData)
    ON_REGISTERED_MESSAGE_NAME("Compile Drag Data", OnCompileDragDataEntry)
    ON_REGISTERED_MESSAGE_NAME("DOWNLOAD_ZQ_MESSAGE", OnDownloadMessageEntry)
    ON_REGISTERED_MESSAGE_NAME("VEL WINDOW DATA EXCHANGE", OnWindowDataExchangeEntry)
    ON_REGISTERED_MESSAGE_NAME("VEL_ZiXun_Data_Request", OnZiXunDataRequestEntry)
    ON_UPDATE_COMMAND_UI_RANGE(30858, 30864, OnUpdatePageViewCommand)
    // Help, settings and the commands that go on to the active page view.
    ON_COMMAND(30658, OnHelpTopics)
    ON_COMMAND(30659, OnOnlineHelp)
    ON_UPDATE_COMMAND_UI(30659, OnUpdateOnlineHelp)
    ON_COMMAND(30660, OnServiceForum)
    ON_COMMAND(30232, OnCommSettingsCommand)
    ON_COMMAND_RANGE(28464, 28489, OnMarketAnalysisCommand)
    ON_COMMAND_RANGE(30858, 30864, OnPageViewCommand)
    ON_UPDATE_COMMAND_UI(kHongKongRankingPlaceholder, OnUpdateRunTimeMenu)
    ON_UPDATE_COMMAND_UI(kShanghaiShenzhenRankingPlaceholder, OnUpdateRunTimeMenu)
    ON_UPDATE_COMMAND_UI(kFuturesCategoryPlaceholder, OnUpdateRunTimeMenu)
    ON_UPDATE_COMMAND_UI(kRankingGroupsPlaceholder, OnUpdateRunTimeMenu)
    ON_UPDATE_COMMAND_UI(kPageDefinitionPlaceholder, OnUpdateRunTimeMenu)
    ON_UPDATE_COMMAND_UI(kWindowListPlaceholder, OnUpdateRunTimeMenu)
    ON_UPDATE_COMMAND_UI(kPageFilePlaceholder, OnUpdateRunTimeMenu)
    // The report-analysis commands the main window opens itself pass through.
    ON_COMMAND_RANGE(30004, 30079, OnMainCommand)
    ON_COMMAND_RANGE(30081, 30105, OnMainCommand)
    ON_COMMAND_RANGE(30108, 30122, OnMainCommand)
    ON_COMMAND_RANGE(30127, 30127, OnMainCommand)
    ON_COMMAND_RANGE(30129, 30504, OnMainCommand)
    ON_UPDATE_COMMAND_UI_RANGE(30004, 30504, OnUpdateMainCommand)
    ON_COMMAND_RANGE(26201, 28401, OnBlockCommand)
    ON_UPDATE_COMMAND_UI_RANGE(26201, 28401, OnUpdateBlockCommand)
    ON_REGISTERED_MESSAGE_NAME("VEL_ALL_MENU_MSG", OnAllMenuMessage)
    ON_COMMAND_RANGE(41223, 41437, OnBlockMenuCommand)
    ON_UPDATE_COMMAND_UI_RANGE(41223, 41437, OnUpdateBlockMenus)
    // Menu state, page commands and frame commands (after the entries above, which come first).
    ON_UPDATE_COMMAND_UI_RANGE(57600, 57609, OnUpdatePrintCommands)
    ON_UPDATE_COMMAND_UI_RANGE(28490, 28691, OnUpdateToolsMenu)
    ON_UPDATE_COMMAND_UI_RANGE(41123, 41222, OnUpdateUserFunctionMenu)
    ON_UPDATE_COMMAND_UI_RANGE(28752, 29002, OnUpdateFrameMenus)
    ON_UPDATE_COMMAND_UI_RANGE(29003, 30003, OnUpdateFrameMenus)
    ON_UPDATE_COMMAND_UI_RANGE(40500, 40820, OnUpdateFrameMenus)
    ON_UPDATE_COMMAND_UI_RANGE(40821, 41121, OnUpdateFrameMenus)
    ON_COMMAND_RANGE(40500, 40820, OnPageCommand)
    ON_COMMAND_RANGE(28752, 29002, OnFrameCommand)
    ON_COMMAND_RANGE(29003, 30003, OnFrameCommand)
    ON_COMMAND_RANGE(40821, 41121, OnFrameCommand)
    // The information menu, the user-function items and the stock-information tools.
    ON_COMMAND_RANGE(28490, 28691, OnInfoCommandRange)
    ON_COMMAND_RANGE(41122, 41222, OnServiceCommand)
    ON_COMMAND_RANGE(28692, 28712, OnStockInfoCommand)
END_MESSAGE_MAP()

BOOL g_bClosingAllPages = FALSE;

namespace {

CZqChildFrame* g_pCurrentPageFrame = nullptr;
PageBoxMaker g_pageBoxMaker = nullptr;
bool g_bFirstFrameCreated = false;

std::vector<CZqChildFrame*>& LiveFrames()
{
    static std::vector<CZqChildFrame*> frames;
    return frames;
}

}  // namespace

CZqChildFrame* GetCurrentPageFrame() { return g_pCurrentPageFrame; }

ZQ_SEAM(PageBoxMaker);
void SetPageBoxMaker(PageBoxMaker maker) { ZQ_SEAM_SET(PageBoxMaker, maker); g_pageBoxMaker = maker; }

CWnd* CZqChildFrame::GetCutPageBox(CZqChildFrame* pFrame)
{
    if (pFrame == nullptr)
        return nullptr;
    if (!pFrame->m_pPageBox && g_pageBoxMaker != nullptr)
        pFrame->m_pPageBox.reset(g_pageBoxMaker(pFrame));
    return pFrame->m_pPageBox.get();
}

void SetCurrentPageFrame(CZqChildFrame* pFrame) { g_pCurrentPageFrame = pFrame; }

CZqChildFrame* AsPageFrame(CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CZqChildFrame)) ? static_cast<CZqChildFrame*>(pWnd)
                                                                           : nullptr;
}

int GetPageFrameCount() { return static_cast<int>(LiveFrames().size()); }

BOOL CanCloseChildFrame() { return IsProgramClosing() || g_bClosingAllPages || GetNamedPageCount() > 1; }

bool IsFirstFrameCreated() { return g_bFirstFrameCreated; }

CZqChildFrame::CZqChildFrame()
    : m_nPageType(0),
      m_dwPageState(0),
      m_nSplitterMode(-1),
      m_nLayoutFlag(1),
      m_nMenuId(0),
      m_nToolBarMenuId(-1),
      m_nBlockCommand(0),
      m_sink(this),
      m_pMainCutPage(nullptr),
      m_pFallbackView(nullptr),
      m_pFocusView(nullptr),
      m_dwFrameFlags(0),
      m_nLoadedPage(0),
      m_nLoadedView(0),
      m_requesterId(AddLiveRequester(this))
{
    // The views find the active page frame through this.
    SetActivePageFrameFinder([]() -> CFrameWnd* { return GetActiveChildFrame(); });
    // The pages' keys read the wizard's record and the typed-code table of the frames.
    SetKeyboardWizardRecord(&GetLastDragRecord());
    SetKeyCommandMapper(&CZqChildFrame::MapKeyToCommand);
    // A key no view took goes to the keyboard wizard, placed at the view.
    SetWizardKeyHandler([](CWnd* pView, UINT nChar) {
        MSG msg{pView->GetSafeHwnd(), WM_KEYDOWN, nChar, 0, 0, {}};
        CString text;
        PassKeyToExpressWindow(pView, &msg, text);
    });
    // The ranking page's keys go to the ranking grid holding the focus, else the frame's focus view.
    SetRankingFocusViewGetter([]() -> CWnd* {
        if (auto* pGrid = dynamic_cast<CVelGridTableSpe*>(CWnd::FromHandlePermanent(::GetFocus())))
            return pGrid;
        CZqChildFrame* pFrame = GetActiveChildFrame();
        return pFrame != nullptr ? pFrame->GetFocusView() : nullptr;
    });
    // A multi page's cell opens its request in the default chart page.
    SetMultiChartOpenHandler([](const ChartOpenRequest& request) {
        CZqChildFrame* pFrame = OpenPageFrameOfType(-1);
        if (pFrame != nullptr && pFrame->OpenRequestInPageType(-1, request, TRUE))
            pFrame->ActivateFrame(-1);
    });
    // F3, F4 and F5 of a multi-day or multi-period page: the default chart page takes the
    // page's stock and the key.
    SetMultiChartKeyHandler([](const StockEntry* pStock, UINT nChar, LPARAM keyParam) {
        CZqChildFrame* pFrame = OpenPageFrameOfType(-1);
        CViewCutPage* pChart = pFrame != nullptr ? pFrame->GetActiveCutPage() : nullptr;
        if (pChart == nullptr || pChart->GetSafeHwnd() == NULL)
            return;
        if (pStock != nullptr)
            pChart->ShowStock(pStock, 0, 0, nullptr);
        pFrame->ActivateFrame(-1);
        pChart->SendMessage(WM_KEYDOWN, nChar, keyParam);
    });
}

CZqChildFrame::~CZqChildFrame()
{
    RemoveLiveRequester(m_requesterId);
    for (MarketInitJob* job : m_initJobs)
        delete job;
    m_initJobs.clear();
    m_pageList.clear();
    m_pMainCutPage = nullptr;
    auto& frames = LiveFrames();
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
    UnregisterPageFrame(this);  // no name may point at a frame that is gone
    if (g_pCurrentPageFrame == this)
        g_pCurrentPageFrame = nullptr;
}

void CZqChildFrame::SetPageDefinition(const PageDefinition& definition, BOOL bRegister)
{
    if (bRegister)
        RegisterPageName(definition.name, this);
    m_pageDefinition = definition;
    m_strPageName = definition.name;
}

BOOL CZqChildFrame::IsSplitFrame() const { return FALSE; }

BOOL CZqChildFrame::IsNeverSavedOnClose() const { return FALSE; }

void CZqChildFrame::Serialize(CArchive&) {}

void CZqChildFrame::ResetPageState()
{
    m_nLoadedPage = 0;
    m_nLoadedView = 0;
}

void CZqChildFrame::RefreshActiveView()
{
    CView* pView = GetActiveView();
    if (pView != nullptr && pView->IsWindow())
        pView->Invalidate(FALSE);
}

void CZqChildFrame::ForgetCurrentFrame()
{
    if (g_pCurrentPageFrame == this)
        g_pCurrentPageFrame = nullptr;
}

void CZqChildFrame::LayoutAfterActivate() { RecalcLayout(); }

void CZqChildFrame::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1 && !IsWindowVisible()) {
        BOOL maximised = FALSE;
        CMDIFrameWnd* pMain = GetMDIFrame();
        if (pMain != nullptr && pMain->MDIGetActive(&maximised) != nullptr && maximised)
            nCmdShow = SW_SHOWMAXIMIZED;
    }
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

int CZqChildFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    // The statistic columns of the frame's tables name their built-in functions when made.
    EnsureMainFunctionMap();
    // Their range lists name market categories and blocks.
    InstallFrameRangeSource();
    // The frame takes its template's page type; a frame opened without a definition shows
    // the system page of that type.
    const auto* pTypeSource = m_pPendingContext != nullptr
                                  ? dynamic_cast<const PageTypeSource*>(m_pPendingContext->m_pNewDocTemplate)
                                  : nullptr;
    if (pTypeSource != nullptr)
        m_nPageType = pTypeSource->GetPageType();
    if (m_pageDefinition.name.IsEmpty()) {
        const CString name = GetSystemPageName(m_nPageType);
        if (!name.IsEmpty()) {
            m_pageDefinition.name = name;
            m_pageDefinition.pageId = m_nPageType;
            m_strPageName = name;
        }
    }
    if (CMDIChildWnd::OnCreate(lpcs) == -1)
        return -1;
    LiveFrames().push_back(this);
    // A page named before its window existed enters the name map now.
    if (!m_strPageName.IsEmpty())
        RegisterPageName(m_strPageName, this);
    InitOnce(this);
    if (!g_bFirstFrameCreated) {
        SendControlColours(0);  // the formula library's dialogs take the skin's colours
        static const UINT serviceMessage = AfxRegisterWindowMessage("VEL_GET_VELMAIN");
        SendMessage(serviceMessage, serviceMessage, 0);
        g_bFirstFrameCreated = true;
        CreateProgramTicker();  // the news ticker in the status bar
    }
    return 0;
}

void CZqChildFrame::OnClose()
{
    if (!CanCloseChildFrame())
        return;  // the last named page stays open
    try {
        CMDIChildWnd::OnClose();
    } catch (...) {
        WriteFrameErrorLog(__LINE__, "关闭页面出错");
    }
}

BOOL CZqChildFrame::OnEraseBkgnd(CDC*) { return TRUE; }

void CZqChildFrame::OnDestroy()
{
    ForgetCurrentFrame();
    // The page name leaves the name map with the frame; while the program closes the names
    // stay until the frames go with the main window.
    auto& frames = LiveFrames();
    if (!IsProgramClosing()) {
        frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
        if (FindPageFrameByName(m_strPageName) == this)
            UnregisterPageName(m_strPageName);
    }
    ReleaseBars();
    if (m_pPageBox && m_pPageBox->IsWindow())
        m_pPageBox->DestroyWindow();
    // The alarms' watched stocks and extremes reach their file before the process ends.
    if (IsProgramClosing())
        CloseQuoteAlarmList();
    CMDIChildWnd::OnDestroy();
}

void CZqChildFrame::ReleaseBars()
{
    POSITION pos = m_barMap.GetStartPosition();
    while (pos != nullptr) {
        WORD id = 0;
        void* pBar = nullptr;
        m_barMap.GetNextAssoc(pos, id, pBar);
        auto* pWnd = static_cast<CWnd*>(pBar);
        if (pWnd != nullptr && pWnd->IsWindow())
            pWnd->DestroyWindow();
    }
    m_barMap.RemoveAll();
}

LRESULT CZqChildFrame::OnInitDataEntry(WPARAM wParam, LPARAM lParam) { return OnInitData(wParam, lParam); }

LRESULT CZqChildFrame::OnInitData(WPARAM, LPARAM) { return 0; }

LRESULT CZqChildFrame::OnServiceMessageEntry(WPARAM wParam, LPARAM lParam)
{
    // The records of k 5, 105, 107 and 109 are freed here, k 8 names a market and k 111 an
    // array of stocks: they must be of this process.
    const WPARAM sub = wParam - GetServiceMessage();
    if ((sub == 5 || sub == 8 || sub == 105 || sub == 107 || sub == 111 || sub == kServiceGradeNoticeSubCommand) &&
        lParam != 0) {
        if (!AcceptCurrentMessage(wParam, lParam))
            return 0;
    }
    return OnServiceMessage(wParam, lParam);
}

LRESULT CZqChildFrame::OnServiceMessage(WPARAM wParam, LPARAM lParam)
{
    const UINT message = GetServiceMessage();
    if (wParam == message + kServiceGradePromptSubCommand) {
        ShowServiceGradePrompt(TRUE);
        return 0;
    }
    if (wParam == message + kServiceGradeNoticeSubCommand) {
        ShowServiceGradeNotice(reinterpret_cast<ServiceNoticeRecord*>(lParam));
        return 0;
    }
    if (wParam == message + kInitKindsSubCommand) {
        const unsigned word = static_cast<unsigned>(lParam);
        for (int kind : InitKindsOfCapabilities(static_cast<int>(word >> 16), word & 0x1F))
            SendInitRequests(0, kind);
        return 0;
    }
    if (wParam == message + kInitJobDoneSubCommand) {
        // Only a job this frame handed over is taken (the pointer comes in a message).
        auto* job = reinterpret_cast<MarketInitJob*>(lParam);
        auto found = std::find(m_initJobs.begin(), m_initJobs.end(), job);
        if (found == m_initJobs.end())
            return 0;
        m_initJobs.erase(found);
        OnInitJobDone(job);
        return 0;
    }
    LRESULT result = m_nResultWord;
    RunServiceSubCommand(static_cast<int>(static_cast<INT_PTR>(wParam - message)), lParam, &result);
    return result;
}

LRESULT CZqChildFrame::OnReturnZero(WPARAM, LPARAM) { return 0; }

LRESULT CZqChildFrame::OnCompileUpdateDataEntry(WPARAM wParam, LPARAM lParam)
{
    // lParam names the changed formula: passed on within the process only.
    if (!AcceptCurrentMessage(wParam, lParam))
        return 0;
    return OnCompileUpdateData(wParam, lParam);
}

LRESULT CZqChildFrame::OnCompileUpdateData(WPARAM wParam, LPARAM lParam)
{
    // Formulas or ex-rights records changed: every chart of the frame prepares its bars
    // again, then each page re-reads its own formulas. The address is a notice, never read.
    for (CViewCutPage* pChart : m_pageList)
        ReapplyExRights(pChart);
    CViewCutPage* pPage = GetActiveCutPage();
    if (pPage == nullptr)
        return 0;
    const UINT message = GetRegisteredMessageId(kMsgCompileUpdateData);
    const std::vector<CViewCutPage*>* pList = pPage->GetFramePageList();
    const std::vector<CViewCutPage*> pages = pList != nullptr ? *pList : std::vector<CViewCutPage*>();
    for (CViewCutPage* pOther : pages) {
        if (pOther != pPage && pOther != nullptr && pOther->IsWindow())
            AfxSendInProcess(pOther->m_hWnd, message, wParam, lParam);
    }
    if (pPage->IsWindow())
        AfxSendInProcess(pPage->m_hWnd, message, wParam, lParam);
    return 0;
}

LRESULT CZqChildFrame::OnCompileDataEntry(WPARAM wParam, LPARAM lParam)
{
    // Its parameters are addresses: only a sender of this process is heard.
    if (!AcceptCurrentMessage(wParam, lParam))
        return 0;
    return OnFormulaService(static_cast<int>(wParam), lParam);
}

CWnd* CZqChildFrame::GetAnalysisTable()
{
    if (auto* analysis = dynamic_cast<CViewReportAnalysis*>(GetActiveCutPage()))
        return analysis->GetTable();
    return nullptr;
}

CZqBaseView* CZqChildFrame::GetFrameActiveView()
{
    CView* pView = GetActiveView();
    if (pView != nullptr && pView->IsKindOf(RUNTIME_CLASS(CZqBaseView)))
        return static_cast<CZqBaseView*>(pView);
    if (m_pFallbackView != nullptr)
        return m_pFallbackView;
    return m_pMainCutPage;
}

CViewCutPage* CZqChildFrame::GetActiveCutPage()
{
    CZqBaseView* pView = GetFrameActiveView();
    return pView != nullptr && pView->IsKindOf(RUNTIME_CLASS(CViewCutPage)) ? static_cast<CViewCutPage*>(pView)
                                                                             : nullptr;
}

void CZqChildFrame::SetMainCutPage(CViewCutPage* pPage, BOOL bReplace)
{
    if (bReplace) {
        CDocument* pDocument = m_pMainCutPage != nullptr ? m_pMainCutPage->GetDocument() : nullptr;
        if (pDocument != nullptr && pPage != nullptr && pPage->GetDocument() == nullptr)
            pDocument->AddView(pPage);
        m_pMainCutPage = nullptr;
    }
    if (m_pMainCutPage != nullptr)
        return;
    m_pMainCutPage = pPage;
    if (pPage != nullptr)
        m_pageList.push_back(pPage);
}

void CZqChildFrame::AddPageToList(CViewCutPage* pPage)
{
    if (std::find(m_pageList.begin(), m_pageList.end(), pPage) == m_pageList.end())
        m_pageList.push_back(pPage);
}

void CZqChildFrame::ActivateView(CView* pView, BOOL bNotify)
{
    if (pView != nullptr && (!pView->IsWindow() || !::IsChild(m_hWnd, pView->GetSafeHwnd())))
        return;
    SetActiveView(pView, bNotify);
    if (pView == nullptr && m_pFocusView != nullptr)
        m_pFocusView = nullptr;
}

void CZqChildFrame::SetActiveViewQuiet(CView* pView)
{
    m_pViewActive = pView;
    m_pFocusView = nullptr;
}

CZqBaseView* CZqChildFrame::FindOwnerBaseView() const
{
    return ::FindOwnerBaseView(const_cast<CZqChildFrame*>(this), nullptr);
}

void CZqChildFrame::AddAnswerView(CWnd* pView)
{
    if (pView != nullptr && pView->IsWindow())
        m_answerViews.emplace_back(pView, pView->GetSafeHwnd());
}

LRESULT CZqChildFrame::OnMdiActivate(WPARAM, LPARAM lParam)
{
    if (reinterpret_cast<HWND>(lParam) != m_hWnd)
        return Default();
    g_pCurrentPageFrame = this;
    const LRESULT result = Default();
    if (PageFrameShell* pShell = GetPageFrameShell())
        pShell->OnPageFrameActivated(this);
    return result;
}

bool CZqChildFrame::AcceptCurrentMessage(WPARAM wParam, LPARAM lParam)
{
    const MSG* pCurrent = GetCurrentMessage();
    return AcceptRegisteredMessage(m_hWnd, pCurrent != nullptr ? pCurrent->message : 0, wParam, lParam);
}
