// The right-hand view's side of its panels and pane group: the group's panel requests, the
// right-hand manager, the keys of a page that keeps its own box, opening a panel from a
// request and the saved panel; and the two small pages' quote box, opening and background.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/tests/ArchiveBytes.h"
#include "chartlib/panes/CutRMainManager.h"
#include "chartlib/panes/RightPageNotice.h"
#include "chartlib/quotepanels/DrawBigQuoteBox.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/OwnRunLog.h"
#include "chartlib/panes/CutRBottom.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/pageviews/ChartMenuFill.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/PageKeyCommands.h"
#include "tickdesk/pageviews/SmallPageParts.h"
#include "tickdesk/pageviews/ViewRight.h"
#include "tickdesk/pageviews/ViewSzbSmall.h"
#include "tickdesk/pageviews/ViewTavoSmall.h"

namespace {

// A panel window of the test's maker: what reaches it through the view.
class RequestPanel : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // RegisterWindowMessageA gives the same number for the same string to every caller in the
        // session, so the panel knows the view's message by its name alone. It is static so that
        // the lookup runs once.
        static const UINT parentMessage = ::RegisterWindowMessageA("VEL_PARENT_MSG");
        if (message == parentMessage) {
            parentCodes.push_back(static_cast<int>(wParam));
            // Nothing else in these tests answers 55, so a ChartCommand that gives back 55 proves
            // that the panel's own result came back through the view.
            return 55;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // WindowProc fills parentCodes; the other two lists are filled by the callbacks that
    // PanelMakerScope installs, so they stay empty without that scope.
    std::vector<int> parentCodes;
    std::vector<const StockEntry*> shown;
    std::vector<const StockEntry*> refreshed;
};

// Ids of the panels in the order they were made. It lives at namespace scope because the maker is
// a plain function with no object to write to; PanelMakerScope clears it, so a test starts with an
// empty list.
std::vector<int> g_made;

// The id serves both as the child window's control id and as the entry in g_made. The entry is
// added only after the window exists, so a failed creation returns null and is not counted.
CWnd* MakeRequestPanel(CWnd* view, int id)
{
    auto* panel = new RequestPanel;
    // The style has no WS_VISIBLE, so a panel that turns out visible was shown by the view and not
    // by its creation.
    if (!panel->Create(nullptr, "panel", WS_CHILD, CRect(0, 0, 50, 50), view, static_cast<UINT>(id))) {
        delete panel;
        return nullptr;
    }
    g_made.push_back(id);
    return panel;
}

// Installs the maker and the two callbacks for the length of one test and takes them out again, so
// that later tests do not get RequestPanel windows. Tests declare it before their frame, so it is
// destroyed after the frame.
class PanelMakerScope {
public:
    PanelMakerScope()
    {
        g_made.clear();
        SetRightPanelMaker(MakeRequestPanel);
        RightPanelCalls calls;
        // The static_cast holds only for windows from MakeRequestPanel, which is why the maker and
        // the callbacks are installed and removed together.
        calls.showStock = [](CWnd* panel, int, const StockEntry* stock) {
            static_cast<RequestPanel*>(panel)->shown.push_back(stock);
        };
        calls.refresh = [](CWnd* panel, const StockEntry* stock) {
            static_cast<RequestPanel*>(panel)->refreshed.push_back(stock);
        };
        SetRightPanelCalls(calls);
    }
    ~PanelMakerScope()
    {
        SetRightPanelMaker(nullptr);
        SetRightPanelCalls(RightPanelCalls{});
    }
};

// A frame that is also the page's host: it keeps the page last activated in a plain pointer and
// hands the same one back, without owning it.
class RightFrame : public CFrameWnd, public PageFrameHost {
public:
    RightFrame() { Create(NULL, "right view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400)); }
    BOOL IsSplitFrame() const override { return FALSE; }
    CViewCutPage* GetActiveFramePage() override { return active; }
    void ActivateFramePage(CViewCutPage* page) override { active = page; }
    // The frame object lives on the test's stack. With an empty body, the end of its window runs
    // no clean-up that could try to delete the object.
    void PostNcDestroy() override {}
    CViewCutPage* active = nullptr;
};

// Returns null when the window cannot be created, so callers assert on it first. OnInitialUpdate
// is left to the caller, because some tests need settings in place before it and others do without
// it. Tests end the view with DestroyWindow and never delete it themselves.
CViewRight* MakeView(CWnd* parent)
{
    auto* view = new CViewRight;
    if (!view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), parent, 1, nullptr))
        return nullptr;
    return view;
}

// The view's main pane in a test: records the stocks it is given.
class StockPane : public CCutBase {
public:
    // Each call adds an entry, a null record included, so the size of the list is the number of
    // calls.
    int SetStock(StockEntry* record) override
    {
        stocks.push_back(record);
        return 1;
    }
    void RequestData() override { ++requests; }
    void OnNotify(CZqView* host, int code, LPARAM param) override { notices.push_back({host, code, param}); }
    // The arguments of one OnNotify call exactly as they came, so a test can check that host, code
    // and parameter pass through unchanged.
    struct Notice {
        CZqView* host;
        int code;
        LPARAM param;
    };
    std::vector<Notice> notices;
    std::vector<const StockEntry*> stocks;
    int requests = 0;
};

// Puts a recording pane where the view looks for its main pane. Both the slot and activePane must
// name the same object; ShowStock, the keys and the stock notices are then observed through it.
// Call it after any OnInitialUpdate.
StockPane* GiveMainPane(CViewRight* view)
{
    auto* pane = new StockPane;
    // Pane ids count the pairs first, while this array holds only the single panes, so the pair
    // count is taken off to get the index.
    view->singlePanes[kPaneRightGroup - kPanePairCount] = pane;  // the view frees it
    pane->AttachHost(view, 1);
    view->activePane = pane;
    return pane;
}

}  // namespace

