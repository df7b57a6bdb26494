// The title strip of the page views and the command-UI update of pop-up menus.
#include "TabManagerFixture.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/Font.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/skin/VelMenuTracking.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ViewReportAnalysis.h"
#include "tickdesk/reports/GridReportAnalysisBase.h"
#include "tickdesk/shell/SuperTitle.h"

namespace {

// Notes each key that reaches KeyDownDefault and reports it as handled, so a test can tell whether
// a key got as far as the view.
class CKeyedPage : public CViewCutPage {
public:
    std::vector<UINT> keys;
    int KeyDownDefault(UINT nChar, UINT, UINT) override
    {
        keys.push_back(nChar);
        return 1;
    }
    // Left empty so that destroying the window does not delete an object that lives on the stack.
    void PostNcDestroy() override {}
};

// Records every item the update offers it.
class CUpdateLog : public CCmdTarget {
public:
    std::vector<UINT> offered;
    void OnUpdate(CCmdUI* pCmdUI)
    {
        offered.push_back(pCmdUI->m_nID);
        // Item 2 alone is disabled, which lets the test see the handler's decision arrive in the
        // menu.
        pCmdUI->Enable(pCmdUI->m_nID != 2);
    }
    DECLARE_MESSAGE_MAP()
};
// Only ids 1 to 9 have a handler; the menu test relies on 50 lying outside that range.
BEGIN_MESSAGE_MAP(CUpdateLog, CCmdTarget)
    ON_UPDATE_COMMAND_UI_RANGE(1, 9, OnUpdate)
END_MESSAGE_MAP()

class SuperTitleTest : public TabManagerTest {
public:
    void TearDown() override
    {
        FreeAllMarkets();
        TabManagerTest::TearDown();
    }
    // The horizontal span of the pixels drawn in the name colour.
    static std::pair<int, int> TextSpan(CSuperTitle& strip)
    {
        // Draws the strip into a bitmap of its client size and scans every pixel for the name
        // colour. The result is the leftmost and rightmost column found; when nothing was drawn it
        // is the client width and -1, so callers check the second value first.
        CRect client;
        strip.GetClientRect(&client);
        HDC screen = ::GetDC(NULL);
        CDC dc;
        dc.Attach(::CreateCompatibleDC(screen));
        // Made compatible with the screen, because a new memory context holds a one-pixel
        // monochrome bitmap and would yield a monochrome one.
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.Width(), client.Height());
        ::ReleaseDC(NULL, screen);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        strip.Draw(&dc);
        // The comparison is exact, so blended pixels at the edges of smoothed letters do not
        // count.
        const COLORREF ink = GetPublicData()->GetColorMember(6)->color;
        int left = client.Width(), right = -1;
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x)
                if (::GetPixel(dc, x, y) == ink) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        return {left, right};
    }
};

}  // namespace

TEST_F(SuperTitleTest, TitleTextWithAndWithoutASecurity)
{
    RegisterMarketInfo(BuildMarket(0x1100, 20240102, {{"沪A", 0x1101, 100, 2, {{"600000", "浦发银行", "PFYH", 1000}}}}));
    CSuperTitle strip(frame, kDetailTitleTemplate, kTitleWholeWidth);
    ASSERT_NE(strip.m_hWnd, nullptr);
    const StockKey key = FixtureKey(0x1101, "600000");
    strip.SetTitle("分时走势", &key);
    // With a security the title becomes name[code]-text; without one the text stands alone, with
    // no brackets or dash.
    EXPECT_STREQ(strip.GetTitle(), "浦发银行[600000]-分时走势");
    strip.SetTitle("分时走势", nullptr);
    EXPECT_STREQ(strip.GetTitle(), "分时走势");
    // Twice the height of a line of the title font.
    HDC hdc = ::GetDC(strip.m_hWnd);
    // The same font the height is checked against: if a line measures 16 pixels, the strip has to
    // be 32 high.
    HGDIOBJ old = ::SelectObject(hdc, GetPublicData()->GetFontMember(2004)->font->GetSafeHandle());
    SIZE a = {};
    ::GetTextExtentPoint32A(hdc, "A", 1, &a);
    ::SelectObject(hdc, old);
    ::ReleaseDC(strip.m_hWnd, hdc);
    CRect client;
    strip.GetClientRect(&client);
    EXPECT_EQ(client.Height(), 2 * a.cy);
}

TEST_F(SuperTitleTest, StyleOneDrawsOverTheWholeStripStyleTwoOverTheSpan)
{
    CSuperTitle whole(frame, kDetailTitleTemplate, kTitleWholeWidth);
    CSuperTitle span(frame, kDetailTitleTemplate, kTitleOverSpan);
    for (CSuperTitle* strip : {&whole, &span})
        strip->SetTitle("标题", nullptr);
    CRect client, spanRect;
    whole.GetClientRect(&client);
    ::GetWindowRect(::GetDlgItem(span.m_hWnd, kTitleSpanControl), &spanRect);
    span.ScreenToClient(&spanRect);
    const auto wide = TextSpan(whole);
    const auto narrow = TextSpan(span);
    ASSERT_GE(wide.second, 0);
    ASSERT_GE(narrow.second, 0);
    // Three pixels of play are allowed, since the inked pixels of a text rarely fill its measured
    // width evenly on both sides.
    EXPECT_NEAR((wide.first + wide.second) / 2, client.Width() / 2, 3);
    EXPECT_GE(narrow.first, spanRect.left);
    EXPECT_LE(narrow.second, spanRect.right);
    EXPECT_NEAR((narrow.first + narrow.second) / 2, (spanRect.left + spanRect.right) / 2, 3);
}

