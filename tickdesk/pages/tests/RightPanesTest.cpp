// The small panes of the right-hand view: the finance rows, the keys and double clicks they
// hand on, the grid messages they take, the value and rights-issue panes and their maker.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/panes/RightPageNotice.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/ExRightItem.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ValueItems.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/pages/DefFinance.h"
#include "tickdesk/pages/DefRightChartValue.h"
#include "tickdesk/pages/DefRightPlacing.h"
#include "tickdesk/pages/FinancePaneRows.h"
#include "tickdesk/pages/RightPanelMaker.h"
#include "tickdesk/pageviews/RightPanels.h"
#include "tickdesk/pageviews/ViewRight.h"
#include "tickdesk/reports/GridFinance.h"
#include "tickdesk/reports/GridRightPlacing.h"

namespace {

// Drives the small panes in real windows. The fixture registers a market of two stocks and shows a
// parent window; a test then loads finance or event records before it asks a pane to show a stock.
// A pane makes its grid along with its own window, fills it in ShowStock, and passes some keys and
// double clicks to its parent. Its grid talks back through a registered message that counts only
// when sent in process. Later tests reach the same panes through the right-hand view and the
// installed maker. The market, finance and event tables are shared by the process, so the fixture
// frees them after each test.
constexpr MarketType kShares = 0x1101;

// The parent of a pane: records the keys and double clicks the pane hands it.
class PaneParent : public CWnd {
public:
    // A key is recorded by its code, from wParam, and a double click by its packed point, from
    // lParam. The message then goes on to the base class, so recording does not change how it is
    // handled.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN || message == WM_LBUTTONDBLCLK)
            got.push_back({message, message == WM_KEYDOWN ? static_cast<LPARAM>(wParam) : lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<UINT, LPARAM>> got;
};

// A finance grid that records the vertical scroll codes it is sent.
class CScrollRecordingGrid : public CGridFinance {
public:
    // The base class still does the scrolling, so a test can compare the code received with the
    // rows that became visible.
    void OnVScrollMsg(UINT code, UINT position, CWnd* bar) override
    {
        codes.push_back(code);
        CGridFinance::OnVScrollMsg(code, position, bar);
    }
    std::vector<UINT> codes;
};

class CScrollRecordingPane : public CDefFinance {
public:
    // An existing grid is returned as it is, so a second call makes no second grid. A new one is
    // returned without being stored here; Grid() reads it from m_grid, which the base class fills.
    CZqGridTable* CreateGrid() override
    {
        if (m_grid != nullptr)
            return m_grid;
        auto* grid = new CScrollRecordingGrid;
        // Set before Create, so the setting already holds when creation fails and the branch below
        // deletes the grid.
        grid->SetAutoDelete(false);
        if (grid->Create(CRect(0, 0, 0, 0), this, kFinancePaneGridId) == 0) {
            delete grid;
            return nullptr;
        }
        grid->SetColumns(nullptr);
        return grid;
    }
    // The cast holds because CreateGrid above makes the pane's grid as this type. Without a grid
    // the result is null.
    CScrollRecordingGrid* Grid() const { return static_cast<CScrollRecordingGrid*>(m_grid); }
};

// Sets the record's item of a finance field id, found through the reader itself.
void SetFinanceItem(FinanceRecord& record, unsigned id, float value)
{
    // Finds the item by trial: one item at a time is set to 1 in an otherwise zeroed record, until
    // the reader returns exactly 1 for the id. A field that the reader scales, say to 10000, would
    // match no item and end in the failure below.
    for (int i = 0; i < kFinanceItemCount; ++i) {
        FinanceRecord probe{};
        probe.items[i] = 1.0f;
        if (GetFinanceValue(reinterpret_cast<const float*>(&probe), id) == 1.0) {
            record.items[i] = value;
            return;
        }
    }
    FAIL() << "no item for " << id;
}

// A missing cell gives a marker text instead of an empty one, so a check for an empty value fails
// when the cell itself is absent.
CString CellText(CZqGridTable* grid, int row, int columnId)
{
    GridCell* cell = grid->GetCell(row, grid->LookupColumnIndex(columnId));
    return cell != nullptr ? cell->text : CString("<none>");
}

// Bonus and dividend are amounts per share, while the grid shows them per ten shares: 0.3 becomes
// 10送3 and 0.25 becomes 10派2.5元.
ExRightItem Event(int32_t date, float bonus, float dividend)
{
    ExRightItem item{};
    item.kind = 1;
    item.date = date;
    item.bonusShares = bonus;
    item.dividend = dividend;
    item.ComputeTerms();
    return item;
}

class RightPanesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterMarketInfo(BuildMarket(0x1100, 20261216,
                                       {{"A股", kShares, 1000, 0, {{"600000", "浦发银行", "PFYH", 10000},
                                                                  {"600004", "白云机场", "BYJC", 8000}}}}));
        BuildColumnDictionary();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "right panes", WS_POPUP | WS_VISIBLE, 0, 0, 300, 400, NULL, NULL));
    }
    // The windows go before the tables, because panes keep pointers to the stock entries that
    // FreeAllMarkets releases. gtest runs this even after a failed SetUp, hence the check of the
    // handle.
    void TearDown() override
    {
        if (parent.m_hWnd != NULL)
            parent.DestroyWindow();
        FreeFinanceMap(false);
        FreeExRightMap(true);
        FreeAllMarkets();
    }
    // Returns the entry in the registered market itself, so tests can compare stocks by address.
    // The pointer is good until the markets are freed.
    const StockEntry* Stock(const char* code)
    {
        const StockKey key = FixtureKey(kShares, code);
        return FindStock(&key, false);
    }
    // The pane as a child of the parent at (10, 20), 260 x height.
    template <class Pane>
    void Place(Pane& pane, UINT id, int height)
    {
        // A failed assertion here leaves this helper but not the test that called it.
        ASSERT_TRUE(pane.Create(&parent, id));
        pane.MoveWindow(10, 20, 260, height, TRUE);
    }
    // A right-hand view of 300 x 400 in the frame on the K-line page of 600000.
    void OpenRightView(CFrameWnd& frame, CViewRight** out)
    {
        // On failure the output pointer is not written, which is why callers start it as null and
        // assert it afterwards.
        ASSERT_TRUE(frame.Create(NULL, "right view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400)));
        auto* view = new CViewRight;
        ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &frame, 1, nullptr));
        ChartOpenRequest request;
        request.openType = 105;
        request.stock = FixtureKey(kShares, "600000");
        // The panes take their stock from this request: the rights pane later shows 600000 without
        // a ShowStock call from the test.
        view->SetOpenRequest(request);
        *out = view;
    }
    PaneParent parent;
};

}  // namespace