// One panel and one notice pass through all the outcomes in turn. Each step changes only the
// notice fields it needs, so the steps depend on their order.
TEST(ViewRightRequestsTest, PanelRequestsShowHideForwardMoveAndRefresh)
{
    PanelMakerScope maker;
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(NULL, "right view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400)));
    CViewRight* view = MakeView(&frame);
    ASSERT_NE(view, nullptr);
    view->OnInitialUpdate();
    PageNotice notice;
    EXPECT_EQ(view->ChartCommand(kRightPageValues, reinterpret_cast<LPARAM>(&notice)), 0) << "no panel yet";
    ASSERT_NE(view->CreatePanelById(kPanelValue, -1), nullptr);
    auto* panel = static_cast<RequestPanel*>(view->FindPanelWindow(kPanelValue));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(g_made, std::vector<int>{kPanelValue});

    // A notice naming the panel itself goes to it; the panel is shown and enabled first.
    panel->EnableWindow(FALSE);
    notice.action = kRightPageValues;
    EXPECT_EQ(view->ChartCommand(kRightPageValues, reinterpret_cast<LPARAM>(&notice)), 55);
    EXPECT_EQ(panel->parentCodes, std::vector<int>{kRightPageValues});
    EXPECT_TRUE(panel->IsWindowVisible());
    EXPECT_TRUE(panel->IsWindowEnabled());

    // With an area the panel moves there, in device coordinates and normalised.
    RECT area{40, 30, 10, 130};
    // An action of 0 does not name the panel, so the notice is no longer forwarded and its area
    // and stock decide what happens.
    notice.action = 0;
    notice.area = &area;
    EXPECT_EQ(view->ChartCommand(kRightPageValues, reinterpret_cast<LPARAM>(&notice)), 1);
    // The area runs from left 40 to right 10, so normalising swaps the two: left 10, right 40, top
    // and bottom unchanged. RectToDevice then converts it just as the view is expected to.
    CRect expected(10, 30, 40, 130);
    view->RectToDevice(expected);
    CRect placed;
    panel->GetWindowRect(&placed);
    // GetWindowRect reports screen coordinates while the expected rectangle is relative to the
    // view, so the placed one has to be converted before they are compared.
    view->ScreenToClient(&placed);
    EXPECT_EQ(placed, expected);
    // Rules out a match between two rectangles that both collapsed to no width.
    EXPECT_GT(placed.Width(), 0);

    // Without an area the panel refreshes with the notice's stock.
    StockEntry stock;
    // The area has to go first: with it still set, the notice would ask for another move.
    notice.area = nullptr;
    notice.stock = &stock;
    EXPECT_EQ(view->ChartCommand(kRightPageValues, reinterpret_cast<LPARAM>(&notice)), 1);
    EXPECT_EQ(panel->refreshed, std::vector<const StockEntry*>{&stock});

    // No notice: hidden and disabled.
    EXPECT_EQ(view->ChartCommand(kRightPageValues, 0), 1);
    EXPECT_FALSE(panel->IsWindowVisible());
    EXPECT_FALSE(panel->IsWindowEnabled());
    EXPECT_EQ(view->ChartCommand(kRightPageFinance, 0), 0) << "a panel id without a window";
    // Still the single entry from the first forwarded notice, so moving, refreshing and hiding
    // sent nothing to the panel's window procedure.
    EXPECT_EQ(panel->parentCodes.size(), 1u);
    view->DestroyWindow();
    frame.DestroyWindow();
}

TEST(ViewRightRequestsTest, RightManagerOfTheLevel2BarAndOfTheInitialUpdate)
{
    // A group starts on the stored request's stock, else the default stock. (The market is
    // the one the later tests of the suite register too; markets stay for the process.)
    const StockEntry* before = FindStockOrDefault(nullptr, false);
    // The default stock is shared by the whole process, so its key is copied here and put back at
    // the end. With no default at all the copy is an empty key, which sets none again.
    const StockKey previous = before != nullptr ? before->key : StockKey{};
    StockKey fallback{};
    fallback.type = 0x1101;
    fallback.SetCode("600000");
    // Registers the market only when the share cannot be found, so an already loaded one is left
    // as it is.
    if (FindStock(&fallback, false) == nullptr)
        RegisterMarketInfo(BuildMarket(0x1100, 20261216, {{"A股", 0x1101, 1000, 0, {{"600000", "浦发银行", "PFYH", 10000}}},
                                                          {"指数", 0x1100, 1000, 0, {{"000001", "上证指数", "SZZS", 10000}}}}));
    SetDefaultStock(fallback);
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(NULL, "right view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400)));
    CViewRight* bar = MakeView(&frame);
    ASSERT_NE(bar, nullptr);
    // Must come before OnInitialUpdate, since that is where the view would otherwise make the
    // group by itself.
    bar->SetCreateManager(false);
    bar->OnInitialUpdate();
    EXPECT_EQ(bar->GetRightGroup(), nullptr) << "a host that makes the manager itself";
    bar->InitRightManager(18);
    auto* manager = dynamic_cast<CCutRMainManager*>(bar->GetRightGroup());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->groupKind, 18);
    EXPECT_EQ(bar->GetActivePane(), manager) << "the manager is the main pane";
    bar->InitRightManager(18);
    EXPECT_EQ(bar->GetRightGroup(), manager) << "made once";

    // The initial update's group starts on the default stock: the bottom pane gets a record
    // and writes no "missing stock" line (a chart page opened each time it wrote one).
    const OwnRunLog log;
    CViewRight* page = MakeView(&frame);
    ASSERT_NE(page, nullptr);
    // The reader has to be in place while the initial update runs and is removed straight after
    // it, so the view made later without a stock does not see the option. Its effect on this page
    // is checked near the end.
    SetRightIeOnlyReader([] { return true; });
    page->OnInitialUpdate();
    SetRightIeOnlyReader(nullptr);
    ASSERT_NE(page->GetRightGroup(), nullptr);
    EXPECT_EQ(std::string::npos, log.Text().find("CutRBottom")) << log.Text();
    auto* group = dynamic_cast<CCutRMainManager*>(page->GetRightGroup());
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->GetRBottom(), nullptr);
    ASSERT_NE(group->GetRBottom()->GetStockRecord(), nullptr);
    // Compares all bytes of the key, not just type and code. That is why the fallback key starts
    // as StockKey{}: bytes that nobody sets are zero.
    EXPECT_EQ(0, std::memcmp(&group->GetRBottom()->GetStockRecord()->key, &fallback, sizeof fallback));
    // Without any stock there is no group to make.
    SetDefaultStock(StockKey{});
    CViewRight* empty = MakeView(&frame);
    ASSERT_NE(empty, nullptr);
    empty->OnInitialUpdate();
    EXPECT_EQ(empty->GetRightGroup(), nullptr);
    empty->DestroyWindow();
    EXPECT_EQ(page->GetCurrentPanel(), kPanelWeb) << "the option opens the web page";
    EXPECT_NE(page->TestFlag(kRightWebOnlyStyle), 0u);
    bar->DestroyWindow();
    page->DestroyWindow();
    frame.DestroyWindow();
    SetDefaultStock(previous);
}

