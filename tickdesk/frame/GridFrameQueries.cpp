#include "tickdesk/frame/GridFrameQueries.h"
#include "platform/classlib/View.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ChildFrameSplit.h"
#include "tickdesk/frame/GridStockKeys.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/grid/GridOwnerLookup.h"
#include "tickdesk/grid/ZqGridCtrl.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/reports/GridMassData.h"
#include "tickdesk/reports/GridReportAnalysisBase.h"
#include "tickdesk/reports/GridTableDetailBase.h"

namespace {

constexpr int kReportPageType = 26201;

CZqChildFrame* PageFrameOf(CWnd* pWnd)
{
    if (auto* pFrame = dynamic_cast<CZqChildFrame*>(pWnd))
        return pFrame;
    return dynamic_cast<CZqChildFrame*>(FindParentOfClass(pWnd, "CZqChildFrame"));
}

}  // namespace

void SetFrameFocusViewOf(CWnd* pFrame, CWnd* pView)
{
    CZqChildFrame* pPageFrame = dynamic_cast<CZqChildFrame*>(pFrame);
    if (pPageFrame != nullptr)
        pPageFrame->SetFocusView(dynamic_cast<CView*>(pView));
}

BOOL IsGridLayoutPermittedByFrame(CWnd* pGrid)
{
    CZqChildFrame* pFrame = PageFrameOf(pGrid);
    return pFrame == nullptr || pFrame == GetActiveChildFrame();
}

HWND GetActivePageFrameWindow()
{
    CZqChildFrame* pFrame = GetActiveChildFrame();
    return pFrame != nullptr ? pFrame->GetSafeHwnd() : NULL;
}

bool GetDetailFrameFacts(CWnd* pTable, int* pageType, bool* split, bool* layoutInRange)
{
    CZqChildFrame* pFrame = PageFrameOf(pTable);
    if (pFrame == nullptr)
        return false;
    *pageType = pFrame->m_nPageType;
    *split = dynamic_cast<CChildFrameSplit*>(pFrame) != nullptr;
    *layoutInRange = pFrame->m_nLayoutFlag >= 1 && pFrame->m_nLayoutFlag <= 20;
    return true;
}

void OpenBlockOnActivePage(CWnd*, const ChartOpenRequest& request)
{
    CZqChildFrame* pFrame = GetActiveChildFrame();
    CViewCutPage* pPage = pFrame != nullptr ? pFrame->GetActiveCutPage() : nullptr;
    if (pPage != nullptr)
        pPage->OpenInReportPage(request, kReportPageType, TRUE);
}

void InstallGridFrameServices()
{
    SetGridStockKeyHandler(HandleGridStockKey);
    SetMassDataBlockOpener(OpenBlockOnActivePage);
    SetGridFocusViewHandler(SetFrameFocusViewOf);
    SetGridLayoutPermitHandler(IsGridLayoutPermittedByFrame);
    SetAnalysisFrameQuery(GetActivePageFrameWindow);
    CGridTableDetailBase::SetFrameFactsQuery(GetDetailFrameFacts);
}
