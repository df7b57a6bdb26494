// Split pages under the virtual display: cutting a page into analysis units, the numbering of
// the frame's page list, linked units following a stock, and removing a unit.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/CommNotify.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pages/ST_SplitterWnd.h"
#include "tickdesk/pages/ZqSplitViewBase.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/SplitUnitCast.h"
#include "tickdesk/pageviews/SplitUnitLinks.h"

namespace {

// A frame that keeps the page list the split pages rebuild.
class SplitPageFrame : public CFrameWnd, public PageFrameHost {
public:
    BOOL IsSplitFrame() const override { return TRUE; }
    const std::vector<CViewCutPage*>* GetFramePages() const override { return &pages; }
    // The same vector as GetFramePages, so tests see the rebuilt list directly in pages.
    std::vector<CViewCutPage*>* GetRebuildablePageList() override { return &pages; }
    CViewCutPage* GetMainFramePage() const override { return mainPage; }
    void ReplaceMainFramePage(CViewCutPage* pPage) override { mainPage = pPage; }
    void ResetFrameActiveView() override { ++resets; }
    void ActivateFramePage(CViewCutPage* pPage) override { activated = pPage; }
    // Keeps just the two numbers; the stock pointer is not stored, so nothing depends on how long
    // it lives.
    void TellSideBar(int nCode, int nKind, const StockEntry* pStock) override
    {
        sideBar.push_back({nCode, nKind});
    }
    void NotifyPageKind(int nFlag, int nKind) override { kinds.push_back({nFlag, nKind}); }
    CViewCutPage* activated = nullptr;
    std::vector<std::pair<int, int>> sideBar;
    std::vector<std::pair<int, int>> kinds;
    void ForgetFramePage(CViewCutPage* pPage) override
    {
        pages.erase(std::remove(pages.begin(), pages.end(), pPage), pages.end());
        // A forgotten page must not stay behind as the main page either, or GetMainFramePage would
        // hand out a dead pointer.
        if (mainPage == pPage)
            mainPage = nullptr;
    }
    std::vector<CViewCutPage*> pages;
    CViewCutPage* mainPage = nullptr;
    int resets = 0;
};

// A page that has content already.
class FilledPage : public CViewCutPage {
    DECLARE_DYNCREATE(FilledPage)
public:
    // This answer is what makes the split calls refuse the page in APageWithContentRefusesToSplit.
    BOOL HasNoContent() override { return FALSE; }
};
IMPLEMENT_DYNCREATE(FilledPage, CViewCutPage)

// A unit's content that records the stocks it shows, answers it takes, and asks for data
// with one packet carrying its marker.
class LinkedContent : public CViewCutPage {
    // The runtime class is needed because MakeTree passes RUNTIME_CLASS(LinkedContent) to
    // AddTabView, which creates the object itself.
    DECLARE_DYNCREATE(LinkedContent)
public:
    int ShowStock(const StockEntry* pStock, int, int, const std::vector<StockKey>*) override
    {
        shown.push_back(pStock->key.GetCode().GetString());
        return 1;
    }
    // The three vectors run in parallel, so exactly one entry goes into each. The packet comes
    // from new[] and is handed over through the list; this class keeps no pointer to it.
    void CollectRequests(uint8_t sequence, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
                         std::vector<int>& lengths) override
    {
        // The bytes 'M', 'K' and the marker form the signature that Contains looks for: a content
        // with marker '4' can be recognised by "MK4" inside a larger composite.
        auto* packet = new uint8_t[12]{0x02, 0x03, sequence, 0, 'M', 'K', marker, 0, 0, 0, 0, 0};
        owners.push_back(this);
        packets.push_back(packet);
        lengths.push_back(12);
    }
    int ProcessAnswer(int, CommNotify*) override
    {
        // Counted rather than flagged, so a page reached twice by one answer would be noticed.
        ++answers;
        return 0;
    }
    int OnLinkedCommand(UINT nCommand, LPARAM lParam) override
    {
        // Recorded before the base class runs, and the base result is passed on, so the normal
        // command handling is still tested.
        linked.push_back(static_cast<int>(nCommand));
        return CViewCutPage::OnLinkedCommand(nCommand, lParam);
    }
    std::vector<std::string> shown;
    std::vector<int> linked;
    int answers = 0;
    uint8_t marker = 0;
};
IMPLEMENT_DYNCREATE(LinkedContent, CViewCutPage)

// A right-hand page: its pane host is its owner's.
class RightContent : public LinkedContent {
    DECLARE_DYNCREATE(RightContent)
public:
    BOOL IsRightPane() const override { return TRUE; }
};
IMPLEMENT_DYNCREATE(RightContent, LinkedContent)

std::map<std::string, std::string> g_links;
// Stands in for the stored link lists. A key that is absent adds nothing to values, which the code
// under test treats as "no list", while a present key yields its entries in order.
void ReadTestLinks(LPCSTR key, CStringArray& values)
{
    const auto found = g_links.find(key);
    if (found == g_links.end())
        return;
    std::string text = found->second;
    size_t start = 0;
    // The <= lets the piece after the last comma through. For "4,5" start goes 0, 2, 4: it adds
    // "4", then "5", then ends as 4 exceeds the size 3. Empty pieces are skipped, so "4,,5" also
    // gives two entries.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        if (comma > start)
            values.Add(text.substr(start, comma - start).c_str());
        start = comma + 1;
    }
}