TEST(ViewRightRequestsTest, OwnBoxKeysShowTheWizardsStockAndLeaveIndicesAlone)
{
    // "600000" in two markets: the wizard's chosen key decides.
    RegisterMarketInfo(BuildMarket(0x1100, 20261216, {{"A股", 0x1101, 1000, 0, {{"600000", "浦发银行", "PFYH", 10000}}},
                                                      {"指数", 0x1100, 1000, 0, {{"000001", "上证指数", "SZZS", 10000}}}}));
    RegisterMarketInfo(BuildMarket(0x1200, 20261216, {{"A股", 0x1201, 1000, 0, {{"600000", "另一只", "LYZ", 10000}}}}));
    RightFrame frame;
    CViewRight* view = MakeView(&frame);
    ASSERT_NE(view, nullptr);
    StockPane* pane = GiveMainPane(view);
    DragStockInfo wizard;
    SetKeyboardWizardRecord(&wizard);
    struct Restore {
        // Declared after the wizard, so it runs before the wizard is destroyed, and it also runs
        // when an ASSERT leaves the test early. Otherwise the global record would point to a dead
        // stack object.
        ~Restore()
        {
            SetKeyboardWizardRecord(nullptr);
            FreeAllMarkets();
        }
    } restore;
    wizard.SetText("600000");
    // The share of the market registered second is picked on purpose: a search by code that stops
    // at the first match would find type 0x1101 and fail the check below.
    const StockKey picked = FixtureKey(0x1201, "600000");
    wizard.SetCode(&picked);

    EXPECT_EQ(view->KeyDownDefault(VK_RETURN, 1, 0), 0) << "only while the page keeps its own box";
    EXPECT_TRUE(pane->stocks.empty());
    // The flag is the only thing changed between the two Return presses, so it alone turns the
    // answer from 0 to 1.
    view->SetFlag(kZqFlagSpecialPage, FALSE);
    EXPECT_EQ(view->KeyDownDefault(VK_RETURN, 1, 0), 1);
    ASSERT_EQ(pane->stocks.size(), 1u);
    EXPECT_TRUE(pane->stocks[0]->key == picked) << "the stock the user picked, not the first of the code";
    // The stock must reach the open request as well as the pane; the later index steps compare
    // against this value.
    EXPECT_TRUE(view->GetOpenRequest()->stock == picked);

    const StockKey index = FixtureKey(0x1100, "000001");
    wizard.SetCode(&index);
    EXPECT_EQ(view->KeyDownDefault(VK_RETURN, 1, 0), 0) << "an index is not shown here";
    EXPECT_EQ(pane->stocks.size(), 1u);
    EXPECT_EQ(view->KeyDownDefault('Q', 1, 0), 0);

    // ShowStock of an index changes nothing either.
    StockEntry* indexEntry = FindStock(&index, false);
    ASSERT_NE(indexEntry, nullptr);
    // Called directly, without the key handling, to show that ShowStock itself turns the index
    // away and not just KeyDownDefault.
    view->ShowStock(indexEntry, 1, 0, nullptr);
    EXPECT_TRUE(view->GetOpenRequest()->stock == picked);
    view->DestroyWindow();
    frame.DestroyWindow();
}

