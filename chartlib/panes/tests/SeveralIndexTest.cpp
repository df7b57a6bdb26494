// The category-index grid and the Shanghai-Shenzhen pane over a fixture market: the stock
// walk, the six requests, answers and pushes matched by requester and key, keys, layouts and
// mutated answers.
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/DrawTMajorIndexTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/panes/CutMulIndex.h"
#include "chartlib/panes/CutSHSZIndex.h"
#include "chartlib/panes/IndexPaneRequests.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketFixture.h"

namespace {

// Markets, the request queue and the sender are global, so SetUp and TearDown reset them around
// each test. A test calls Markets first, then builds a pane, and feeds it packets made by Answer
// and Push.
class SeveralIndex : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreeAllMarkets();
        // Flushed before Capture is installed, so requests left over from earlier tests do not end
        // up in sent.
        FlushPendingRequests();
        SetDataRequestSender(&SeveralIndex::Capture);
        host.SetDataObject(&data);
        sent.clear();
    }
    void TearDown() override
    {
        // The panes go first, while the host, the data object and the markets they were built on
        // still exist. What is still queued is then flushed before the sender is taken away.
        grid.reset();
        pair.reset();
        host.SetDataObject(nullptr);
        FlushPendingRequests();
        SetDataRequestSender(nullptr);
        FreeAllMarkets();
    }
    // Static because the sender is a plain function pointer, which is also why sent is static. The
    // bytes are copied so that they can be searched after the call has returned.
    static void Capture(const void* composite, int length, uint32_t, int)
    {
        const auto* b = static_cast<const uint8_t*>(composite);
        sent.emplace_back(b, b + length);
    }
    // Builds market 0x1100 from the given stocks and, unless told not to, market 0x1200 with the
    // single index 2A01.
    void Markets(std::initializer_list<FixtureStock> shanghai, bool withShenzhen = true)
    {
        RegisterMarketInfo(BuildMarket(0x1100, 20240305, {{"指数", 0x1100, 1000, 2, shanghai}}));
        if (withShenzhen)
            RegisterMarketInfo(BuildMarket(0x1200, 20240305, {{"指数", 0x1200, 1000, 2, {{"2A01", "深证成指", "SZCZ", 900000}}}}));
    }
    // Call Markets first, because the stock is looked up in the registered tables. Every list used
    // with the grid holds 1A0001. A second call replaces the earlier grid.
    void Grid()
    {
        const StockKey key = FixtureKey(0x1100, "1A0001");
        grid = std::make_unique<CCutMulIndex>(RECT{0, 0, 600, 400}, FindStock(&key, false), &host);
    }
    // One code per place in grid order; a place without an index gives an empty string.
    std::vector<CString> GridCodes() const
    {
        std::vector<CString> out;
        for (const IndexSlot& slot : grid->slots)
            out.push_back(slot.entry.GetCode());
        return out;
    }
    // Builds a minute answer: a head of 100 bytes with the requester at 4, the key at 8 and the
    // point count at 96, then 8 bytes per point. Point i holds price + i and the running volume
    // 100 * (i + 1), so three points give 301000 to 301002 and 100, 200, 300.
    std::vector<uint8_t> Answer(int32_t requester, const StockKey& key, int points, int32_t price = 301000)
    {
        std::vector<uint8_t> p(100 + 8 * static_cast<size_t>(points), 0);
        PutValue<uint16_t>(p.data(), 0, 0x0703);
        // Called with 0, it gives the number that the requests already sent carry; the byte
        // comparisons in the request tests rely on this.
        p[2] = AdvanceRequestSequence(0);
        PutValue<int32_t>(p.data(), 4, requester);
        PutValue(p.data(), 8, key);
        PutValue<int16_t>(p.data(), 96, static_cast<int16_t>(points));
        for (int i = 0; i < points; ++i) {
            PutValue<int32_t>(p.data(), 100 + 8 * static_cast<size_t>(i), price + i);
            PutValue<uint32_t>(p.data(), 104 + 8 * static_cast<size_t>(i), 100u * static_cast<uint32_t>(i + 1));
        }
        return p;
    }
    // Builds a push with one record after a head of 20 bytes. The record's size depends on the
    // key's market. Counted from the record's start, the minute is at 8, the price at 204 and the
    // running volume at 208.
    std::vector<uint8_t> Push(const StockKey& key, uint16_t minute, int32_t price, uint32_t cumulative)
    {
        const int size = GetMarketSpecificPart(&key, 192);
        std::vector<uint8_t> p(20 + static_cast<size_t>(size), 0);
        PutValue<uint16_t>(p.data(), 0, 0x0A01);
        PutValue<int32_t>(p.data(), 16, 1);
        PutValue(p.data(), 20, key);
        PutValue<uint16_t>(p.data(), 28, minute);
        PutValue<int32_t>(p.data(), 20 + 204, price);
        PutValue<uint32_t>(p.data(), 20 + 208, cumulative);
        return p;
    }
    // Wraps the packet as a fully received notice, with done equal to total, and returns the
    // pane's own result: 1 when it took the data, 0 when not. The notice only points at the
    // packet, so the packet must live through the call.
    static int Deliver(CCutBase& pane, CZqView& view, const std::vector<uint8_t>& packet)
    {
        CommNotify notice{};
        notice.size = sizeof notice;
        notice.event = kCommReceived;
        notice.subKind = kCommComplete;
        notice.total = notice.done = static_cast<int32_t>(packet.size());
        notice.data = packet.data();
        return pane.OnUpdate(&notice, &view);
    }
    // Whether some captured composite holds the bytes.
    static bool SentContains(const std::vector<uint8_t>& bytes)
    {
        // The request may stand anywhere inside a composite, so the bytes are searched for and not
        // compared from the start.
        for (const std::vector<uint8_t>& c : sent)
            if (std::search(c.begin(), c.end(), bytes.begin(), bytes.end()) != c.end())
                return true;
        return false;
    }

    static std::vector<std::vector<uint8_t>> sent;
    PlainHost host{CRect(0, 0, 600, 400)};
    MainDataObject data;
    // The panes are declared after the host and the data object, so they would be destroyed before
    // them even without the reset in TearDown.
    std::unique_ptr<CCutMulIndex> grid;
    std::unique_ptr<CCutSHSZIndex> pair;
};
std::vector<std::vector<uint8_t>> SeveralIndex::sent;

