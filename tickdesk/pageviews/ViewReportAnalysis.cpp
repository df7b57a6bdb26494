/*
 * Shows sorted and block analysis reports in a table window below a title strip. OpenPageWindow
 * picks out the requests for the analysis slot and passes them to OpenAnalysis, which makes the
 * title, stores the request, shows the window and checks that the right grid came up. Grids report
 * back through static handlers installed here, which find their page by walking up the parent
 * windows. The history warning goes through a replaceable function shared by all pages.
 */
#include "tickdesk/pageviews/ViewReportAnalysis.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/skin/MessageBoxDontAskAgain.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/PageTitleStrip.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/TableBaseWndReportAnalysis.h"
#include "tickdesk/reports/GridBlockReport.h"
#include "tickdesk/reports/GridIntensityReport.h"
#include "tickdesk/reports/GridPhaseReport.h"
#include "tickdesk/reports/GridTechSortResult.h"

namespace {
// The page's title strip: its template and the whole-width title.
constexpr UINT kAnalysisTitleStrip = 30846;
constexpr WORD kAnalysisTitleStyle = 1;
constexpr char kHistoryWarning[] =
    "为保证计算结果的正确，请确保历史数据的完整。\n如无完整历史数据，则先用数据下载功能下载历史数据!";
constexpr UINT kHistoryWarningStyle = 0x2000030;

int ShowDontAskAgain(HWND owner, const char* text, const char* caption, UINT type, const char* section)
{
    return MessageBoxDontAskAgain(owner, text, caption, type, 0, FALSE, section);
}

// Shared by the whole process and never null, because the setter puts the default back when given
// null.
AnalysisPageWarning g_warning = &ShowDontAskAgain;

// The key under which the history warning can be told not to come again.
const char* HistoryWarningSection(int openType)
{
    // Null means the type has no history warning, which includes the block report.
    switch (openType) {
    case kOpenTypeTechSort:
        return "指标排序报价分析";
    case kOpenTypeStrength:
        return "强弱排序报价分析";
    case kOpenTypeInterval:
        return "阶段排序报价分析";
    default:
        return nullptr;
    }
}

// The table class of an open type; its run-time class record makes it.
CRuntimeClass* TableClassOf(int openType)
{
    // Serves two purposes in OpenAnalysis: null rejects a type this page cannot show, and the
    // class is later compared with the grid that was made.
    switch (openType) {
    case kOpenTypeTechSort:
        return RUNTIME_CLASS(CGridTechSortResult);
    case kOpenTypeStrength:
        return RUNTIME_CLASS(CGridIntensityReport);
    case kOpenTypeInterval:
        return RUNTIME_CLASS(CGridPhaseReport);
    case kOpenTypeBlockReport:
        return RUNTIME_CLASS(CGridBlockReport);
    default:
        return nullptr;
    }
}
}  // namespace

void SetAnalysisPageWarning(AnalysisPageWarning warning) { g_warning = warning != nullptr ? warning : &ShowDontAskAgain; }

BOOL WarnAboutAnalysisHistory(HWND owner, int openType)
{
    // The result tells whether a warning applied to the type, not what the user answered.
    const char* section = HistoryWarningSection(openType);
    if (section == nullptr)
        return FALSE;
    g_warning(owner, kHistoryWarning, "提示", kHistoryWarningStyle, section);
    return TRUE;
}

IMPLEMENT_DYNCREATE(CViewReportAnalysis, CViewCutPage)

BEGIN_MESSAGE_MAP(CViewReportAnalysis, CViewCutPage)
    ON_WM_SIZE()
    ON_MESSAGE(kAnalysisGridMessage, OnAnalysisGridMessage)
END_MESSAGE_MAP()

CViewReportAnalysis::CViewReportAnalysis()
{
    // The page lays out the block report's menu; the table hands it the click.
    GetBlockReportServices().showContextMenu = &CViewReportAnalysis::ShowBlockReportMenu;
}

CViewReportAnalysis::~CViewReportAnalysis() = default;

CTableBaseWndReportAnalysis* CViewReportAnalysis::GetAnalysisWindow() const
{
    CTableBaseWnd* pWindow = GetTableSlot(kAnalysisSlot);
    // Null covers an empty slot, a window not yet created or already destroyed, and a table window
    // of another class.
    return pWindow != nullptr && pWindow->GetSafeHwnd() != NULL ? dynamic_cast<CTableBaseWndReportAnalysis*>(pWindow)
                                                                 : nullptr;
}

CGridReportAnalysisBase* CViewReportAnalysis::GetTable()
{
    CTableBaseWndReportAnalysis* pWindow = GetAnalysisWindow();
    return pWindow != nullptr ? dynamic_cast<CGridReportAnalysisBase*>(pWindow->GetGridTable()) : nullptr;
}

PageTitleStrip* CViewReportAnalysis::GetTitleBar()
{
    // Made on first request and then kept, but not before the page has a window to be its parent.
    // The info text handler is installed at the same moment, so grids can write to the strip from
    // then on.
    if (!m_pTitle && m_hWnd != NULL) {
        m_pTitle = CreatePageTitleStrip(this, kAnalysisTitleStrip, kAnalysisTitleStyle);
        SetAnalysisInfoTextHandler(&CViewReportAnalysis::ShowInfoText);
    }
    return m_pTitle.get();
}