TEST_F(RightPanesTest, FinanceRowsInFieldOrderWithUnitsAndEmptyValuesWithoutData)
{
    FinanceRecord record{};
    record.loaded = 1;
    // Share counts are stored in units of 万, ten thousand. So 52000 is 520,000,000 shares and
    // reads 5.2亿, while 3500 stays below one 亿 and reads 3500万.
    SetFinanceItem(record, 11151, 52000);
    SetFinanceItem(record, 11157, 3500);
    SetFinanceItem(record, 11195, 0.1234f);
    SetFinanceItem(record, 11196, -3.456f);
    ASSERT_TRUE(InsertFinanceRecord("600000", record));

    CDefFinance pane;
    Place(pane, kPanelFinance, 300);
    ASSERT_NE(pane.GetGrid(), nullptr) << "the grid is made with the window";
    EXPECT_EQ(pane.GetGrid()->GetDlgCtrlID(), 1002);
    EXPECT_NE(dynamic_cast<CGridFinance*>(pane.GetGrid()), nullptr);
    const int rows = static_cast<int>(FinancePaneFieldIds().size());
    ASSERT_EQ(pane.ShowStock(Stock("600000")), rows);
    CZqGridTable* grid = pane.GetGrid();
    const int first = grid->GetFixedRowCount();
    // Data rows start after the fixed rows, so the row indexes below are offset by first.
    EXPECT_EQ(grid->GetRowCount(), first + rows);
    EXPECT_EQ(CellText(grid, first, kFinanceLabelColumn), "总股本");
    EXPECT_EQ(CellText(grid, first, kFinanceValueColumn), "5.2亿");
    EXPECT_EQ(CellText(grid, first + 1, kFinanceLabelColumn), "流通A股");
    EXPECT_EQ(CellText(grid, first + 1, kFinanceValueColumn), "3500万");
    const auto& ids = FinancePaneFieldIds();
    const struct {
        int id;
        const char* label;  // null: the dictionary's name, which these columns have
        // Amounts are cut to two decimals, not rounded: -3.456 gives -3.45, here with a leading
        // space. Items left at zero in the record show an empty text instead of 0.
        const char* value;
    } expected[] = {{11195, nullptr, "0.12元"}, {11196, nullptr, " -3.45元"}, {11172, "总资产", ""},
                    {11180, "每股公积金", ""}, {11199, nullptr, ""}};
    for (const auto& e : expected) {
        // An id that is not in the list makes find return the end, so i equals rows and the next
        // assertion stops the test before a wrong row is read.
        const int i = static_cast<int>(std::find(ids.begin(), ids.end(), e.id) - ids.begin());
        ASSERT_LT(i, rows) << e.id;
        EXPECT_EQ(CellText(grid, first + i, kFinanceLabelColumn), e.label != nullptr ? CString(e.label) : GetColumnName(e.id))
            << e.id;
        EXPECT_EQ(CellText(grid, first + i, kFinanceValueColumn), e.value) << e.id;
    }

    // Another stock without finance data: the same rows, every label kept, no value.
    ASSERT_EQ(pane.ShowStock(Stock("600004")), rows);
    EXPECT_EQ(grid->GetRowCount(), first + rows) << "the rows are reused";
    for (int i = 0; i < rows; ++i) {
        EXPECT_FALSE(CellText(grid, first + i, kFinanceLabelColumn).IsEmpty()) << ids[i];
        EXPECT_EQ(CellText(grid, first + i, kFinanceValueColumn), "") << ids[i];
    }
    // A null stock lists nothing and also clears the stock the pane remembers.
    EXPECT_EQ(pane.ShowStock(nullptr), 0);
    EXPECT_EQ(pane.GetPaneStock(), nullptr);
    pane.DestroyWindow();
    EXPECT_EQ(pane.GetGrid(), nullptr) << "the grid goes with the pane";
}