// Owns a copy of the sent bytes, so a test can examine them after the send call has returned.
struct SentComposite {
    std::vector<uint8_t> bytes;
    uint32_t flags;
};
// Global because the sender hook is a plain function without a context argument. SetUp does not
// empty it, so a test that counts sends must clear it first.
std::vector<SentComposite> g_sent;
void RecordSend(const void* composite, int length, uint32_t flags, int)
{
    const auto* p = static_cast<const uint8_t*>(composite);
    g_sent.push_back({std::vector<uint8_t>(p, p + length), flags});
}

// Finds the three-byte signature at any offset, so the tests need not know the composite's layout
// around the packets.
bool Contains(const std::vector<uint8_t>& bytes, uint8_t marker)
{
    const uint8_t needle[] = {'M', 'K', marker};
    return std::search(bytes.begin(), bytes.end(), std::begin(needle), std::end(needle)) != bytes.end();
}

// The composites that carry requests of the test's contents.
std::vector<SentComposite> Batches()
{
    // Sends with none of the three markers are left out. A composite with several of them is added
    // once, so the count is that of sends and not of requests.
    std::vector<SentComposite> batches;
    for (const SentComposite& one : g_sent)
        if (Contains(one.bytes, '3') || Contains(one.bytes, '4') || Contains(one.bytes, '5'))
            batches.push_back(one);
    return batches;
}