// The grid passes over the first three stocks, then 1B0002 for its empty name and 2d01 for its
// code. That leaves 1B0001 and 1B0003 to 1B0007 for the six places, and 1B0008 is never reached.
const std::initializer_list<FixtureStock> kCategoryList = {
    {"1A0001", "上证指数", "SZZS", 300000}, {"1A0002", "A股指数", "AGZS", 310000}, {"1A0003", "B股指数", "BGZS", 20000},
    {"1B0001", "工业指数", "GYZS", 200000}, {"1B0002", "", "", 1},               {"2d01", "旧指数", "JZS", 1},
    {"1B0003", "商业指数", "SYZS", 210000}, {"1B0004", "地产指数", "DCZS", 220000}, {"1B0005", "公用指数", "GYZS", 230000},
    {"1B0006", "综合指数", "ZHZS", 240000}, {"1B0007", "基金指数", "JJZS", 250000}, {"1B0008", "国债指数", "GZZS", 260000}};

}  // namespace

TEST_F(SeveralIndex, TheWalkSkipsEmptyNamesAnd2D01)
{
    Markets(kCategoryList);
    Grid();
    EXPECT_EQ((std::vector<CString>{"1B0001", "1B0003", "1B0004", "1B0005", "1B0006", "1B0007"}), GridCodes());
    EXPECT_EQ(1, grid->ready);
    EXPECT_EQ(241, grid->slots[0].minutes.Capacity());
    // The base price is the number given to 1B0001 in the fixture list.
    EXPECT_EQ(200000, grid->slots[0].basePrice);
}

