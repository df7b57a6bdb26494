/*
 * Shows the results of the stock analyses and steers each from request to running grid. CreateGrid
 * closes the previous analysis, lets the base class build the new grid, fills the page's title
 * strip, lays the window out and, for some types, starts the work by a message. Server answers
 * then reach the grid through ProcessAnswer, and analysis messages through OnAnalysisGridMessage.
 * The market buttons depend on m_nMarketTabFlags, set in the constructor and cleared by
 * PrepareForRequest.
 */
#include "tickdesk/pageviews/TableBaseWndReportAnalysis.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/RunLog.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/PageTitleStrip.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/reports/AnalysisHost.h"
#include "tickdesk/pageviews/ViewReportAnalysis.h"
#include "tickdesk/reports/GridBlockReport.h"
#include "tickdesk/reports/GridIntensityReport.h"
#include "tickdesk/reports/GridPhaseReport.h"
#include "tickdesk/reports/GridTechSortResult.h"

namespace {

// 137 counts as an analysis, and so removes the market buttons, although MakeGridForType has no
// grid for it.
bool IsAnalysisType(int32_t type) { return (type >= 134 && type <= 137) || type == 144; }

// Commands other than these four get the general caption of a phase ranking.
CString IntervalCaption(uint32_t command)
{
    switch (command) {
    case 30123: return "区间分析-涨跌幅度";
    case 30124: return "区间分析-换手率排名";
    case 30125: return "区间分析-量比幅度";
    case 30126: return "区间分析-震荡幅度";
    default: return "阶段排序";
    }
}

}  // namespace

IMPLEMENT_DYNCREATE(CTableBaseWndReportAnalysis, CTableBaseWnd)

BEGIN_MESSAGE_MAP(CTableBaseWndReportAnalysis, CTableBaseWnd)
    ON_MESSAGE(kAnalysisGridMessage, OnAnalysisGridMessage)
END_MESSAGE_MAP()

CTableBaseWndReportAnalysis::CTableBaseWndReportAnalysis() { m_nMarketTabFlags = kAnalysisMarketTabs; }

CZqGridTable* CTableBaseWndReportAnalysis::MakeGridForType(int nOpenType)
{
    switch (nOpenType) {
    case 134: return new CGridTechSortResult;
    case 135: return new CGridIntensityReport;
    case 136: return new CGridPhaseReport;
    case 144: return new CGridBlockReport;
    default: return nullptr;
    }
}

void CTableBaseWndReportAnalysis::GetTabCaption(CString& text, const ChartOpenRequest* pRequest, int, int)
{
    text.Empty();
    if (pRequest == nullptr)
        return;
    switch (pRequest->openType) {
    case 134: text = "指标排列分析"; break;
    case 135: text = "强弱报表分析"; break;
    // The interval analyses keep their command in the request's third word.
    case 136: text = IntervalCaption(*reinterpret_cast<const uint32_t*>(&pRequest->stock)); break;
    case 137: text = "条件选股结果"; break;
    case 144: text = "热门板块分析"; break;
    default: break;
    }
}

