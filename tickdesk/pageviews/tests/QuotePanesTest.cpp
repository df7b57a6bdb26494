// The quote and "[图形分析]" pages with chart panes: each page's technical pane, the double
// click a pane takes or that ends in F5 or Escape, and the quote bar hearing a pane's stock.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/objects/ZqBase.h"
#include "chartlib/settings/MainDataObject.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/ViewCompare.h"
#include "tickdesk/pageviews/ViewGraphAnalyse.h"
#include "tickdesk/pageviews/ViewTLFX.h"

namespace {

// A pane that counts the double clicks it is offered and takes them when asked to.
class ClickPane : public CCutBase {
public:
    // What this returns is the test's choice: 1 makes the page stop at the pane, 0 lets it carry
    // on to the key. The base handler is not called, so the count is the only effect.
    int OnLButtonDblClk(UINT, int, int, int) override
    {
        ++clicks;
        return takes;
    }
    int clicks = 0;
    int takes = 0;
};

// Counts panes made for the K line slot only. It lives outside the fixture because a pane maker is
// a plain function pointer, so SetUp has to zero it for each test.
int g_kLinePanes = 0;
// SetUp installs this for every slot, so whichever pane a page asks for is a ClickPane and the
// dynamic_cast in the double click test can succeed. The host has to be passed on from the
// opening, as no other step here sets it.
CCutBase* MakeClickPane(const PaneOpening& opening)
{
    if (opening.slot == kPaneKLine)
        ++g_kLinePanes;
    auto* pane = new ClickPane;
    pane->SetHost(opening.host);
    return pane;
}

class PaneFrame : public CFrameWnd, public PageFrameHost {
public:
    PaneFrame() { Create(NULL, "quote panes", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 300)); }
    BOOL IsSplitFrame() const override { return FALSE; }
    // The fixture's unique_ptr owns the frame, so the frame must not delete itself when its window
    // goes. With self-deletion, TearDown's DestroyWindow would be followed by a second delete.
    void PostNcDestroy() override {}
};

// Records the keys it is sent.
template <class Page>
class KeyedPage : public Page {
public:
    // The key stops here: the page class's own handler is not called, so an F5 or Escape leaves a
    // record and changes nothing else on the page.
    int OnPageKey(UINT nChar, UINT, UINT) override
    {
        keys.push_back(nChar);
        return 1;
    }
    std::vector<UINT> keys;
};

class QuotePanesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Markets and pane makers are in place before a test can create a page, because OpenChart
        // needs the stock's market and makes its panes through the makers.
        RegisterFixtureMarkets();
        for (int slot = 0; slot < kPaneSlotCount; ++slot)
            SetPaneMaker(slot, MakeClickPane);
        g_kLinePanes = 0;
        frame = std::make_unique<PaneFrame>();
    }
    void TearDown() override
    {
        // The window goes first, taking the child pages with it while the makers and the markets
        // they use still exist. The makers are process-wide, so they are put back to null for
        // later tests.
        frame->DestroyWindow();
        for (int slot = 0; slot < kPaneSlotCount; ++slot)
            SetPaneMaker(slot, nullptr);
        FreeAllMarkets();
    }
    template <class Page>
    Page* Make()
    {
        auto* page = new Page;
        // The counter gives each sibling page its own child id: 0xE901 for the first, 0xE902 for
        // the second. The pages share the one data object, which is declared before the frame and
        // so outlives it.
        EXPECT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), frame.get(), 0xE900 + ++made,
                                 nullptr));
        page->SetDataObject(&data);
        return page;
    }
    static ChartOpenRequest Share()
    {
        ChartOpenRequest request;
        request.openType = 105;
        request.subType = 6;
        request.stock = FixtureKey(0x1101, "600000");
        return request;
    }

    MainDataObject data;
    std::unique_ptr<PaneFrame> frame;
    int made = 0;
};

TEST_F(QuotePanesTest, EachGraphAnalysisPageShowsTheTechnicalPaneOnce)
{
    // The formula is static state shared by all pages of the class. It has to be set before the
    // graph page opens its chart, and it is emptied at the end so that no later test inherits it.
    CViewGraphAnalyse::LastFinancialFormula() = "FINA";
    const ChartOpenRequest share = Share();
    auto* compare = Make<CViewCompare>();
    auto* tlfx = Make<CViewTLFX>();
    auto* graph = Make<CViewGraphAnalyse>();
    for (CViewCutPage* page : {static_cast<CViewCutPage*>(compare), static_cast<CViewCutPage*>(tlfx),
                               static_cast<CViewCutPage*>(graph)}) {
        page->SetOpenRequest(share);
        // The counter runs on across the three pages, so each is measured against its own start: 0
        // to 1, then 1 to 2, then 2 to 3. Two OpenChart calls per page may add only one.
        const int before = g_kLinePanes;
        ASSERT_EQ(page->OpenChart(share, 1, 1, 0, 0), 1);
        ASSERT_NE(page->GetActivePane(), nullptr) << page->GetRuntimeClass()->m_lpszClassName;
        EXPECT_EQ(page->GetPaneKind(), 4);
        CCutBase* pane = page->GetActivePane();
        page->OpenChart(share, 1, 1, 0, 0);
        EXPECT_EQ(page->GetActivePane(), pane) << "the page's technical pane is reused";
        EXPECT_EQ(g_kLinePanes, before + 1);
    }
    ASSERT_EQ(graph->GetFormulaNames().GetSize(), 1);
    EXPECT_EQ(std::string(graph->GetFormulaNames().GetAt(0)), "FINA") << "the last financial formula";
    CViewGraphAnalyse::LastFinancialFormula().Empty();
}

TEST_F(QuotePanesTest, TheDoubleClickGoesToThePaneFirstThenF5OrEscapeInPanMode)
{
    auto* page = Make<KeyedPage<CViewQuote>>();
    const ChartOpenRequest share = Share();
    page->SetOpenRequest(share);
    ASSERT_EQ(page->OpenChart(share, 1, 1, 0, 0), 1);
    auto* pane = dynamic_cast<ClickPane*>(page->GetActivePane());
    ASSERT_NE(pane, nullptr);

    pane->takes = 1;
    // SendMessage returns after the page has handled the click, so the results can be checked at
    // once without pumping messages.
    page->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(40, 40));
    EXPECT_EQ(pane->clicks, 1);
    EXPECT_TRUE(page->keys.empty()) << "the pane took it";

    pane->takes = 0;
    page->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(40, 40));
    // The pane was asked here too and declined, which brings its count to 2. That is the number
    // the pan mode check below expects to find unchanged.
    EXPECT_EQ(page->keys, std::vector<UINT>{VK_F5});

    // Without clearing, the F5 from the previous click would still be in the list and the
    // comparison with a lone Escape would fail.
    page->keys.clear();
    pane->AddStyle(kZqStylePanMode);
    page->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(40, 40));
    EXPECT_EQ(page->keys, std::vector<UINT>{VK_ESCAPE}) << "pan mode: Escape";
    EXPECT_EQ(pane->clicks, 2) << "the pane is not asked in pan mode";
}

}  // namespace