// Fixture with a live frame window. Tests build either a bare root with MakeRoot or the four-unit
// tree with MakeTree; the page pointers stay null until MakeTree has run.
class SplitPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetPublicData()->LoadDefaults();
        RegisterProgramMessages();
        // The map outlives a test, so links set by an earlier one must go before the reader is
        // installed.
        g_links.clear();
        SetLinkListReader(&ReadTestLinks);
        frame = new SplitPageFrame;  // deletes itself with its window
        // The odd height is deliberate arithmetic: two rows of 200 plus one pixel between them
        // make 401.
        ASSERT_TRUE(frame->CreateEx(0, nullptr, "split frame", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 600, 401, NULL, NULL));
    }
    void TearDown() override
    {
        // Reader, sender and switch are process-wide. They are reset after each test, including
        // those that never changed them, so no test depends on which one ran before.
        SetLinkListReader(nullptr);
        SetDataRequestSender(nullptr);
        SetMultiServerSwitch(1);
        frame->DestroyWindow();
    }
    template <class T = CViewCutPage>
    T* MakeRoot()
    {
        // The page is created directly, without a document template, so OnInitialUpdate has to be
        // called by hand. It becomes the main page only after its window exists; a failed Create
        // returns null with mainPage untouched.
        auto* page = new T;
        if (!page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 401), frame, AFX_IDW_PANE_FIRST,
                          nullptr))
            return nullptr;
        page->OnInitialUpdate();
        frame->mainPage = page;
        return page;
    }
    static ST_SplitterWnd* SplitterOf(CViewCutPage* page) { return dynamic_cast<ST_SplitterWnd*>(page->splitter); }
    // Turns the pane's screen rectangle into its parent's client coordinates, so expectations
    // don't depend on where the frame stands. The rectangle is mapped as two points, hence the
    // count of 2.
    static CRect PaneRect(CWnd* pane)
    {
        CRect rc;
        pane->GetWindowRect(&rc);
        ::MapWindowPoints(NULL, ::GetParent(pane->m_hWnd), reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }
    // root: unit 2 split in two columns (3, 4), unit 5 below; each leaf holds a content.
    void MakeTree()
    {
        // The ASSERT macros return from the enclosing function, which is why this helper returns
        // void.
        root = MakeRoot();
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->SplitUnitRows(0), 1);
        top = root->GetLiveUnit(0);
        bottom = root->GetLiveUnit(1);
        // The upper unit is cut after the root, so it is at once a unit of the root and the parent
        // of left and right.
        ASSERT_EQ(top->SplitUnit(2), 1);
        left = top->GetLiveUnit(0);
        right = top->GetLiveUnit(1);
        uint8_t marker = '3';
        // The leaves are visited in tree order, so the markers '3', '4' and '5' match the unit
        // indices 3, 4 and 5. The link tests rely on that match.
        for (CViewCutPage* unit : {left, right, bottom}) {
            auto* tabbed = dynamic_cast<CZqSplitViewBase*>(unit);
            ASSERT_NE(tabbed, nullptr);
            auto* content = dynamic_cast<LinkedContent*>(tabbed->AddTabView(RUNTIME_CLASS(LinkedContent), "c", TRUE, 0));
            ASSERT_NE(content, nullptr);
            content->marker = marker++;
        }
    }
    // Null when the unit shows some other kind of page, or none; the tests use it on the three
    // leaves that MakeTree filled.
    static LinkedContent* ContentOf(CViewCutPage* unit) { return dynamic_cast<LinkedContent*>(unit->GetContentPage()); }

    SplitPageFrame* frame = nullptr;
    CViewCutPage* root = nullptr;
    CViewCutPage* top = nullptr;
    CViewCutPage* bottom = nullptr;
    CViewCutPage* left = nullptr;
    CViewCutPage* right = nullptr;
};

TEST_F(SplitPagesTest, AnEmptyPageSplitsIntoTwoUnitRows)
{
    CViewCutPage* page = MakeRoot();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->SplitUnitRows(0), 1);
    ST_SplitterWnd* splitter = SplitterOf(page);
    ASSERT_NE(splitter, nullptr);
    EXPECT_FALSE(splitter->IsColumnSplit());
    EXPECT_EQ(splitter->GetSplitterStyle(), 5);
    EXPECT_EQ(page->GetSplitMode(), 1);
    ASSERT_EQ(splitter->GetRowCount(), 2);
    // 401 pixels less the one between the rows leaves 400, so 200 for each.
    EXPECT_EQ(splitter->GetRowIdeal(0), 200);
    EXPECT_EQ(splitter->GetRowIdeal(1), 200);
    EXPECT_EQ(PaneRect(splitter->GetPane(0, 0)).Height(), 200);
    EXPECT_EQ(PaneRect(splitter->GetPane(1, 0)).Height(), 200);
    EXPECT_NE(AsSplitUnit(page->GetLiveUnit(0)), nullptr);
    EXPECT_NE(AsSplitUnit(page->GetLiveUnit(1)), nullptr);
    EXPECT_EQ(page->firstUnit, page->GetLiveUnit(0));
    // The list holds the units only; the root that was split is not in it.
    EXPECT_EQ(frame->pages, (std::vector<CViewCutPage*>{page->GetLiveUnit(0), page->GetLiveUnit(1)}));
    // A split page splits no more.
    EXPECT_EQ(page->SplitUnit(2), 0);
    EXPECT_EQ(page->GetSplitMode(), 1);
    // Collapsing brings it back to a leaf.
    page->SendMessage(kPageCollapseMessage, 0, 0);
    EXPECT_EQ(page->splitter, nullptr);
    EXPECT_EQ(page->GetSplitMode(), 0);
    EXPECT_EQ(page->firstUnit, nullptr);
    EXPECT_TRUE(frame->pages.empty());
    // The page is a leaf again here, so the refusal comes from the mode 7 and not from an existing
    // split.
    EXPECT_EQ(page->SplitUnit(7), 0);
    EXPECT_EQ(page->splitter, nullptr);
}

