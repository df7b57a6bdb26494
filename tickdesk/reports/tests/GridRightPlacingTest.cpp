// The rights-issue list of the right-hand view: the text of an event and the rows of a stock.
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include "shared/market/ExRightFile.h"
#include "shared/market/ExRightItem.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/reports/GridRightPlacing.h"

namespace {

// Builds an event from amounts per share. ComputeTerms comes last because it works from the fields
// set above it.
ExRightItem Event(int32_t date, float bonus, float rights, float price, float dividend)
{
    ExRightItem item{};
    item.kind = 1;
    item.date = date;
    item.bonusShares = bonus;
    item.rightsShares = rights;
    item.rightsPrice = price;
    item.dividend = dividend;
    item.ComputeTerms();
    return item;
}

CString Text(CGridRightPlacing& grid, int row)
{
    GridCell* cell = grid.GetCell(row, grid.LookupColumnIndex(kRightPlacingColumn));
    return cell != nullptr ? cell->text : CString("<none>");
}

}  // namespace

TEST(RightsIssueTextTest, TermsWithTrailingZerosDropped)
{
    // Amounts per share are shown for ten shares: 0.25 becomes 2.5.
    EXPECT_EQ(FormatRightsIssueText(Event(20250617, 0, 0, 0, 0.25f)), "25/06/17 10派2.5元");
    // Bonus and rights shares are multiplied by ten as well, 0.3 to 3 and 0.2 to 2, but the rights
    // price stays the price of one share.
    EXPECT_EQ(FormatRightsIssueText(Event(20090105, 0.3f, 0.2f, 4.5f, 0)), "09/01/05 10送3 10配2 配价4.5元");
    // A term of zero is left out, so an event without terms is its date alone.
    EXPECT_EQ(FormatRightsIssueText(Event(20000101, 0, 0, 0, 0)), "00/01/01");
    // 0.0125 times ten is 0.125: a third decimal is kept when it isn't zero.
    EXPECT_EQ(FormatRightsIssueText(Event(20100101, 0, 0, 0, 0.0125f)), "10/01/01 10派0.125元");
}

TEST(RightsIssueTextTest, GridRowsFollowTheStocksEventsAndOldRowsGo)
{
    RegisterMarketInfo(BuildMarket(0x1100, 20261216,
                                   {{"A股", 0x1101, 1000, 0, {{"600000", "浦发银行", "PFYH", 10000},
                                                             {"600004", "白云机场", "BYJC", 8000}}}}));
    BuildColumnDictionary();
    // Only 600000 gets events; 600004 stays without, for the second half of the test.
    InsertExRightList("600000", {Event(20240101, 0.3f, 0, 0, 0), Event(20250617, 0, 0, 0, 0.25f)});
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "placing", WS_POPUP, 0, 0, 240, 300, NULL, NULL));
    CGridRightPlacing grid;
    grid.SetAutoDelete(false);
    ASSERT_NE(0, grid.Create(CRect(0, 0, 240, 300), &host, 1003));
    grid.SetColumns(nullptr);
    EXPECT_EQ(grid.GetTitle(), "[个股-右小图配]");
    const StockKey withEvents = FixtureKey(0x1101, "600000");
    // The result is the number of events listed, which is also the number of rows added below the
    // fixed ones.
    EXPECT_EQ(grid.FillRights(FindStock(&withEvents, false)), 2);
    const int first = grid.GetFixedRowCount();
    EXPECT_EQ(grid.GetRowCount(), first + 2);
    // The rows run from the oldest event to the newest.
    EXPECT_EQ(Text(grid, first), "24/01/01 10送3");
    EXPECT_EQ(Text(grid, first + 1), "25/06/17 10派2.5元");
    const StockKey none = FixtureKey(0x1101, "600004");
    EXPECT_EQ(grid.FillRights(FindStock(&none, false)), 0);
    EXPECT_EQ(grid.GetRowCount(), first) << "the old rows are deleted";
    grid.DestroyWindow();
    host.DestroyWindow();
    // The event map and the markets are shared by the whole process, so they are freed here to
    // keep them out of later tests.
    FreeExRightMap(true);
    FreeAllMarkets();
}

namespace {

// The view that hosts a right-hand grid: it records what the grid hands it.
class PanelHost : public CWnd {
public:
    // Notes the two kinds of message the grid may hand on, then lets the normal handling go on.
    // Other messages pass unrecorded, so the creation of the window leaves no trace in the list.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN || message == WM_LBUTTONDBLCLK)
            got.push_back({message, static_cast<UINT>(wParam)});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<UINT, UINT>> got;
};

}  // namespace

TEST(RightsIssueTextTest, PlusMinusAndDoubleClicksGoToTheHostingView)
{
    BuildColumnDictionary();
    PanelHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "panel host", WS_POPUP, 0, 0, 240, 300, NULL, NULL));
    CGridRightPlacing grid;
    grid.SetAutoDelete(false);
    ASSERT_NE(0, grid.Create(CRect(0, 0, 240, 300), &host, 1003));
    grid.SetColumns(nullptr);
    grid.SendMessage(WM_KEYDOWN, VK_ADD, 0);
    grid.SendMessage(WM_KEYDOWN, VK_SUBTRACT, 0);
    // An arrow key is sent between the others to show that the grid hands on plus and minus and
    // not every key.
    grid.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 30));
    // The comparison covers the order as well as the contents, and the wParam has to arrive
    // unchanged.
    const std::vector<std::pair<UINT, UINT>> expected{
        {WM_KEYDOWN, VK_ADD}, {WM_KEYDOWN, VK_SUBTRACT}, {WM_LBUTTONDBLCLK, MK_LBUTTON}};
    EXPECT_EQ(host.got, expected) << "Down stays with the grid";
    grid.DestroyWindow();
    host.DestroyWindow();
}
