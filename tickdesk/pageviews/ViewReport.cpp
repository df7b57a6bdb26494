#include "tickdesk/pageviews/ViewReport.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/reports/GridTableReport.h"
#include "tickdesk/reports/OpenRequestFields.h"

namespace {
// The markets arrive from the start-up's worker after the page is shown: the report opens
// again until its market has stocks.
constexpr UINT_PTR kOpenRetryTimer = 26201;
constexpr UINT kOpenRetryDelay = 500;
constexpr int kOpenRetryLimit = 120;
constexpr UINT kMinuteChartCommand = 30223;  // "分时走势图"
}  // namespace

IMPLEMENT_DYNCREATE(CViewReport, CViewCutPage)

BEGIN_MESSAGE_MAP(CViewReport, CViewCutPage)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_COMMAND(kMinuteChartCommand, OnMinuteChart)
END_MESSAGE_MAP()

CViewReport::CViewReport() {}

CViewReport::~CViewReport() = default;

int CViewReport::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CViewCutPage::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pTable = std::make_unique<CGridTableReport>();
    m_pTable->SetAutoDelete(false);  // the view owns the table
    CRect client;
    GetClientRect(&client);
    if (m_pTable->Create(client, this, 0) == 0) {
        m_pTable.reset();
        return 0;  // the page stays, without its table
    }
    m_pTable->SetColumns(nullptr);
    return 0;
}

// The report page has no chart of its own: Enter on a row (or the command from the menu) shows
// the selected stock on its chart page, with the report's stocks to step through.
void CViewReport::OnMinuteChart()
{
    CGridTableReport* table = m_pTable.get();
    const StockEntry* stock = table != nullptr ? table->GetSelectedStock() : nullptr;
    if (stock != nullptr)
        CZqGridTable::OpenStockAnalysisPage(stock, table, nullptr, 0);
}

const StockEntry* CViewReport::GetSelectedStock() const
{
    return m_pTable && m_pTable->GetSafeHwnd() != NULL ? m_pTable->GetSelectedStock() : nullptr;
}

void CViewReport::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    if (m_pTable && m_pTable->GetSafeHwnd() != NULL)
        m_pTable->MoveWindow(0, 0, cx, cy, TRUE);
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
    if (!m_pTable || m_pTable->GetSafeHwnd() == NULL)
        return FALSE;
    if (!m_bReportOpen) {
        ChartOpenRequest request = {};
        request.flags = kOpenKindMarket;
        request.key.type = marketWord;
        m_pTable->OpenReport(&request, nullptr);
        m_bReportOpen = m_pTable->GetRowStocks().size() > static_cast<size_t>(m_pTable->GetFixedRowCount());
        if (!m_bReportOpen)
            return FALSE;
    }
    // The answers come back through the active page frame, and no request goes out while a
    // page file is read: the quotes are asked for once both allow it.
    if (PageOpenMode == 0 || !IsOnActivePage())
        return FALSE;
    m_pTable->RequestData(-1);
    return TRUE;
}

void CViewReport::Refresh()
{
    CViewCutPage::Refresh();
    if (m_bReportOpen && PageOpenMode != 0 && IsOnActivePage())
        m_pTable->RequestData(-1);
}

bool CViewReport::IsOnActivePage() const
{
    CWnd* pActive = GetGridActiveFrame();
    return pActive != nullptr && ::IsChild(pActive->m_hWnd, m_hWnd);
}

LRESULT CViewReport::OnCommData(WPARAM wParam, LPARAM lParam)
{
    if (m_pTable && m_pTable->GetSafeHwnd() != NULL)
        m_pTable->OnCommMessage(wParam, lParam);
    return CViewCutPage::OnCommData(wParam, lParam);
}
