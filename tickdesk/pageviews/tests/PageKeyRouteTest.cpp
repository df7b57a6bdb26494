// Keys on a real page view in a stub page frame: which operation each key reaches, the request
// it leaves and whether the page opened it again and asked for its data.
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/pageviews/PageChartCommands.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/PageKeyCommands.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/GraphAnalysisOpen.h"
#include "tickdesk/pageviews/ViewCompare.h"
#include "tickdesk/pageviews/ViewDetail.h"
#include "tickdesk/pageviews/ViewGraphAnalyse.h"
#include "formula/engine/DragStockInfo.h"
#include "tickdesk/pageviews/ViewReport.h"
#include "tickdesk/pageviews/ViewTLFX.h"
#include "tickdesk/pageviews/PageTitleStrip.h"
#include "shared/market/MarketTables.h"
#include <string>
#include <cstring>
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/reports/GridTableReport.h"
#include "tickdesk/pageviews/ViewSearch.h"
#include "MessageTap.h"
#include "MenuTestText.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/pageviews/UserStockMenu.h"
#include "tickdesk/reports/GridTableDetailBase.h"
#include "chartlib/objects/tests/ArchiveBytes.h"
#include "tickdesk/pageviews/PageFile.h"

namespace {

// Counts data requests and records keys. OnKeyDown answers 0, so a key that went on to the chart
// objects gives 0 from the page as well, and the tests look at keys to tell it from a dropped one.
class KeyPane : public CCutBase {
public:
    void RequestData() override { ++requests; }
    int OnKeyDown(UINT key, UINT, UINT, CZqView*) override
    {
        keys.push_back(key);
        return 0;
    }
    int requests = 0;
    std::vector<UINT> keys;
};

CCutBase* MakeKeyPane(const PaneOpening& opening)
{
    auto* pane = new KeyPane;
    pane->SetHost(opening.host);
    return pane;
}

// Plays both the parent window and the page host. It is owned by a unique_ptr, so PostNcDestroy
// must not delete it.
class KeyFrame : public CFrameWnd, public PageFrameHost {
public:
    KeyFrame() { Create(NULL, "page keys", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 300)); }
    BOOL IsSplitFrame() const override { return FALSE; }
    CViewCutPage* GetActiveFramePage() override { return active; }
    void ActivateFramePage(CViewCutPage* page) override { active = page; }
    void PostNcDestroy() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Key messages stop here and are recorded with their lParam, since one operation passes a
        // page pointer in it.
        if (message == WM_KEYDOWN) {
            keys.push_back(static_cast<UINT>(wParam));
            keyParams.push_back(lParam);
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    CViewCutPage* active = nullptr;
    std::vector<UINT> keys;
    std::vector<LPARAM> keyParams;
};

// A page that records the keys sent to it.
class RecordingKeyPage : public CViewCutPage {
public:
    // Answers 1, unlike KeyPane, so a test can see that the owner's answer comes back through the
    // page that forwarded the key.
    int OnPageKey(UINT nChar, UINT, UINT) override
    {
        keys.push_back(nChar);
        return 1;
    }
    std::vector<UINT> keys;
};

// Finds no page for any search, so a key that looks for a stored command page goes on to the
// ordinary operation.
class NoCommandPages : public ChartCommandFrames {
public:
    ChartCommandPage* FindChartFramePage(ChartCommandPage&) override { return nullptr; }
    ChartCommandPage* ActiveFramePageOf(ChartCommandPage&) override { return nullptr; }
    ChartCommandPage* FindPageForStock(const StockKey&, UINT) override { return nullptr; }
    BOOL OpenPageByName(ChartCommandPage&, LPCSTR, const StockKey*) override { return TRUE; }
    void SavePageFile(ChartCommandPage&, LPCSTR) override {}
    void ChooseStock(ChartCommandPage*) override {}
    void ShowMessage(LPCSTR) override {}
};

// Kept across tests, as the hook is a plain function without a fixture; a test sets it to 0 before
// counting.
int g_historyHidden = 0;

// Changes the calling thread's key table, which GetKeyState reads; bit 0x80 marks a key as down.
// It does not reach GetAsyncKeyState.
void SetKey(int vk, bool down)
{
    BYTE state[256];
    ::GetKeyboardState(state);
    state[vk] = down ? 0x80 : 0;
    ::SetKeyboardState(state);
}

class PageKeyRouteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterFixtureMarkets();
        // Each pane slot gets the same maker, so whatever chart is opened, its pane is a KeyPane.
        for (int slot = 0; slot < kPaneSlotCount; ++slot)
            SetPaneMaker(slot, MakeKeyPane);
        SetChartCommandFrames(&commandPages);
        SetHistoryWindowHider([] { ++g_historyHidden; });
        frame = std::make_unique<KeyFrame>();
        page = new CViewCutPage;
        ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), frame.get(), 0xE900, nullptr));
        page->SetDataObject(&data);
        frame->active = page;
    }
    void TearDown() override
    {
        // Released here too, in case a test stopped while Ctrl was held.
        SetKey(VK_CONTROL, false);
        // The windows go first, while the pane makers, the command frames and the market tables
        // they may use are still there.
        frame->DestroyWindow();
        SetHistoryWindowHider(nullptr);
        SetChartCommandFrames(nullptr);
        for (int slot = 0; slot < kPaneSlotCount; ++slot)
            SetPaneMaker(slot, nullptr);
        FreeAllMarkets();
    }
    void Open(int type, MarketType word, const char* code, uint32_t subType = 0)
    {
        ChartOpenRequest request;
        request.openType = type;
        request.subType = subType;
        request.stock = FixtureKey(word, code);
        page->SetOpenRequest(request);
        page->OpenChart(request, 1, 1, 0, 0);
        // A failure here leaves Open alone, not the test that called it.
        ASSERT_NE(Pane(), nullptr);
    }
    // Asked for anew each time, because opening a chart can replace the pane. It is null when the
    // active pane is not a KeyPane.
    KeyPane* Pane() const { return dynamic_cast<KeyPane*>(page->GetActivePane()); }
    int Key(UINT key) { return page->OnPageKey(key, 1, 0); }

    NoCommandPages commandPages;
    MainDataObject data;
    std::unique_ptr<KeyFrame> frame;
    CViewCutPage* page = nullptr;
};