TEST_F(SplitPagesTest, ASideColumnOf180Pixels)
{
    CViewCutPage* page = MakeRoot();
    ASSERT_NE(page, nullptr);
    // The refused value must leave the page unsplit, otherwise the valid call two lines on could
    // not succeed.
    EXPECT_EQ(page->SplitWithSideColumn(3), 0);
    EXPECT_EQ(page->splitter, nullptr);
    ASSERT_EQ(page->SplitWithSideColumn(2), 1);
    ST_SplitterWnd* splitter = SplitterOf(page);
    ASSERT_NE(splitter, nullptr);
    ASSERT_EQ(splitter->GetColumnCount(), 2);
    // The side column takes its fixed 180 and the first column gets the rest, 600 - 180 = 420.
    EXPECT_EQ(splitter->GetColumnIdeal(0), 600 - 180);
    EXPECT_EQ(splitter->GetColumnIdeal(1), 180);
    EXPECT_EQ(PaneRect(splitter->GetPane(0, 0)).Width(), 420);
    // Plain pages, not analysis units.
    EXPECT_EQ(AsSplitUnit(page->GetLiveUnit(1)), nullptr);
    EXPECT_NE(page->GetLiveUnit(1), nullptr);
    // A valid argument this time: it is refused because the page is split already.
    EXPECT_EQ(page->SplitWithSideColumn(2), 0);
}

TEST_F(SplitPagesTest, APageWithContentRefusesToSplit)
{
    auto* page = MakeRoot<FilledPage>();
    ASSERT_NE(page, nullptr);
    // The refusal has to come before any change: no splitter, mode still 0 and an empty frame
    // list.
    EXPECT_EQ(page->SplitUnitColumns(0), 0);
    EXPECT_EQ(page->splitter, nullptr);
    EXPECT_EQ(page->GetSplitMode(), 0);
    EXPECT_TRUE(frame->pages.empty());
}

TEST_F(SplitPagesTest, UnitsAreNumberedInPreOrderFromTwo)
{
    MakeTree();
    // A unit comes before its own children, and its index is its place in this list plus 2: top is
    // at 0 and gets 2, bottom is at 3 and gets 5.
    EXPECT_EQ(frame->pages, (std::vector<CViewCutPage*>{top, left, right, bottom}));
    EXPECT_EQ(top->GetUnitIndex(), 2);
    EXPECT_EQ(left->GetUnitIndex(), 3);
    EXPECT_EQ(right->GetUnitIndex(), 4);
    EXPECT_EQ(bottom->GetUnitIndex(), 5);
    // A unit's content answers with its unit's index; the root is in no split view.
    EXPECT_EQ(ContentOf(right)->GetUnitIndex(), 4);
    EXPECT_EQ(root->GetUnitIndex(), 0xFFFF);
    EXPECT_EQ(root->FindPageByUnitIndex(4), right);
    // The text overload has to find the same unit as the number would.
    EXPECT_EQ(root->FindPageByUnitIndex("5"), bottom);
    EXPECT_EQ(root->FindPageByUnitIndex(9), nullptr);
}

TEST_F(SplitPagesTest, LinkListsOrEveryUnitButTheUnlinked)
{
    MakeTree();
    // The key is the asking unit's index: left is unit 3, so it gets exactly the units listed
    // under "3".
    g_links["3"] = "4,5";
    std::vector<int> indices;
    EXPECT_EQ(left->CollectLinkedIndices(indices), 2);
    EXPECT_EQ(indices, (std::vector<int>{4, 5}));
    // Without a key every unit is linked, except those of style 2048.
    right->SetFlag(kUnitLocked, FALSE);
    // Unit 4 (right) drops out while the asking unit 5 stays in. The vector still held {4, 5} from
    // the first call, so this also shows that old entries are replaced.
    EXPECT_EQ(bottom->CollectLinkedIndices(indices), 3);
    EXPECT_EQ(indices, (std::vector<int>{2, 3, 5}));
    // The flag hides the unit from lookup by index too, although it is still in the tree.
    EXPECT_EQ(root->FindPageByUnitIndex(4), nullptr);
}