// Only one stock follows the first three, so one place is filled and five stay empty.
TEST_F(SeveralIndex, AShortListShowsFewerIndices)
{
    Markets({{"1A0001", "上证指数", "SZZS", 300000}, {"1A0002", "A股指数", "AGZS", 310000},
             {"1A0003", "B股指数", "BGZS", 20000}, {"1B0001", "工业指数", "GYZS", 200000}});
    Grid();
    EXPECT_EQ((std::vector<CString>{"1B0001", "", "", "", "", ""}), GridCodes());
    grid->RequestData();
    FlushPendingRequests();
    int16_t length = 0;
    // Rebuilds the request that the empty second place would have sent, with its own figure id and
    // key, to show that these bytes were not sent.
    std::unique_ptr<uint8_t[]> second(NewIndexMinuteRequest(0x0703, AdvanceRequestSequence(0), grid->slots[1].price->id,
                                                            grid->slots[1].entry.key, &length));
    EXPECT_FALSE(SentContains(std::vector<uint8_t>(second.get(), second.get() + length))) << "no request for an empty place";

    // A list that ends before the start takes no stock.
    FreeAllMarkets();
    // The only stock lies before the walk's start, so all six places stay empty.
    Markets({{"1A0001", "上证指数", "SZZS", 300000}});
    Grid();
    EXPECT_EQ((std::vector<CString>{"", "", "", "", "", ""}), GridCodes());
}

// Every request names its figure, not the pane, as requester. That id comes back in the answer and
// tells which of the six indices it belongs to.
TEST_F(SeveralIndex, SixRequestsCarrySixFigureIds)
{
    Markets(kCategoryList);
    Grid();
    grid->RequestData();
    // Requests wait in a queue until this call hands them to the sender; sent must be filled
    // before it is searched.
    FlushPendingRequests();
    ASSERT_FALSE(sent.empty());
    for (const IndexSlot& slot : grid->slots) {
        int16_t length = 0;
        std::unique_ptr<uint8_t[]> own(
            NewIndexMinuteRequest(0x0703, AdvanceRequestSequence(0), slot.price->id, slot.entry.key, &length));
        EXPECT_TRUE(SentContains(std::vector<uint8_t>(own.get(), own.get() + length))) << slot.entry.GetCode();
        EXPECT_NE(grid->id, slot.price->id);
    }
}

// An answer must match both the figure's id and the index's key. A push carries no requester, so
// the key alone chooses the index, and it counts only once an answer has come.
TEST_F(SeveralIndex, AnswerFillsOnlyItsIndexAndPushesFillTheGap)
{
    Markets(kCategoryList);
    Grid();
    grid->RequestData();
    FlushPendingRequests();
    IndexSlot& second = grid->slots[1];
    const StockKey key = second.entry.key;
    // A push before any answer changes nothing.
    EXPECT_EQ(0, Deliver(*grid, host, Push(key, 5, 211000, 900)));
    EXPECT_EQ(0, second.minutes.Filled());
    // The answer of another figure's id, or of another key, is not this index's.
    EXPECT_EQ(0, Deliver(*grid, host, Answer(grid->slots[0].price->id, key, 3)));
    EXPECT_EQ(0, Deliver(*grid, host, Answer(second.price->id, grid->slots[0].entry.key, 3)));
    ASSERT_EQ(1, Deliver(*grid, host, Answer(second.price->id, key, 3)));
    EXPECT_EQ(3, second.minutes.Filled());
    EXPECT_EQ(3, second.price->pointCount);
    for (size_t k = 0; k < grid->slots.size(); ++k)
        if (k != 1)
            EXPECT_EQ(0, grid->slots[k].minutes.Filled()) << k;
    // After it a push fills the gap up to its minute.
    ASSERT_EQ(1, Deliver(*grid, host, Push(key, 5, 211000, 900)));
    // Minutes 0 to 2 came with the answer. The push for minute 5 also fills 3 and 4, which makes
    // six.
    EXPECT_EQ(6, second.minutes.Filled());
    EXPECT_EQ(301002, second.minutes.Price(3)) << "the gap repeats the last minute";
    EXPECT_EQ(211000, second.minutes.Price(5));
    EXPECT_EQ(0, Deliver(*grid, host, Push(FixtureKey(0x1100, "1A0002"), 5, 1, 1))) << "not an index of the grid";
}

