// The block home view: its four block pages, what each opens and follows, its two timers
// and its states, and the report table's stock reaching a block page.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "platform/classlib/FrameWnd.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "platform/classlib/StringArray.h"
#include "tickdesk/grid/GridLinkedTable.h"
#include "tickdesk/grid/GridPageServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pages/FLHomeView.h"
#include "tickdesk/pages/ST_SplitterWnd.h"
#include "tickdesk/pages/StockAnalysisPages.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/ViewBlockPage.h"

namespace {

class HomeTestFrame : public CFrameWnd, public PageFrameHost {
public:
    HomeTestFrame() { Create(NULL, "home", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480)); }
    BOOL IsSplitFrame() const override { return FALSE; }
    const std::vector<CViewCutPage*>* GetFramePages() const override { return &pages; }
    std::vector<CViewCutPage*>* GetRebuildablePageList() override { return &pages; }
    void ForgetFramePage(CViewCutPage* page) override
    {
        pages.erase(std::remove(pages.begin(), pages.end(), page), pages.end());
    }
    int RefreshFrameRequests() override { return ++refreshes; }
    void PostNcDestroy() override {}
    std::vector<CViewCutPage*> pages;
    int refreshes = 0;
};

// A home view whose panes record what they were asked to open, and its lower left table
// what it was asked to open; its upper left grid has the block 880301 as its current entry.
class CRecordingHomeView : public CFLHomeView {
public:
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
    CZqGridTable* PaneGrid(CViewBlockPage* pane) const override { return pane == GetBlockPane(0, 0) ? grid : nullptr; }
    bool IsLinkedTableAlive() override { return tableAlive; }
    int OpenLinkedRequest(const ChartOpenRequest& request) override
    {
        tableOpened.push_back(request);
        return 1;
    }
    bool IsQuoteLinkAnswer(const CommNotify* notify) const override { return notify->session == quoteSession; }
    std::vector<Opened> opened;
    CZqGridTable* grid = nullptr;
    std::vector<ChartOpenRequest> tableOpened;
    bool tableAlive = true;
    uint32_t quoteSession = 77;
};

// A block list grid whose columns come from its column list, as the report grids' do.
class BlockListGrid : public CZqGridTable {
public:
    void SetColumnList(LPCSTR text) override
    {
        CZqGridTable::SetColumnList(text);
        DeleteColumnDescriptors(-1, -1);
        for (const char* at = text; at != nullptr && *at != '\0';) {
            AddColumnById(std::atoi(at));
            at = std::strchr(at, ',');
            at = at != nullptr ? at + 1 : nullptr;
        }
    }
};

