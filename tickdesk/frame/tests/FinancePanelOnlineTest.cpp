// The value panel's finance table on a page of the frame logged in to quoteserver.exe: its
// limit and figures requests go over the real library, and the server's answers fill its rows
// with the demo share's limits, the day's trade statistics, averages and extremes.
#include "tickdesk/frame/tests/QuoteServerProgramFixture.h"
#include <cstdlib>
#include <memory>
#include <string>
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/StockUnits.h"
#include "tickdesk/pageviews/ZqBaseView.h"
#include "tickdesk/reports/GridFinance.h"
#include "tickdesk/reports/RightPaneHost.h"

namespace {

// The pane class the finance table takes answers in, showing one stock.
class CDefRightChartValue : public CWnd, public RightPaneHost {
    DECLARE_DYNAMIC(CDefRightChartValue)
public:
    const StockEntry* GetPaneStock() override { return stock; }
    const StockEntry* stock = nullptr;
};
IMPLEMENT_DYNAMIC(CDefRightChartValue, CWnd)

constexpr DWORD kAnswerWait = 15000;
constexpr int kValueColumn = 11081;

class FinancePanelOnline : public loopback::ServerProgramFixture {
protected:
    void TearDown() override
    {
        grid.reset();
        if (pane.m_hWnd != NULL)
            pane.DestroyWindow();
        if (view != nullptr && view->IsWindow())
            view->DestroyWindow();  // deletes the view
        loopback::ServerProgramFixture::TearDown();
    }

    // The panel on the active page, showing 600000 once the login brought the market.
    void OpenPanel()
    {
        World().main->MDIActivate(frame);
        view = new CZqBaseView;
        ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 500), frame, 0xE900, nullptr));
        frame->SetActiveView(view);
        // A market an earlier test left would satisfy the wait before the server's came.
        RemoveMarketInfo(0x1100);
        RemoveMarketInfo(0x1101);
        frame->ConnectToServers();
        StockKey key{};
        key.type = 0x1101;
        key.SetCode("600000");
        ASSERT_TRUE(Pump([&] { return FindStock(&key, false) != nullptr; }, 20000)) << "the login never brought the market";
        Pump([] { return false; }, 500);
        ASSERT_TRUE(pane.CreateEx(0, nullptr, "值", WS_CHILD | WS_VISIBLE, 0, 0, 240, 500, view->m_hWnd, NULL));
        pane.stock = FindStock(&key, false);
        grid = std::make_unique<CGridFinance>();
        grid->SetAutoDelete(false);
        ASSERT_NE(0, grid->Create(CRect(0, 0, 240, 500), &pane, 0));
        grid->SetColumns(nullptr);
    }

    std::string Value(int row)
    {
        const int at = grid->GetFixedRowCount() + row;
        if (at >= grid->GetRowCount())
            return {};
        return grid->GetItemText(at, grid->LookupColumnIndex(kValueColumn)).GetString();
    }
    // The number a cell leads with (after a sign mark), 0 when it has none.
    double Number(int row)
    {
        std::string text = Value(row);
        if (!text.empty() && (text[0] == '+' || text[0] == '-' || text[0] == ' '))
            text.erase(0, 1);
        return std::atof(text.c_str());
    }

    CZqBaseView* view = nullptr;
    CDefRightChartValue pane;
    std::unique_ptr<CGridFinance> grid;
};

TEST_F(FinancePanelOnline, TheServersAnswersFillTheLimitsAndTheDaysFiguresOfTheDemoShare)
{
    OpenPanel();
    if (HasFatalFailure())
        return;
    grid->RequestData(0);
    // Row 0 comes with the limit answer, rows 2 to 17 with the figures.
    ASSERT_TRUE(Pump([&] { return !Value(0).empty() && !Value(17).empty(); }, kAnswerWait))
        << "rows " << grid->GetRowCount() << "\n" << log;

    // The table shows prices in the stock's unit inside the main window, else in price units.
    CWnd* main = AfxGetMainWnd();
    const bool inMain = main != nullptr && main->m_hWnd != NULL && ::IsChild(main->m_hWnd, grid->m_hWnd);
    const double close = pane.stock->previousClose / (inMain ? GetPriceUnit(&pane.stock->key) : 1.0);
    const double cent = inMain ? 0.011 : 11;
    EXPECT_NEAR(close * 1.1, Number(0), cent) << Value(0);
    EXPECT_NEAR(close * 0.9, Number(1), cent) << Value(1);
    EXPECT_GT(Number(5), 0) << "总金额 " << Value(5);
    EXPECT_GT(Number(6), 0) << "成交笔数 " << Value(6);
    EXPECT_GT(Number(7), 0) << "每笔均量 " << Value(7);
    EXPECT_GT(Number(9), 0) << "分钟均量 " << Value(9);
    for (int row = 11; row <= 17; ++row)
        EXPECT_GT(Number(row), close * 0.3) << "row " << row << " " << Value(row);
    EXPECT_GE(Number(16), Number(14)) << "the year's high is at least the month's";
    EXPECT_LE(Number(17), Number(15)) << "the year's low is at most the month's";
    EXPECT_GE(Number(14), Number(15));
}

}  // namespace
