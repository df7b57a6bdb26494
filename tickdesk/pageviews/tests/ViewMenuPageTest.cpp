#include <gtest/gtest.h>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/DrawList.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/pageviews/MainMenuLevels.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ViewMenuPage.h"

namespace {

TEST(MainMenuLevels, HeadersGiveColumnsRowsFlagsAndTitle)
{
    struct Case {
        const char* text;
        int columns;
        int rows;
        uint32_t flags;
        const char* title;
    };
    const Case cases[] = {
        {"1;-1;curcenvcerhf;睿投盈典行情分析系统", 1, -1,
         kListCursorIcon | kListCentred | kListMiddle | kListRowFits, "睿投盈典行情分析系统"},
        {"2;10;COL;大盘分析", 2, 10, kListByColumns, "大盘分析"},
        {"0;3;invcdfmul", 1, 3, kListCheckerboard | kListFitText | kListMultiple, "   "},
        {"-5", 1, -1, 0, "   "},
        {"", 1, -1, 0, "   "},
    };
    for (const Case& c : cases) {
        const MenuLevelHeader header = ParseMenuLevelHeader(c.text);
        EXPECT_EQ(header.columns, c.columns) << c.text;
        EXPECT_EQ(header.rows, c.rows) << c.text;
        EXPECT_EQ(header.flags, c.flags) << c.text;
        EXPECT_STREQ(header.title, c.title) << c.text;
    }
}

TEST(MainMenuLevels, EntriesSplitAtTheLastQuestionMark)
{
    const MenuEntryText category = SplitMenuEntryText("２．分类股?114;256");
    EXPECT_STREQ(category.display, "２．分类股");
    EXPECT_STREQ(category.action, "114;256");
    const MenuEntryText twice = SplitMenuEntryText("a?b?96;48");
    EXPECT_STREQ(twice.display, "a?b");
    EXPECT_STREQ(twice.action, "96;48");
    const MenuEntryText plain = SplitMenuEntryText("８．退出系统");
    EXPECT_STREQ(plain.display, "８．退出系统");
    EXPECT_TRUE(plain.action.IsEmpty());
    MenuAction action;
    ASSERT_TRUE(ParseMenuAction("272;74", &action));
    EXPECT_EQ(action.type, 272);
    EXPECT_EQ(action.parameter, 74);
    EXPECT_FALSE(ParseMenuAction("x;1", &action));
}

CCutBase* MakePlainPane(const PaneOpening& opening)
{
    auto* pane = new CCutBase;
    pane->SetHost(opening.host);
    return pane;
}

class MenuFrame : public CFrameWnd, public PageFrameHost {
public:
    MenuFrame() { Create(NULL, "main menu", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480)); }
    BOOL IsSplitFrame() const override { return FALSE; }
    CViewCutPage* GetActiveFramePage() override { return active; }
    int RefreshFrameRequests() override { return ++refreshes; }
    int OpenRequestInPageType(int type, const ChartOpenRequest& request, BOOL) override
    {
        pageTypes.push_back(type);
        return 1;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    void PostNcDestroy() override {}
    CViewCutPage* active = nullptr;
    int refreshes = 0;
    std::vector<int> pageTypes;
    std::vector<int> commands;
};

MenuFrame* g_frame = nullptr;
bool g_wizardInput = false;
int g_chooserCalls = 0;
int g_chooserMode = 0;

struct MenuPageFixture : ::testing::Test {
    void SetUp() override
    {
        GetPublicData()->LoadDefaults();
        frame = new MenuFrame;
        g_frame = frame;
        SetActivePageFrameFinder([]() -> CFrameWnd* { return g_frame; });
        MenuPageServices services;
        services.wizardHasInput = []() { return g_wizardInput; };
        services.chooseStock = [](int mode, ChartOpenRequest* request) {
            ++g_chooserCalls;
            g_chooserMode = mode;
            request->stock = FixtureKey(0x1101, "600000");
            return true;
        };
        SetMenuPageServices(services);
        g_wizardInput = false;
        g_chooserCalls = 0;
        view = static_cast<CViewMenuPage*>(FindPageViewClass("CViewMenuPage")->CreateObject());
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 480), frame, AFX_IDW_PANE_FIRST));
        view->OnInitialUpdate();
    }
    void TearDown() override
    {
        SetActivePageFrameFinder(nullptr);
        SetMenuPageServices(MenuPageServices());
        frame->DestroyWindow();
        delete frame;
        g_frame = nullptr;
    }
    int Key(UINT key) { return view->HandleObjectKey(key, 1, 0); }
    // Moves the list's cursor to an entry and presses Enter.
    int Open(int index)
    {
        view->GetList()->Select(index, view);
        return Key(VK_RETURN);
    }
    MenuFrame* frame = nullptr;
    CViewMenuPage* view = nullptr;
};