TEST_F(PageKeyRouteTest, APaneOfLimitedKeysTakesOnlyEnterAndTheMovementKeys)
{
    Open(96, 0x1101, "600000");
    // This style bit limits the keys. Escape then still hides the history window, but it answers 0
    // and is not offered to the pane.
    page->AddStyle(0x800000, 1);
    g_historyHidden = 0;
    EXPECT_EQ(Key('A'), 0);
    EXPECT_EQ(Key(VK_ESCAPE), 0);
    EXPECT_EQ(g_historyHidden, 1);
    EXPECT_TRUE(Pane()->keys.empty()) << "nothing reached the chart objects";
    Key(VK_LEFT);
    EXPECT_EQ(Pane()->keys, std::vector<UINT>{VK_LEFT});
}

TEST_F(PageKeyRouteTest, IndexKeysChangeTheRequestAndOpenItAgain)
{
    struct Case {
        MarketType word;
        const char* code;
        int32_t type;
        UINT key;
        int32_t expected;
    };
    // PgDn steps from 17 to 19, which is not the ring of / and *: those go round the five views,
    // so / on 23 gives 17 and * on 17 gives 23. VK_OEM_2, the / of the main keys, acts like the
    // keypad's.
    const Case cases[] = {
        {0x1100, "1A0001", 17, VK_NEXT, 19},   {0x1100, "1A0001", 23, VK_DIVIDE, 17},
        {0x1100, "1A0001", 17, VK_MULTIPLY, 23}, {0x1200, "2A01  ", 32, VK_OEM_2, 26},
    };
    for (const Case& c : cases) {
        Open(c.type, c.word, c.code);
        EXPECT_NE(Key(c.key), 0) << c.key;
        EXPECT_EQ(page->GetOpenRequest()->openType, c.expected) << c.key;
        ASSERT_NE(Pane(), nullptr);
        // The count is read from the pane that exists after the key, so it shows a request made
        // since that pane was created.
        EXPECT_GE(Pane()->requests, 1) << "the page asked for its data";
        EXPECT_TRUE(Pane()->keys.empty()) << "a re-opened page does not offer the key to the chart";
    }
    // PgDn on a minute chart is no index step: the chart objects get it.
    Open(96, 0x1101, "600000");
    EXPECT_EQ(Key(VK_NEXT), 0);
    EXPECT_EQ(page->GetOpenRequest()->openType, 96);
    EXPECT_EQ(Pane()->keys, std::vector<UINT>{VK_NEXT});
}