TEST(ViewRightRequestsTest, OpeningPutsTheRequestsPanelOnTheStripAndHidesIt)
{
    PanelMakerScope maker;
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(NULL, "right view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400)));
    CViewRight* view = MakeView(&frame);
    ASSERT_NE(view, nullptr);
    CTabRight* strip = view->GetRightTab();
    ASSERT_NE(strip, nullptr);
    ChartOpenRequest request;
    request.openType = 105;
    // For this kind of opening the subtype is the id of the panel to put on the strip.
    request.subType = kPanelValue;
    view->SetFlag(kZqFlagHasTab, FALSE);
    // The two openings differ only in the fourth argument. With 1 the panel is kept, so the maker
    // is not called and the strip is hidden; with 0 the panel named by the subtype is made and
    // selected.
    EXPECT_EQ(view->OpenChart(request, 0, 0, 1, 0), 0);
    EXPECT_TRUE(g_made.empty()) << "kept panel: nothing made";
    EXPECT_FALSE(strip->IsWindowVisible());
    EXPECT_EQ(view->TestFlag(kZqFlagHasTab), 0u);

    view->OpenChart(request, 0, 0, 0, 0);
    EXPECT_EQ(g_made, std::vector<int>{kPanelValue});
    EXPECT_EQ(view->GetCurrentPanel(), kPanelValue);
    // Checked before the comparison below, because a missing tab and an empty selection could both
    // be -1 and would then compare as equal.
    ASSERT_GE(strip->FindPanelTab(kPanelValue), 0);
    EXPECT_EQ(strip->GetCurSel(), strip->FindPanelTab(kPanelValue));
    EXPECT_TRUE(view->FindPanelWindow(kPanelValue)->IsWindowVisible());
    view->DestroyWindow();
    frame.DestroyWindow();
}

TEST(ViewRightRequestsTest, ThePageFileKeepsTheSelectedPanel)
{
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(NULL, "right view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400)));
    CViewRight* saved = MakeView(&frame);
    CViewRight* loaded = MakeView(&frame);
    ASSERT_TRUE(saved != nullptr && loaded != nullptr);
    // Both strips get the same stock arguments, so the panel selected on the one also has a tab to
    // select on the other.
    saved->GetRightTab()->SetStock(FALSE, 3, 0x1101);
    loaded->GetRightTab()->SetStock(FALSE, 3, 0x1101);
    saved->SelectPanel(kPanelTrend);
    // The version is a global that applies to writing and reading alike, so it is set once for
    // both and the earlier value is put back afterwards.
    const WORD version = PageFileVersion;
    PageFileVersion = kPageFileVersion;
    const std::vector<uint8_t> bytes = ArchiveBytes([&](CArchive& ar) { saved->SerializeTableView(ar); });
    int32_t tail = 0;
    ASSERT_GE(bytes.size(), 4u);
    // The last four bytes are copied out rather than read through a cast, as their address need
    // not be aligned for an int32_t. The size check above keeps the offset inside the buffer.
    std::memcpy(&tail, bytes.data() + bytes.size() - 4, 4);
    EXPECT_EQ(tail, kPanelTrend) << "the panel id follows the page's own record";
    EXPECT_EQ(LoadArchive(bytes, [&](CArchive& ar) { loaded->SerializeTableView(ar); }), 0);
    PageFileVersion = version;
    // SelectPanel was never called on this view, so the panel can only have come from the archive.
    EXPECT_EQ(loaded->GetCurrentPanel(), kPanelTrend);
    EXPECT_EQ(loaded->GetRightTab()->GetCurSel(), loaded->GetRightTab()->FindPanelTab(kPanelTrend));
    saved->DestroyWindow();
    loaded->DestroyWindow();
    frame.DestroyWindow();
}

TEST(SmallPagesTest, QuoteBoxIsMadeOnceShowsTheStockAndAsksForIt)
{
    RegisterMarketInfo(BuildMarket(0x1100, 20261216, {{"A股", 0x1101, 1000, 0, {{"600000", "浦发银行", "PFYH", 10000}}}}));
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(NULL, "quote", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200)));
    auto* page = new CViewTavoSmall;
    ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &frame, 1, nullptr));
    std::vector<void*> owners;
    std::vector<uint8_t*> packets;
    std::vector<int> lengths;
    // The three lists are parallel: entry i of each belongs to the same request. They are reused
    // for the second call, which works because this one adds nothing.
    page->CollectRequests(1, owners, packets, lengths);
    EXPECT_TRUE(packets.empty()) << "no box before the first update";
    page->OnInitialUpdate();
    CDrawBigQuoteBox* box = page->GetQuoteTable();
    ASSERT_NE(box, nullptr);
    // A second call hands back the existing box. The count of one below confirms that no second
    // object was added to the page.
    EXPECT_EQ(page->CreateQuoteTable(), box);
    EXPECT_NE(page->m_objects.Find(box), nullptr) << "the page's objects free it";
    EXPECT_EQ(page->m_objects.GetCount(), 1);

    const StockKey key = FixtureKey(0x1101, "600000");
    // A null stock is refused with 0, and a found one gives 1.
    EXPECT_EQ(page->ShowStock(nullptr, 1, 0, nullptr), 0);
    EXPECT_EQ(page->ShowStock(FindStock(&key, false), 1, 0, nullptr), 1);
    EXPECT_TRUE(page->GetOpenRequest()->stock == key);
    ASSERT_NE(box->ShownStock(), nullptr);
    EXPECT_TRUE(box->ShownStock()->key == key);
    page->CollectRequests(1, owners, packets, lengths);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(lengths[0], kQuoteRequestLength);
    // The stock key takes bytes 20 to 27 of the packet and is compared there as raw bytes.
    EXPECT_EQ(std::memcmp(packets[0] + 20, &key, 8), 0);
    // The packet belongs to the caller once collected and was allocated as an array, hence
    // delete[].
    delete[] packets[0];

    // Opening shows the stock only (the page lies inside a frame); no pane is made.
    ChartOpenRequest request;
    request.openType = 105;
    request.stock = key;
    EXPECT_EQ(page->OpenChart(request, 1, 1, 0, 0), 0);
    EXPECT_EQ(page->GetActivePane(), nullptr);
    // Windows destroys the child page together with its parent. The markets are freed only after
    // that, since the box shows an entry that lives in them.
    frame.DestroyWindow();
    FreeAllMarkets();
}