// The block index list's column group among the stored ones.
struct HomeTemplates : GridTemplateSource {
    int LoadTemplateNames(CStringArray& names) override
    {
        names.RemoveAll();
        names.Add(kHomeBlockColumnGroup);
        return 1;
    }
    int LoadTemplateByName(LPCSTR name, CString* columns) override
    {
        *columns = std::string(name) == kHomeBlockColumnGroup ? "10058,10047,10049" : "";
        return columns->IsEmpty() ? 0 : 3;
    }
};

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
        previousTemplates = ReplaceGridTemplateSource(std::make_unique<HomeTemplates>());
        grid.SetAutoDelete(false);
        ASSERT_NE(grid.Create(CRect(0, 0, 300, 200), frame.get(), 7), 0);
        ReportTabSetting setting;
        setting.flags = kInitColumns;
        setting.rows = 1;
        setting.fixedRows = 1;
        setting.columnList = "10058,10047";
        ASSERT_EQ(grid.InitTable(&setting), 0);
        block.key.type = 0x110E;
        block.key.SetCode("880301");
        grid.SetRowStocksFromList({&block}, 1);
        setting.flags = kInitRows;
        ASSERT_EQ(grid.InitTable(&setting), 0);
        grid.SetReportRequest(&indexRequest);
        grid.SetFocusCell(grid.GetFixedRowCount(), 1);
        grid.SetTabKey("home");
        ASSERT_EQ(grid.GetCurrentStock(), &block);
        view = new CRecordingHomeView;
        view->grid = &grid;
        ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 480), frame.get(), 0xE900, nullptr));
        view->OnInitialUpdate();
    }
    void TearDown() override
    {
        if (frame->IsWindow())
            frame->DestroyWindow();
        ReplaceGridTemplateSource(std::move(previousTemplates));
    }
    // Whether the view's timer was running (it is stopped by the asking).
    bool TimerWasRunning(UINT_PTR id) { return ::KillTimer(view->GetSafeHwnd(), id) != FALSE; }

    std::unique_ptr<HomeTestFrame> frame;
    CRecordingHomeView* view = nullptr;
    BlockListGrid grid;
    StockEntry block{};
    ChartOpenRequest indexRequest = CFLHomeView::BlockIndexRequest();
    std::unique_ptr<GridTemplateSource> previousTemplates;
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

    ASSERT_EQ(view->opened.size(), 4u);
    const auto& indices = view->opened[0];
    EXPECT_EQ(indices.pane, panes[0][0]);
    EXPECT_EQ(indices.request.openType, 272);
    EXPECT_EQ(indices.request.subType, 320u);
    EXPECT_EQ(indices.request.stock.type, 0x110E);
    EXPECT_TRUE(indices.ownTable);
    EXPECT_EQ(std::string(grid.GetDisplayMode()), "板块指数列分组");
    EXPECT_EQ(grid.GetColumnCount(), 3) << "the grid shows the group's columns";
    EXPECT_EQ(grid.GetLinkedTable(), static_cast<GridLinkedTable*>(view));

    const auto& members = view->opened[1];
    EXPECT_EQ(members.pane, panes[1][0]);
    EXPECT_EQ(members.request.openType, 272);
    EXPECT_EQ(members.request.subType, 512u);
    EXPECT_EQ(std::memcmp(members.request.name, "880301\0\0", 8), 0);
    EXPECT_EQ(members.request.stock.type, 0) << "the request was cleared before the code went in";
    EXPECT_TRUE(members.ownTable);

    for (int i = 2; i < 4; ++i) {
        EXPECT_EQ(view->opened[i].pane, panes[i - 2][1]);
        EXPECT_EQ(view->opened[i].request.openType, 96);
        EXPECT_EQ(view->opened[i].request.subType, 48u);
        EXPECT_FALSE(view->opened[i].ownTable);
    }

    using Pages = std::vector<CViewCutPage*>;
    EXPECT_EQ(panes[0][0]->GetLinkedPages(CViewBlockPage::kStockLinks), Pages({panes[0][1]}));
    EXPECT_EQ(panes[1][0]->GetLinkedPages(CViewBlockPage::kStockLinks), Pages({panes[1][1]}));
    EXPECT_EQ(panes[0][0]->GetLinkedPages(CViewBlockPage::kBlockLinks), Pages({panes[0][1], panes[1][0]}));
    EXPECT_EQ(view->ShowStock(nullptr, 0, 0, nullptr), 0);
}

TEST_F(FLHomeViewTest, TimersWithFixedIdsLeadThroughTheStates)
{
    EXPECT_EQ(view->GetState(), CFLHomeView::kBuilt);
    EXPECT_TRUE(TimerWasRunning(kHomeRefreshTimer));
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CommNotify answer = Answer(5, bytes);
    // Before the first timer no answer starts the second one.
    EXPECT_EQ(view->OnCommData(0, reinterpret_cast<LPARAM>(&answer)), -2);
    EXPECT_FALSE(TimerWasRunning(kHomeReopenTimer));

    view->OnTimer(kHomeRefreshTimer);
    EXPECT_FALSE(TimerWasRunning(kHomeRefreshTimer)) << "the first timer is killed when it fires";
    EXPECT_EQ(frame->refreshes, 1);
    EXPECT_EQ(view->GetState(), CFLHomeView::kRefreshed);

    // An answer of the quote link leaves the state; another one moves on to 3.
    CommNotify quote = Answer(view->quoteSession, bytes);
    EXPECT_EQ(view->OnCommData(0, reinterpret_cast<LPARAM>(&quote)), -2);
    EXPECT_EQ(view->GetState(), CFLHomeView::kRefreshed);
    EXPECT_EQ(view->OnCommData(0, reinterpret_cast<LPARAM>(&answer)), -2);
    EXPECT_EQ(view->GetState(), CFLHomeView::kReopenStarted);
    EXPECT_TRUE(TimerWasRunning(kHomeReopenTimer));
    EXPECT_EQ(view->OnCommData(0, reinterpret_cast<LPARAM>(&answer)), -2);
    EXPECT_FALSE(TimerWasRunning(kHomeReopenTimer)) << "a second answer in state 3 starts no timer";

    // The second timer has the upper left grid open its chosen block in the linked table.
    view->opened.clear();
    view->OnTimer(kHomeReopenTimer);
    EXPECT_TRUE(view->opened.empty()) << "only the table opens it, not the pane";
    ASSERT_EQ(view->tableOpened.size(), 1u);
    EXPECT_EQ(view->tableOpened[0].openType, 272);
    EXPECT_EQ(view->tableOpened[0].subType, 512u);
    EXPECT_EQ(std::memcmp(view->tableOpened[0].name, "880301", 6), 0);
    EXPECT_FALSE(TimerWasRunning(kHomeReopenTimer)) << "the second timer is killed when it fires";

    // A table that is gone opens nothing.
    view->tableAlive = false;
    view->OnTimer(kHomeReopenTimer);
    EXPECT_EQ(view->tableOpened.size(), 1u);
}

