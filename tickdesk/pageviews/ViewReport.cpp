/*
 * Hosts a report grid inside a table window and keeps it supplied with quotes. OnInitialUpdate
 * tries to open the default market and, if that fails, a timer repeats OpenMarketReport until the
 * rows are there and a quote request has gone out. Later block reports come in through OpenChart
 * and are opened in the same table window. Requests are sent only while PageOpenMode is nonzero
 * and the page lies in the active frame. Most methods reach the grid anew through GetReportTable
 * and accept that it may be null.
 */
#include "tickdesk/pageviews/ViewReport.h"
#include <cstring>
#include "chartlib/objects/ChartOpenRequest.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/PageKeyCommands.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/reports/GridTableReport.h"
#include "tickdesk/reports/OpenRequestFields.h"

namespace {
// The markets arrive from the start-up's worker after the page is shown: the report opens
// again until its market has stocks.
constexpr UINT_PTR kOpenRetryTimer = 26201;
constexpr UINT kOpenRetryDelay = 500;
// 120 tries at 500 ms each make the page give up after about a minute.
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
    // The cast also gives null when the slot holds a grid of another class, so callers need just
    // one test.
    return pTable != nullptr ? dynamic_cast<CGridTableReport*>(pTable->GetGridTable()) : nullptr;
}

// The report page has no chart of its own: Enter on a row (or the command from the menu) shows
// the selected stock on its chart page, with the report's stocks to step through.
void CViewReport::OnMinuteChart()
{
    CGridTableReport* table = GetReportTable();
    const StockEntry* stock = table != nullptr ? table->GetSelectedStock() : nullptr;
    // The grid is passed along with the stock, so the chart page has a list to step through.
    if (stock != nullptr)
        CZqGridTable::OpenStockAnalysisPage(stock, table, nullptr, 0);
}

const StockEntry* CViewReport::GetSelectedStock() const
{
    // GetReportTable is not const, hence the cast; the lookup itself changes nothing in the page.
    CGridTableReport* table = const_cast<CViewReport*>(this)->GetReportTable();
    return table != nullptr && table->GetSafeHwnd() != NULL ? table->GetSelectedStock() : nullptr;
}

void CViewReport::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    CTableBaseWnd* pTable = GetTableSlot(kSecondReportSlot);
    // Size messages can arrive before the table window exists; OpenMarketReport fits the window
    // itself once it is made.
    if (pTable != nullptr && pTable->GetSafeHwnd() != NULL)
        pTable->MoveWindow(0, 0, cx, cy, TRUE);
}

void CViewReport::OnInitialUpdate()
{
    CViewCutPage::OnInitialUpdate();
    // The first try is made at once, and the timer starts only if it fails.
    if (!OpenMarketReport(kReportPageDefaultMarket))
        SetTimer(kOpenRetryTimer, kOpenRetryDelay, nullptr);
}

void CViewReport::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kOpenRetryTimer) {
        CViewCutPage::OnTimer(nIDEvent);
        return;
    }
    // The counter goes up only after a failed try, because a successful open ends the test early.
    // Either outcome stops the timer.
    if (OpenMarketReport(kReportPageDefaultMarket) || ++m_nOpenTries >= kOpenRetryLimit)
        KillTimer(kOpenRetryTimer);
}

int CViewReport::OpenChart(const ChartOpenRequest& request, int resolveStock, int notify, int keepPanel, int forceTrend)
{
    CGridTableReport* table = GetReportTable();
    // Only the third hex digit of the subtype is tested: 0x210 gives 0x200 and is taken here,
    // while 0x110 gives 0x100 and goes to the base page.
    const uint32_t kind = request.subType & 0xF00;
    if (request.openType != kReportOpenType || (kind != 0x200 && kind != 0x300) || table == nullptr)
        return CViewCutPage::OpenChart(request, resolveStock, notify, keepPanel, forceTrend);
    // The page's own request is updated before the table window is asked to open it.
    CZqView::SetOpenRequest(request);
    // Through the table window: it finds or adds the request's tab and highlights it.
    CTableBaseWnd* window = GetTableSlot(kSecondReportSlot);
    // OpenRequest takes a pointer to a non-const request, so it gets a copy and the caller's stays
    // untouched.
    ChartOpenRequest copy = request;
    if (window == nullptr || window->OpenRequest(&copy, 0, 0) == 0)
        table->OpenReport(&request, nullptr);
    // Fetched again because opening a request may have put another grid in the window.
    table = GetReportTable();
    if (table == nullptr)
        return 0;
    // Skipping the request does not make the opening fail: the grid is still redrawn and 1
    // returned.
    if (PageOpenMode != 0 && IsOnActivePage())
        table->RequestData(-1);
    table->Invalidate();
    return 1;
}