TEST_F(PageKeyRouteTest, F5SwitchesMinuteAndDayCharts)
{
    Open(96, 0x1101, "600000", 0xAB001230u);
    EXPECT_NE(Key(VK_F5), 0);
    EXPECT_EQ(page->GetOpenRequest()->openType, 105);
    EXPECT_EQ(page->GetOpenRequest()->subType, 0xAB001206u) << "day period, bits 24-31 kept";
    EXPECT_EQ(page->GetPaneKind(), 4) << "the K-line pane";
    EXPECT_EQ(page->GetOpenRequest()->stock, FixtureKey(0x1101, "600000"));
    // A second F5 goes back from the day chart to the minute chart, pane included.
    EXPECT_NE(Key(VK_F5), 0);
    EXPECT_EQ(page->GetOpenRequest()->openType, 96);
    EXPECT_EQ(page->GetPaneKind(), 3);
    // On a unit page the display mode bits become 2.
    Open(96, 0x1101, "600000", 0xAB001230u);
    // Clearing this flag makes the page a unit page. The 0xAB in the top byte is then lost and 2
    // is set in bits 16-23, giving 0x00021206.
    page->SetFlag(0x1000000, FALSE);
    Key(VK_F5);
    EXPECT_EQ(page->GetOpenRequest()->subType, 0x00021206u);
}

TEST_F(PageKeyRouteTest, CtrlF2GoesToTheFrameWithThePage)
{
    Open(96, 0x1101, "600000");
    SetKey(VK_CONTROL, true);
    EXPECT_EQ(Key(VK_F2), 1);
    SetKey(VK_CONTROL, false);
    ASSERT_EQ(frame->keys, std::vector<UINT>{VK_F2});
    // The frame learns from lParam which page the key came from.
    EXPECT_EQ(frame->keyParams[0], reinterpret_cast<LPARAM>(page));
    EXPECT_EQ(page->GetOpenRequest()->openType, 96);
}

TEST_F(PageKeyRouteTest, PlusGoesToTheOwnerPageOnlyWhileTheSideBarShows)
{
    Open(96, 0x1101, "600000");
    auto* owner = new RecordingKeyPage;
    ASSERT_TRUE(owner->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(300, 0, 600, 300), frame.get(), 0xE901, nullptr));
    owner->AddChildPage(page);
    // AddChildPage sets the back link that the forwarding of + follows.
    ASSERT_EQ(page->ownerPage, owner);
    Key(VK_OEM_PLUS);
    EXPECT_TRUE(owner->keys.empty()) << "no side bar";
    CWnd bar;
    // The side bar is a visible child of the frame with the control id 4096. A plain window with
    // that id is enough for the test.
    ASSERT_TRUE(bar.CreateEx(0, NULL, "bar", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame->GetSafeHwnd(),
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(4096))));
    EXPECT_EQ(Key(VK_OEM_PLUS), 1);
    EXPECT_EQ(Key(VK_UP), 0) << "Up only with Ctrl";
    // One entry for two keys: Up was not forwarded, and VK_OEM_PLUS arrived as VK_ADD.
    EXPECT_EQ(owner->keys, std::vector<UINT>{VK_ADD}) << "= is keypad +";
    // A bar that exists but is hidden counts as no bar, so the minus key adds nothing.
    bar.ShowWindow(SW_HIDE);
    Key(VK_OEM_MINUS);
    EXPECT_EQ(owner->keys.size(), 1u);
    bar.DestroyWindow();
}

// F10 comes as a system key: it reaches the page keys, which open the user menu's items bound
// to 30129 for the page's stock.
class F10Browser : public UserStockMenuHost {
public:
    // Records the address in place of opening it.
    void OpenInfoAddress(LPCSTR lpszAddress) override { opened.push_back(lpszAddress); }
    std::vector<std::string> opened;
};

TEST_F(PageKeyRouteTest, SystemKeysAndPagesWithoutAFrame)
{
    MarketTempFolder folder;
    SetModuleFolder(folder.Path().c_str());
    ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
    // Two items with different command numbers: F10 must open the one bound to 30129 and leave the
    // 30128 one alone.
    WriteTestFile(std::string(GetFolderPath(kFolderSetting)) + "STockMenu.ini",
                  "[新增菜单]\r\na=资料,30128,http://f9.example/s\r\nb=新闻,30129,https://f10.example/x\r\n");
    F10Browser browser;
    // The host is a local object, so the previous one is put back before the test ends.
    UserStockMenuHost* previous = SetUserStockMenuHost(&browser);
    Open(96, 0x1101, "600000");
    EXPECT_EQ(page->OnSysKey(VK_F10, 0, 0), 1) << "F10 reaches the page keys";
    // The stock's code, the .html ending and the suffix are added to the address from the menu
    // file.
    EXPECT_EQ(browser.opened, std::vector<std::string>{"https://f10.example/x/600000.html?;urlnotbar"});
    SetUserStockMenuHost(previous);
    SetModuleFolder("");
    // Without an active page in the frame the key is refused before any operation runs, so the
    // request keeps its type.
    frame->active = nullptr;
    EXPECT_EQ(Key(VK_F5), 0) << "no active page";
    EXPECT_EQ(page->GetOpenRequest()->openType, 96);
}

}  // namespace

