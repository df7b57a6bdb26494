// The quote page family on real windows: one indicator strip per chart kind, kept while the
// page switches between kinds and hidden in view mode 2; the double click's F5 and Escape;
// the quote bar's notice; and the frame document, companion window and linked views of
// every page.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/PreviewView.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/pageviews/DataEditWindow.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/IndicatorTabStrip.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/QuoteBarNotice.h"
#include "tickdesk/pageviews/TabItem.h"
#include "tickdesk/pageviews/VelCoolTab.h"
#include "tickdesk/pageviews/ViewGraphAnalyse.h"
#include "tickdesk/pageviews/ViewQuote.h"

namespace {

// The quote bar: what the page told it.
class QuoteBar : public CWnd, public QuoteBarNotice {
public:
    // Each notice becomes one string, the code and the open type with a space between, so stock
    // 600000 on open type 96 is kept as "600000 96". A null stock is written as "-", so the notice
    // still leaves an entry.
    void ShowPageStock(const StockEntry* pStock, const ChartOpenRequest& request) override
    {
        heard.push_back(std::string(pStock != nullptr ? pStock->key.GetCode() : CString("-")) + " " +
                        std::to_string(request.openType));
    }
    std::vector<std::string> heard;
};

// Answers the page's questions to its frame from three plain pointers that a test fills in. The
// frame owns none of them, so a test that points one at a local must set it back to null before
// that local goes out of scope.
class QuoteFrame : public CFrameWnd, public PageFrameHost {
public:
    QuoteFrame() { Create(NULL, "quote pages", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400)); }
    BOOL IsSplitFrame() const override { return FALSE; }
    CWnd* GetFrameBar(UINT nId) override { return nId == kQuoteBarId ? bar : nullptr; }
    CWnd* GetCompanionWindow() override { return companion; }
    CDocument* GetActiveDocument() override { return document; }
    // The frame class's default here deletes the object. The empty override keeps it alive after
    // its window is destroyed, because TearDown deletes the frame itself and a second delete would
    // corrupt the heap.
    void PostNcDestroy() override {}
    CWnd* bar = nullptr;
    CWnd* companion = nullptr;
    CDocument* document = nullptr;
};

// The finder lambda in SetUp captures nothing, so it can reach the fixture's frame only through
// this global. It is valid from SetUp until TearDown sets it back to null.
QuoteFrame* g_frame = nullptr;

// A quote page that records the keys it is sent instead of acting on them.
class KeyedQuotePage : public CViewQuote {
public:
    int OnPageKey(UINT nChar, UINT, UINT) override
    {
        keys.push_back(nChar);
        return 1;
    }
    // The page belongs to its window: DestroyWindow also frees the object. A test that destroys
    // the page itself must set the fixture's page pointer to null, or TearDown would use freed
    // memory.
    void PostNcDestroy() override { delete this; }
    std::vector<UINT> keys;
};

// Joins the item texts in strip order with single spaces, so one string comparison checks content,
// order and count together. A strip without items gives an empty string.
std::string Items(const CVelCoolTab& strip)
{
    std::string out;
    for (int i = 0; i < strip.GetItemCount(); ++i)
        out += (out.empty() ? "" : " ") + std::string(strip.GetItemPtr(i)->text);
    return out;
}

// IsWindowVisible is true only when all parents are visible too, which is why the frame and the
// page are created with WS_VISIBLE. A null pointer or a CWnd without a window counts as not shown.
bool Shown(const CWnd* pWnd) { return pWnd != nullptr && pWnd->m_hWnd != NULL && ::IsWindowVisible(pWnd->m_hWnd); }

class ViewQuoteTest : public ::testing::Test {
protected:
    // The order matters: the module folder is set first because the paths read afterwards are
    // meant to lie in this test's temporary folder. The frame and its finder are in place before
    // the page is created inside that frame.
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        advance = std::string(GetAdvanceFilePath());
        GetPublicData()->LoadDefaults();
        RegisterProgramMessages();
        app = new CWinApp("ViewQuote");
        profile = std::string(GetFolderPath(kFolderSetting)) + "Peltomark.ini";
        app->SetProfileNameOnce(profile.c_str());
        frame = new QuoteFrame;
        g_frame = frame;
        SetActivePageFrameFinder([]() -> CFrameWnd* { return g_frame; });
        page = new KeyedQuotePage;
        ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), frame, 0xE900, nullptr));
        // Gives the K-line strip a known list. The leading field "常用,0" does not turn up as a tab:
        // the strip built from this value reads MACD, KDJ and then the added 更多... entry.
        WriteProfileString("日线分析", "底部技术指标列表", "常用,0;MACD;KDJ", advance.c_str());
    }
    // Undoes SetUp from the inside out. The finder goes first so that nothing asks for a frame
    // being torn down, then the page, whose window is a child of the frame, and then the frame
    // itself. The page is freed by its own PostNcDestroy, the frame by the delete here.
    void TearDown() override
    {
        SetActivePageFrameFinder(nullptr);
        if (page != nullptr)
            page->DestroyWindow();
        frame->DestroyWindow();
        delete frame;
        g_frame = nullptr;
        delete app;
        SetModuleFolder("");
    }
    // Setting the request only changes the page's open type; the second call is what picks, builds
    // or hides strips for it. Tests that change the view mode must do so before calling this.
    void Open(int openType)
    {
        ChartOpenRequest request;
        request.openType = openType;
        page->SetOpenRequest(request);
        page->ShowIndicatorTabs();
    }

    MarketTempFolder folder;
    std::string advance;
    CWinApp* app = nullptr;
    std::string profile;
    QuoteFrame* frame = nullptr;
    KeyedQuotePage* page = nullptr;
};

