#include "tickdesk/pageviews/ViewReport.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/reports/GridTableReport.h"
#include "tickdesk/reports/OpenRequestFields.h"

namespace {
// The markets arrive from the start-up's worker after the page is shown: the report opens
// again until its market has stocks.
constexpr UINT_PTR kOpenRetryTimer = 26201;
constexpr UINT kOpenRetryDelay = 500;
constexpr int kOpenRetryLimit = 120;
constexpr UINT kMinuteChartCommand = 30223;  // "分时走势图"
constexpr int32_t kReportOpenType = 130;
}  // namespace

IMPLEMENT_DYNCREATE(CViewReport, CViewCutPage)

BEGIN_MESSAGE_MAP(CViewReport, CViewCutPage)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_COMMAND(kMinuteChartCommand, OnMinuteChart)
END_MESSAGE_MAP()

CViewReport::CViewReport() {}

CViewReport::~CViewReport() = default;

CGridTableReport* CViewReport::GetReportTable()
{
    CTableBaseWnd* pTable = GetTableSlot(kSecondReportSlot);
    return pTable != nullptr ? dynamic_cast<CGridTableReport*>(pTable->GetGridTable()) : nullptr;
}

// The report page has no chart of its own: Enter on a row (or the command from the menu) shows
// the selected stock on its chart page, with the report's stocks to step through.
void CViewReport::OnMinuteChart()
{
    CGridTableReport* table = GetReportTable();
    const StockEntry* stock = table != nullptr ? table->GetSelectedStock() : nullptr;
    if (stock != nullptr)
        CZqGridTable::OpenStockAnalysisPage(stock, table, nullptr, 0);
}

const StockEntry* CViewReport::GetSelectedStock() const
{
    CGridTableReport* table = const_cast<CViewReport*>(this)->GetReportTable();
    return table != nullptr && table->GetSafeHwnd() != NULL ? table->GetSelectedStock() : nullptr;
}

void CViewReport::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    CTableBaseWnd* pTable = GetTableSlot(kSecondReportSlot);
    if (pTable != nullptr && pTable->GetSafeHwnd() != NULL)
        pTable->MoveWindow(0, 0, cx, cy, TRUE);
}

void CViewReport::OnInitialUpdate()
{
    CViewCutPage::OnInitialUpdate();
    if (!OpenMarketReport(kReportPageDefaultMarket))
        SetTimer(kOpenRetryTimer, kOpenRetryDelay, nullptr);
}

void CViewReport::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kOpenRetryTimer) {
        CViewCutPage::OnTimer(nIDEvent);
        return;
    }
    if (OpenMarketReport(kReportPageDefaultMarket) || ++m_nOpenTries >= kOpenRetryLimit)
        KillTimer(kOpenRetryTimer);
}

BOOL CViewReport::OpenMarketReport(uint16_t marketWord)
{
    if (m_hWnd == NULL)
        return FALSE;
    if (!m_bReportOpen) {
        ChartOpenRequest request;
        request.openType = kReportOpenType;
        request.flags = kOpenKindMarket;
        request.key.type = marketWord;
        CZqView::SetOpenRequest(request);
        // The page hosts its own report: the table window of the second report slot.
        if (ShowTableWindowOn(this, kSecondReportSlot, nullptr, request) == 0)
            return FALSE;
        CGridTableReport* table = GetReportTable();
        m_bReportOpen = table != nullptr && table->GetRowStocks().size() > static_cast<size_t>(table->GetFixedRowCount());
        if (!m_bReportOpen)
            return FALSE;
        if (CTableBaseWnd* pTable = GetTableSlot(kSecondReportSlot)) {
            CRect client;
            GetClientRect(&client);
            pTable->MoveWindow(&client, TRUE);
        }
    }
    // The answers come back through the active page frame, and no request goes out while a
    // page file is read: the quotes are asked for once both allow it.
    if (PageOpenMode == 0 || !IsOnActivePage())
        return FALSE;
    GetReportTable()->RequestData(-1);
    return TRUE;
}

void CViewReport::Refresh()
{
    CViewCutPage::Refresh();
    if (m_bReportOpen && PageOpenMode != 0 && IsOnActivePage() && GetReportTable() != nullptr)
        GetReportTable()->RequestData(-1);
}

bool CViewReport::IsOnActivePage() const
{
    CWnd* pActive = GetGridActiveFrame();
    return pActive != nullptr && ::IsChild(pActive->m_hWnd, m_hWnd);
}

LRESULT CViewReport::OnCommData(WPARAM wParam, LPARAM lParam)
{
    if (CGridTableReport* table = GetReportTable(); table != nullptr && table->GetSafeHwnd() != NULL)
        table->OnCommMessage(wParam, lParam);
    return CViewCutPage::OnCommData(wParam, lParam);
}