TEST_F(RightPanesTest, UpAndDownScrollALinePastTheVisibleRowsEvenAtTheLastRow)
{
    CScrollRecordingPane pane;
    Place(pane, kPanelFinance, 120);
    // This stock has no finance record, but the labels still make a full set of rows, which is
    // enough for scrolling.
    ASSERT_GT(pane.ShowStock(Stock("600004")), 0);
    CScrollRecordingGrid* grid = pane.Grid();
    ASSERT_NE(grid, nullptr);
    CRect gridRect;
    grid->GetWindowRect(&gridRect);
    pane.ScreenToClient(&gridRect);
    EXPECT_EQ(gridRect.top, 2) << "the grid sits 2 pixels below the pane's top";

    RECT before;
    grid->GetVisibleNonFixedCellRange(&before, nullptr);
    // Without a row below the visible ones, the first Down would have nothing to scroll to.
    ASSERT_LT(before.bottom, grid->GetRowCount() - 1) << "the pane shows only some rows";
    // The key goes to the pane, not the grid. The pane turns it into one line-down scroll and puts
    // the focus just past the visible rows: with rows 1 to 6 visible, the focus goes to row 7 and
    // the top row becomes 2.
    pane.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(grid->codes, std::vector<UINT>{SB_LINEDOWN});
    EXPECT_EQ(grid->GetFocusCell().row, before.bottom + 1);
    RECT after;
    grid->GetVisibleNonFixedCellRange(&after, nullptr);
    EXPECT_EQ(after.top, before.top + 1) << "one line down";

    // Down to the last row; one more Down still scrolls a line.
    for (int i = 0; i < 80 && after.bottom < grid->GetRowCount() - 1; ++i) {
        pane.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        grid->GetVisibleNonFixedCellRange(&after, nullptr);
    }
    // The loop gives up after 80 keys, so a grid that stops scrolling too early fails here instead
    // of looping forever.
    ASSERT_EQ(after.bottom, grid->GetRowCount() - 1);
    // Dropping the codes gathered on the way down leaves just the code of the next key to compare.
    grid->codes.clear();
    pane.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(grid->codes, std::vector<UINT>{SB_LINEDOWN});

    // Up at the top row stays at row 0 and still scrolls up.
    for (int i = 0; i < 80 && after.top > grid->GetFixedRowCount(); ++i) {
        pane.SendMessage(WM_KEYDOWN, VK_UP, 0);
        grid->GetVisibleNonFixedCellRange(&after, nullptr);
    }
    grid->codes.clear();
    pane.SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(grid->codes, std::vector<UINT>{SB_LINEUP});
    // The focus goes one row above the top visible one but never below 0: a top row of 1 gives 0,
    // and a top row of 0 would give -1 without the limit.
    EXPECT_EQ(grid->GetFocusCell().row, std::max(0, static_cast<int>(after.top) - 1));

    // A hidden grid leaves the arrows alone.
    grid->ShowWindow(SW_HIDE);
    grid->codes.clear();
    pane.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_TRUE(grid->codes.empty());
    pane.DestroyWindow();
}