TEST_F(ViewQuoteTest, EveryChartKindKeepsItsOwnStripAndOnlyTheCurrentOneShows)
{
    // Open type 105 takes its tabs from the list SetUp wrote to the configuration file.
    Open(105);
    CVelCoolTab* day = page->GetStripOfType(105);
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(Items(*day), "MACD KDJ 更多...") << "the K-line list of AdvanceFile.cfg";
    EXPECT_TRUE(Shown(day));
    ASSERT_NE(day->GetLinkedStrip(), nullptr) << "a technical strip has its companion";
    EXPECT_TRUE(day->HasTabKey(kStripIndicatorButton) && day->HasTabKey(kStripTemplateButton)) << "指标 and 模板";
    EXPECT_EQ(page->GetCoolTab(), day);

    Open(96);
    CVelCoolTab* minute = page->GetStripOfType(96);
    ASSERT_NE(minute, nullptr);
    EXPECT_NE(minute, day);
    EXPECT_EQ(Items(*minute), "分时走势 量比指标 买卖力道") << "no minute list: menu 31907";
    EXPECT_EQ(minute->GetLinkedStrip(), nullptr);
    EXPECT_TRUE(Shown(minute));
    EXPECT_FALSE(Shown(day));
    EXPECT_FALSE(day->IsWindowEnabled()) << "a hidden strip is disabled too";
    EXPECT_EQ(page->GetCoolTab(), minute);

    // Back to the K-line: the same strip, rebuilt because another strip was shown meanwhile.
    WriteProfileString("日线分析", "底部技术指标列表", "常用,0;RSI", advance.c_str());
    // The list changed while the minute strip was showing. The same pointer with new items shows
    // that the strip object is reused and only its contents are read again.
    Open(105);
    EXPECT_EQ(page->GetStripOfType(105), day);
    EXPECT_EQ(Items(*day), "RSI 更多...");
    EXPECT_TRUE(Shown(day));
    EXPECT_FALSE(Shown(minute));

    // Shown again for the same strip and market class: only the selection goes.
    day->SetCurSel(0, TRUE);
    // The file now names BOLL and WR, yet the strip must still read RSI. Without this change a
    // needless rebuild would give the same items and go unnoticed.
    WriteProfileString("日线分析", "底部技术指标列表", "常用,0;BOLL;WR", advance.c_str());
    page->ShowIndicatorTabs();
    EXPECT_EQ(Items(*day), "RSI 更多...") << "not rebuilt";
    EXPECT_EQ(day->GetCurSel(), -1);

    // A kind without a strip: every strip hidden, none made, none current.
    Open(80);
    EXPECT_FALSE(Shown(day));
    EXPECT_FALSE(Shown(minute));
    EXPECT_EQ(page->GetCoolTab(), nullptr);
    // After a kind without a strip, asking outright for the strip to be shown must still give
    // null, because no strip is current.
    EXPECT_EQ(page->ShowTabStrip(kTabStripShown, nullptr), nullptr) << "no stray strip of the base view";
    EXPECT_EQ(page->GetStripOfType(80), nullptr);
}