namespace {

TEST_F(PageKeyRouteTest, GraphAnalysisPagesOpenIndicesAsIndexChartsAndStocksAsKLines)
{
    struct Case {
        MarketType word;
        int32_t expected;
    };
    // The word as a whole decides, not just its low byte: 0x1100 is an index, but 0x1000 and
    // 0x2100, which also end in 00, are not, and 0x120E is one while 0x110F is not.
    const Case words[] = {{0x1100, 36}, {0x120E, 36}, {0x1101, 105}, {0x1000, 105}, {0x2100, 105}, {0x110F, 105}};
    for (const Case& c : words)
        EXPECT_EQ(GraphAnalysisOpenType(c.word), c.expected) << std::hex << c.word;

    auto* tlfx = new CViewTLFX;
    ASSERT_TRUE(tlfx->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), frame.get(), 0xE902, nullptr));
    tlfx->SetDataObject(&data);
    ChartOpenRequest shown;
    shown.openType = 96;
    // Each byte differs so that the result shows which were replaced: in 0xAB01CD06 the low byte
    // and bits 16-23 are new, while 0xAB and 0xCD are kept.
    shown.subType = 0xAB12CD30u;
    tlfx->SetOpenRequest(shown);
    tlfx->SetStepStocks({FixtureKey(0x1101, "600000"), FixtureKey(0x1101, "600001")});
    ChartOpenRequest composite;
    composite.stock = FixtureKey(0x1100, "1A0001");
    EXPECT_EQ(tlfx->OpenGraphAnalysis(&composite), 0);
    EXPECT_EQ(tlfx->GetOpenRequest()->openType, 36);
    EXPECT_EQ(tlfx->GetOpenRequest()->subType, 0xAB01CD06u) << "day period, display mode 1";
    EXPECT_EQ(tlfx->GetOpenRequest()->stock, composite.stock);
    EXPECT_EQ(tlfx->GetStepStocks().size(), 2u) << "the stock list stays";

    auto* compare = new CViewCompare;
    ASSERT_TRUE(compare->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), frame.get(), 0xE903, nullptr));
    compare->SetDataObject(&data);
    compare->SetOpenRequest(shown);
    ChartOpenRequest share;
    share.stock = FixtureKey(0x1101, "600000");
    compare->OpenGraphAnalysis(&share);
    EXPECT_EQ(compare->GetOpenRequest()->openType, 105);
    EXPECT_EQ(compare->GetOpenRequest()->subType, 0xAB12CD30u) << "the comparison page keeps its period";
    EXPECT_EQ(compare->GetPaneKind(), 4);

    // Any chart these pages open is the graph analysis: a minute chart asked of them opens the
    // K-line chart of its stock.
    ChartOpenRequest minute;
    minute.openType = 96;
    minute.subType = 0x00000001u;
    minute.stock = FixtureKey(0x1100, "1A0001");
    EXPECT_EQ(tlfx->OpenChart(minute, 1, 1, 0, 0), 0);
    EXPECT_EQ(tlfx->GetOpenRequest()->openType, 36);
    EXPECT_EQ(tlfx->GetOpenRequest()->stock, minute.stock);
    EXPECT_EQ(tlfx->GetOpenRequest()->subType & 0xFF, 6u);
    minute.stock = share.stock;
    // The page keeps the sub type it was given at the start, low byte 0x30 included, though the
    // open type is now the K-line's.
    compare->OpenChart(minute, 1, 1, 0, 0);
    EXPECT_EQ(compare->GetOpenRequest()->openType, 105);
    EXPECT_EQ(compare->GetOpenRequest()->subType, 0xAB12CD30u) << "the page's period, not the request's";

    auto* graph = new CViewGraphAnalyse;
    ASSERT_TRUE(graph->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), frame.get(), 0xE905, nullptr));
    graph->SetDataObject(&data);
    graph->SetOpenRequest(shown);
    graph->OpenGraphAnalysis(&share);
    EXPECT_EQ(graph->GetOpenRequest()->openType, 105);
    EXPECT_EQ(graph->GetOpenRequest()->subType, 0xAB01CD06u);
    // This page answers the registered message with -1, so the sender can tell it from a plain 0.
    EXPECT_EQ(graph->SendMessage(::RegisterWindowMessageA("Info Module Operate Message"), 0, 0), -1);
}