TEST_F(FLHomeViewTest, TheGridForgetsTheViewWhenTheViewGoes)
{
    ASSERT_EQ(grid.GetLinkedTable(), static_cast<GridLinkedTable*>(view));
    view->DestroyWindow();
    EXPECT_EQ(grid.GetLinkedTable(), nullptr);
    EXPECT_EQ(grid.OpenSelectedBlockInLinkedTable(FALSE), 0);
}

TEST_F(FLHomeViewTest, AnswersWithoutDataOrOfAnotherKindAreNotTaken)
{
    view->OnTimer(kHomeRefreshTimer);
    const uint8_t bytes[8] = {};
    CommNotify empty = Answer(5, nullptr);
    CommNotify partial = Answer(5, bytes);
    partial.subKind = kCommComplete + 1;
    EXPECT_EQ(view->OnCommData(0, reinterpret_cast<LPARAM>(&empty)), 0);
    EXPECT_EQ(view->OnCommData(0, reinterpret_cast<LPARAM>(&partial)), 0);
    EXPECT_EQ(view->OnCommData(0, 0), 0);
    EXPECT_EQ(view->GetState(), CFLHomeView::kRefreshed);
}

TEST_F(FLHomeViewTest, TheReportTablesStockReachesOnlyABlockPage)
{
    StockAnalysisPages services;
    CViewBlockPage* indices = view->GetBlockPane(0, 0);
    EXPECT_EQ(services.NotifyBlockPage(indices, nullptr, 1), 1);
    EXPECT_EQ(services.NotifyBlockPage(view, nullptr, 1), 0);
    EXPECT_EQ(services.NotifyBlockPage(nullptr, nullptr, 1), 0);
}

namespace {

// A block page that counts the answers it is handed.
class CCountingBlockPage : public CViewBlockPage {
    DECLARE_DYNCREATE(CCountingBlockPage)
public:
    int ProcessAnswer(int reserved, CommNotify* notify) override
    {
        ++answers;
        return CViewBlockPage::ProcessAnswer(reserved, notify);
    }
    int answers = 0;
};
IMPLEMENT_DYNCREATE(CCountingBlockPage, CViewBlockPage)

class CCountingHomeView : public CRecordingHomeView {
public:
    CRuntimeClass* PaneClass() const override { return RUNTIME_CLASS(CCountingBlockPage); }
};

// A page frame that is only a window: the answers go its real way to its pages.
class AnswerFrame : public CZqChildFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
    }
    void PostNcDestroy() override {}
};

}  // namespace