TEST_F(RightPanesTest, PlusMinusAndDoubleClicksGoToTheParent)
{
    CDefFinance pane;
    Place(pane, kPanelFinance, 200);
    parent.got.clear();
    pane.SendMessage(WM_KEYDOWN, VK_ADD, 0);
    pane.SendMessage(WM_KEYDOWN, VK_SUBTRACT, 0);
    pane.SendMessage(WM_KEYDOWN, 'A', 0);
    pane.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 6));
    // The pane sits at (10, 20) in the parent, so its point (5, 6) arrives as (15, 26). The letter
    // key is absent from the list.
    const std::vector<std::pair<UINT, LPARAM>> expected{
        {WM_KEYDOWN, VK_ADD}, {WM_KEYDOWN, VK_SUBTRACT}, {WM_LBUTTONDBLCLK, MAKELPARAM(15, 26)}};
    EXPECT_EQ(parent.got, expected) << "the point in the parent's coordinates; other keys stay";
    pane.DestroyWindow();
}

TEST_F(RightPanesTest, GridMessagesOnlyFromThePanesOwnGridInThisProcess)
{
    CDefFinance pane;
    Place(pane, kPanelFinance, 200);
    CDefFinance other;
    Place(other, kPanelFinance, 200);
    // The id of a registered message is known at run time only, and 0 would mean that registering
    // failed.
    const UINT message = GetRegisteredMessageId(kMsgParent);
    ASSERT_NE(message, 0u);
    MSG key = {};
    key.message = WM_KEYDOWN;
    key.wParam = VK_F5;
    // The sender's grid pointer travels in wParam and the address of the key's MSG record in
    // lParam; the pane compares the first with its own grid.
    const auto own = reinterpret_cast<WPARAM>(pane.GetGrid());
    const auto foreign = reinterpret_cast<WPARAM>(other.GetGrid());
    const auto record = reinterpret_cast<LPARAM>(&key);
    // An answer of 1 tells the grid that the key is taken, 0 that the grid may handle it itself.
    EXPECT_EQ(SendInProcess(pane.m_hWnd, message, own, record), 1);
    EXPECT_EQ(SendInProcess(pane.m_hWnd, message, foreign, record), 0) << "another window's grid";
    EXPECT_EQ(SendInProcess(pane.m_hWnd, message, own, 0), 0) << "no record";
    EXPECT_EQ(pane.SendMessage(message, own, record), 0) << "a sender that did not enter the register";
    for (UINT arrow : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}) {
        key.wParam = arrow;
        EXPECT_EQ(SendInProcess(pane.m_hWnd, message, own, record), 0) << arrow;
    }
    // The grid's own keys come this way: F5 is the active page's, so the grid makes no
    // double click of it (which would reach the parent); the arrows stay the grid's.
    parent.got.clear();
    pane.GetGrid()->SendMessage(WM_KEYDOWN, VK_F5, 0);
    EXPECT_TRUE(parent.got.empty());
    pane.GetGrid()->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(parent.got.empty());
    other.DestroyWindow();
    pane.DestroyWindow();
}