TEST_F(ViewQuoteTest, ViewModeTwoShowsNoStripAndAStrippedPageTakesItsStripsAlong)
{
    page->SetViewMode(2);
    Open(105);
    EXPECT_EQ(page->GetStripOfType(105), nullptr) << "view mode 2: no strip";
    EXPECT_EQ(page->GetCoolTab(), nullptr);

    page->SetViewMode(0);
    Open(105);
    Open(96);
    ASSERT_NE(page->GetStripOfType(105), nullptr);
    // Only the window handles are kept, because the strip objects may not outlive the page.
    // IsWindow accepts a handle whose window is gone, whereas calling through an old strip pointer
    // would not be allowed.
    const HWND day = page->GetStripOfType(105)->m_hWnd;
    const HWND companion = page->GetStripOfType(105)->GetLinkedStrip()->m_hWnd;
    const HWND minute = page->GetStripOfType(96)->m_hWnd;
    page->SetViewMode(2);
    page->ShowIndicatorTabs();
    EXPECT_FALSE(::IsWindowVisible(minute)) << "a page going to view mode 2 hides what it showed";
    page->DestroyWindow();
    // The page has deleted itself in PostNcDestroy, so the pointer is cleared to make TearDown
    // skip it.
    page = nullptr;
    EXPECT_FALSE(::IsWindow(day));
    EXPECT_FALSE(::IsWindow(companion));
    EXPECT_FALSE(::IsWindow(minute));
}

TEST_F(ViewQuoteTest, DoubleClickSwitchesTheChartWithF5OnlyOnAPlainChartPage)
{
    // One row of page state with the keys a double click must then produce; an empty list means
    // that the page sends none.
    struct Case {
        int openType;
        int viewMode;
        DWORD flags;
        std::vector<UINT> keys;
    };
    const Case cases[] = {
        {105, 0, 0, {VK_F5}},
        {96, 0, 0, {VK_F5}},
        {105, 2, 0, {}},                   // view mode 2
        {105, 0, kZqFlagSpecialPage, {}},  // a special page
        {80, 0, 0, {}},                    // F10 pages and the star field, Gann end there
        {114, 0, 0, {}},
        {116, 0, 0, {}},
    };
    // All cases share one page, so the recorded keys, open type, view mode and special-page flag
    // are set afresh on each round. Otherwise the flag from the fourth row would still suppress F5
    // in the rows after it.
    for (const Case& c : cases) {
        page->keys.clear();
        ChartOpenRequest request;
        request.openType = c.openType;
        page->SetOpenRequest(request);
        page->SetViewMode(c.viewMode);
        page->ClearFlag(kZqFlagSpecialPage, FALSE);
        if (c.flags != 0)
            page->SetFlag(c.flags, FALSE);
        // SendMessage returns only after the page has handled the click, so the keys can be
        // compared at once without pumping messages.
        page->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(50, 50));
        EXPECT_EQ(page->keys, c.keys) << "open type " << c.openType << ", view mode " << c.viewMode;
    }
    // An open data-edit window takes the double click's bar: no F5; once it is gone, F5 again.
    ChartOpenRequest kline;
    kline.openType = 105;
    page->SetOpenRequest(kline);
    page->SetViewMode(0);
    page->ClearFlag(kZqFlagSpecialPage, FALSE);
    // A plain CWnd does not delete itself when its window goes. After DestroyWindow below, the
    // global pointer is therefore still set but has no window behind it, which tests that the page
    // looks at the window and not just at the pointer.
    auto* edit = new CWnd;
    ASSERT_TRUE(edit->CreateEx(0, nullptr, "修改数据", WS_POPUP, 0, 0, 50, 50, NULL, NULL));
    DataEditWindowPointer() = edit;
    page->keys.clear();
    page->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(50, 50));
    EXPECT_TRUE(page->keys.empty()) << "the data-edit window is open";
    edit->DestroyWindow();
    page->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(50, 50));
    EXPECT_EQ(page->keys, std::vector<UINT>{VK_F5}) << "a destroyed window is not open";
    // Cleared before the delete so that the global never points at freed memory.
    DataEditWindowPointer() = nullptr;
    delete edit;
}

TEST_F(ViewQuoteTest, PrintingAndForwardedMessagesStayWithThePage)
{
    // With a handler-info argument, OnCmdMsg only reports whether a handler exists and does not
    // run it, so asking about the print commands prints nothing.
    AFX_CMDHANDLERINFO info{};
    // The qualified call skips the virtual overrides that would pass the command on to other
    // targets. Only the page's own message map, with its base classes, can answer.
    for (UINT id : {static_cast<UINT>(ID_FILE_PRINT), static_cast<UINT>(ID_FILE_PRINT_DIRECT), 0xE109u})
        EXPECT_TRUE(page->CCmdTarget::OnCmdMsg(id, CN_COMMAND, nullptr, &info)) << std::hex << id;
    CViewCutPage plain;
    EXPECT_FALSE(plain.CCmdTarget::OnCmdMsg(ID_FILE_PRINT_DIRECT, CN_COMMAND, nullptr, &info))
        << "direct printing is the quote page's";
    page->keys.clear();
    page->ForwardToGrid(WM_KEYDOWN, VK_F6, 0);
    EXPECT_EQ(page->keys, std::vector<UINT>{VK_F6}) << "the page itself takes the message";
}

