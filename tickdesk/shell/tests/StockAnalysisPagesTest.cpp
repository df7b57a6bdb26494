// A report table opens a stock's chart page through the program's own page templates.
#include <memory>
#include <vector>
#include "PageTestApp.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/grid/GridPageServices.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ViewQuote.h"

namespace {

// Gives each test two stocks, 600000 and 600001, and restores the display flags that a test
// changes.
class StockAnalysisPagesTest : public PageTestApp {
protected:
    void SetUp() override
    {
        PageTestApp::SetUp();
        flags = GetPublicData()->m_displayFlags[0];
        for (const char* code : {"600000", "600001"}) {
            auto stock = std::make_unique<StockEntry>();
            stock->key.type = 0x1101;
            stock->key.SetCode(code);
            list.push_back(stock.get());
            owned.push_back(std::move(stock));
        }
    }
    void TearDown() override
    {
        GetPublicData()->m_displayFlags[0] = flags;
        PageTestApp::TearDown();
    }

    static CViewCutPage* ChartPage(CZqChildFrame* frame)
    {
        return frame != nullptr ? frame->GetActiveCutPage() : nullptr;
    }

    uint32_t flags = 0;
    // owned keeps the entries alive; list holds plain pointers to the same entries in the same
    // order and must not outlive it.
    std::vector<std::unique_ptr<StockEntry>> owned;
    std::vector<StockEntry*> list;
};

TEST_F(StockAnalysisPagesTest, TheChartPageTakesTheStockAndTheTablesList)
{
    CWnd host;
    host.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 400, 300, NULL, NULL);
    CZqGridTable table;
    // The table is a local object, so it must not delete itself when its window is destroyed.
    table.SetAutoDelete(false);
    ASSERT_NE(table.Create(CRect(0, 0, 300, 200), &host, 1), 0);
    table.SetRowStocksFromList(list, static_cast<int>(list.size()));

    // Charts open where the stock shows (display style bit 1).
    GetPublicData()->m_displayFlags[0] |= 0x2;
    // Opens the second stock, so a page that simply took the first row of the list would fail.
    ASSERT_EQ(CZqGridTable::OpenStockAnalysisPage(list[1], &table, nullptr, kDoubleClickFromEnter), 1);
    CZqChildFrame* chart = GetActiveChildFrame();
    ASSERT_NE(chart, nullptr);
    CViewCutPage* page = ChartPage(chart);
    ASSERT_NE(page, nullptr);  // a Shanghai stock shows on its Level-2 page
    ASSERT_NE(page->GetLastShownStock(), nullptr);
    EXPECT_EQ(*page->GetLastShownStock(), list[1]->key);
    // The page also receives the table's rows, in row order, as the stocks to step through.
    EXPECT_EQ(page->GetStepStocks(), (std::vector<StockKey>{list[0]->key, list[1]->key}));

    // Otherwise the chart page frame of the page type shows it.
    GetPublicData()->m_displayFlags[0] &= ~0x2u;
    // This time the other stock is opened, so the key checked below cannot be left over from the
    // first page.
    ASSERT_EQ(CZqGridTable::OpenStockAnalysisPage(list[0], &table, nullptr, kDoubleClickFromEnter), 1);
    page = ChartPage(GetActiveChildFrame());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsKindOf(RUNTIME_CLASS(CViewQuote)));
    EXPECT_EQ(*page->GetLastShownStock(), list[0]->key);
    // Without a stock the call opens nothing and returns 0.
    EXPECT_EQ(CZqGridTable::OpenStockAnalysisPage(nullptr, &table, nullptr, kDoubleClickFromEnter), 0);
    // The child window is destroyed before the host that contains it.
    table.DestroyWindow();
    host.DestroyWindow();
}

}  // namespace