TEST(ViewReportKeys, TheWizardsTwoFigureInputIsAFunctionKeyOfTheGrid)
{
    struct Case {
        const char* text;
        UINT key;
    };
    // The text must be exactly two figures. "01" gives F1 and "06" gives F6, while "07" and "00"
    // are outside the range, and a text of another length or with a letter gives 0.
    const Case cases[] = {{"01", VK_F1}, {"03", VK_F3}, {"06", VK_F6}, {"07", 0}, {"00", 0},
                          {"3", 0},      {"003", 0},    {"0A", 0},    {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CViewReport::WizardFunctionKey(c.text), c.key) << c.text;
}

}  // namespace

namespace {

// A global, because the finder is a lambda without captures and could not reach the fixture's
// frame otherwise.
CFrameWnd* g_activeFrame = nullptr;

TEST_F(PageKeyRouteTest, TheDetailPageShowsTheStockTheWizardChose)
{
    g_activeFrame = frame.get();
    SetActivePageFrameFinder([]() { return g_activeFrame; });
    DragStockInfo wizard;
    SetKeyboardWizardRecord(&wizard);
    auto* detail = new CViewDetail;
    ASSERT_TRUE(detail->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), frame.get(), 0xE904, nullptr));
    detail->SetDataObject(&data);
    frame->active = detail;
    ChartOpenRequest trades;
    trades.openType = 97;
    trades.stock = FixtureKey(0x1101, "600000");
    ASSERT_TRUE(detail->ShowDetail(trades));

    // The code names a Shanghai share, the wizard's choice is a Shenzhen one: the choice wins.
    wizard.SetText("600000");
    wizard.key = FixtureKey(0x1201, "000001");
    // The lParam marks Enter as sent by the keyboard wizard; without this mark the page does not
    // read the wizard's record.
    detail->SendMessage(WM_KEYDOWN, VK_RETURN, kWizardKeyRepeat);
    ASSERT_NE(detail->GetLastShownStock(), nullptr);
    EXPECT_EQ(*detail->GetLastShownStock(), FixtureKey(0x1201, "000001"));
    EXPECT_EQ(detail->GetShownOpenType(), 97);
    EXPECT_EQ(wizard.text[0], '\0') << "the wizard is cleared";
    // Without a choice the code finds the stock.
    wizard.SetText("600001");
    // The Enter before this one cleared the chosen key along with the text, which leaves the code
    // to search by.
    detail->SendMessage(WM_KEYDOWN, VK_RETURN, kWizardKeyRepeat);
    EXPECT_EQ(*detail->GetLastShownStock(), FixtureKey(0x1101, "600001"));
    // A key typed into the page itself is no wizard input.
    wizard.SetText("600000");
    // An ordinary repeat count of 1, so the text stays unread and 600001 stays shown.
    detail->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(*detail->GetLastShownStock(), FixtureKey(0x1101, "600001"));

    // The record is local to the test, so the pointer to it is removed before it goes out of
    // scope.
    SetKeyboardWizardRecord(nullptr);
    SetActivePageFrameFinder(nullptr);
    g_activeFrame = nullptr;
}

}  // namespace

namespace {

const StockEntry* FindStockEntry(const StockKey& key) { return FindStock(&key, false); }

// The detail page's caption bar as the shell would make it: what it was told.
class DetailCaptionStandIn : public CWnd, public PageTitleStrip {
public:
    // Static, because the page owns the strip its factory returns, and the test reads what was
    // recorded without a pointer to it.
    static inline UINT madeTemplate = 0;
    static inline WORD madeStyle = 0;
    static inline std::string title;
    static inline StockKey stock = {};
    CWnd* GetStripWindow() override { return this; }
    void SetTitle(LPCSTR text, const StockKey* pStock) override
    {
        title = text;
        // A title without a stock is recorded as an empty key, so the stock of an earlier call
        // cannot be mistaken for this one.
        stock = pStock != nullptr ? *pStock : StockKey{};
    }
    void SetItemText(UINT, LPCSTR) override {}
};

std::unique_ptr<PageTitleStrip> MakeDetailCaption(CWnd* owner, UINT nTemplate, WORD wStyle)
{
    auto strip = std::make_unique<DetailCaptionStandIn>();
    DetailCaptionStandIn::madeTemplate = nTemplate;
    DetailCaptionStandIn::madeStyle = wStyle;
    // Made 100 wide and 18 high. The page must stretch it to its own width, and its height is
    // where the table window starts. A failed window gives no strip at all.
    if (!strip->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 18, owner->GetSafeHwnd(), NULL))
        return nullptr;
    return strip;
}