TEST(SmallPagesTest, BackgroundIsTheSmallPagesOwnColour)
{
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(NULL, "day bars", WS_POPUP | WS_VISIBLE, CRect(0, 0, 120, 80)));
    auto* page = new CViewSzbSmall;
    ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 80), &frame, 1, nullptr));
    // Defaults are loaded only when the colour is missing, so settings that are already loaded are
    // not overwritten.
    if (GetPublicData()->FindColorItem(kSmallPageBackColour) == nullptr)
        GetPublicData()->LoadDefaults();
    ColorItem* item = GetPublicData()->FindColorItem(kSmallPageBackColour);
    ASSERT_NE(item, nullptr);
    // The colour table is shared by the process; the value is put back at the end so other tests
    // see the usual colour.
    const COLORREF saved = item->color;
    item->color = RGB(12, 34, 56);
    EXPECT_EQ(SmallPageBackColour(), RGB(12, 34, 56));

    HDC screen = ::GetDC(NULL);
    CDC dc;
    dc.Attach(::CreateCompatibleDC(screen));
    CBitmap bitmap;
    // Made compatible with the screen and not with the memory DC: a fresh memory DC holds a
    // monochrome bitmap, and one made to match it could not store the colour under test.
    bitmap.Attach(::CreateCompatibleBitmap(screen, 120, 80));
    ::ReleaseDC(NULL, screen);
    // The former bitmap is kept so it can be selected back at the end; GDI does not delete a
    // bitmap that is still selected into a DC.
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 120, 80, RGB(255, 255, 255));
    // Covers pixels 5 to 19 both ways, so (10, 10) lies inside and (30, 30) outside. The white
    // fill before it makes untouched pixels recognisable.
    const CRect part(5, 5, 20, 20);
    page->PaintBackground(&dc, &part);
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(12, 34, 56));
    EXPECT_EQ(dc.GetPixel(30, 30), RGB(255, 255, 255)) << "only the rectangle given";
    const CRect none;
    page->PaintBackground(&dc, &none);
    EXPECT_EQ(dc.GetPixel(60, 60), RGB(12, 34, 56)) << "an empty rectangle: the page area";
    dc.SelectObject(old);
    item->color = saved;
    frame.DestroyWindow();
}

