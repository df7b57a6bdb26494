/*
 * Gathers the stocks a page shows and hands them, with a request, to the multi-chart page, which
 * lays them out. OpenMultiChartPage takes its stock list from CollectPageStocks and its
 * destination from FindMultiChartPage; the ranking entry needs no stock list and can reuse the
 * page it is called on. Both end by bringing the destination's frame to the front, and both return
 * 0 when there is no multi page.
 */
#include "tickdesk/pageviews/MultiChartOpen.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/MarketTables.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/VelGridTableSpe.h"
#include "tickdesk/pageviews/ViewMulti.h"

namespace {

// Null also while the table object exists without a window, so callers fall through to their next
// source.
CZqGridTable* TableGrid(CViewCutPage* page)
{
    CTableBaseWnd* table = page->GetTableWnd();
    return table != nullptr && table->GetSafeHwnd() != NULL ? table->GetGridTable() : nullptr;
}

// Keys the market tables don't know are dropped, so the result can be shorter than the key list.
void AppendKnown(std::vector<StockEntry*>& out, const StockKey& key)
{
    if (StockEntry* stock = FindStock(&key, false))
        out.push_back(stock);
}

}  // namespace

std::vector<StockEntry*> CollectPageStocks(CViewCutPage* page)
{
    std::vector<StockEntry*> out;
    if (page == nullptr)
        return out;
    // A multi page's own list is replaced by the layout it builds: its keys are looked up again.
    if (auto* multi = dynamic_cast<CViewMulti*>(page->GetTopPage() != nullptr ? page->GetTopPage() : page)) {
        // List positions count from the page's first index, not from 0.
        for (int i = 0; i < multi->GetListSize(); ++i)
            AppendKnown(out, multi->GetListStock(multi->GetFirstIndex() + i)->key);
        if (!out.empty())
            return out;
    }
    if (CZqGridTable* grid = TableGrid(page)) {
        for (StockEntry* stock : grid->GetRowStocks())
            if (stock != nullptr)
                out.push_back(stock);
        if (!out.empty())
            return out;
    }
    if (const std::vector<StockKey>* paging = page->GetPagingList())
        for (const StockKey& key : *paging)
            AppendKnown(out, key);
    // Reached also when a paging list exists but none of its keys was found.
    if (out.empty())
        for (const StockKey& key : page->GetStepStocks())
            AppendKnown(out, key);
    return out;
}

CViewMulti* FindMultiChartPage()
{
    CFrameWnd* frame = FindPageFrameOfType(kMultiChartPageType);
    auto* host = frame != nullptr ? dynamic_cast<PageFrameHost*>(static_cast<CWnd*>(frame)) : nullptr;
    CViewCutPage* active = host != nullptr ? host->GetActiveFramePage() : nullptr;
    if (active == nullptr || !active->IsWindow())
        return nullptr;
    // A page nested on top of the active one takes precedence; the cast gives null when the page
    // chosen is of another type.
    CViewCutPage* top = active->GetTopPage();
    return dynamic_cast<CViewMulti*>(top != nullptr ? top : active);
}

int OpenMultiChartPage(CViewCutPage* from, int command)
{
    if (from == nullptr || (command != kMultiStockCommand && command != kMultiPeriodCommand))
        return 0;
    const std::vector<StockEntry*> stocks = CollectPageStocks(from);
    // A copy, so the new key below does not change the request of the page it came from.
    ChartOpenRequest request = *from->GetOpenRequest();
    // The grid's current row wins, then the request's own key, then the page's current stock; with
    // none of them the request keeps its key.
    const StockEntry* stock = nullptr;
    if (CZqGridTable* grid = TableGrid(from))
        stock = grid->GetCurrentStock();
    if (stock == nullptr && GetStockCodeLength(&request.key) > 0)
        stock = FindStock(&request.key, false);
    if (stock == nullptr)
        stock = from->GetCurrentStock(0);
    if (stock != nullptr)
        request.key = stock->key;
    CViewMulti* multi = FindMultiChartPage();
    if (multi == nullptr)
        return 0;
    multi->ShowMultiChart(RUNTIME_CLASS(CViewMulti), command, &request, &stocks);
    if (CFrameWnd* frame = multi->GetChildFrame())
        frame->ActivateFrame(-1);
    return 1;
}

int CViewCutPage::OpenInRankingPage(const ChartOpenRequest& request)
{
    auto* multi = dynamic_cast<CViewMulti*>(this);
    // A multi page already in ranking mode shows the request itself; any other page goes through
    // the shared multi page.
    if (multi == nullptr || !multi->TestMode(kMultiRanking)) {
        multi = FindMultiChartPage();
        if (multi == nullptr)
            return 0;
    }
    multi->SetMode(kMultiRanking);
    multi->ShowMultiChart(RUNTIME_CLASS(CVelGridTableSpe), kRankingPageCommandAlt, &request, nullptr);
    // The page that took the call needs no activation.
    if (multi != this)
        if (CFrameWnd* frame = multi->GetChildFrame())
            frame->ActivateFrame(-1);
    return 1;
}
