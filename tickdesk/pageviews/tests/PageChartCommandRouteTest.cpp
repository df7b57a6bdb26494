// A real page view takes the chart commands from its message map: 技术分析 on a minute page
// opens the same stock's day chart, 分时走势 goes back, and the pane host shows them.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/pageviews/CutPageCommandTarget.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// The same maker serves every slot, so the pane kinds checked below come from the page's choice of
// slot and not from the pane's class. The pane gets the host from the opening and nothing else.
CCutBase* MakePlainPane(const PaneOpening& opening)
{
    auto* pane = new CCutBase;
    pane->SetHost(opening.host);
    return pane;
}

// Serves as the page's parent window and as its frame host at once. It keeps the page last
// activated and counts refreshes, which shows whether a command reported back to its frame.
class CommandRouteFrame : public CFrameWnd, public PageFrameHost {
public:
    CommandRouteFrame() { Create(NULL, "chart commands", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 300)); }
    BOOL IsSplitFrame() const override { return FALSE; }
    CViewCutPage* GetActiveFramePage() override { return active; }
    void ActivateFramePage(CViewCutPage* page) override { active = page; }
    int RefreshFrameRequests() override { return ++refreshes; }
    // The frame is a local variable, so it must not delete itself when its window goes.
    void PostNcDestroy() override {}
    CViewCutPage* active = nullptr;
    int refreshes = 0;
};

// No other chart frame; every command page exists.
class NoOtherFrames : public ChartCommandFrames {
public:
    // With no page found in another frame, a command opens its chart in the page that received it.
    ChartCommandPage* FindChartFramePage(ChartCommandPage&) override { return nullptr; }
    ChartCommandPage* ActiveFramePageOf(ChartCommandPage&) override { return nullptr; }
    ChartCommandPage* FindPageForStock(const StockKey&, UINT) override { return nullptr; }
    // TRUE lets a command go on to open its chart; on FALSE it would stop after a message.
    BOOL OpenPageByName(ChartCommandPage&, LPCSTR, const StockKey*) override { return TRUE; }
    void SavePageFile(ChartCommandPage&, LPCSTR) override {}
    void ChooseStock(ChartCommandPage*) override { ++chooser; }
    void ShowMessage(LPCSTR) override {}
    int chooser = 0;
};

TEST(PageChartCommandRoute, TechnicalAnalysisAndTrendFromTheMenuCommand)
{
    // 600000 has to be in the tables, because the page looks up its current stock there and the
    // commands act on that stock.
    RegisterMarketInfo(BuildMarket(0x1100, 20261216,
        {{"指数", 0x1100, 1000, 0, {{"1A0001", "上证指数", "SZZS", 3000000}}},
         {"A股", 0x1101, 1000, 0, {{"600000", "浦发银行", "PFYH", 10000}}}}));
    // Every slot gets a maker before the first OpenChart, since which slots a chart needs is
    // decided by the page.
    for (int slot = 0; slot < kPaneSlotCount; ++slot)
        SetPaneMaker(slot, MakePlainPane);
    NoOtherFrames frames;
    // The pointer is kept globally, so frames has to outlive the page and be withdrawn before it
    // goes out of scope.
    SetChartCommandFrames(&frames);
    MainDataObject data;
    {
        // The inner scope ends the frame and its page before the makers, the command frames and
        // the markets they use are taken away.
        CommandRouteFrame frame;
        auto* page = new CViewCutPage;
        ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &frame, 0xE900, nullptr));
        page->OnInitialUpdate();
        page->SetDataObject(&data);
        ChartOpenRequest minute;
        minute.openType = 96;
        // The low byte 0x30 is 48, the minute chart. The 0x12 above it is a marker that both
        // commands should carry along.
        minute.subType = 0x00001230;
        minute.stock = FixtureKey(0x1101, "600000");
        page->OpenChart(minute, 1, 1, 0, 0);
        ASSERT_NE(page->GetActivePane(), nullptr);
        ASSERT_NE(page->GetCurrentStock(), nullptr);

        // SendMessage returns after the handler has run, so the new request can be checked at
        // once. The command goes through the page's message map, not straight to a function.
        page->SendMessage(WM_COMMAND, kCmdTechAnalysis, 0);
        EXPECT_EQ(page->GetOpenRequest()->openType, 105);
        EXPECT_EQ(page->GetOpenRequest()->subType & 0xFF, 6u) << "日线";
        // The sub-type changes in its low byte from 0x30 to 0x06, while bits 8-15 keep 0x12.
        EXPECT_EQ(page->GetOpenRequest()->subType & 0xFF00, 0x1200u);
        EXPECT_EQ(page->GetOpenRequest()->stock, FixtureKey(0x1101, "600000"));
        EXPECT_EQ(page->GetPaneKind(), 4) << "the K-line pane";
        EXPECT_EQ(frame.active, page);
        EXPECT_GE(frame.refreshes, 1);

        page->SendMessage(WM_COMMAND, kCmdTrend, 0);
        EXPECT_EQ(page->GetOpenRequest()->openType, 96);
        // Back to 48, the 0x30 the page started with.
        EXPECT_EQ(page->GetOpenRequest()->subType & 0xFF, 48u);
        EXPECT_EQ(page->GetPaneKind(), 3) << "the minute pane again";
        frame.DestroyWindow();
    }
    // The makers and the frames pointer are global, so they are cleared for the tests that run
    // after this one in the same process.
    SetChartCommandFrames(nullptr);
    for (int slot = 0; slot < kPaneSlotCount; ++slot)
        SetPaneMaker(slot, nullptr);
    FreeAllMarkets();
}

}  // namespace
