#include "tickdesk/pageviews/CutPageCommandTarget.h"
#include "shared/market/SeamRegistry.h"
#include "chartlib/objects/CutBase.h"
#include "platform/classlib/FrameWnd.h"
#include "tickdesk/pageviews/PageDetailOpen.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/reports/DetailRequest.h"

namespace {

PaneDayCountHandler g_dayCount = nullptr;

PageFrameHost* HostOf(CViewCutPage* pPage)
{
    CFrameWnd* pFrame = pPage->GetChildFrame();
    return pFrame != nullptr ? dynamic_cast<PageFrameHost*>(static_cast<CWnd*>(pFrame)) : nullptr;
}

}  // namespace

ZQ_SEAM(PaneDayCountHandler);
void SetPaneDayCountHandler(PaneDayCountHandler handler) { ZQ_SEAM_SET(PaneDayCountHandler, handler); g_dayCount = handler; }

ChartOpenRequest& CutPageCommandTarget::OpenRequest() { return *m_pPage->GetOpenRequest(); }

const StockEntry* CutPageCommandTarget::CurrentStock() { return m_pPage->GetCurrentStock(); }

BOOL CutPageCommandTarget::IsRightPage() { return m_pPage->IsRightPane(); }

BOOL CutPageCommandTarget::UsesOwnBox() { return m_pPage->IsDisplayMode1(); }

int CutPageCommandTarget::OpenChart(const ChartOpenRequest& request)
{
    const int result = m_pPage->OpenChart(request, 1, 1, 0, 0);
    m_pPage->RelayoutAll();
    if (m_pPage->IsWindow())
        m_pPage->Invalidate(FALSE);
    return result;
}

BOOL CutPageCommandTarget::HasCurrentPane() { return m_pPage->GetActivePane() != nullptr; }

void CutPageCommandTarget::AddPaneStyle(uint32_t bits) { m_pPage->AddStyle(bits, 1); }

void CutPageCommandTarget::ClearPaneStyle(uint32_t bits) { m_pPage->ClearStyle(bits, 1); }

void CutPageCommandTarget::PaneDayCount(UINT command)
{
    if (g_dayCount != nullptr && m_pPage->GetActivePane() != nullptr)
        g_dayCount(m_pPage->GetActivePane(), command);
}

void CutPageCommandTarget::Relayout() { m_pPage->RelayoutAll(); }

std::vector<StockKey> CutPageCommandTarget::GetStockList() { return m_pPage->GetStepStocks(); }

void CutPageCommandTarget::SetStockList(const std::vector<StockKey>& stocks, int index)
{
    m_pPage->SetStepStocks(stocks);
    if (!stocks.empty())
        m_pPage->BuildPagingList(*m_pPage->GetOpenRequest(), &stocks, index);
}

void CutPageCommandTarget::RefreshFrameRequests()
{
    if (PageFrameHost* pHost = HostOf(m_pPage))
        pHost->RefreshFrameRequests();
    else
        m_pPage->RequestData();
}

void CutPageCommandTarget::ActivateInFrame()
{
    if (PageFrameHost* pHost = HostOf(m_pPage))
        pHost->ActivateFramePage(m_pPage);
    // The chart opened in another frame is the one the user sees next.
    CFrameWnd* pFrame = m_pPage->GetChildFrame();
    const HWND hClient = pFrame != nullptr && pFrame->GetSafeHwnd() != NULL ? ::GetParent(pFrame->GetSafeHwnd()) : NULL;
    if (hClient != NULL && reinterpret_cast<HWND>(::SendMessageA(hClient, WM_MDIGETACTIVE, 0, 0)) != pFrame->GetSafeHwnd())
        pFrame->ActivateFrame(-1);
    SetLastClickedPage(m_pPage);
}

// The other period query is the one F8 steps to.
int CutPageCommandTarget::CurrentPeriod(BOOL alt) { return alt ? m_pPage->NextPeriod(-1) : m_pPage->GetPeriod(); }

void CutPageCommandTarget::RunCommand(UINT command)
{
    if (m_pPage->IsWindow())
        m_pPage->SendMessage(WM_COMMAND, command, 0);
}

int RunPageChartCommand(CViewCutPage* pPage, UINT command)
{
    if (pPage == nullptr || !IsPageChartCommand(command))
        return 0;
    CutPageCommandTarget target(pPage);
    RunChartCommand(target, command);
    return 1;
}

int OpenPageTechAnalysis(CViewCutPage* pPage, const StockEntry* pStock)
{
    if (pPage == nullptr)
        return 0;
    CutPageCommandTarget target(pPage);
    return OpenTechAnalysis(target, pStock);
}

int OpenPageChartForStock(CViewCutPage* pPage, const StockEntry* pStock, UINT command)
{
    if (pPage == nullptr)
        return 0;
    CutPageCommandTarget target(pPage);
    return OpenChartForStock(target, pStock, command, nullptr);
}

BOOL CutPageCommandTarget::OpenInPageType(int pageType, const ChartOpenRequest& request)
{
    // The detail page shows a request through its own opener; other pages through the frame.
    if (pageType == kDetailPageType)
        return OpenDetailPage(request) ? TRUE : FALSE;
    PageFrameHost* pHost = HostOf(m_pPage);
    return pHost != nullptr && pHost->OpenRequestInPageType(pageType, request, TRUE) != 0 ? TRUE : FALSE;
}