TEST_F(SplitPagesTest, LinkedUnitsShowTheStockAndAskOnceForTheirData)
{
    MakeTree();
    // The sync starts at top, which is unit 2. Unit 3 is not listed, so left must neither show the
    // stock nor ask for data.
    g_links["2"] = "4,5";
    g_sent.clear();
    SetMultiServerSwitch(0);
    SetDataRequestSender(&RecordSend);
    StockEntry stock;
    stock.key.type = 0x1101;
    stock.key.SetCode("600000");
    EXPECT_EQ(top->SyncLinkedPages(13, &stock, TRUE), 2);
    EXPECT_EQ(ContentOf(right)->shown, (std::vector<std::string>{"600000"}));
    EXPECT_EQ(ContentOf(bottom)->shown, (std::vector<std::string>{"600000"}));
    EXPECT_TRUE(ContentOf(left)->shown.empty());
    // One composite with both units' requests, sent at once (0x1000: within the call, no
    // timer) with header byte 1
    // (0x200); what else goes is the servers' push reset.
    const std::vector<SentComposite> batches = Batches();
    // Two linked units but one send: their requests are collected first and go out together. A
    // fatal check, since batches[0] is read next.
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_TRUE(Contains(batches[0].bytes, '4'));
    EXPECT_TRUE(Contains(batches[0].bytes, '5'));
    EXPECT_FALSE(Contains(batches[0].bytes, '3'));
    ASSERT_GT(batches[0].bytes.size(), 3u);
    EXPECT_EQ(batches[0].bytes[3], 1);
    ASSERT_NE(GetLastLinkedStock(), nullptr);
    EXPECT_STREQ(GetLastLinkedStock()->GetCode(), "600000");
    // Code 41 asks for data without showing the stock; code 7 does neither.
    g_sent.clear();
    EXPECT_EQ(top->SyncLinkedPages(41, &stock, TRUE), 2);
    // Still the one entry from the first sync, so code 41 added none.
    EXPECT_EQ(ContentOf(right)->shown.size(), 1u);
    EXPECT_EQ(Batches().size(), 1u);
    g_sent.clear();
    top->SyncLinkedPages(7, &stock, TRUE);
    EXPECT_TRUE(Batches().empty());
    EXPECT_EQ(ContentOf(right)->shown.size(), 1u);
}

TEST_F(SplitPagesTest, RemovingAUnitLeavesOnlyLivePagesListed)
{
    MakeTree();
    // Both pages are gone after the removal, so their handles are taken now; reading m_hWnd later
    // would touch freed objects.
    const HWND hLeft = left->m_hWnd;
    const HWND hTop = top->m_hWnd;
    LinkedContent* leftContent = ContentOf(left);
    // Makes the last clicked page one that is about to die, to prove that the global pointer is
    // cleared with it.
    SetLastClickedPage(leftContent);
    // The removal runs from the left unit's content; the top unit gives its place to the
    // right unit.
    EXPECT_EQ(leftContent->RemoveUnit(), 1);
    EXPECT_FALSE(::IsWindow(hLeft));
    EXPECT_FALSE(::IsWindow(hTop));
    EXPECT_EQ(GetLastClickedPage(), nullptr);
    // The same page object moves up into the root's cell; it is not replaced by a copy, and its
    // window gets the root's splitter as parent.
    EXPECT_EQ(root->GetLiveUnit(0), right);
    EXPECT_EQ(root->firstUnit, right);
    EXPECT_EQ(::GetParent(right->m_hWnd), root->splitter->m_hWnd);
    EXPECT_EQ(frame->pages, (std::vector<CViewCutPage*>{right, bottom}));
    for (CViewCutPage* page : frame->pages)
        EXPECT_EQ(CWnd::FromHandlePermanent(page->m_hWnd), page);
    // With two units gone the numbering closes up: right goes from 4 to 2, bottom from 5 to 3.
    EXPECT_EQ(right->GetUnitIndex(), 2);
    EXPECT_EQ(bottom->GetUnitIndex(), 3);
    // The right unit fills the top cell.
    EXPECT_EQ(PaneRect(right).Width(), 600);
    // The next answer reaches each live page once.
    CommNotify notify{};
    root->OnCommData(0, reinterpret_cast<LPARAM>(&notify));
    // Exactly one: a page still listed under its old place as well would count the answer twice.
    EXPECT_EQ(ContentOf(right)->answers, 1);
    EXPECT_EQ(ContentOf(bottom)->answers, 1);
    // A page in no split view has no unit to remove.
    EXPECT_EQ(root->RemoveUnit(), 0);
    EXPECT_EQ(frame->pages.size(), 2u);
}