TEST_F(RightPanesTest, RightPageKindsShowTheStock)
{
    CDefFinance pane;
    Place(pane, kPanelFinance, 200);
    const StockEntry* stock = Stock("600000");
    // The kinds 40028 and 40036 are refused even with a valid stock and leave the pane's stock
    // unset, and 40029 is refused when the stock is null. Kind 40035 with a stock fills the rows.
    EXPECT_EQ(pane.OnRightPageKind(40028, stock), 0);
    EXPECT_EQ(pane.GetPaneStock(), nullptr);
    EXPECT_EQ(pane.OnRightPageKind(40036, stock), 0);
    EXPECT_EQ(pane.OnRightPageKind(40029, nullptr), 0);
    EXPECT_GT(pane.OnRightPageKind(40035, stock), 0);
    EXPECT_EQ(pane.GetPaneStock(), stock);
    pane.DestroyWindow();
}

TEST_F(RightPanesTest, ValuePaneIsTheCurrentValueGridUntilItGoesAndAsksFor40034Only)
{
    // The current value grid is one pointer for the whole process, so it must be null before this
    // test makes its pane.
    EXPECT_EQ(GetCurrentValueGrid(), nullptr);
    auto pane = std::make_unique<CDefRightChartValue>();
    Place(*pane, kPanelValue, 300);
    auto* grid = dynamic_cast<CGridFinance*>(pane->GetGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetDlgCtrlID(), 1002);
    EXPECT_EQ(grid->GetName(), "[个股-右小图值]");
    EXPECT_EQ(GetCurrentValueGrid(), grid);
    EXPECT_EQ(pane->ShowStock(Stock("600000")), 1);
    EXPECT_EQ(grid->GetCurrentStock(), Stock("600000")) << "the grid asks its pane";

    // Starts at -1 so that the 0 written by the refused request can be told from a length that was
    // never touched.
    int length = -1;
    EXPECT_EQ(pane->MakePanelRequest(kPanelFinance, 3, &length), nullptr);
    EXPECT_EQ(length, 0);
    // The packet is a new array that passes to the caller, hence the array form of unique_ptr.
    std::unique_ptr<uint8_t[]> request(pane->MakePanelRequest(kPanelValue, 3, &length));
    ASSERT_NE(request, nullptr);
    ASSERT_EQ(length, 28);
    // Byte 2 carries the sequence number passed in, and the four bytes from 4 carry the grid's
    // requester id.
    EXPECT_EQ(request[2], 3);
    EXPECT_EQ(ReadU32(request.get() + 4), grid->RequesterId());

    pane->DestroyWindow();
    EXPECT_EQ(GetCurrentValueGrid(), nullptr) << "cleared with its grid";
    // A pane deleted without its window being destroyed first clears it too.
    auto second = std::make_unique<CDefRightChartValue>();
    Place(*second, kPanelValue, 300);
    EXPECT_NE(GetCurrentValueGrid(), nullptr);
    second.reset();
    EXPECT_EQ(GetCurrentValueGrid(), nullptr);
}

