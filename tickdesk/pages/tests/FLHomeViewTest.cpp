// The block home view: its four block pages, what each opens and follows, its two timers
// and its states, and the report table's stock reaching a block page.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include "platform/classlib/FrameWnd.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pages/FLHomeView.h"
#include "tickdesk/pages/ST_SplitterWnd.h"
#include "tickdesk/pages/StockAnalysisPages.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/ViewBlockPage.h"

namespace {

// Runs the home view inside a small frame and checks which block pages it opens, how they are
// linked, and how its timers and incoming answers move it from state to state. The frame keeps the
// page list and counts refreshes, while CRecordingHomeView overrides the view's opening and lookup
// calls so that they are recorded or answered with fixed values. SetUp creates the view and calls
// OnInitialUpdate, after which four openings are on record. The tests call OnTimer and OnCommData
// themselves and run no message loop, so no timer fires by itself.
class HomeTestFrame : public CFrameWnd, public PageFrameHost {
public:
    HomeTestFrame() { Create(NULL, "home", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480)); }
    BOOL IsSplitFrame() const override { return FALSE; }
    const std::vector<CViewCutPage*>* GetFramePages() const override { return &pages; }
    std::vector<CViewCutPage*>* GetRebuildablePageList() override { return &pages; }
    void ForgetFramePage(CViewCutPage* page) override
    {
        // Erases every entry equal to the page; a page that is not in the list changes nothing.
        pages.erase(std::remove(pages.begin(), pages.end(), page), pages.end());
    }
    int RefreshFrameRequests() override { return ++refreshes; }
    // In MFC a frame window deletes itself here. The fixture holds this frame in a unique_ptr, so
    // the override does nothing and the object is not deleted twice.
    void PostNcDestroy() override {}
    std::vector<CViewCutPage*> pages;
    int refreshes = 0;
};

// A home view whose panes record what they were asked to open; its upper left grid has
// the block 880301 as its current entry.
class CRecordingHomeView : public CFLHomeView {
public:
    // The request is stored by value, so what was recorded stays as it was at the call even if the
    // view clears or reuses its own request afterwards.
    struct Opened {
        CViewBlockPage* pane;
        ChartOpenRequest request;
        BOOL ownTable;
    };
    int OpenPane(CViewBlockPage* pane, const ChartOpenRequest& request, BOOL ownTable) override
    {
        opened.push_back({pane, request, ownTable});
        return 1;
    }
    // Only the upper left pane has a grid; the other three answer null.
    CZqGridTable* PaneGrid(CViewBlockPage* pane) const override { return pane == GetBlockPane(0, 0) ? grid : nullptr; }
    bool CurrentEntryCode(CZqGridTable* table, char code[8]) const override
    {
        if (table != grid)
            return false;
        // Fills all 8 bytes: six digits and two zeros. The comparisons over 8 bytes below depend
        // on those zeros.
        std::memcpy(code, "880301\0\0", 8);
        return true;
    }
    void ApplyColumnGroup(CZqGridTable* table, LPCSTR group) override
    {
        if (table == grid)
            columnGroup = group;
    }
    // Session 77 plays the quote link. The answers built with session 5 count as coming from
    // elsewhere.
    bool IsQuoteLinkAnswer(const CommNotify* notify) const override { return notify->session == quoteSession; }
    std::vector<Opened> opened;
    CZqGridTable* grid = nullptr;
    CString columnGroup;
    uint32_t quoteSession = 77;
};

// Builds a completely received answer, with total and done both 8 to match the 8-byte arrays of
// the tests. Only the pointer to the data is stored, so the caller's array must outlive the
// notification.
CommNotify Answer(uint32_t session, const uint8_t* data)
{
    CommNotify notify{};
    notify.size = sizeof(CommNotify);
    notify.session = session;
    notify.event = kCommReceived;
    notify.subKind = kCommComplete;
    notify.total = notify.done = 8;
    notify.data = data;
    return notify;
}

class FLHomeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = std::make_unique<HomeTestFrame>();
        ASSERT_TRUE(frame->IsWindow());
        view = new CRecordingHomeView;
        // Must be set before the view is created and initialised, because the openings and the
        // column group recorded during SetUp already ask for this grid.
        view->grid = &grid;
        ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 480), frame.get(), 0xE900, nullptr));
        view->OnInitialUpdate();
    }
    void TearDown() override
    {
        if (frame->IsWindow())
            frame->DestroyWindow();
    }
    // Whether the view's timer was running (it is stopped by the asking).
    bool TimerWasRunning(UINT_PTR id) { return ::KillTimer(view->GetSafeHwnd(), id) != FALSE; }

    std::unique_ptr<HomeTestFrame> frame;
    CRecordingHomeView* view = nullptr;
    // The view holds a plain pointer to this grid. TearDown destroys the windows while the grid
    // still exists, since members go only after it.
    CZqGridTable grid;
};

}  // namespace

TEST_F(FLHomeViewTest, FourBlockPagesOpenTheIndicesTheFirstBlockAndTwoTrends)
{
    ST_SplitterWnd* split = view->GetInnerSplitter();
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->GetRowCount(), 2);
    EXPECT_EQ(split->GetColumnCount(), 2);
    EXPECT_EQ(split->GetSplitterStyle(), 4);
    CViewBlockPage* panes[2][2] = {};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            panes[row][col] = view->GetBlockPane(row, col);
            ASSERT_NE(panes[row][col], nullptr) << row << col;
        }
    EXPECT_EQ(frame->pages.size(), 4u) << "the four block pages joined the frame's list";

    // The index is the order of opening: upper left, lower left, then the two panes on the right
    // from top to bottom.
    ASSERT_EQ(view->opened.size(), 4u);
    const auto& indices = view->opened[0];
    EXPECT_EQ(indices.pane, panes[0][0]);
    EXPECT_EQ(indices.request.openType, 272);
    EXPECT_EQ(indices.request.subType, 320u);
    EXPECT_EQ(indices.request.stock.type, 0x110E);
    EXPECT_TRUE(indices.ownTable);
    EXPECT_EQ(view->columnGroup, CString("板块指数列分组"));

    const auto& members = view->opened[1];
    EXPECT_EQ(members.pane, panes[1][0]);
    EXPECT_EQ(members.request.openType, 272);
    EXPECT_EQ(members.request.subType, 512u);
    // The code comes from CurrentEntryCode for the upper left grid, so the lower left list shows
    // the members of the block that is current above it.
    EXPECT_EQ(std::memcmp(members.request.name, "880301\0\0", 8), 0);
    EXPECT_EQ(members.request.stock.type, 0) << "the request was cleared before the code went in";
    EXPECT_TRUE(members.ownTable);

    for (int i = 2; i < 4; ++i) {
        // The third and fourth openings belong to the right column: i - 2 gives row 0 for i = 2
        // and row 1 for i = 3.
        EXPECT_EQ(view->opened[i].pane, panes[i - 2][1]);
        EXPECT_EQ(view->opened[i].request.openType, 96);
        EXPECT_EQ(view->opened[i].request.subType, 48u);
        EXPECT_FALSE(view->opened[i].ownTable);
    }

    using Pages = std::vector<CViewCutPage*>;
    // A stock chosen on the left is followed by the trend in the same row. A block chosen in the
    // upper left is followed by two pages, the trend beside it and the member list below.
    EXPECT_EQ(panes[0][0]->GetLinkedPages(CViewBlockPage::kStockLinks), Pages({panes[0][1]}));
    EXPECT_EQ(panes[1][0]->GetLinkedPages(CViewBlockPage::kStockLinks), Pages({panes[1][1]}));
    EXPECT_EQ(panes[0][0]->GetLinkedPages(CViewBlockPage::kBlockLinks), Pages({panes[0][1], panes[1][0]}));
    EXPECT_EQ(view->ShowStock(nullptr, 0, 0, nullptr), 0);
}