TEST_F(MenuPageFixture, TopLevelListsEightEntriesAndEscapeThereDoesNothing)
{
    ASSERT_NE(view->GetList(), nullptr);
    EXPECT_EQ(view->GetList()->GetItemCount(), 8);
    EXPECT_STREQ(view->GetList()->items[0], "１．大盘分析");
    EXPECT_STREQ(view->GetList()->items[7], "８．退出系统");
    EXPECT_STREQ(view->GetLevelTitle(), "睿投盈典行情分析系统");
    EXPECT_EQ(view->IsTopMenuLevel(), 1);
    EXPECT_EQ(Key(VK_ESCAPE), 0);
    EXPECT_EQ(view->IsTopMenuLevel(), 1);
    EXPECT_EQ(view->GetList()->GetItemCount(), 8);
}

TEST_F(MenuPageFixture, EscapeInTechnicalAnalysisReturnsWithItSelected)
{
    ASSERT_EQ(Open(3), 1);
    EXPECT_EQ(view->IsTopMenuLevel(), 0);
    EXPECT_STREQ(view->GetLevelTitle(), "技术分析");
    EXPECT_EQ(view->GetList()->GetItemCount(), 7);
    EXPECT_EQ(Key(VK_ESCAPE), 1);
    EXPECT_EQ(view->IsTopMenuLevel(), 1);
    EXPECT_EQ(view->GetList()->GetCurrentIndex(), 3);
    EXPECT_STREQ(view->GetList()->items[view->GetList()->GetCurrentIndex()], "４．技术分析");
}

TEST_F(MenuPageFixture, EnterWithWizardInputIsLeftToTheWizard)
{
    g_wizardInput = true;
    EXPECT_EQ(Open(3), 0);
    EXPECT_EQ(view->IsTopMenuLevel(), 1);
    g_wizardInput = false;
    EXPECT_EQ(Key(VK_RETURN), 1);
    EXPECT_EQ(view->IsTopMenuLevel(), 0);
}

TEST_F(MenuPageFixture, MarketLevelLaysNineteenEntriesInTwoColumnsOfTen)
{
    ASSERT_EQ(Open(0), 1);
    EXPECT_EQ(view->GetList()->GetItemCount(), 19);
    EXPECT_EQ(view->GetList()->ColumnCount(), 2);
    EXPECT_EQ(view->GetList()->RowCount(), 10);
    // A command entry goes to the frame.
    ASSERT_EQ(Open(2), 1);
    ASSERT_EQ(frame->commands.size(), 1u);
    EXPECT_EQ(frame->commands[0], 28467);
}

TEST_F(MenuPageFixture, CategoryEntryShowsItsTextAndDoesNothing)
{
    ASSERT_EQ(Open(1), 1);
    EXPECT_STREQ(view->GetList()->items[1], "２．分类股");
    Open(1);
    EXPECT_EQ(g_chooserCalls, 0);
    EXPECT_TRUE(frame->pageTypes.empty());
    EXPECT_TRUE(frame->commands.empty());
    EXPECT_EQ(view->RunAction("114;256"), 0);
}

TEST_F(MenuPageFixture, ExitEntrySendsTheExitCommand)
{
    ASSERT_EQ(Open(7), 1);
    ASSERT_EQ(frame->commands.size(), 1u);
    EXPECT_EQ(frame->commands[0], static_cast<int>(kCmdExitProgram));
}

TEST_F(MenuPageFixture, MinuteTrendActionOpensTheChosenStockInTheActivePage)
{
    RegisterMarketInfo(BuildMarket(0x1100, 20261216,
        {{"A股", 0x1101, 1000, 0, {{"600000", "浦发银行", "PFYH", 10000}}}}));
    for (int slot = 0; slot < kPaneSlotCount; ++slot)
        SetPaneMaker(slot, MakePlainPane);
    MainDataObject data;
    auto* page = new CViewCutPage;
    ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD, CRect(0, 0, 300, 300), frame, 0xE901, nullptr));
    page->OnInitialUpdate();
    page->SetDataObject(&data);
    frame->active = page;

    ASSERT_EQ(Open(2), 1);  // "３．即时分析"
    ASSERT_EQ(Open(0), 1);  // "１．分时走势?96;48"
    EXPECT_EQ(g_chooserCalls, 1);
    EXPECT_EQ(g_chooserMode, 2048);
    EXPECT_EQ(page->GetOpenRequest()->openType, 96);
    EXPECT_EQ(page->GetOpenRequest()->stock, FixtureKey(0x1101, "600000"));
    EXPECT_GE(frame->refreshes, 1);

    // Announcements go to the information page without a stock dialog.
    ASSERT_EQ(Key(VK_ESCAPE), 1);
    ASSERT_EQ(Open(6), 1);
    ASSERT_EQ(Open(1), 1);
    ASSERT_EQ(frame->pageTypes.size(), 1u);
    EXPECT_EQ(frame->pageTypes[0], 28491);
    EXPECT_EQ(g_chooserCalls, 1);

    frame->active = nullptr;
    page->DestroyWindow();
    for (int slot = 0; slot < kPaneSlotCount; ++slot)
        SetPaneMaker(slot, nullptr);
    FreeAllMarkets();
}

}  // namespace