// The window's place in its parent's client coordinates. GetWindowRect gives screen coordinates,
// and the 2 maps both corners of the rectangle.
CRect PlacedIn(CWnd* child)
{
    CRect rect;
    child->GetWindowRect(&rect);
    ::MapWindowPoints(NULL, child->GetParent()->GetSafeHwnd(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

TEST_F(PageKeyRouteTest, TheDetailPageCaptionBarShowStockAndOfferedStocks)
{
    // Set before the page is made, so that the page finds it when it first needs a caption bar.
    SetPageTitleStripFactory(MakeDetailCaption);
    DetailCaptionStandIn::title.clear();
    auto* detail = new CViewDetail;
    ASSERT_TRUE(detail->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), frame.get(), 0xE904, nullptr));
    detail->SetDataObject(&data);
    ChartOpenRequest trades;
    trades.openType = 97;
    trades.stock = FixtureKey(0x1101, "600000");
    ASSERT_TRUE(detail->ShowDetail(trades));
    ASSERT_NE(detail->GetTitleBar(), nullptr);
    EXPECT_EQ(DetailCaptionStandIn::madeTemplate, 30844u);
    EXPECT_EQ(DetailCaptionStandIn::madeStyle, 1) << "the title over the whole bar";
    EXPECT_EQ(DetailCaptionStandIn::title, "成交明细");
    EXPECT_EQ(DetailCaptionStandIn::stock, FixtureKey(0x1101, "600000"));
    EXPECT_EQ(PlacedIn(detail->GetTitleBar()->GetStripWindow()), CRect(0, 0, 300, 18));
    // The table window of the detail slot hosts the grid: the page is in table mode.
    CTableBaseWnd* window = detail->GetDetailWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->GetRuntimeClass()->m_lpszClassName, "CTableBaseWndDetail");
    EXPECT_EQ(detail->GetTableWnd(), window);
    EXPECT_EQ(window->GetParent(), detail);
    ASSERT_NE(detail->GetDetailTable(), nullptr);
    EXPECT_EQ(detail->GetDetailTable()->GetParent(), window);
    EXPECT_EQ(PlacedIn(window), CRect(0, 18, 300, 300)) << "the table window under the bar";
    // The table window must follow a resize and still leave the bar's 18 rows free.
    detail->MoveWindow(0, 0, 240, 200);
    EXPECT_EQ(PlacedIn(window), CRect(0, 18, 240, 200));
    detail->MoveWindow(0, 0, 300, 300);
    PageTitleBarOwner* owner = detail;
    EXPECT_EQ(TitleBarOwnerOf(window), owner);
    // Kept to compare later: showing another stock must reuse this bar and not make a new one.
    PageTitleStrip* bar = detail->GetTitleBar();

    // ShowStock: the shown table of another stock, the bar kept.
    const StockEntry* other = FindStockEntry(FixtureKey(0x1101, "600001"));
    ASSERT_NE(other, nullptr);
    // Without a stock nothing is shown and the answer is 0.
    EXPECT_EQ(detail->ShowStock(nullptr, 1, 0, nullptr), 0);
    EXPECT_EQ(detail->ShowStock(other, 0, 0, nullptr), 1);
    EXPECT_EQ(*detail->GetLastShownStock(), other->key);
    EXPECT_EQ(detail->GetShownOpenType(), 97);
    EXPECT_EQ(detail->GetOpenRequest()->stock, other->key);
    EXPECT_EQ(detail->GetTitleBar(), bar);
    EXPECT_EQ(DetailCaptionStandIn::stock, other->key);

    // Offered stocks: another market group goes to another page; the same group is Enter.
    const StockEntry* shenzhen = FindStockEntry(FixtureKey(0x1201, "000001"));
    const StockEntry* future = FindStockEntry(FixtureKey(0x4100, "CU0703"));
    ASSERT_NE(shenzhen, nullptr);
    ASSERT_NE(future, nullptr);
    // The high nibble is the group: 4 for the future and 1 for the shown share, so the command
    // comes back unhandled for another page to take. Other command numbers and a missing stock
    // give 0.
    EXPECT_EQ(detail->HandleStockCommand(4096, future), 4096);
    EXPECT_EQ(detail->HandleStockCommand(4096, shenzhen), 1) << "the same group (high nibble 1)";
    EXPECT_EQ(detail->HandleStockCommand(4097, other), 0);
    EXPECT_EQ(detail->HandleStockCommand(4096, nullptr), 0);

    // A request given to the page goes on to its table window, which makes the grid of the
    // type; a chart request is normalised there to the trade detail of its stock.
    ChartOpenRequest daily;
    daily.openType = 101;
    daily.stock = FixtureKey(0x1101, "600000");
    // Setting the request is enough to change the grid: 101 makes the daily table and changes the
    // bar's title with it.
    detail->SetOpenRequest(daily);
    EXPECT_EQ(detail->GetShownOpenType(), 101);
    EXPECT_EQ(DetailCaptionStandIn::title, "日线成交明细");
    EXPECT_STREQ(detail->GetDetailTable()->GetRuntimeClass()->m_lpszClassName, "CGridTechDetail");
    ChartOpenRequest kline;
    kline.openType = 105;
    kline.stock = FixtureKey(0x1101, "600001");
    detail->SetOpenRequest(kline);
    // 105 is a chart's type, so the table shows 97, the trade detail, for the stock of that
    // request.
    EXPECT_EQ(detail->GetShownOpenType(), 97);
    EXPECT_STREQ(detail->GetDetailTable()->GetRuntimeClass()->m_lpszClassName, "CGridTrendDetail");
    ASSERT_NE(detail->GetDetailTable()->GetStock(), nullptr);
    EXPECT_EQ(detail->GetDetailTable()->GetStock()->key, kline.stock) << "a new grid for the new stock";
    EXPECT_EQ(DetailCaptionStandIn::stock, kline.stock);
    // An unknown stock keeps the shown table.
    ChartOpenRequest unknown = kline;
    // The stock is looked up before anything is replaced, so a failed call leaves type, grid and
    // request as they were.
    unknown.stock = FixtureKey(0x1101, "999999");
    EXPECT_FALSE(detail->ShowDetail(unknown));
    EXPECT_EQ(detail->GetShownOpenType(), 97);
    EXPECT_EQ(detail->GetOpenRequest()->stock, kline.stock);
    detail->DestroyWindow();
    SetPageTitleStripFactory(nullptr);
}