CZqGridTable* CTableBaseWndReportAnalysis::CreateGrid(LPCSTR lpszName, ChartOpenRequest* pRequest,
                                                      ReportTabItem* pItem, int a, int b, int c)
{
    if (pRequest == nullptr)
        return nullptr;
    // Has to come before the base CreateGrid. When the window refuses to close, the method returns
    // null and the old grid stays in place, so null does not mean that the window is empty.
    CZqGridTable* pOld = GetGridTable();
    if (dynamic_cast<CGridReportAnalysisBase*>(pOld) != nullptr && pOld->GetSafeHwnd() != NULL &&
        !pOld->DestroyWindow()) {
        // The running calculation still owns the grid: it stays.
        WriteErrorLog("Tickdesk", "TableBaseWndReportAnalysis", 147, "关闭报表错误");
        return nullptr;
    }
    CZqGridTable* pGrid = CTableBaseWnd::CreateGrid(lpszName, pRequest, pItem, a, b, c);
    if (pGrid == nullptr)
        return nullptr;
    auto* pAnalysis = dynamic_cast<CGridReportAnalysisBase*>(pGrid);
    if (pAnalysis != nullptr)
        pAnalysis->SetColumns(nullptr);  // the analysis's own first columns over the plain set-up
    // Without a page as parent the title, the layout and the activation are skipped, but the grid
    // is still started and returned.
    auto* pPage = dynamic_cast<CViewCutPage*>(GetParent());
    if (pPage != nullptr) {
        PageTitleBarOwner* pOwner = TitleBarOwnerOf(this);
        if (PageTitleStrip* pBar = pOwner != nullptr ? pOwner->GetTitleBar() : nullptr) {
            pBar->SetTitle(pGrid->GetTitle(), nullptr);
            // Emptied so that texts of the table shown before do not stay beside the analysis.
            pBar->SetItemText(kInfoTextPeriod, "");
            pBar->SetItemText(kInfoTextSummary, "");
            pBar->SetItemText(10058, lpszName != nullptr ? lpszName : "");
            pBar->SetItemText(kInfoTextRange, pAnalysis != nullptr ? pAnalysis->GetRangeText() : CString());
        }
        // Rebuilds the market buttons from m_request, not from pRequest, before the base class
        // lays out.
        RelayoutAndReset(0, 0);
        pPage->ActivateTableWindow();
    }
    const int32_t type = pRequest->openType;
    // The result selects the start: type 134 gets its message when it is true, type 144 its
    // compile command when it is false. The first is posted and so handled after this method has
    // returned; the second is sent and finishes before the frame title is updated.
    if (WarnAboutAnalysisHistory(m_hWnd, type)) {
        if (type == 134)
            AfxPostInProcess(m_hWnd, kAnalysisGridMessage, reinterpret_cast<WPARAM>(pGrid), 0);
    } else if (type == 144) {
        SendInProcess(pGrid->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileData), kBlockReportCommand, -1);
    }
    if (pPage != nullptr)
        pPage->UpdateFrameTitle();
    return pGrid;
}

int CTableBaseWndReportAnalysis::ProcessAnswer(CommNotify* pNotify)
{
    // The pointer is used after IsGridValid has accepted the grid; without a valid grid or a
    // notice the answer counts as not taken, -2.
    CZqGridTable* pGrid = GetGridTable();
    if (!IsGridValid(nullptr) || pNotify == nullptr)
        return -2;
    return static_cast<int>(pGrid->OnCommMessage(0, pNotify));
}

void CTableBaseWndReportAnalysis::PrepareForRequest(const ChartOpenRequest* pRequest, int)
{
    if (pRequest == nullptr)
        return;
    // Once an analysis showed, the market buttons are gone for good.
    if (IsAnalysisType(pRequest->openType))
        m_nMarketTabFlags = 0;
    // The old buttons are removed first, or each call would add another set; with flags of 0 none
    // are asked for. Font and child layout need the strip's window, which may not exist yet.
    m_strip.DeleteCategoryItems();
    m_strip.AddMarketTabs(m_nMarketTabFlags, nullptr);
    if (m_strip.GetSafeHwnd() != NULL) {
        m_strip.UpdateFont();
        m_strip.LayoutChildWindows();
    }
}

void CTableBaseWndReportAnalysis::RelayoutAndReset(int a, int b)
{
    // Runs ahead of the base layout so that it meets the strip with its final buttons. Without a
    // grid the buttons stay unchanged.
    if (GetGridTable() != nullptr)
        PrepareForRequest(&m_request, 0);
    CTableBaseWnd::RelayoutAndReset(a, b);
}

LRESULT CTableBaseWndReportAnalysis::OnAnalysisGridMessage(WPARAM wParam, LPARAM lParam)
{
    // The grid value is the grid's own business; it is passed on only within this process.
    if (!AfxCameFromThisProcess(m_hWnd, kAnalysisGridMessage, wParam, lParam))
        return 0;
    // The message goes to the grid held now, not to the one named in wParam, because a posted
    // message can arrive after the grid was replaced.
    CZqGridTable* pGrid = GetGridTable();
    return pGrid != nullptr && pGrid->GetSafeHwnd() != NULL
               ? AfxSendInProcess(pGrid->GetSafeHwnd(), kAnalysisGridMessage, wParam, lParam)
               : 0;
}