BOOL CViewReport::OpenMarketReport(uint16_t marketWord)
{
    if (m_hWnd == NULL)
        return FALSE;
    // Once the report is open this block is skipped, so later calls only try to send the quote
    // request and marketWord plays no part.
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
        // The row list includes the fixed rows, so it must be longer than their count: with one
        // fixed row, a size of 1 means no stock yet and 2 means the first has arrived.
        m_bReportOpen = table != nullptr && table->GetRowStocks().size() > static_cast<size_t>(table->GetFixedRowCount());
        if (!m_bReportOpen)
            return FALSE;
        if (CTableBaseWnd* pTable = GetTableSlot(kSecondReportSlot)) {
            // The window is fitted here since the page may have had its last size message before
            // the table was made.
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
    // TRUE means the quotes were asked for, not merely that the table is open; the timer relies on
    // this to keep trying.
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
    // IsChild accepts any depth, so the page may be nested inside other windows of the frame.
    return pActive != nullptr && ::IsChild(pActive->m_hWnd, m_hWnd);
}

LRESULT CViewReport::OnCommData(WPARAM wParam, LPARAM lParam)
{
    // The grid sees the data first, but the result returned is the base page's.
    if (CGridTableReport* table = GetReportTable(); table != nullptr && table->GetSafeHwnd() != NULL)
        table->OnCommMessage(wParam, lParam);
    return CViewCutPage::OnCommData(wParam, lParam);
}

UINT CViewReport::WizardFunctionKey(const CString& text)
{
    // Exactly two digits are accepted. "03" gives 3 and so VK_F1 + 2, which is F3; "00" and "07"
    // are numbers out of range and give 0.
    if (text.GetLength() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
        return 0;
    const int n = (text[0] - '0') * 10 + (text[1] - '0');
    return n >= 1 && n <= 6 ? static_cast<UINT>(VK_F1 + n - 1) : 0;
}

void CViewReport::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // A key from the wizard is told apart by its special repeat count together with zero flags.
    const bool fromWizard = nRepCnt == kWizardKeyRepeat && nFlags == 0;
    if (fromWizard && nChar == VK_RETURN && GetActivePageFrame() != nullptr) {
        CGridTableReport* table = GetReportTable();
        // The text has to be read before ClearKeyboardWizard empties it. Any other text leaves the
        // wizard alone and goes on to the base page.
        const UINT key = WizardFunctionKey(KeyboardWizardText());
        if (key != 0 && table != nullptr && table->GetSafeHwnd() != NULL) {
            ClearKeyboardWizard();
            table->SendMessage(WM_KEYDOWN, key, kWizardKeyRepeat);
            return;
        }
    }
    CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
}

int CViewReport::HandleStockCommand(int nCode, const StockEntry* pStock)
{
    if ((nCode != 4096 && nCode != 4097) || pStock == nullptr)
        return 0;
    const StockEntry* pShown = GetCurrentStock(0);
    // The group test applies to 4096 only; 4097 goes straight to Enter, whatever group is shown.
    if (nCode == 4096 && pShown != nullptr && (pShown->key.type & 0xF000) != (pStock->key.type & 0xF000))
        return 4096;
    return KeyDownDefault(VK_RETURN, 4096, 0);
}

void CViewReport::GetTitleText(CString* out) const
{
    if (out == nullptr)
        return;
    CTableBaseWnd* pTable = GetTableSlot(kSecondReportSlot);
    *out = pTable != nullptr && pTable->GetSafeHwnd() != NULL ? pTable->GetTitle() : CString(" ");
}

void CViewReport::FocusContent()
{
    if (CGridTableReport* table = GetReportTable(); table != nullptr && table->GetSafeHwnd() != NULL)
        table->SetFocus();
}

LRESULT CViewReport::ForwardToGrid(UINT message, WPARAM wParam, LPARAM lParam)
{
    CGridTableReport* table = GetReportTable();
    return table != nullptr && table->GetSafeHwnd() != NULL ? table->SendMessage(message, wParam, lParam) : 0;
}

int CViewReport::RequestRanking(int nMode)
{
    ChartOpenRequest* pOwn = GetOpenRequest();
    // GetOpenRequest points at the page's own request, so the name stays cleared after this call.
    // The open type is changed only in the copy.
    if (pOwn->name[0] != '\0')
        std::memset(pOwn->name, 0, sizeof(pOwn->name));
    ChartOpenRequest copy = *pOwn;
    copy.openType = kReportOpenType;
    CTableBaseWnd* pTable = GetTableSlot(kSecondReportSlot);
    // Mode 1 without a live table window falls through to OpenChart, like the other modes.
    if (nMode == 1 && pTable != nullptr && pTable->GetSafeHwnd() != NULL) {
        if (pTable->OpenRequest(&copy, 1, 0) == 0)
            return 0;
        pTable->RelayoutTable();
        pTable->RefreshData();
        return 1;
    }
    return OpenChart(copy, 1, 1, 0, 0);
}