TEST_F(SplitPagesTest, ReplacingTheFramesPageKeepsTheFrameListLive)
{
    MakeTree();
    auto* other = new CViewCutPage;
    // Created with the control id 5 on purpose, so that taking over the replaced page's id can be
    // seen below.
    ASSERT_TRUE(other->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), frame, 5, nullptr));
    const HWND hRoot = root->m_hWnd;
    SetLastClickedPage(ContentOf(bottom));
    EXPECT_EQ(root->ReplaceInParent(other), 1);
    EXPECT_FALSE(::IsWindow(hRoot));
    EXPECT_EQ(frame->mainPage, other);
    // The frame finds its main pane by this id, so the new page has to carry it once the old one
    // is gone.
    EXPECT_EQ(::GetDlgCtrlID(other->m_hWnd), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(GetLastClickedPage(), nullptr);
    // The replaced page took its units with it and the new one is not split, so nothing remains to
    // list.
    EXPECT_TRUE(frame->pages.empty());
    EXPECT_GE(frame->resets, 1);
}

TEST_F(SplitPagesTest, ZoomWalksEverySplitterAboveTheUnit)
{
    MakeTree();
    // Sent to the content, not to the unit, so the command also has to find its way up to the unit
    // that owns it.
    ContentOf(right)->SendMessage(WM_COMMAND, kUnitZoomCommandId, 0);
    ST_SplitterWnd* inner = SplitterOf(top);
    ST_SplitterWnd* outer = SplitterOf(root);
    // Zooming right hides the other cell at each level: column 0 (left) in the inner splitter, row
    // 1 (bottom) in the outer.
    EXPECT_EQ(inner->GetHiddenColumn(), 0);
    EXPECT_EQ(outer->GetHiddenRow(), 1);
    // While column 0 is hidden the visible pane takes its place, so right is found at column 0 and
    // not at 1.
    EXPECT_EQ(inner->GetPane(0, 0), right);
    EXPECT_EQ(PaneRect(right), CRect(0, 0, 600, 401));
    // The same command toggles: the hidden cells return (-1 means none is hidden) and each pane is
    // back at its old position.
    ContentOf(right)->SendMessage(WM_COMMAND, kUnitZoomCommandId, 0);
    EXPECT_EQ(inner->GetHiddenColumn(), -1);
    EXPECT_EQ(outer->GetHiddenRow(), -1);
    EXPECT_EQ(inner->GetPane(0, 1), right);
    EXPECT_EQ(outer->GetPane(1, 0), bottom);
}

TEST_F(SplitPagesTest, BroadcastReachesTheLinkedUnitsContentsOnly)
{
    MakeTree();
    g_links["3"] = "4,9,5";
    // The result counts the three list entries, although no unit 9 exists; just units 4 and 5
    // receive the command.
    EXPECT_EQ(left->BroadcastToLinkedPages(30198, 0, 7), 3);
    EXPECT_EQ(ContentOf(right)->linked, (std::vector<int>{30198}));
    EXPECT_EQ(ContentOf(bottom)->linked, (std::vector<int>{30198}));
    EXPECT_TRUE(ContentOf(left)->linked.empty());
    // A right-hand content without a pane takes the broker command without harm.
    EXPECT_EQ(ContentOf(right)->OnLinkedCommand(30200, 0), 1);
}

