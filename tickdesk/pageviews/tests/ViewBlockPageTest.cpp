// The block page: the keys it hands on, the page lists its requests come from, the stock it
// hands its own pages and the pages that went away meanwhile.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/ViewBlockPage.h"

namespace {

// Parent window of the test pages and the page host they look up, in one object. GetFramePages and
// GetRebuildablePageList hand out the same vector, so a page that joins through one is seen
// through the other.
class BlockTestFrame : public CFrameWnd, public PageFrameHost {
public:
    BlockTestFrame() { Create(NULL, "block pages", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300)); }
    BOOL IsSplitFrame() const override { return FALSE; }
    const std::vector<CViewCutPage*>* GetFramePages() const override { return &pages; }
    std::vector<CViewCutPage*>* GetRebuildablePageList() override { return &pages; }
    CViewCutPage* GetActiveFramePage() override { return active; }
    void RegisterMainPage(CViewCutPage* page) override { ++mainRegistrations; }
    // Erase and remove drop each occurrence of the page, and the active pointer is cleared with
    // it, so no later key or request can be led to a destroyed page.
    void ForgetFramePage(CViewCutPage* page) override
    {
        pages.erase(std::remove(pages.begin(), pages.end(), page), pages.end());
        if (active == page)
            active = nullptr;
    }
    // The fixture's unique_ptr owns the frame, so the end of the window must not delete the object
    // as well.
    void PostNcDestroy() override {}
    std::vector<CViewCutPage*> pages;
    CViewCutPage* active = nullptr;
    int mainRegistrations = 0;
};

// A page that records the keys, stocks and request collections it sees.
class RecordingPage : public CViewCutPage {
public:
    void OnKeyDown(UINT key, UINT repeat, UINT) override { keys.emplace_back(key, repeat); }
    // The stock pointer is kept as it came, not the entry behind it. It can be compared for as
    // long as the market tables live, which is why the stock test frees them last.
    int ShowStock(const StockEntry* stock, int flags, int, const std::vector<StockKey>*) override
    {
        shown.emplace_back(stock, flags);
        return 1;
    }
    // The three vectors run in parallel: one push to each per request, so the same index finds
    // packet, length and owner. The buffer comes from new[] and is not freed here.
    void CollectRequests(uint8_t sequence, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
                         std::vector<int>& lengths) override
    {
        ++collected;
        // A quote request of one stock: type 0x0201, the sequence, this page as owner.
        auto* packet = new uint8_t[28]();
        // The type is stored low byte first, so 0x0201 becomes 0x01, 0x02. The grouped test
        // searches for exactly these two bytes.
        packet[0] = 0x01;
        packet[1] = 0x02;
        packet[2] = sequence;
        packets.push_back(packet);
        lengths.push_back(28);
        owners.push_back(this);
    }
    std::vector<std::pair<UINT, UINT>> keys;
    std::vector<std::pair<const StockEntry*, int>> shown;
    int collected = 0;
};

// Counts the calls without adding a packet, so a sync that includes the block page itself changes
// the counter but not what is sent.
class RecordingBlockPage : public CViewBlockPage {
public:
    void CollectRequests(uint8_t, std::vector<void*>&, std::vector<uint8_t*>&, std::vector<int>&) override
    {
        ++collected;
    }
    int collected = 0;
};

// Returns null when the window cannot be made, so callers have to check the result.
// OnInitialUpdate is called by hand because nothing else here runs it for a page created directly.
template <class Page>
Page* MakePage(CWnd* parent, UINT id)
{
    auto* page = new Page;
    if (!page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), parent, id, nullptr)) {
        delete page;
        return nullptr;
    }
    page->OnInitialUpdate();
    return page;
}

BlockTestFrame* g_activeFrame = nullptr;

// One entry per call of the sender, shared by the tests of this file; SetUp empties it before each
// of them.
std::vector<std::vector<uint8_t>> g_sent;
// Copies the bytes during the call, as the composite belongs to the caller and need not outlive
// it.
void RecordSent(const void* composite, int length, uint32_t, int)
{
    const auto* bytes = static_cast<const uint8_t*>(composite);
    g_sent.emplace_back(bytes, bytes + length);
}

// Sent messages and timers until the sender saw something (the grouped batch waits).
bool PumpUntilSent(DWORD milliseconds)
{
    const DWORD start = ::GetTickCount();
    const size_t before = g_sent.size();
    // Only growth beyond the size on entry ends the wait early, so packets recorded before do not
    // count. The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to
    // 0x10 it gives 32 ms.
    while (g_sent.size() == before && ::GetTickCount() - start < milliseconds) {
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(10);
    }
    return g_sent.size() != before;
}

class ViewBlockPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = std::make_unique<BlockTestFrame>();
        ASSERT_TRUE(frame->IsWindow());
        block = MakePage<RecordingBlockPage>(frame.get(), 0xE900);
        first = MakePage<RecordingPage>(frame.get(), 0xE901);
        second = MakePage<RecordingPage>(frame.get(), 0xE902);
        ASSERT_TRUE(block && first && second);
        // Only the two plain pages are pushed by hand. The block page enters the list on its own,
        // so the list holds three pages in each test.
        frame->pages.push_back(first);
        frame->pages.push_back(second);
        g_activeFrame = frame.get();
        SetActivePageFrameFinder([]() -> CFrameWnd* { return g_activeFrame; });
        // Sender and switch hold for the whole process. Their old values are kept so that TearDown
        // can put them back for whatever runs next.
        previousSender = GetDataRequestSender();
        SetDataRequestSender(RecordSent);
        previousMulti = GetMultiServerSwitch();
        SetMultiServerSwitch(0);  // every packet to kind 1, whatever its type
        // The wait comes before the clear: a batch still on its timer lands now and is thrown
        // away, where otherwise it would arrive in the middle of the test.
        PumpUntilSent(300);       // a batch an earlier test left waiting
        g_sent.clear();
    }
    void TearDown() override
    {
        SetDataRequestSender(previousSender);
        SetMultiServerSwitch(previousMulti);
        SetActivePageFrameFinder(nullptr);
        g_activeFrame = nullptr;
        // Destroying the frame takes its child windows along, so the page pointers of the fixture
        // are not destroyed one by one.
        if (frame->IsWindow())
            frame->DestroyWindow();
    }
    std::unique_ptr<BlockTestFrame> frame;
    RecordingBlockPage* block = nullptr;
    RecordingPage* first = nullptr;
    RecordingPage* second = nullptr;
    DataRequestSender previousSender = nullptr;
    int previousMulti = 1;
};

}  // namespace

TEST_F(ViewBlockPageTest, JoinsTheFramesListOnceAndNeverAsTheMainPage)
{
    EXPECT_EQ(std::count(frame->pages.begin(), frame->pages.end(), block), 1);
    EXPECT_EQ(frame->mainRegistrations, 2) << "the two plain pages asked to be the main page, the block page not";
    // A second initial update must find the page already listed; an unchecked push would make the
    // count 2.
    block->OnInitialUpdate();
    EXPECT_EQ(std::count(frame->pages.begin(), frame->pages.end(), block), 1);
}

TEST_F(ViewBlockPageTest, OnlyAWizardKeyReachesTheFramesActivePage)
{
    frame->active = first;
    block->SendMessage(WM_KEYDOWN, 'A', 1);
    // The low word of lParam is the repeat count, the high word holds scan code and key flags.
    // This key has the wizard's repeat count but scan code 1, as a keyboard would give, and must
    // still be ignored.
    block->SendMessage(WM_KEYDOWN, VK_RETURN, MAKELPARAM(kWizardKeyRepeat, 1));
    EXPECT_TRUE(first->keys.empty()) << "keys typed into the block page are ignored";
    block->SendMessage(WM_KEYDOWN, VK_RETURN, kWizardKeyRepeat);
    ASSERT_EQ(first->keys.size(), 1u);
    EXPECT_EQ(first->keys[0].first, static_cast<UINT>(VK_RETURN));
    EXPECT_EQ(first->keys[0].second, kWizardKeyRepeat);
    // The block page as the active page: the key is not handed round in a circle.
    frame->active = block;
    // If the page passed the key to itself, each SendMessage would start the next one without end.
    block->SendMessage(WM_KEYDOWN, VK_RETURN, kWizardKeyRepeat);
    EXPECT_EQ(first->keys.size(), 1u);
}