TEST_F(RightPanesTest, RightsIssuePaneListsTheStocksEvents)
{
    InsertExRightList("600000", {Event(20240101, 0.3f, 0), Event(20250617, 0, 0.25f)});
    CDefRightPlacing pane;
    Place(pane, kPanelRights, 300);
    auto* grid = dynamic_cast<CGridRightPlacing*>(pane.GetGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetDlgCtrlID(), 1003);
    // The result is the number of events listed, one row for each.
    EXPECT_EQ(pane.ShowStock(Stock("600000")), 2);
    const int first = grid->GetFixedRowCount();
    EXPECT_EQ(CellText(grid, first, kRightPlacingColumn), "24/01/01 10送3");
    EXPECT_EQ(CellText(grid, first + 1, kRightPlacingColumn), "25/06/17 10派2.5元");
    CRect client;
    grid->GetClientRect(&client);
    EXPECT_EQ(grid->GetColumnWidth(grid->LookupColumnIndex(kRightPlacingColumn)), client.Width())
        << "the events read to their end";
    EXPECT_EQ(pane.ShowStock(Stock("600004")), 0);
    EXPECT_EQ(grid->GetRowCount(), first) << "the old rows are deleted";
    pane.DestroyWindow();
}

TEST_F(RightPanesTest, MakerBuildsThePaneOfEachSmallPanelIdOnly)
{
    const std::pair<int, const char*> made[] = {
        {kPanelFinance, "CDefFinance"}, {kPanelRights, "CDefRightPlacing"}, {kPanelValue, "CDefRightChartValue"}};
    for (const auto& [id, className] : made) {
        // The maker hands the pane over to the caller. Its window is destroyed at the end of each
        // pass, before the unique_ptr deletes the object.
        std::unique_ptr<CWnd> panel(MakeRightPanel(&parent, id));
        ASSERT_NE(panel, nullptr) << id;
        EXPECT_STREQ(panel->GetRuntimeClass()->m_lpszClassName, className);
        EXPECT_EQ(panel->GetDlgCtrlID(), id);
        EXPECT_EQ(::GetParent(panel->m_hWnd), parent.m_hWnd);
        panel->DestroyWindow();
    }
    // Ids of the other panels, and ids of no panel, give null rather than some default pane.
    for (int id : {kPanelQuote, kPanelTicks, kPanelCost, 40031, 40033, -1})
        EXPECT_EQ(MakeRightPanel(&parent, id), nullptr) << id;
    EXPECT_EQ(MakeRightPanel(nullptr, kPanelFinance), nullptr);
}

TEST_F(RightPanesTest, RightViewShowsThePanesUnderTheirTabsAndTheValueGridGoesWithTheView)
{
    // The view gets its panes from the installed maker, so this must come before a panel is
    // selected.
    InstallRightSmallPanels();
    // Loaded before the rights tab is selected, because the pane lists the events when it is given
    // its stock.
    InsertExRightList("600000", {Event(20250617, 0, 0.25f)});
    CFrameWnd frame;
    CViewRight* view = nullptr;
    OpenRightView(frame, &view);
    ASSERT_NE(view, nullptr);
    CTabRight* strip = view->GetRightTab();
    ASSERT_NE(strip, nullptr);
    strip->SetStock(FALSE, 3, kShares);

    view->SelectPanel(kPanelRights);
    auto* rights = dynamic_cast<CDefRightPlacing*>(view->FindPanelWindow(kPanelRights));
    ASSERT_NE(rights, nullptr) << "the 配 tab shows the rights-issue pane";
    EXPECT_TRUE(rights->IsWindowVisible());
    EXPECT_EQ(rights->GetPaneStock(), Stock("600000")) << "the page's stock";
    CZqGridTable* rightsGrid = rights->GetGrid();
    ASSERT_NE(rightsGrid, nullptr);
    EXPECT_EQ(CellText(rightsGrid, rightsGrid->GetFixedRowCount(), kRightPlacingColumn), "25/06/17 10派2.5元");
    CRect pane, bar;
    rights->GetWindowRect(&pane);
    strip->GetWindowRect(&bar);
    EXPECT_GT(pane.Width(), 0);
    EXPECT_GT(pane.Height(), 0);
    CRect overlap;
    EXPECT_FALSE(overlap.IntersectRect(&pane, &bar)) << "beside the tab strip";

    // Selecting another panel hides the one before without destroying it, so the rights pointer
    // can still be asked whether it is visible.
    view->SelectPanel(kPanelValue);
    auto* value = dynamic_cast<CDefRightChartValue*>(view->FindPanelWindow(kPanelValue));
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->IsWindowVisible());
    EXPECT_FALSE(rights->IsWindowVisible());
    EXPECT_EQ(GetCurrentValueGrid(), value->GetGrid());
    view->SelectPanel(kPanelFinance);
    EXPECT_NE(dynamic_cast<CDefFinance*>(view->FindPanelWindow(kPanelFinance)), nullptr);

    // The view is destroyed while its frame still exists, which shows that the view alone takes
    // the value grid away.
    view->DestroyWindow();
    EXPECT_EQ(GetCurrentValueGrid(), nullptr) << "null once its view is destroyed";
    frame.DestroyWindow();
}