// The page file keeps what a detail page stores: a page over its table window writes the
// grid's record and reads back into the same table, and the record of a page without a table
// window (byte 0 for the grid) still reads, the page opening its table from the request.
TEST_F(PageKeyRouteTest, TheDetailPageRecordReadsBackWithOrWithoutItsTableWindow)
{
    // The version is a global that the reading and writing code shares, so it is put back at the
    // end.
    const WORD savedVersion = PageFileVersion;
    PageFileVersion = kPageFileVersion;
    auto makePage = [&](UINT id) {
        auto* detail = new CViewDetail;
        // EXPECT and not ASSERT, because an ASSERT can only stand in a function without a return
        // value.
        EXPECT_TRUE(detail->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), frame.get(), id, nullptr));
        detail->SetDataObject(&data);
        return detail;
    };
    auto store = [](CViewDetail* detail) { return ArchiveBytes([&](CArchive& ar) { detail->Serialize(ar); }); };
    ChartOpenRequest trades;
    trades.openType = 97;
    trades.stock = FixtureKey(0x1101, "600000");

    CViewDetail* shown = makePage(0xE910);
    ASSERT_TRUE(shown->ShowDetail(trades));
    const std::vector<uint8_t> stored = store(shown);
    CViewDetail* again = makePage(0xE911);
    ASSERT_EQ(LoadArchive(stored, [&](CArchive& ar) { again->Serialize(ar); }), 0);
    EXPECT_EQ(again->GetShownOpenType(), 97);
    ASSERT_NE(again->GetDetailTable(), nullptr);
    ASSERT_NE(again->GetDetailTable()->GetStock(), nullptr);
    EXPECT_EQ(again->GetDetailTable()->GetStock()->key, trades.stock);
    // Storing the page that was read must give the same bytes, which also covers the parts of the
    // record not checked one by one.
    EXPECT_EQ(store(again), stored);

    CViewDetail* plain = makePage(0xE912);
    // The qualified call goes past the detail page's own version, which would open the table, and
    // leaves a page that has a request but no table window.
    static_cast<CZqView*>(plain)->CZqView::SetOpenRequest(trades);
    ASSERT_FALSE(plain->IsTableMode());
    const std::vector<uint8_t> old = store(plain);
    ASSERT_LT(old.size(), stored.size()) << "no grid record";
    CViewDetail* reread = makePage(0xE913);
    ASSERT_EQ(LoadArchive(old, [&](CArchive& ar) { reread->Serialize(ar); }), 0);
    EXPECT_EQ(reread->GetShownOpenType(), 97);
    // The record held no grid, so the table seen here was opened from the stored request while
    // loading.
    EXPECT_TRUE(reread->IsTableMode());
    PageFileVersion = savedVersion;
}