TEST(ViewRightRequestsTest, StockNoticeGoesToTheMainPaneAloneAndOtherGroupsOpenElsewhere)
{
    RegisterMarketInfo(BuildMarket(0x1100, 20261216, {{"A股", 0x1101, 1000, 0, {{"600000", "浦发银行", "PFYH", 10000}}}}));
    RegisterMarketInfo(BuildMarket(0x2100, 20261216, {{"港股", 0x2101, 1000, 0, {{"00005", "汇丰控股", "HFKG", 10000}}}}));
    RightFrame frame;
    CViewRight* view = MakeView(&frame);
    ASSERT_NE(view, nullptr);
    int counter = 0;
    // The calls go through a base class pointer, so the test fails if the right-hand view's
    // version is not reached by virtual dispatch.
    CViewCutPage* page = view;
    page->BroadcastStockToUnits(2, &counter);  // no main pane: nothing
    StockPane* pane = GiveMainPane(view);
    page->BroadcastStockToUnits(2, &counter);
    ASSERT_EQ(pane->notices.size(), 1u) << "the page's call reaches the right-hand view's own";
    EXPECT_EQ(pane->notices[0].host, view);
    EXPECT_EQ(pane->notices[0].code, 2);
    EXPECT_EQ(pane->notices[0].param, reinterpret_cast<LPARAM>(&counter));
    EXPECT_EQ(counter, 0) << "no other unit is walked";

    const StockKey shareKey = FixtureKey(0x1101, "600000");
    const StockKey hkKey = FixtureKey(0x2101, "00005");
    StockEntry* share = FindStock(&shareKey, false);
    StockEntry* hk = FindStock(&hkKey, false);
    ASSERT_NE(share, nullptr);
    ASSERT_NE(hk, nullptr);
    view->ShowStock(share, 1, 0, nullptr);
    ASSERT_NE(view->GetCurrentStock(0), nullptr);
    ASSERT_EQ(view->GetCurrentStock(0)->key.type & 0xF000, 0x1000);
    // The group is the top hex digit of the type. The view shows 0x1101, group 0x1000, while this
    // share is 0x2101, group 0x2000, so the command comes back unhandled as 4096. The same group
    // and a null stock both give 0.
    EXPECT_EQ(view->HandleStockCommand(4096, hk), 4096) << "another market group: another page opens it";
    EXPECT_EQ(view->HandleStockCommand(17, share), 0);
    EXPECT_EQ(view->HandleStockCommand(4096, nullptr), 0);
    view->DestroyWindow();
    frame.DestroyWindow();
    // Comes after the view is gone, because the pane and the view were handed pointers to entries
    // of these markets.
    FreeAllMarkets();
}