TEST_F(SuperTitleTest, ASecondStripTakesOverAsTheCurrentOne)
{
    CSuperTitle first(frame, kDetailTitleTemplate, kTitleWholeWidth);
    CSuperTitle second(frame, kAnalysisTitleTemplate, kTitleWholeWidth);
    first.ShowWindow(SW_SHOW);
    first.ShowToolBar(-1);
    EXPECT_EQ(CSuperTitle::GetCurrent(), &first);
    // The style bit is tested instead of IsWindowVisible, which would also depend on the parent
    // windows being visible.
    EXPECT_NE(first.GetStyle() & WS_VISIBLE, 0u);
    second.ShowToolBar(-1);
    EXPECT_EQ(CSuperTitle::GetCurrent(), &second);
    EXPECT_EQ(first.GetStyle() & WS_VISIBLE, 0u) << "the first strip is hidden";
    // The analysis texts land in their controls.
    second.SetItemText(10225, "共 12 只");
    char text[32] = {};
    ::GetDlgItemTextA(second.m_hWnd, 10225, text, sizeof(text));
    EXPECT_STREQ(text, "共 12 只");
}

TEST_F(SuperTitleTest, AKeyTypedInTheStripReachesTheActiveView)
{
    CStandInPage* page = Open("甲页");
    CKeyedPage view;
    ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), page, AFX_IDW_PANE_FIRST, nullptr));
    page->SetMainCutPage(&view, FALSE);
    CSuperTitle strip(frame, kDetailTitleTemplate, kTitleWholeWidth);
    // Built by hand and given to PreTranslateMessage, as the message loop would do with a key
    // typed while the strip has the focus. A TRUE result means the key is used up and is not
    // dispatched again.
    MSG msg = {strip.m_hWnd, WM_KEYDOWN, VK_F5, 0};
    EXPECT_TRUE(strip.PreTranslateMessage(&msg));
    EXPECT_EQ(view.keys, std::vector<UINT>{VK_F5});
    EXPECT_EQ(page->GetActiveView(), &view);
    // The view is a local object, so the page has to let go of it, first as active view and then
    // as main page, before its window is destroyed.
    page->SetActiveView(nullptr, FALSE);
    page->SetMainCutPage(nullptr, TRUE);
    view.DestroyWindow();
}

TEST(UpdateMenuCmdUI, LastItemOnlyOrEveryItemAndSubMenu)
{
    HMENU menu = ::CreatePopupMenu();
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenuA(sub, MF_STRING, 4, "d");
    ::AppendMenuA(menu, MF_STRING, 1, "a");
    ::AppendMenuA(menu, MF_STRING, 2, "b");
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "sub");
    ::AppendMenuA(menu, MF_STRING, 3, "c");
    CUpdateLog log;
    // With FALSE only the last item, 3, is offered to the target.
    UpdateMenuCmdUI(menu, &log, FALSE);
    EXPECT_EQ(log.offered, std::vector<UINT>{3});
    log.offered.clear();
    UpdateMenuCmdUI(menu, &log, TRUE);
    // With TRUE a sub-menu's items come after all those of its parent: 4 is offered last, although
    // the sub-menu stands between 2 and 3.
    EXPECT_EQ(log.offered, (std::vector<UINT>{1, 2, 3, 4}));
    EXPECT_NE(::GetMenuState(menu, 2, MF_BYCOMMAND) & MF_GRAYED, 0u);
    UpdateMenuCmdUI(menu, nullptr, TRUE);  // nothing without a target
    ::AppendMenuA(menu, MF_STRING, 50, "no handler");
    // Only the newly appended last item is updated here. No handler takes 50, so it is greyed.
    UpdateMenuCmdUI(menu, &log, FALSE);
    EXPECT_NE(::GetMenuState(menu, 50, MF_BYCOMMAND) & MF_GRAYED, 0u) << "disabled without a handler";
    ::DestroyMenu(menu);
}

TEST_F(SuperTitleTest, TheAnalysisPageShowsItsTableTextsInTheStrip)
{
    BuildColumnDictionary();
    // Answers the page's warnings with IDOK at once, so no message box can hold up the test.
    SetAnalysisPageWarning([](HWND, const char*, const char*, UINT, const char*) { return IDOK; });
    auto* view = new CViewReportAnalysis;
    ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), frame, 0xE901, nullptr));
    ChartOpenRequest request = {};
    request.openType = kOpenTypeStrength;
    ASSERT_TRUE(view->OpenAnalysis(request));
    auto* strip = dynamic_cast<CSuperTitle*>(view->GetTitleStrip());
    ASSERT_NE(strip, nullptr) << "the main frame lets the pages make the real strip";
    ASSERT_NE(strip->GetDlgItem(10221), nullptr) << "the analysis template";
    // The texts are given to the table and read back from the strip, which shows that the page has
    // connected the two.
    view->GetTable()->ShowInfoText(10221, "20240101-20240131");
    view->GetTable()->ShowInfoText(10225, "共5只");
    CString range, summary;
    strip->GetDlgItemText(10221, range);
    strip->GetDlgItemText(10225, summary);
    EXPECT_STREQ(range, "20240101-20240131");
    EXPECT_STREQ(summary, "共5只");
    CRect stripRect, tableRect;
    strip->GetWindowRect(&stripRect);
    view->GetTable()->GetWindowRect(&tableRect);
    EXPECT_EQ(tableRect.top, stripRect.bottom) << "the table starts below the strip";
    view->DestroyWindow();
    // Both handlers are process-wide, so they are removed for the tests that follow.
    SetAnalysisInfoTextHandler(nullptr);
    SetAnalysisPageWarning(nullptr);
}