TEST_F(SplitPagesTest, FollowingAMasterShowsTheStockThereAndInLiveChildren)
{
    auto* master = MakeRoot<LinkedContent>();
    ASSERT_NE(master, nullptr);
    auto* child = new LinkedContent;
    auto* gone = new LinkedContent;
    ASSERT_TRUE(child->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), frame, 7, nullptr));
    ASSERT_TRUE(gone->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), frame, 8, nullptr));
    master->AddChildPage(child);
    master->AddChildPage(gone);
    // After this the gone pointer is dead. The calls below would reach it if the master's list
    // still held it.
    gone->DestroyWindow();  // deletes itself and leaves the list
    StockEntry stock;
    stock.key.type = 0x1101;
    stock.key.SetCode("600036");
    // A page without owner shows the stock in its live child pages only.
    EXPECT_EQ(master->ShowStockInChildPages(&stock, 0), 1);
    EXPECT_EQ(child->shown, (std::vector<std::string>{"600036"}));
    EXPECT_EQ(master->FollowMasterPage(3, &stock, FALSE, nullptr), 0);
    // The stock is shown in the child a second time. The master, having no owner to follow, opens
    // nothing itself and the call returns 0.
    EXPECT_EQ(child->shown.size(), 2u);
    EXPECT_TRUE(master->shown.empty());
    master->childPages = {child};
    // A child follows: its master (without pane) opens the stock, the frame hears the kind
    // while display flag 0x20000000 is set, the focus view becomes the window.
    uint32_t* flags = GetDefaultDisplayFlags();
    // The display flags are global, so the old value is restored at the end. The checks in between
    // are EXPECT and not ASSERT, since a fatal one would return before the restore.
    const uint32_t saved = flags[0];
    flags[0] |= 0x20000000u;
    EXPECT_EQ(child->FollowMasterPage(3, &stock, FALSE, child), 1);
    EXPECT_EQ(master->shown, (std::vector<std::string>{"600036"}));
    EXPECT_EQ(frame->activated, child);
    // The pair is flag 1 and kind 3, the kind being the first argument of the call above.
    EXPECT_EQ(frame->kinds, (std::vector<std::pair<int, int>>{{1, 3}}));
    flags[0] &= ~0x20000000u;
    frame->kinds.clear();
    child->NotifyFrameOfKind(TRUE, 0, 3);
    EXPECT_TRUE(frame->kinds.empty());
    // With the display flag still off, TRUE went unheard but FALSE is reported, so switching off
    // is not tied to that flag.
    child->NotifyFrameOfKind(FALSE, 0, 5);
    EXPECT_EQ(frame->kinds, (std::vector<std::pair<int, int>>{{0, 5}}));
    flags[0] = saved;
}

TEST_F(SplitPagesTest, ARightHandPageUsesItsOwnersHost)
{
    auto* master = MakeRoot<LinkedContent>();
    ASSERT_NE(master, nullptr);
    auto* side = new RightContent;
    ASSERT_TRUE(side->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), frame, 7, nullptr));
    // Until it has an owner, a right-hand page is its own host; AddChildPage is what changes the
    // answer.
    EXPECT_EQ(side->GetHostForSide(), side);
    master->AddChildPage(side);
    EXPECT_EQ(side->GetHostForSide(), master);
    // The master is no right-hand page, so it remains its own host even with a child.
    EXPECT_EQ(master->GetHostForSide(), master);
    EXPECT_EQ(side->GetMasterHost(), master);
}

TEST_F(SplitPagesTest, ForwardingReachesTheOwningSplitView)
{
    MakeTree();
    // The right unit's content forwards the zoom command to its unit, which zooms.
    ContentOf(right)->ForwardToSplitView(kUnitZoomCommandId, 0);
    // Column 0 hidden means that the zoom took place at the right unit, one level above the
    // content that forwarded it.
    EXPECT_EQ(SplitterOf(top)->GetHiddenColumn(), 0);
    ContentOf(right)->ForwardToSplitView(kUnitZoomCommandId, 0);
    EXPECT_EQ(SplitterOf(top)->GetHiddenColumn(), -1);
    // A page in no split view forwards nothing.
    EXPECT_EQ(root->ForwardToSplitView(kUnitZoomCommandId, 0), 0);
    // The root owns a splitter but sits in none, so the command must not act on the root's own
    // rows either.
    EXPECT_EQ(SplitterOf(root)->GetHiddenRow(), -1);
}

}  // namespace