TEST_F(PageKeyRouteTest, TheReportPageHandsFocusMessagesAndTheRankingToItsTable)
{
    auto* report = new CViewReport;
    ASSERT_TRUE(report->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), frame.get(), 0xE906, nullptr));
    report->SetDataObject(&data);
    // Before a report is open there is no grid to forward to, so the page answers 0, and its title
    // is a single blank.
    EXPECT_EQ(report->ForwardToGrid(WM_USER + 321, 5, 6), 0) << "no table yet";
    CString title;
    report->GetTitleText(&title);
    EXPECT_EQ(title, " ");
    report->OpenMarketReport(0x1101);
    CGridTableReport* grid = report->GetReportTable();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->GetSafeHwnd(), HWND(NULL));
    CTableBaseWnd* table = report->GetTableSlot(CViewCutPage::kSecondReportSlot);
    report->GetTitleText(&title);
    EXPECT_EQ(title, table->GetTitle());

    // The focus is moved away first, so that finding it on the grid proves that FocusContent put
    // it there.
    frame->SetFocus();
    report->FocusContent();
    EXPECT_EQ(::GetFocus(), grid->GetSafeHwnd());
    {
        // The tap watches one message of the grid's window for the length of this block. Both
        // parameters must arrive unchanged, and the answer 77 must come back through the page.
        MessageTap tap(grid->GetSafeHwnd(), WM_USER + 321);
        EXPECT_EQ(report->ForwardToGrid(WM_USER + 321, 5, 6), 77);
        EXPECT_EQ(MessageTap::seen, (std::vector<std::pair<WPARAM, LPARAM>>{{5, 6}}));
    }

    // The wizard's "03" and Enter is F3 in the grid (as the wizard's key); "07" is the page's.
    g_activeFrame = frame.get();
    SetActivePageFrameFinder([]() { return g_activeFrame; });
    DragStockInfo wizard;
    SetKeyboardWizardRecord(&wizard);
    {
        MessageTap tap(grid->GetSafeHwnd(), WM_KEYDOWN);
        wizard.SetText("03");
        report->SendMessage(WM_KEYDOWN, VK_RETURN, kWizardKeyRepeat);
        // The page turns the wizard's Enter into VK_F3 but keeps the wizard's mark in lParam, so
        // the grid can still tell where the key came from.
        EXPECT_EQ(MessageTap::seen, (std::vector<std::pair<WPARAM, LPARAM>>{{VK_F3, kWizardKeyRepeat}}));
        EXPECT_EQ(wizard.text[0], '\0') << "the wizard is cleared";
        MessageTap::seen.clear();
        wizard.SetText("07");
        report->SendMessage(WM_KEYDOWN, VK_RETURN, kWizardKeyRepeat);
        // Other keys may reach the grid for "07"; just the function keys are ruled out.
        for (const auto& [key, param] : MessageTap::seen)
            EXPECT_FALSE(key >= VK_F1 && key <= VK_F24) << "07 is no function key of the grid: " << key;
    }
    SetKeyboardWizardRecord(nullptr);
    SetActivePageFrameFinder(nullptr);
    g_activeFrame = nullptr;

    // The ranking: the page's request as the market report, its block name gone.
    ChartOpenRequest* own = report->GetOpenRequest();
    // A block name and a type of another kind are put in first, so the checks show that the name
    // is emptied and that the grid gets 130, not 7.
    std::strcpy(own->name, "自选股");
    own->openType = 7;
    EXPECT_EQ(report->RequestRanking(1), 1);
    EXPECT_EQ(own->name[0], '\0');
    ASSERT_NE(table->GetGridTable(), nullptr);
    EXPECT_EQ(table->GetGridTable()->GetReportRequest().openType, 130);
    EXPECT_EQ(table->GetGridTable()->GetReportRequest().key.type, 0x1101);
    report->DestroyWindow();
}