TEST_F(FLHomeViewTest, TimersWithFixedIdsLeadThroughTheStates)
{
    EXPECT_EQ(view->GetState(), CFLHomeView::kBuilt);
    // Asking kills the timer, so from here on the test plays its part by calling OnTimer.
    EXPECT_TRUE(TimerWasRunning(kHomeRefreshTimer));
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CommNotify answer = Answer(5, bytes);
    // Before the first timer no answer starts the second one.
    EXPECT_EQ(view->OnCommData(0, reinterpret_cast<LPARAM>(&answer)), -2);
    // The answer was taken, as the -2 says, but in the state before the refresh it has no further
    // effect.
    EXPECT_FALSE(TimerWasRunning(kHomeReopenTimer));

    view->OnTimer(kHomeRefreshTimer);
    EXPECT_FALSE(TimerWasRunning(kHomeRefreshTimer)) << "the first timer is killed when it fires";
    EXPECT_EQ(frame->refreshes, 1);
    EXPECT_EQ(view->GetState(), CFLHomeView::kRefreshed);

    // An answer of the quote link leaves the state; another one moves on to 3.
    CommNotify quote = Answer(view->quoteSession, bytes);
    // Both kinds of answer return -2, so only the state tells them apart.
    EXPECT_EQ(view->OnCommData(0, reinterpret_cast<LPARAM>(&quote)), -2);
    EXPECT_EQ(view->GetState(), CFLHomeView::kRefreshed);
    EXPECT_EQ(view->OnCommData(0, reinterpret_cast<LPARAM>(&answer)), -2);
    EXPECT_EQ(view->GetState(), CFLHomeView::kReopenStarted);
    EXPECT_TRUE(TimerWasRunning(kHomeReopenTimer));
    // The check above has killed the timer, so if one were running after this second answer, the
    // answer must have started it.
    EXPECT_EQ(view->OnCommData(0, reinterpret_cast<LPARAM>(&answer)), -2);
    EXPECT_FALSE(TimerWasRunning(kHomeReopenTimer)) << "a second answer in state 3 starts no timer";

    // The second timer opens the chosen block again in the lower left list.
    view->opened.clear();
    // The record was emptied first, so the single entry below can only come from this call.
    view->OnTimer(kHomeReopenTimer);
    ASSERT_EQ(view->opened.size(), 1u);
    EXPECT_EQ(view->opened[0].pane, view->GetBlockPane(1, 0));
    EXPECT_EQ(std::memcmp(view->opened[0].request.name, "880301", 6), 0);
}

TEST_F(FLHomeViewTest, AnswersWithoutDataOrOfAnotherKindAreNotTaken)
{
    // Brings the view to the state in which a proper answer would move it on. That makes the
    // unchanged state at the end proof that none of the three calls was taken.
    view->OnTimer(kHomeRefreshTimer);
    const uint8_t bytes[8] = {};
    CommNotify empty = Answer(5, nullptr);
    CommNotify partial = Answer(5, bytes);
    // The data is there this time; the sub-kind alone makes the view refuse it.
    partial.subKind = kCommComplete + 1;
    EXPECT_EQ(view->OnCommData(0, reinterpret_cast<LPARAM>(&empty)), 0);
    EXPECT_EQ(view->OnCommData(0, reinterpret_cast<LPARAM>(&partial)), 0);
    // A null lParam stands for no notification at all and must be refused before it is read.
    EXPECT_EQ(view->OnCommData(0, 0), 0);
    EXPECT_EQ(view->GetState(), CFLHomeView::kRefreshed);
}

TEST_F(FLHomeViewTest, TheReportTablesStockReachesOnlyABlockPage)
{
    StockAnalysisPages services;
    CViewBlockPage* indices = view->GetBlockPane(0, 0);
    EXPECT_EQ(services.NotifyBlockPage(indices, nullptr, 1), 1);
    // The home view is a window too, but not a block page, so it gets 0 just as a null page does.
    // The missing stock is no obstacle, as the block page above returned 1 with it.
    EXPECT_EQ(services.NotifyBlockPage(view, nullptr, 1), 0);
    EXPECT_EQ(services.NotifyBlockPage(nullptr, nullptr, 1), 0);
}