BOOL CViewReportAnalysis::OpenAnalysis(const ChartOpenRequest& request)
{
    // Checked before anything is changed, so a refused request leaves the page's current one in
    // place.
    if (TableClassOf(request.openType) == nullptr || m_hWnd == NULL)
        return FALSE;
    // The title must exist before the grid starts, because ShowInfoText drops any text that
    // arrives without a strip.
    GetTitleBar();
    CZqView::SetOpenRequest(request);
    // The table window makes the grid, warns and starts it.
    if (ShowTableWindowOn(this, kAnalysisSlot, RUNTIME_CLASS(CTableBaseWndReportAnalysis), request) == 0)
        return FALSE;
    CGridReportAnalysisBase* pTable = GetTable();
    // The class must match exactly; a grid left from another analysis type, or one of a derived
    // class, counts as failure.
    return pTable != nullptr && pTable->GetRuntimeClass() == TableClassOf(request.openType);
}

// The page's own analysis requests show in its own table window.
void* CViewReportAnalysis::OpenPageWindow(int openType, const ChartOpenRequest& request)
{
    if (TableSlotOfRequest(request) != kAnalysisSlot)
        return CViewCutPage::OpenPageWindow(openType, request);
    // The result is not passed on; the caller gets whatever analysis window now stands in the
    // slot, or null.
    OpenAnalysis(request);
    return GetAnalysisWindow();
}

void CViewReportAnalysis::Relayout(int left, int top, int right, int bottom, int flags)
{
    // Uses the member directly and not GetTitleBar, so a layout pass never creates the strip.
    RelayoutBelowTitleStrip(m_pTitle.get(), left, top, right, bottom, flags);
}

void CViewReportAnalysis::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    // A minimised page reports a size of zero, and laying out for that would be pointless.
    if (cx > 0 && cy > 0)
        RelayoutAll();
}

void CViewReportAnalysis::ShowInfoText(CWnd* table, int number, LPCSTR text)
{
    // The table sits in the page's table window.
    CWnd* pWindow = table != nullptr && table->GetSafeHwnd() != NULL ? table->GetParent() : nullptr;
    // The handler is static and serves every page, so it goes from grid to table window to page.
    // The cast drops text from a grid whose grandparent is not an analysis page.
    auto* pView = dynamic_cast<CViewReportAnalysis*>(pWindow != nullptr ? pWindow->GetParent() : nullptr);
    if (pView != nullptr && pView->m_pTitle)
        pView->m_pTitle->SetItemText(static_cast<UINT>(number), text);
}

void CViewReportAnalysis::ShowBlockReportMenu(CWnd* table, CPoint screen)
{
    // Only a block report with a live window gets the menu; other tables are ignored.
    auto* report = dynamic_cast<CGridBlockReport*>(table);
    if (report == nullptr || report->GetSafeHwnd() == NULL)
        return;
    HMENU menu = ::CreatePopupMenu();
    if (menu == NULL)
        return;
    ::AppendMenuA(menu, MF_STRING, kBlockChooseGroup, "选择股票分类");
    ::AppendMenuA(menu, MF_STRING, kBlockRecalculate, "重新计算");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, kBlockOpenLaggard, "打开领跌股票");
    ::AppendMenuA(menu, MF_STRING, kBlockOpenLeader, "打开领涨股票");
    // With TPM_RETURNCMD the chosen id comes back as the result and no WM_COMMAND is sent; 0 means
    // the menu was dismissed. The menu can therefore be destroyed before the command runs.
    const int command = static_cast<int>(
        ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, report->GetSafeHwnd(), nullptr));
    ::DestroyMenu(menu);
    // Recalculation takes two steps: the report handles the command first, and the compile message
    // follows only if it did not answer -1. The other commands need just the first step.
    if (command == kBlockRecalculate) {
        // What the page frame hands back for the command: a new refresh.
        if (report->OnReportCommand(command) != -1)
            SendInProcess(report->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileData), kBlockRecalculate, -1);
    } else if (command != 0) {
        report->OnReportCommand(command);
    }
}

LRESULT CViewReportAnalysis::OnAnalysisGridMessage(WPARAM wParam, LPARAM lParam)
{
    // The message carries its parameters on to another window, so one that did not come from this
    // process is answered with 0 and goes no further.
    if (!AfxCameFromThisProcess(m_hWnd, kAnalysisGridMessage, wParam, lParam))
        return 0;
    CTableBaseWnd* pTo = GetTableWnd();  // null outside table mode
    return pTo != nullptr && pTo->GetSafeHwnd() != NULL
               ? AfxSendInProcess(pTo->GetSafeHwnd(), kAnalysisGridMessage, wParam, lParam)
               : 0;
}

// Lets the handler be installed without a page or title strip; GetTitleBar installs the same one.
void CViewReportAnalysis::InstallInfoTextHandler() { SetAnalysisInfoTextHandler(&CViewReportAnalysis::ShowInfoText); }