// Here the notices go through the host, so figures see answers meant for their neighbours. Each
// must keep its own count and its pointer into its own slot's minutes.
TEST_F(SeveralIndex, FiguresKeepTheirSeriesWhenTheHostHandsThemNotices)
{
    Markets(kCategoryList);
    Grid();
    // Links the grid to the host, so that DispatchUpdate can reach it; the detach at the end
    // undoes this before TearDown.
    grid->AttachHost(&host, 1);
    // Does the work of Deliver, but by way of the host and not by a direct call to the pane.
    auto deliver = [&](const std::vector<uint8_t>& answer) {
        CommNotify notice{};
        notice.size = sizeof notice;
        notice.event = kCommReceived;
        notice.subKind = kCommComplete;
        notice.total = notice.done = static_cast<int32_t>(answer.size());
        notice.data = answer.data();
        host.DispatchUpdate(&notice);
    };
    IndexSlot& first = grid->slots[0];
    IndexSlot& second = grid->slots[1];
    deliver(Answer(first.price->id, first.entry.key, 4));
    deliver(Answer(second.price->id, second.entry.key, 6));
    EXPECT_EQ(4, first.price->pointCount) << "the later notice reached this figure too";
    // The figure holds a pointer to the slot's buffer and no copy, so the slot's minutes must
    // outlive its use.
    EXPECT_EQ(first.minutes.Minutes().data(), first.price->prices);
    EXPECT_EQ(6, second.price->pointCount);
    EXPECT_EQ(second.minutes.Minutes().data(), second.price->prices);
    grid->DetachFromHost(nullptr, 1);
}

// With ten minutes filled, End goes to 9, Left to 8 and Home to 0. Escape sets the cursor to -1
// but returns 0, so the caller can still act on the key.
TEST_F(SeveralIndex, EscRemovesTheCursorsAndIsNotHandled)
{
    Markets(kCategoryList);
    Grid();
    ASSERT_EQ(1, Deliver(*grid, host, Answer(grid->slots[0].price->id, grid->slots[0].entry.key, 10)));
    EXPECT_EQ(1, grid->OnKeyDown(VK_END, 0, 0, &host));
    EXPECT_EQ(9, grid->cursorIndex);
    // The cursor is shared: all six figures get index 9 although only the first has data.
    for (const IndexSlot& slot : grid->slots)
        EXPECT_EQ(9, slot.price->cursorIndex);
    EXPECT_EQ(1, grid->OnKeyDown(VK_LEFT, 0, 0, &host));
    EXPECT_EQ(8, grid->cursorIndex);
    EXPECT_EQ(1, grid->OnKeyDown(VK_HOME, 0, 0, &host));
    EXPECT_EQ(0, grid->cursorIndex);
    EXPECT_EQ(0, grid->OnKeyDown(VK_LEFT, 0, 0, &host)) << "left of the first minute";
    EXPECT_EQ(0, grid->OnKeyDown(VK_ESCAPE, 0, 0, &host));
    EXPECT_EQ(-1, grid->cursorIndex);
    for (const IndexSlot& slot : grid->slots)
        EXPECT_EQ(-1, slot.price->cursorIndex);
}