namespace {
// At namespace scope so that the hook, a lambda that captures nothing, can count in it. The test
// sets it to 0 before installing the hook.
int g_costRecalcs = 0;
}  // namespace

TEST(ViewRightRequestsTest, CostRequestRecomputesTheActiveAnalysisBeforeThePageHearsIt)
{
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(NULL, "right view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400)));
    CViewRight* view = MakeView(&frame);
    ASSERT_NE(view, nullptr);
    g_costRecalcs = 0;
    SetRightCostRecalc([] { ++g_costRecalcs; });
    // No initial update has run and the test has made no panel, so the recalculation does not
    // depend on a panel being there to receive the request.
    view->ChartCommand(kPanelCost, 0);
    EXPECT_EQ(g_costRecalcs, 1);
    view->ChartCommand(kPanelPriceTable, 0);
    view->ChartCommand(kRightPageValues, 0);
    EXPECT_EQ(g_costRecalcs, 1) << "only the cost distribution's request";
    SetRightCostRecalc(nullptr);
    view->DestroyWindow();
    frame.DestroyWindow();
}

TEST(ViewRightRequestsTest, ARightPageInsertedIntoAUnitShowsOnlyTheWayBack)
{
    PanelMakerScope maker;
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(NULL, "right view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400)));
    CViewRight* view = MakeView(&frame);
    ASSERT_NE(view, nullptr);
    view->OnInitialUpdate();
    GiveMainPane(view);
    struct Shown {
        int count;
        UINT first;
    };
    std::vector<Shown> shown;
    // Stands in for the popup menu: it notes the item count and the first id and answers 0,
    // nothing chosen, so no menu waits for a user. It refers to the local list and must be removed
    // before that goes.
    SetVelMenuChooser([&](HMENU menu, UINT) -> int {
        shown.push_back({::GetMenuItemCount(menu), ::GetMenuItemID(menu, 0)});
        return 0;
    });
    CPoint at(20, 20);
    // The menu call takes screen coordinates, so the point inside the view is converted first.
    view->ClientToScreen(&at);
    // Beside a chart page: the right-hand pane's own menu, if any.
    view->ShowChartContextMenu(at, 0);
    // Accepts no menu at all as well as any other menu; only the one-item menu with this id would
    // be wrong here.
    for (const Shown& s : shown)
        EXPECT_FALSE(s.count == 1 && s.first == 30219) << "the unit's menu on a page outside a unit";
    shown.clear();
    view->SetFlag(kHostFlagInsertedContent, FALSE);
    EXPECT_EQ(view->ShowChartContextMenu(at, 0), 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].count, 1);
    EXPECT_EQ(shown[0].first, 30219u) << "返回";
    SetVelMenuChooser(nullptr);
    view->DestroyWindow();
    frame.DestroyWindow();
}