TEST_F(ViewQuoteTest, APanesNewStockReachesTheQuoteBarOnlyWhileItIsShown)
{
    QuoteBar bar;
    ASSERT_TRUE(bar.CreateEx(0, "STATIC", "quote bar", WS_CHILD, CRect(0, 0, 10, 10), frame, 4097));
    frame->bar = &bar;
    ChartOpenRequest request;
    request.openType = 96;
    page->SetOpenRequest(request);
    // Value initialization zeroes the whole entry, so the key set on the next line is the only
    // data the notice can carry.
    StockEntry stock{};
    stock.key = FixtureKey(0x1101, "600000");
    page->OnCurrentStock(&stock);
    EXPECT_TRUE(bar.heard.empty()) << "a hidden bar hears nothing";
    // Nothing changes between the two calls but the bar's visibility. The single entry afterwards
    // shows that the earlier notice was dropped and not held back for later.
    bar.ShowWindow(SW_SHOW);
    page->OnCurrentStock(&stock);
    EXPECT_EQ(bar.heard, std::vector<std::string>{"600000 96"});
    // The bar is a local, so the frame must forget it before it is destroyed; the page and frame
    // live on until TearDown.
    frame->bar = nullptr;
    bar.DestroyWindow();
}

TEST_F(ViewQuoteTest, FrameDocumentAndCompanionComeFromThePagesFrame)
{
    CDocument document;
    CWnd companion;
    ASSERT_TRUE(companion.CreateEx(0, "STATIC", "companion", WS_CHILD, CRect(0, 0, 10, 10), frame, 77));
    frame->document = &document;
    frame->companion = &companion;
    EXPECT_EQ(page->GetFrameDocument(), &document);
    EXPECT_EQ(page->GetCompanionWindow(), &companion);

    CViewCutPage loose;  // no frame: neither
    EXPECT_EQ(loose.GetFrameDocument(), nullptr);
    EXPECT_EQ(loose.GetCompanionWindow(), nullptr);
    // Both objects are locals that end before TearDown destroys the page and frame, so the frame
    // must not still hand out their addresses.
    frame->document = nullptr;
    frame->companion = nullptr;
    companion.DestroyWindow();
}

TEST(ViewCutPageLinks, LinkedViewsPointAtEachOtherAndNeverAtAPageGone)
{
    CViewCutPage a, b, c;
    EXPECT_EQ(a.GetMasterHost(), nullptr) << "no link, no owner, no frame";
    a.SetLinkedView(&b);
    EXPECT_EQ(a.GetLinkedView(), &b);
    EXPECT_EQ(b.GetLinkedView(), &a);
    // Asked through the CZqView base, a still answers with b. It has no owner or frame of its own,
    // so the answer can only come from the link.
    EXPECT_EQ(static_cast<CZqView&>(a).GetMasterHost(), &b) << "the pane host asks through the linked view";
    // Linking a to c has to change three pages: a and c point at each other, and b loses its
    // pointer to a. If b kept it, the link would no longer be mutual.
    a.SetLinkedView(&c);
    EXPECT_EQ(a.GetLinkedView(), &c);
    EXPECT_EQ(c.GetLinkedView(), &a);
    EXPECT_EQ(b.GetLinkedView(), nullptr) << "the old partner is let go";
    c.SetLinkedView(nullptr);
    EXPECT_EQ(c.GetLinkedView(), nullptr);
    EXPECT_EQ(a.GetLinkedView(), nullptr);
    {
        // The inner scope destroys this page while b is still linked to it. Its destructor must
        // clear b's side, or b would be left with a dangling pointer.
        CViewCutPage gone;
        b.SetLinkedView(&gone);
        EXPECT_EQ(gone.GetLinkedView(), &b);
    }
    EXPECT_EQ(b.GetLinkedView(), nullptr) << "a page destroyed leaves no link behind";
    EXPECT_EQ(b.GetMasterHost(), nullptr);
}

TEST_F(ViewQuoteTest, TheLastFinancialFormulaIsReadOnceFromTheProfile)
{
    // The formula lives for the whole program, so an earlier use could have filled it. Emptying it
    // makes the next call read the profile again; the same step at the end keeps FINA from leaking
    // into later tests.
    CViewGraphAnalyse::LastFinancialFormula().Empty();
    app->WriteProfileString("UserData", "LastFinFormula", "FINA");
    EXPECT_EQ(std::string(CViewGraphAnalyse::LastFinancialFormula()), "FINA");
    app->WriteProfileString("UserData", "LastFinFormula", "OTHER");
    EXPECT_EQ(std::string(CViewGraphAnalyse::LastFinancialFormula()), "FINA") << "kept for the whole program";
    CViewGraphAnalyse::LastFinancialFormula().Empty();
}

}  // namespace