namespace {
// A 28-byte single-stock request of the type, sequence, requester and stock.
void ExpectFinanceRequest(const uint8_t* packet, uint16_t type, uint8_t sequence, uint32_t requester,
                          const StockKey& key)
{
    // The layout checked is: type in bytes 0 and 1, sequence in 2, zero in 3, requester from 4,
    // the stock key from 8, the number 1 at 16 and the key again from 20. The second key fills the
    // last eight of the 28 bytes.
    EXPECT_EQ(ReadU16(packet), type);
    EXPECT_EQ(packet[2], sequence);
    EXPECT_EQ(packet[3], 0);
    EXPECT_EQ(ReadU32(packet + 4), requester);
    EXPECT_EQ(std::memcmp(packet + 8, &key, sizeof key), 0);
    EXPECT_EQ(ReadU16(packet + 16), 1);
    EXPECT_EQ(std::memcmp(packet + 20, &key, sizeof key), 0);
}
}  // namespace

TEST_F(RightPanesTest, ValuePanelAnswersTheViewsRequestNoticeWithTheQuoteAndLimitRequests)
{
    InstallRightSmallPanels();
    CFrameWnd frame;
    CViewRight* view = nullptr;
    OpenRightView(frame, &view);
    ASSERT_NE(view, nullptr);
    view->GetRightTab()->SetStock(FALSE, 3, kShares);
    view->SelectPanel(kPanelValue);
    auto* value = dynamic_cast<CDefRightChartValue*>(view->FindPanelWindow(kPanelValue));
    ASSERT_NE(value, nullptr);
    auto* grid = dynamic_cast<CGridFinance*>(value->GetGrid());
    ASSERT_NE(grid, nullptr);
    const StockKey key = FixtureKey(kShares, "600000");

    // The bottom pane's request notice for 40034, as the pane group hands it to its host.
    DispatchArgs lists(9);
    // A start of -1 shows whether the pane wrote the length through the notice.
    int16_t length = -1;
    PageNotice notice;
    notice.action = kPanelValue;
    // A small number travels in this pointer field. The same 9 is given to the lists above, and it
    // comes back as the sequence byte of both packets.
    notice.area = reinterpret_cast<void*>(static_cast<uintptr_t>(9));
    notice.lengthOut = &length;
    // The notice field is not const, so the cast is needed although the test passes a const entry.
    notice.stock = const_cast<StockEntry*>(Stock("600000"));
    notice.packets = &lists;
    EXPECT_EQ(view->ChartCommand(kPanelValue, reinterpret_cast<LPARAM>(&notice)), 1);
    // The answer packet belongs to whoever sent the notice, so it is taken over at once.
    std::unique_ptr<uint8_t[]> answer(notice.answer);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(length, 28);
    ExpectFinanceRequest(answer.get(), 0x0606, 9, grid->RequesterId(), key);
    ASSERT_EQ(lists.packets.size(), 1u) << "the limit prices ride in the batch";
    ASSERT_EQ(lists.lengths.size(), 1u);
    EXPECT_EQ(lists.lengths[0], 28);
    ExpectFinanceRequest(lists.packets[0], 0x0207, 9, grid->RequesterId(), key);

    // Without lists only the quote request, nothing leaked; another panel's notice is not its.
    PageNotice bare = notice;
    bare.packets = nullptr;
    // The copy still points to the first answer, which already has an owner. Clearing it keeps the
    // same array from being taken over, and so freed, twice.
    bare.answer = nullptr;
    EXPECT_EQ(view->ChartCommand(kPanelValue, reinterpret_cast<LPARAM>(&bare)), 1);
    std::unique_ptr<uint8_t[]> single(bare.answer);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(ReadU16(single.get()), 0x0606);
    PageNotice other = notice;
    other.action = kPanelRights;
    other.answer = nullptr;
    length = -1;
    const UINT message = GetRegisteredMessageId(kMsgParent);
    // Sent straight to the value pane instead of through the view, so the refusal is the pane's
    // own: it returns 0 and leaves the answer, the length and the lists as they were.
    EXPECT_EQ(SendInProcess(value->m_hWnd, message, kPanelValue, reinterpret_cast<LPARAM>(&other)), 0);
    EXPECT_EQ(other.answer, nullptr);
    EXPECT_EQ(length, -1);
    EXPECT_EQ(lists.packets.size(), 1u);

    view->DestroyWindow();
    frame.DestroyWindow();
    // The maker and the calls outlive the view, so they are reset for the tests that follow.
    SetRightPanelMaker(nullptr);
    SetRightPanelCalls(RightPanelCalls{});
}