TEST_F(SeveralIndex, TheActiveFigureTakesTheKeyFirst)
{
    // Records the keys it is offered and claims just the one in takes; with the starting value 0
    // it claims none of the keys sent here.
    struct KeyTaker : CZqDrawObj {
        std::vector<UINT> keys;
        UINT takes = 0;
        int OnKeyDown(UINT key, UINT, UINT, CZqView*) override
        {
            keys.push_back(key);
            return key == takes ? 1 : 0;
        }
    } taker;
    Markets(kCategoryList);
    Grid();
    ASSERT_EQ(grid->slots.front().price, grid->activeFigure) << "the first figure starts active";
    ASSERT_EQ(1, Deliver(*grid, host, Answer(grid->slots[0].price->id, grid->slots[0].entry.key, 10)));
    // Puts the recorder in the place of the first figure, so the test can decide which key is
    // claimed.
    grid->activeFigure = &taker;
    taker.takes = VK_END;
    EXPECT_EQ(1, grid->OnKeyDown(VK_END, 0, 0, &host));
    EXPECT_EQ(-1, grid->cursorIndex) << "the figure's key, not the pane's";
    EXPECT_EQ(1, grid->OnKeyDown(VK_HOME, 0, 0, &host)) << "declined: the pane's";
    EXPECT_EQ(0, grid->cursorIndex);
    // Both keys were offered to the figure, including the one the pane handled in the end.
    EXPECT_EQ((std::vector<UINT>{VK_END, VK_HOME}), taker.keys);
    // The recorder is a local and ends with this test, while the grid lives until TearDown, so the
    // pointer must be cleared here.
    grid->activeFigure = nullptr;
}

// Three columns of 200 and two rows of 200 fill the area, except that the last column stops at
// 598, 2 short of the right edge.
TEST_F(SeveralIndex, GridLayout)
{
    Markets(kCategoryList);
    Grid();
    const RECT area{0, 0, 600, 400};
    grid->SetBounds(&area, &host);
    const RECT expected[6] = {{0, 0, 200, 200},   {200, 0, 400, 200},   {400, 0, 598, 200},
                              {0, 200, 200, 400}, {200, 200, 400, 400}, {400, 200, 598, 400}};
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(::EqualRect(&expected[k], &grid->slots[static_cast<size_t>(k)].price->bounds)) << k;
    // The dividers are strips 5 thick that begin where the second row, the second column and the
    // third column begin.
    EXPECT_EQ(CRect(0, 200, 600, 205), grid->FindChildById(0x10000)->bounds);
    EXPECT_EQ(CRect(200, 0, 205, 400), grid->FindChildById(0x11000)->bounds);
    EXPECT_EQ(CRect(400, 0, 405, 400), grid->FindChildById(0x11001)->bounds);
    // Kept proportions follow the old shares.
    const RECT wide{0, 0, 1200, 400};
    // The old columns ended at 200 and 400 of 598, so in whole numbers the new edges are 1200 *
    // 200 / 598 = 401 and 1200 * 400 / 598 = 802.
    grid->Layout(&wide, &host, 1);
    EXPECT_EQ(401, grid->slots[0].price->bounds.right);
    EXPECT_EQ(802, grid->slots[1].price->bounds.right);
}

// Without market 0x1200 the second index cannot be found. The pane is then not ready and asks for
// nothing, not even for the Shanghai index it could find.
TEST_F(SeveralIndex, ShanghaiShenzhenNeedsBothIndices)
{
    Markets({{"1A0001", "上证指数", "SZZS", 300000}}, false);
    pair = std::make_unique<CCutSHSZIndex>(RECT{0, 0, 600, 600}, nullptr, &host);
    EXPECT_EQ(0, pair->ready);
    pair->RequestData();
    FlushPendingRequests();
    EXPECT_TRUE(sent.empty());
}