// The frame hands an answer to its first page, the home view, which hands it to its panes;
// the panes are on the frame's page list as well, and none may take one answer twice,
// whichever pane is active.
TEST(FLHomeViewAnswers, EachBlockPageTakesAFramesAnswerOnce)
{
    RegisterProgramMessages();
    AnswerFrame frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "home frame", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 640, 480, NULL, NULL));
    CZqGridTable grid;
    auto* view = new CCountingHomeView;
    view->grid = &grid;
    ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 480), &frame, 0xE900, nullptr));
    view->OnInitialUpdate();
    std::vector<CCountingBlockPage*> panes;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            auto* pane = dynamic_cast<CCountingBlockPage*>(view->GetBlockPane(row, col));
            ASSERT_NE(pane, nullptr);
            panes.push_back(pane);
        }
    const std::vector<CViewCutPage*>* listed = frame.GetFramePages();
    ASSERT_NE(listed, nullptr);
    for (CCountingBlockPage* pane : panes)
        EXPECT_NE(std::find(listed->begin(), listed->end(), pane), listed->end());

    const uint8_t bytes[8] = {1, 2};
    CommNotify notify = Answer(5, bytes);
    for (CView* active : {static_cast<CView*>(view), static_cast<CView*>(panes[3]), static_cast<CView*>(nullptr)}) {
        SCOPED_TRACE(active == view ? "home view active" : active != nullptr ? "a pane active" : "none active");
        for (CCountingBlockPage* pane : panes)
            pane->answers = 0;
        frame.SetActiveViewQuiet(active);
        frame.DistributeCommData(&notify);
        for (CCountingBlockPage* pane : panes)
            EXPECT_EQ(pane->answers, 1);
    }
    view->OnTimer(kHomeRefreshTimer);
    frame.DistributeCommData(&notify);
    EXPECT_EQ(view->GetState(), CFLHomeView::kReopenStarted);
    frame.DestroyWindow();
}

// The real open path: the block pages make their own report tables, the upper left lists the
// market's block indices and the lower left opens the members of the first of them.
TEST(FLHomeViewOpen, TheTablesListTheBlockIndicesAndTheFirstBlocksMembers)
{
    RegisterProgramMessages();
    RegisterMarketInfo(BuildMarket(0x1100, 20070305,
        {{"指数", 0x1100, 1000, 0, {{"1A0001", "上证指数", "SZZS", 3000000}}},
         {"A股", 0x1101, 1000, 0, {{"600000", "浦发银行", "PFYH", 10000}}},
         {"板块指数", kHomeBlockIndexMarket, 1000, 0,
          {{"880301", "煤炭", "MT", 120000}, {"880305", "电力", "DL", 90000}}}}));
    AnswerFrame frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "home frame", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 640, 480, NULL, NULL));
    auto* view = new CFLHomeView;
    ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 480), &frame, 0xE900, nullptr));
    view->OnInitialUpdate();
    CViewBlockPage* indices = view->GetBlockPane(0, 0);
    CViewBlockPage* members = view->GetBlockPane(1, 0);
    ASSERT_NE(indices, nullptr);
    ASSERT_NE(members, nullptr);
    CTableBaseWnd* indexTable = indices->GetTableWnd();
    CTableBaseWnd* memberTable = members->GetTableWnd();
    ASSERT_NE(indexTable, nullptr);
    ASSERT_NE(memberTable, nullptr);
    CZqGridTable* indexGrid = indexTable->GetGridTable();
    ASSERT_NE(indexGrid, nullptr);
    const ChartOpenRequest* indexSource = indexTable->GetGridSource();
    ASSERT_NE(indexSource, nullptr);
    EXPECT_EQ(indexSource->openType, kHomeBlockOpenType);
    EXPECT_EQ(indexSource->subType, kHomeBlockIndexSubType);
    EXPECT_EQ(indexSource->stock.type, kHomeBlockIndexMarket);
    // Nothing chosen yet: the first block's row is the one opened below.
    ASSERT_GT(indexGrid->GetRowStocks().size(), 2u);
    const StockEntry* first = indexGrid->GetRowStocks()[static_cast<size_t>(indexGrid->GetFixedRowCount())];
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetCode().GetString(), "880301");
    const ChartOpenRequest* memberSource = memberTable->GetGridSource();
    ASSERT_NE(memberSource, nullptr);
    EXPECT_EQ(memberSource->openType, kHomeBlockOpenType);
    EXPECT_EQ(memberSource->subType, kHomeBlockMembersSubType);
    EXPECT_EQ(std::string(memberSource->name, 6), "880301");
    frame.DestroyWindow();
    FreeAllMarkets();
}