TEST_F(RightPanesTest, RightViewRefreshesMovesAndReleasesItsPanes)
{
    InstallRightSmallPanels();
    InsertExRightList("600000", {Event(20250617, 0, 0.25f)});
    // Two events against one for the other stock, so the row count alone tells which stock is
    // listed.
    InsertExRightList("600004", {Event(20240101, 0.3f, 0), Event(20250101, 0, 0.1f)});
    CFrameWnd frame;
    CViewRight* view = nullptr;
    OpenRightView(frame, &view);
    ASSERT_NE(view, nullptr);
    view->GetRightTab()->SetStock(FALSE, 3, kShares);
    view->SelectPanel(kPanelRights);
    auto* rights = dynamic_cast<CDefRightPlacing*>(view->FindPanelWindow(kPanelRights));
    ASSERT_NE(rights, nullptr);
    CZqGridTable* grid = rights->GetGrid();
    ASSERT_NE(grid, nullptr);

    // The pane group's refresh request carries another stock: the pane lists its events.
    PageNotice notice;
    // The panel id goes in the command itself, while the notice brings the new stock.
    notice.action = 0;
    notice.stock = const_cast<StockEntry*>(Stock("600004"));
    EXPECT_EQ(view->ChartCommand(kPanelRights, reinterpret_cast<LPARAM>(&notice)), 1);
    EXPECT_EQ(rights->GetPaneStock(), Stock("600004"));
    EXPECT_EQ(grid->GetRowCount(), grid->GetFixedRowCount() + 2);

    // A resized view takes its panes along, beside the column of tabs, the one column the
    // list's width.
    view->MoveWindow(0, 0, 240, 360, TRUE);
    CRect pane, bar, overlap, client;
    rights->GetWindowRect(&pane);
    view->GetRightTab()->GetWindowRect(&bar);
    EXPECT_EQ(pane.Height(), 360);
    // Pane and tab strip fill the width exactly, with no gap: a strip of 20 would leave the pane
    // 220 of the 240.
    EXPECT_EQ(pane.Width() + bar.Width(), 240);
    EXPECT_FALSE(overlap.IntersectRect(&pane, &bar));
    grid->GetClientRect(&client);
    EXPECT_EQ(grid->GetColumnWidth(grid->LookupColumnIndex(kRightPlacingColumn)), client.Width());

    // Releasing the panes drops their grids first: the value grid is no longer published.
    view->SelectPanel(kPanelValue);
    ASSERT_NE(GetCurrentValueGrid(), nullptr);
    // The view itself stays alive here, so the cleared pointer comes from releasing the panes. The
    // earlier pane and grid pointers are not used again after this call.
    view->DeletePanels();
    EXPECT_EQ(GetCurrentValueGrid(), nullptr);
    EXPECT_EQ(view->FindPanelWindow(kPanelRights), nullptr);
    view->DestroyWindow();
    frame.DestroyWindow();
    SetRightPanelMaker(nullptr);
    SetRightPanelCalls(RightPanelCalls{});
}