// From top to bottom the 600 are shared as 200, 100, 200 and 100, each price figure twice as high
// as its volume. The divider at 300 parts the two indices.
TEST_F(SeveralIndex, ShanghaiShenzhenStackAndAnswers)
{
    Markets({{"1A0001", "上证指数", "SZZS", 300000}});
    pair = std::make_unique<CCutSHSZIndex>(RECT{0, 0, 600, 600}, nullptr, &host);
    ASSERT_EQ(1, pair->ready);
    EXPECT_EQ("1A0001", pair->slots[0].entry.GetCode());
    EXPECT_EQ("2A01", pair->slots[1].entry.GetCode());
    const RECT area{0, 0, 600, 600};
    pair->SetBounds(&area, &host);
    EXPECT_EQ(CRect(0, 0, 600, 200), pair->slots[0].price->bounds);
    EXPECT_EQ(CRect(0, 200, 600, 300), pair->slots[0].volume->bounds);
    EXPECT_EQ(CRect(0, 300, 600, 500), pair->slots[1].price->bounds);
    EXPECT_EQ(CRect(0, 500, 600, 600), pair->slots[1].volume->bounds);
    EXPECT_EQ(CRect(0, 300, 600, 305), pair->FindChildById(0x10001)->bounds);

    pair->RequestData();
    FlushPendingRequests();
    const StockKey shenzhen = pair->slots[1].entry.key;
    ASSERT_EQ(1, Deliver(*pair, host, Answer(pair->slots[1].price->id, shenzhen, 4)));
    EXPECT_EQ(4, pair->slots[1].minutes.Filled());
    EXPECT_EQ(0, pair->slots[0].minutes.Filled());
    // Answers carry running totals, and the pane stores the difference: 200 - 100 is 100 for
    // minute 1.
    EXPECT_EQ(100, pair->slots[1].minutes.Volumes()[1]);
    // A falling cumulative volume is no volume.
    ASSERT_EQ(1, Deliver(*pair, host, Push(shenzhen, 4, 300500, 50)));
    // The total stood at 400 after four minutes and the push says 50. The difference would be
    // negative, so 0 is stored, yet the minute itself still counts as filled.
    EXPECT_EQ(0, pair->slots[1].minutes.Volumes()[4]);
    EXPECT_EQ(5, pair->slots[1].minutes.Filled());
}

// Feeds damaged packets to both panes and checks after each one that no index holds more minutes
// than its buffer has room for.
TEST_F(SeveralIndex, MutatedAnswersAndPushes)
{
    Markets(kCategoryList);
    Grid();
    pair = std::make_unique<CCutSHSZIndex>(RECT{0, 0, 600, 600}, nullptr, &host);
    const std::vector<uint8_t> answer = Answer(grid->slots[2].price->id, grid->slots[2].entry.key, 30);
    const std::vector<uint8_t> push = Push(grid->slots[2].entry.key, 40, 222000, 99999);
    const std::vector<uint8_t> pairAnswer = Answer(pair->slots[0].price->id, pair->slots[0].entry.key, 20);
    // A fixed seed, so that a failing round comes up again in the next run.
    std::mt19937 random(703);
    for (int round = 0; round < 3000; ++round) {
        // The rounds take turns between a grid answer, a push and an answer for the pair, so each
        // kind is damaged a thousand times.
        const std::vector<uint8_t>& source = round % 3 == 0 ? answer : round % 3 == 1 ? push : pairAnswer;
        std::vector<uint8_t> p = source;
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e)
            p[random() % p.size()] = static_cast<uint8_t>(random());
        // In about a third of the rounds the packet is also cut to a length from 20 up to its
        // present size. It never grows, and byte 2 written below always exists.
        if (random() % 3 == 0)
            p.resize(20 + random() % (p.size() - 19));
        // Written after the edits, so a damaged sequence number does not get the packet turned
        // away before its other fields are read.
        p[2] = AdvanceRequestSequence(0);
        // The results are ignored because a damaged packet may be taken or refused. Both panes get
        // every packet, including those built for the other one.
        Deliver(*grid, host, p);
        Deliver(*pair, host, p);
        for (const IndexSlot& slot : grid->slots)
            ASSERT_LE(slot.minutes.Filled(), slot.minutes.Capacity());
        for (const IndexSlot& slot : pair->slots)
            ASSERT_LE(slot.minutes.Filled(), slot.minutes.Capacity());
    }
}