TEST_F(ViewBlockPageTest, SyncTakesItsOwnListInMode2AndTheFramesOtherwise)
{
    block->AddLinkedPage(CViewBlockPage::kStockLinks, first);
    // The same page is added twice on purpose: the first case still expects one page and one
    // collection, so a duplicate must not be walked twice.
    block->AddLinkedPage(CViewBlockPage::kStockLinks, first);
    struct Case {
        int code;
        // Declared BOOL, but it carries the values 0, 1 and 2, and 2 differs from 1. It must not
        // be reduced to true or false.
        BOOL mode;
        int pages, firstCollected, secondCollected, ownCollected;
    } cases[] = {
        {13, 2, 1, 1, 0, 0},  // own list: the one page, not this one
        {41, 2, 1, 0, 0, 1},  // own requests only
        {34, 0, 3, 1, 1, 2},  // the frame's list (with this page), and this page's own again
        {7, 1, 3, 0, 0, 0},   // another code collects nothing
    };
    for (const Case& c : cases) {
        // The counters add up over calls, so each case starts them from zero.
        first->collected = second->collected = block->collected = 0;
        EXPECT_EQ(block->SyncLinkedPages(c.code, nullptr, c.mode), c.pages) << c.code;
        EXPECT_EQ(first->collected, c.firstCollected) << c.code;
        EXPECT_EQ(second->collected, c.secondCollected) << c.code;
        EXPECT_EQ(block->collected, c.ownCollected) << c.code;
    }
    // Without a frame there is no list.
    auto* loose = new CViewBlockPage;
    ASSERT_TRUE(loose->Create(NULL, NULL, WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0, nullptr));
    // The finder still knows an active frame at this point. The result 0 shows that a page without
    // a parent does not borrow that frame's list.
    EXPECT_EQ(loose->SyncLinkedPages(13, nullptr, 1), 0);
    loose->DestroyWindow();
}

TEST_F(ViewBlockPageTest, RequestsGoOutGroupedOnlyWhenAModeIsGiven)
{
    block->AddLinkedPage(CViewBlockPage::kStockLinks, first);
    // Mode 0 walks the frame's three pages although a page is linked; the 400 ms wait below is
    // well over the batch's 150 ms, so a packet on its way would be seen.
    EXPECT_EQ(block->SyncLinkedPages(13, nullptr, 0), 3);
    EXPECT_FALSE(PumpUntilSent(400)) << "mode 0 collects and sends nothing";
    EXPECT_EQ(block->SyncLinkedPages(13, nullptr, 2), 1);
    // The grouped composite waits its 150 ms behind the push reset: type 0x8FFE, header
    // byte 3 set, the page's 0x0201 request inside.
    auto grouped = [] {
        for (const std::vector<uint8_t>& c : g_sent) {
            const uint8_t request[2] = {0x01, 0x02};
            // The size check comes first, as it guards the read of byte 3 and the search from byte
            // 4 on. The type 0x8FFE again lies low byte first.
            if (c.size() > 4 && c[0] == 0xFE && c[1] == 0x8F && c[3] == 1 &&
                std::search(c.begin() + 4, c.end(), request, request + 2) != c.end())
                return true;
        }
        return false;
    };
    const DWORD start = ::GetTickCount();
    // PumpUntilSent returns at any packet, and the push reset may come before the composite, so
    // the loop goes on until the wanted one is found or 5 seconds are over.
    while (!grouped() && ::GetTickCount() - start < 5000)
        PumpUntilSent(50);
    EXPECT_TRUE(grouped());
}

TEST_F(ViewBlockPageTest, StockGoesToTheOtherLivePagesOfItsOwnList)
{
    RegisterMarketInfo(BuildMarket(0x1100, 20261216, {{"A股", 0x1101, 1000, 0, {{"600000", "浦发银行", "PFYH", 10000}}}}));
    const StockKey key = FixtureKey(0x1101, "600000");
    const StockEntry* stock = FindStock(&key, false);
    ASSERT_NE(stock, nullptr);
    // The block page links itself as well: of three entries two are shown the stock, so it has to
    // skip itself.
    block->AddLinkedPage(CViewBlockPage::kStockLinks, block);
    block->AddLinkedPage(CViewBlockPage::kStockLinks, first);
    block->AddLinkedPage(CViewBlockPage::kStockLinks, second);
    EXPECT_EQ(block->ShowStockInBlockPages(stock, 1), 2);
    ASSERT_EQ(first->shown.size(), 1u);
    EXPECT_EQ(first->shown[0].first, stock);
    EXPECT_EQ(first->shown[0].second, 1);
    EXPECT_EQ(first->collected, 0) << "flag 1 asks for no data";

    // From here on the pointer second must not be used. The list keeps the block page and first,
    // and only first is shown the stock.
    second->DestroyWindow();
    EXPECT_EQ(block->GetLinkedPages(CViewBlockPage::kStockLinks).size(), 2u) << "the destroyed page left";
    EXPECT_EQ(block->ShowStockInBlockPages(stock, 0), 1);
    EXPECT_EQ(first->shown.size(), 2u);
    EXPECT_EQ(first->shown[1].second, 0);
    EXPECT_EQ(first->collected, 1) << "flag 0: the pages' data is asked for";
    FreeAllMarkets();
}
