// The star field over a fixture market: its requests as bytes, the axis settings and commands,
// the stars built from answers and pushes, the figure's geometry, keys, export and mutated
// answers.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "chartlib/indicators/ChartFigureServices.h"
#include "chartlib/indicators/ChartIcons.h"
#include "chartlib/indicators/ChartPainter.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/FigureGroup.h"
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/objects/tests/MemoryDC.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/panes/CutStarField.h"
#include "chartlib/panes/StarFieldColumns.h"
#include "chartlib/panes/StarImages.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/QuoteSize.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketFixture.h"

namespace {

// The word under which SetUp registers the three shares; the open request, the answers and the
// pushes use it unless a test passes another one.
constexpr MarketType kAShares = 0x1101;
// The price field's bit in the field mask. A request carries the mask at byte 20 and an answer at
// byte 16, so the two packets can't share offsets.
constexpr uint32_t kPriceBit = 1u << 3;

// Stands in for the icon list and notes each icon's number and position instead of painting, so a
// test can tell from the numbers which class and selection state was drawn.
class IconRecorder : public ChartIcons {
public:
    bool HasImageList() override { return true; }
    void DrawIcon(CDC*, int index, int x, int y, int) override { drawn.push_back({index, x, y}); }
    bool DrawPicture(CDC*, const CString&, int, int, int, int) override { return false; }
    struct Drawn {
        int index, x, y;
    };
    std::vector<Drawn> drawn;
};

// Keeps the stock last reported through OnCurrentStock, which is how a click is seen to reach the
// host. The pointer is borrowed from the market tables, not owned.
class PagingHost : public PlainHost {
public:
    int OnCurrentStock(StockEntry* s) override
    {
        current = s;
        return 1;
    }
    StockEntry* current = nullptr;
};

// Each test starts from a market with one index and three shares. Open creates the pane, Answer
// and Push build packets as raw bytes, and Deliver passes them to the pane's OnUpdate as the
// receiving side would. Outgoing data takes the other path: RequestData queues,
// FlushPendingRequests sends, and Capture stores the bytes in sent.
class StarField : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[MAX_PATH];
        ::GetTempPathA(MAX_PATH, folder);
        // The profile file is deleted before the application object gets its name, so axis
        // settings saved by an earlier run can't replace the defaults.
        profile = std::string(folder) + "starfield_test.ini";
        ::DeleteFileA(profile.c_str());
        app = std::make_unique<CWinApp>("starfield");
        ASSERT_TRUE(app->SetProfileNameOnce(profile.c_str()));
        FreeAllMarkets();
        RegisterMarketInfo(BuildMarket(0x1100, 20240305,
                                       {{"指数", 0x1100, 1000, 2, {{"1A0001", "上证指数", "SZZS", 3000000}}},
                                        {"A股", kAShares, 1000, 2,
                                         {{"600000", "浦发银行", "PFYH", 10000},
                                          {"600001", "邯郸钢铁", "HDGT", 20000},
                                          {"600002", "齐鲁石化", "QLSH", 30000}}}}));
        // Requests still queued from earlier work are flushed before Capture is installed, so they
        // don't end up in sent.
        FlushPendingRequests();
        SetDataRequestSender(&StarField::Capture);
        host.SetDataObject(&data);
        sent.clear();
    }
    void TearDown() override
    {
        // The pane goes first because its stars point at stock entries and it was given the host;
        // the market tables and the data object may be taken away only after that.
        pane.reset();
        host.SetDataObject(nullptr);
        FlushPendingRequests();
        SetDataRequestSender(nullptr);
        SetStarColumnNameSource(nullptr);
        FreeAllMarkets();
        app.reset();
        ::DeleteFileA(profile.c_str());
    }
    // Static because the sender is a plain function pointer without a context argument. It copies
    // the bytes, so they stay readable after the sender's caller has finished with its buffer.
    static void Capture(const void* composite, int length, uint32_t, int)
    {
        const auto* b = static_cast<const uint8_t*>(composite);
        sent.emplace_back(b, b + length);
    }
    StockEntry* Stock(const char* code, MarketType word = kAShares)
    {
        const StockKey key = FixtureKey(word, code);
        return FindStock(&key, false);
    }
    // A pane on the A shares (a market category), axes price and change.
    void Open(uint16_t x = 10049, uint16_t y = 10057, const char* selected = "600001")
    {
        pane = std::make_unique<CCutStarField>(RECT{0, 0, 400, 400}, &host);
        // The constructor loads the axes from the profile. They are overwritten here, before the
        // open request and the bounds are set, so that the opening already works with the test's
        // axes.
        pane->xField = x;
        pane->yField = y;
        ChartOpenRequest request;
        request.openType = kStarFieldOpenType;
        request.stock = FixtureKey(kAShares, selected);
        pane->SetOpenRequest(&request);
        const RECT area{0, 0, 400, 400};
        pane->SetBounds(&area, &host);
    }
    std::vector<uint8_t> Request()
    {
        int16_t length = 0;
        // BuildRequests hands over an array the caller must free and gives its length through the
        // pointer. Null means there is nothing to ask and becomes an empty vector here. The 9 is
        // the sequence number, found again in byte 2.
        std::unique_ptr<uint8_t[]> p(pane->BuildRequests(9, &length));
        return p == nullptr ? std::vector<uint8_t>{} : std::vector<uint8_t>(p.get(), p.get() + length);
    }
    struct Row {
        MarketType word;
        const char* code;
        int32_t price;
    };
    // A 0x0202 answer with one price field per record.
    std::vector<uint8_t> Answer(std::initializer_list<Row> rows)
    {
        // The header takes 28 bytes and each record 12: an eight-byte key and a four-byte price.
        // Three rows therefore give 28 + 36 = 64 bytes.
        std::vector<uint8_t> p(28, 0);
        PutValue<uint16_t>(p.data(), 0, 0x0202);
        // The sequence number and the pane id sit at bytes 2 and 4, the same places as in a
        // request.
        p[2] = AdvanceRequestSequence(0);
        PutValue<int32_t>(p.data(), 4, pane->id);
        PutValue<uint32_t>(p.data(), 16, kPriceBit);
        PutValue<uint32_t>(p.data(), 20, 0);
        for (const Row& r : rows) {
            const size_t at = p.size();
            p.resize(at + 12);
            PutValue(p.data(), at, FixtureKey(r.word, r.code));
            PutValue<int32_t>(p.data(), at + 8, r.price);
        }
        // Written last because it holds the byte length of all records, which is known only after
        // the loop: 36 for three rows.
        PutValue<int32_t>(p.data(), 24, static_cast<int32_t>(p.size() - 28));
        return p;
    }
    std::vector<uint8_t> Push(const char* code, int32_t price, MarketType word = kAShares)
    {
        const StockKey key = FixtureKey(word, code);
        // The record length is looked up by key, so pushes for an index and for a share need not
        // be equally long. The price lies 204 bytes into the record, byte 224 of the packet.
        const int size = GetMarketSpecificPart(&key, 192);
        std::vector<uint8_t> p(20 + static_cast<size_t>(size), 0);
        PutValue<uint16_t>(p.data(), 0, 0x0A01);
        PutValue<int32_t>(p.data(), 16, 1);
        PutValue(p.data(), 20, key);
        PutValue<int32_t>(p.data(), 20 + 204, price);
        return p;
    }
    int Deliver(const std::vector<uint8_t>& packet)
    {
        CommNotify notice{};
        notice.size = sizeof notice;
        notice.event = kCommReceived;
        notice.subKind = kCommComplete;
        // Equal total and done counts, with the complete kind, describe a finished transfer. The
        // notice only points at the packet, so the vector has to live until OnUpdate returns.
        notice.total = notice.done = static_cast<int32_t>(packet.size());
        notice.data = packet.data();
        return pane->OnUpdate(&notice, &host);
    }
    // Searches the items in use and returns null when the code has no star. The pointer leads into
    // the items vector, so look it up again after a delivery, which may rebuild or reorder the
    // stars.
    const StarItem* ItemOf(const char* code) const
    {
        for (int i = 0; i < pane->InUse(); ++i)
            if (pane->items[static_cast<size_t>(i)].stock != nullptr &&
                pane->items[static_cast<size_t>(i)].stock->GetCode() == code)
                return &pane->items[static_cast<size_t>(i)];
        return nullptr;
    }
    // Three stars: 600000 up 10%, 600001 down 10%, 600002 level.
    void Answered()
    {
        Open();
        // Prices count thousandths and are compared with the fixture's last value of each share:
        // 11000 against 10000 is +10%, 18000 against 20000 is -10%, and 30000 equals its
        // reference.
        ASSERT_EQ(1, Deliver(Answer({{kAShares, "600000", 11000}, {kAShares, "600001", 18000}, {kAShares, "600002", 30000}})));
    }

    static std::vector<std::vector<uint8_t>> sent;
    std::string profile;
    std::unique_ptr<CWinApp> app;
    PagingHost host;
    MainDataObject data;
    // Declared after the host and the data object, so it is destroyed before them even when
    // TearDown has not reset it.
    std::unique_ptr<CCutStarField> pane;
};
std::vector<std::vector<uint8_t>> StarField::sent;

}  // namespace

// One pane is asked for three request shapes by changing its open request in place: a market
// category, an explicit stock list and a named block. Each shape has its own length and selector
// word.
TEST_F(StarField, RequestsAsBytes)
{
    Open();
    ASSERT_EQ(3u, pane->StockList().size());
    // A market category with the combined bit: the selector carries the index market bits.
    pane->openRequest.stock.type = 0x1141;
    std::vector<uint8_t> p = Request();
    ASSERT_EQ(44u, p.size());
    EXPECT_EQ(0x0202, ValueAt<uint16_t>(p.data(), 0));
    EXPECT_EQ(9, p[2]);
    EXPECT_EQ(pane->id, ValueAt<int32_t>(p.data(), 4));
    EXPECT_TRUE(ValueAt<StockKey>(p.data(), 8) == FixtureKey(kAShares, "600001"));
    EXPECT_EQ(3, ValueAt<int16_t>(p.data(), 16));
    EXPECT_EQ(kPriceBit, ValueAt<uint32_t>(p.data(), 20));
    EXPECT_EQ(0u, ValueAt<uint32_t>(p.data(), 24));
    // The mask drops the high byte and the combined bit: 0x1141 & 0xBF is 0x0001, and with 0x1300
    // the selector becomes 0x1301. The unmasked word still travels at byte 32.
    EXPECT_EQ((0x1141 & 0xBF) | 0x1300, ValueAt<uint16_t>(p.data(), 28));
    EXPECT_EQ(0, ValueAt<int16_t>(p.data(), 30));
    EXPECT_EQ(0x1141, ValueAt<uint16_t>(p.data(), 32));

    // A list of three stocks: 44 + 8 n, the keys from +32, zero after them.
    pane->openRequest.subType = 0x300;
    p = Request();
    ASSERT_EQ(68u, p.size());
    EXPECT_EQ(1, ValueAt<int16_t>(p.data(), 16));
    EXPECT_EQ(0x800, ValueAt<uint16_t>(p.data(), 28));
    EXPECT_EQ(3, ValueAt<int16_t>(p.data(), 30));
    EXPECT_TRUE(ValueAt<StockKey>(p.data(), 32) == FixtureKey(kAShares, "600000"));
    EXPECT_TRUE(ValueAt<StockKey>(p.data(), 48) == FixtureKey(kAShares, "600002"));
    // Three keys of eight bytes fill bytes 32 to 55, which leaves the last 12 of the 68 bytes to
    // be zero.
    EXPECT_EQ(std::vector<uint8_t>(12, 0), std::vector<uint8_t>(p.begin() + 56, p.end()));

    // A named block: 468 bytes, the name at +36, zero beyond.
    pane->openRequest.subType = 0x200;
    // Seven bytes are three characters of two bytes each and the closing NUL, so the literal must
    // be compiled in a double-byte character set.
    std::memcpy(pane->openRequest.name, "自选股", 7);
    p = Request();
    ASSERT_EQ(468u, p.size());
    EXPECT_EQ(56, ValueAt<int16_t>(p.data(), 16));
    EXPECT_EQ(0x400, ValueAt<uint16_t>(p.data(), 28));
    EXPECT_EQ(44, ValueAt<int16_t>(p.data(), 30));
    EXPECT_EQ(0, ValueAt<int32_t>(p.data(), 32));
    EXPECT_STREQ("自选股", reinterpret_cast<const char*>(p.data() + 36));
    EXPECT_EQ(std::vector<uint8_t>(468 - 68, 0), std::vector<uint8_t>(p.begin() + 68, p.end()));

    // An empty list asks nothing.
    pane->openRequest.subType = 0x300;
    pane->stockList.clear();
    EXPECT_TRUE(Request().empty());
}

// Neither column comes from a quote, so no answer will ever arrive to trigger the building of
// stars. They have to exist as soon as the pane is open, one for each listed stock.
TEST_F(StarField, AxesWithoutQuoteFieldsBuildStarsFromTheListAlone)
{
    Open(11157, 11151);
    EXPECT_TRUE(Request().empty());
    ASSERT_EQ(3, pane->InUse());
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(nullptr, pane->items[static_cast<size_t>(i)].stock);
        EXPECT_EQ(kStarRise, pane->items[static_cast<size_t>(i)].colourClass) << "no quote";
    }
    // Asking and flushing must send nothing at all, not even an empty packet.
    pane->RequestData();
    FlushPendingRequests();
    EXPECT_TRUE(sent.empty());
}

// The pane reaches the same group through two lists, groups and children, so cleaning up both
// without care would delete it twice.
TEST_F(StarField, TheScaleGroupIsAChildDeletedOnce)
{
    Open();
    ASSERT_EQ(1u, pane->groups.size());
    auto* group = dynamic_cast<CFigureGroup*>(pane->groups.front());
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(1, group->HasMember(pane->figure->id));
    bool listed = false;
    for (INT_PTR i = 0; i < pane->children.GetSize(); ++i)
        listed = listed || pane->children.GetAt(i) == group;
    EXPECT_TRUE(listed);
    EXPECT_EQ(pane->figure, group->FirstMember());
    // Released first (as the page does) and not: either way one delete of the group.
    pane->ReleaseData();
    pane.reset();
    Open();
    pane.reset();
}

TEST_F(StarField, CollectedRequestReachesTheSender)
{
    Open();
    pane->RequestData();
    FlushPendingRequests();
    ASSERT_FALSE(sent.empty());
    int16_t length = 0;
    // The request is rebuilt with the current sequence number, so its bytes equal those that were
    // sent. It is then searched for as a substring, because the sender receives a composite that
    // may hold more than this request.
    std::unique_ptr<uint8_t[]> own(pane->BuildRequests(AdvanceRequestSequence(0), &length));
    ASSERT_NE(nullptr, own);
    bool found = false;
    for (const std::vector<uint8_t>& c : sent)
        found = found || std::search(c.begin(), c.end(), own.get(), own.get() + length) != c.end();
    EXPECT_TRUE(found) << "the composite carries the pane's request";
}

TEST_F(StarField, SettingsDefaultsAndCommands)
{
    Open();
    // The menu's command numbers double as keys of the stored column lists: 29400 and up for the x
    // axis, 29421 and up for the y axis. Two keys may lead to one column, and a key without a
    // column gives 0.
    EXPECT_EQ(11151, StarAxisColumn(29400));
    EXPECT_EQ(11182, StarAxisColumn(29405));
    EXPECT_EQ(11182, StarAxisColumn(29406));
    EXPECT_EQ(11199, StarAxisColumn(29409));
    EXPECT_EQ(10055, StarAxisColumn(29421));
    EXPECT_EQ(10072, StarAxisColumn(29430));
    EXPECT_EQ(0, StarAxisColumn(29410));

    // The command changes only the x axis here, yet the current column of both axes is in the
    // profile right afterwards.
    EXPECT_EQ(1, pane->OnCommand(kCmdChangeStarField, 0));
    EXPECT_EQ(11157, pane->xField);
    EXPECT_EQ(10057, pane->yField);
    EXPECT_EQ(11157, static_cast<int>(app->GetProfileInt(kStarSectionX, "Current", 0)));
    EXPECT_EQ(10057, static_cast<int>(app->GetProfileInt(kStarSectionY, "Current", 0)));
    // A second pane proves that the constructor reads the stored axes, since nothing sets its
    // fields.
    CCutStarField reopened(RECT{0, 0, 400, 400}, &host);
    EXPECT_EQ(11157, reopened.xField);
    EXPECT_EQ(10057, reopened.yField);

    // A changed list survives: the section has more than one key, so no defaults overwrite it.
    app->WriteProfileInt(kStarSectionX, "29402", 11199);
    CCutStarField again(RECT{0, 0, 400, 400}, &host);
    EXPECT_EQ(11199, StarAxisColumn(29402));
    EXPECT_EQ(1, again.OnCommand(29402, 0));
    EXPECT_EQ(11199, again.xField);
    // The return value tells whether the command belongs to the pane: 29441 doesn't, while 29410
    // is taken although it has no column to switch to.
    EXPECT_EQ(0, again.OnCommand(29441, 0));
    EXPECT_EQ(1, again.OnCommand(29410, 0));
    EXPECT_EQ(11199, again.xField) << "a key without a column keeps the axis";
}

TEST_F(StarField, SectionWithOneKeyGetsTheDefaults)
{
    // Must be written before the pane is opened. A section holding just the current column counts
    // as having no list, so the default columns are added while the stored 11174 is kept.
    app->WriteProfileInt(kStarSectionX, "Current", 11174);
    Open();
    EXPECT_EQ(11172, StarAxisColumn(29401));
    CCutStarField fresh(RECT{0, 0, 400, 400}, &host);
    EXPECT_EQ(11174, fresh.xField);
}

TEST_F(StarField, UpdateMenuMarks)
{
    Open(11174, 10057);
    HMENU menu = ::CreatePopupMenu();
    // The items must exist before their state is read: for a missing item GetMenuState returns -1,
    // which would look like a checked one.
    for (UINT id : {29389u, 29390u, 29400u, 29401u, 29402u, 29421u, 29424u})
        ::AppendMenuA(menu, MF_STRING, id, "x");
    pane->UpdateMenu(menu);
    auto state = [&](UINT id) { return ::GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED; };
    EXPECT_TRUE(state(29402));
    EXPECT_FALSE(state(29400));
    EXPECT_TRUE(state(29424));
    EXPECT_FALSE(state(29421));
    EXPECT_FALSE(state(29389));
    EXPECT_FALSE(state(29390));
    // The same menu is updated again, so marks have to follow the changed axis and not merely be
    // added to a fresh menu.
    pane->xField = 11157;
    pane->UpdateMenu(menu);
    EXPECT_TRUE(state(29390));
    EXPECT_FALSE(state(29389));
    ::DestroyMenu(menu);
}

TEST_F(StarField, ItemsFromTheAnswer)
{
    Answered();
    ASSERT_EQ(3, pane->InUse());
    // Sorted by x (the price).
    EXPECT_DOUBLE_EQ(11.0, pane->items[0].x);
    EXPECT_DOUBLE_EQ(18.0, pane->items[1].x);
    EXPECT_DOUBLE_EQ(30.0, pane->items[2].x);
    // The colour class follows the sign of the change against the reference price, whichever
    // columns the axes show.
    EXPECT_EQ(kStarRise, ItemOf("600000")->colourClass);
    EXPECT_EQ(kStarFall, ItemOf("600001")->colourClass);
    EXPECT_EQ(kStarLevel, ItemOf("600002")->colourClass);
    EXPECT_NEAR(10.0, ItemOf("600000")->y, 1e-9);
    // The request's stock is selected.
    EXPECT_EQ(kStarSelected, ItemOf("600001")->flags & kStarSelected);
    EXPECT_EQ(0, ItemOf("600000")->flags & kStarSelected);
    EXPECT_EQ("600001", pane->stock->GetCode());
    EXPECT_STREQ("A股", pane->figure->title) << "the category names the chart";
}

TEST_F(StarField, WithoutTheRequestsStockTheFirstIsSelected)
{
    Open(10049, 10057, "600009");
    // 600009 isn't in the fixture market. The first record is deliberately the one further right,
    // 31.0 against 11.0, so the test tells first in the answer from first after sorting by x.
    ASSERT_EQ(1, Deliver(Answer({{kAShares, "600002", 31000}, {kAShares, "600000", 11000}})));
    EXPECT_EQ(kStarSelected, ItemOf("600002")->flags & kStarSelected);
    EXPECT_EQ(0, ItemOf("600000")->flags & kStarSelected);
}

TEST_F(StarField, RejectedRecordLeavesNoEmptyStar)
{
    Open();
    // The index is a known stock but not on the pane's list, so its record is refused. It stands
    // in the middle, so the record after it has to move up into the free place.
    ASSERT_EQ(1, Deliver(Answer({{kAShares, "600000", 11000}, {0x1100, "1A0001", 3000000}, {kAShares, "600002", 33000}})));
    ASSERT_EQ(2, pane->InUse());
    for (int i = 0; i < pane->InUse(); ++i)
        EXPECT_NE(nullptr, pane->items[static_cast<size_t>(i)].stock);
    ASSERT_NE(nullptr, ItemOf("600002")) << "the last accepted record is in use";
    pane->figure->ComputeRange(0, -1);
    EXPECT_DOUBLE_EQ(11.0, pane->figure->xMin.value) << "no star at (0, 0) in the range";
}

TEST_F(StarField, PushMovesOnlyItsStar)
{
    Answered();
    const double before0 = ItemOf("600000")->x, before2 = ItemOf("600002")->x;
    // 25000 against 20000 is +25%, which turns the falling star into a rising one. Its x goes from
    // 18 to 25, still between the other two.
    EXPECT_EQ(1, Deliver(Push("600001", 25000)));
    EXPECT_DOUBLE_EQ(25.0, ItemOf("600001")->x);
    EXPECT_EQ(kStarRise, ItemOf("600001")->colourClass);
    EXPECT_DOUBLE_EQ(before0, ItemOf("600000")->x);
    EXPECT_DOUBLE_EQ(before2, ItemOf("600002")->x);
    for (int i = 1; i < pane->InUse(); ++i)
        EXPECT_LE(pane->items[static_cast<size_t>(i - 1)].x, pane->items[static_cast<size_t>(i)].x);
    // The stars are copied and compared byte by byte, since a push for an unknown stock or for one
    // outside the list must return 0 and change nothing.
    const std::vector<StarItem> kept = pane->items;
    EXPECT_EQ(0, Deliver(Push("600009", 99000)));
    EXPECT_EQ(0, Deliver(Push("1A0001", 99000, 0x1100)));
    ASSERT_EQ(kept.size(), pane->items.size());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(0, std::memcmp(&kept[i], &pane->items[i], sizeof(StarItem)));
}

TEST_F(StarField, FigureRanges)
{
    Open(10049, 10057);
    // All stars with one x: the axis spans x to x + 1.
    ASSERT_EQ(1, Deliver(Answer({{kAShares, "600000", 20000}, {kAShares, "600001", 20000}})));
    pane->figure->ComputeRange(0, -1);
    EXPECT_DOUBLE_EQ(20.0, pane->figure->xMin.value);
    // Widening by 1 keeps the range from being empty, which would leave the pixel conversion
    // dividing by zero.
    EXPECT_DOUBLE_EQ(21.0, pane->figure->xMax.value);

    // A stock up 15% on the change axis lies at the 11.1 edge, and the tip there lists it.
    pane->xField = 10057;
    pane->yField = 10049;
    // With the axes swapped x is the change: 11500 against 10000 is +15%, 19000 against 20000 is
    // -5%, and the third is 0. The upper bound stops at 11.1 while the lower one takes the real
    // -5.
    ASSERT_EQ(1, Deliver(Answer({{kAShares, "600000", 11500}, {kAShares, "600001", 19000}, {kAShares, "600002", 30000}})));
    CDrawTStarField& f = *pane->figure;
    EXPECT_DOUBLE_EQ(11.1, f.xMax.value);
    EXPECT_DOUBLE_EQ(-5.0, f.xMin.value);
    const StarItem* up = ItemOf("600000");
    const std::vector<POINT> pixels = f.StarPixels();
    const RECT plot = f.plotRect;
    // Used for its row only. The star's own x of 15 lies beyond the axis, so its pixel is held at
    // the plot's right border.
    const POINT edge = f.ValueToPoint(11.1, up->y);
    bool atEdge = false;
    for (const POINT& p : pixels)
        atEdge = atEdge || (p.x == plot.right && std::abs(p.y - edge.y) <= 1);
    EXPECT_TRUE(atEdge);
    StarTipTexts tip;
    EXPECT_EQ(1, f.GetTip(&tip, POINT{plot.right - 8, edge.y}));
    EXPECT_NE(-1, tip.text.Find("600000")) << static_cast<LPCSTR>(tip.text);
    EXPECT_EQ(-1, tip.text.Find("600001"));
}

TEST_F(StarField, PixelsAndValuesRoundTrip)
{
    Answered();
    CDrawTStarField& f = *pane->figure;
    const RECT inner = f.ShrunkPlot();
    // The steps of 13 and 17 sample the inner area without visiting each pixel. One pixel of
    // difference is allowed, because positions are rounded to whole pixels.
    for (int x = inner.left; x <= inner.right; x += 13)
        for (int y = inner.top; y <= inner.bottom; y += 17) {
            double vx = 0, vy = 0;
            f.PointToValue(x, y, &vx, &vy);
            const POINT back = f.ValueToPoint(vx, vy);
            EXPECT_LE(std::abs(back.x - x), 1);
            EXPECT_LE(std::abs(back.y - y), 1);
        }
}

TEST_F(StarField, ClickSelectsTheNearerStarInAxisUnits)
{
    Open(10049, 10057);
    // x spans 0 to 1000, y 0 to 1, over a 400-pixel square inside the plot.
    StockEntry *a = Stock("600000"), *b = Stock("600001"), *edge = Stock("600002");
    // Items set by hand need a stock list of the same length and order, because the two are kept
    // in parallel.
    pane->stockList = {edge, a, b, edge};
    // The outer two stars fix the ranges. With 400 pixels per axis, the star at 497 lies 1.2
    // pixels left of the click, and the one at (501, 0.515) lies 0.4 pixels right and 6 up.
    pane->items = {StarItem{0, 0, 0, kStarRise, 0, edge}, StarItem{497, 0.5, 0, kStarRise, 0, a},
                   StarItem{501, 0.515, 0, kStarRise, 0, b}, StarItem{1000, 1, 0, kStarRise, 0, edge}};
    CDrawTStarField& f = *pane->figure;
    f.ComputeRange(0, -1);
    // The figure keeps 8 pixels free on each side, so 416 leaves 400, and the middle value 500
    // falls on 8 + 200 = 208.
    f.plotRect = RECT{0, 0, 416, 416};
    const POINT click = f.ValueToPoint(500, 0.5);
    ASSERT_EQ(208, click.x);
    ASSERT_EQ(208, click.y);
    // In pixels the first is nearer (1 against 6); in axis units the second (1.0 against 3).
    EXPECT_EQ(1, f.OnClick(click.x, click.y));
    EXPECT_EQ(kStarSelected, pane->items[2].flags & kStarSelected);
    EXPECT_EQ(0, pane->items[1].flags & kStarSelected);
    ASSERT_NE(nullptr, host.current);
    EXPECT_EQ("600001", host.current->GetCode());
    EXPECT_EQ(0, f.OnClick(300, 100)) << "no star near";
}

TEST_F(StarField, SmallPlotAndEqualBoundsDoNotTrap)
{
    Open();
    ASSERT_EQ(1, Deliver(Answer({{kAShares, "600000", 20000}})));
    // With 8 pixels kept free on both sides, 16 leaves an inner width of nothing and 17 a single
    // pixel; smaller sizes would turn it negative. One star also makes the lowest and highest
    // value equal.
    for (int size : {0, 8, 16, 17}) {
        const RECT area{0, 0, size, size};
        pane->SetBounds(&area, &host);
        // Set directly after SetBounds, so the figure works with exactly this size and not with
        // one the pane has laid out.
        pane->figure->plotRect = area;
        CDrawTStarField& f = *pane->figure;
        f.ComputeRange(0, -1);
        std::vector<int> hits;
        if (size <= 16)
            EXPECT_EQ(0, f.StarsAtPoint(hits, size / 2, size / 2)) << size;
        StarTipTexts tip;
        // The results of the tip and the click are ignored, since here it matters only that the
        // calls return.
        f.GetTip(&tip, POINT{size / 2, size / 2});
        MemoryDC dc(40, 40);
        f.Draw(&dc.cdc, CRect(0, 0, 40, 40));
        f.OnClick(size / 2, size / 2);
        for (const POINT& p : f.StarPixels()) {
            EXPECT_GE(p.x, area.left);
            EXPECT_LE(p.x, area.right);
        }
    }
}

TEST_F(StarField, DrawnImagesFollowClassAndSelection)
{
    // Installed before the pane is opened, so that its figure can obtain a painter, and removed at
    // the end once the pane is gone.
    InstallChartFigureServices();
    Answered();
    CChartPainter* chart = pane->figure->ChartPainter();
    ASSERT_NE(nullptr, chart);
    IconRecorder icons;
    chart->SetIcons(&icons);
    // An invalid value is not drawn.
    pane->items.push_back(StarItem{2147483647.0, 1.0, 0, kStarRise, 0, Stock("600000")});
    pane->stockList.push_back(Stock("600000"));
    MemoryDC dc(400, 400);
    pane->figure->Draw(&dc.cdc, CRect(0, 0, 400, 400));
    std::vector<int> seen;
    for (const auto& d : icons.drawn)
        seen.push_back(d.index);
    std::sort(seen.begin(), seen.end());
    // 600000 rise (91), 600001 fall and selected (95), 600002 level (93).
    EXPECT_EQ((std::vector<int>{91, 93, 95}), seen);
    // The recorder lives on the stack, so the painter must let go of it before the test ends.
    chart->SetIcons(nullptr);
    pane.reset();
    SetFigureServices(nullptr);
}

TEST_F(StarField, ShiftRightMovesEightyAndStopsInside)
{
    Answered();
    const RECT inner = pane->figure->ShrunkPlot();
    pane->PointAt(inner.right - 100, (inner.top + inner.bottom) / 2);
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The high bit marks a key as held down. SetKeyboardState changes the calling thread's table,
    // so it has to be cleared again below before the unshifted keys are tried.
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    EXPECT_EQ(1, pane->OnKeyDown(VK_RIGHT, 0, 0, &host));
    EXPECT_EQ(inner.right - 20, pane->cursorX);
    EXPECT_EQ(1, pane->OnKeyDown(VK_RIGHT, 0, 0, &host));
    // Another 80 from 20 pixels before the edge would end 60 outside, so the cursor stops at the
    // inner border.
    EXPECT_EQ(inner.right, pane->cursorX);
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    EXPECT_EQ(1, pane->OnKeyDown(VK_LEFT, 0, 0, &host));
    EXPECT_EQ(inner.right - 1, pane->cursorX);
    EXPECT_EQ(1, pane->OnKeyDown(VK_HOME, 0, 0, &host));
    EXPECT_EQ(inner.left, pane->cursorX);
    // A key the pane has no use for returns 0, so the caller can tell it was not handled.
    EXPECT_EQ(0, pane->OnKeyDown('A', 0, 0, &host));
}

TEST_F(StarField, PageDownOnTheLastStockSelectsTheNextTheViewGives)
{
    Answered();
    pane->SelectStar(Stock("600002"), nullptr);
    // The expected stock is taken from the host before the key is pressed, so the test doesn't fix
    // the paging order itself but requires the pane to agree with it.
    StockEntry* expected = host.NextPagingStock(Stock("600002"), 1);
    ASSERT_NE(nullptr, expected);
    EXPECT_EQ(1, pane->OnKeyDown(VK_NEXT, 0, 0, &host));
    EXPECT_EQ(expected->GetCode(), pane->stock->GetCode());
    EXPECT_EQ(kStarSelected, ItemOf(expected->GetCode())->flags & kStarSelected);
    EXPECT_EQ(0, ItemOf("600002")->flags & kStarSelected);
}

TEST_F(StarField, ExportWritesHeaderAndLines)
{
    SetStarColumnNameSource([](int id) { return id == 10049 ? CString("现价") : CString("涨幅%"); });
    Open();
    pane->figure->SetTitle("A股");
    StockEntry* s = Stock("600000");
    // Items and stock list are replaced together to keep them parallel. The x values are thirds,
    // so item 4 must be written as 1.33.
    pane->items.assign(1200, StarItem{});
    pane->stockList.assign(1200, s);
    for (size_t i = 0; i < 1200; ++i)
        pane->items[i] = StarItem{static_cast<double>(i) / 3, 1.005, 0, kStarRise, 0, s};
    pane->items[5].stock = nullptr;
    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "starfield_export.txt";
    {
        // An existing file with other content shows that the export replaces it and doesn't
        // append.
        std::ofstream old(path);
        old << "old";
    }
    ASSERT_EQ(1, pane->Export(path.c_str(), 0, nullptr));
    std::string text;
    {
        // Binary mode keeps the carriage returns, which the comparisons below expect.
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    EXPECT_EQ(0u, text.find("标    题:星空图数据文本导出文件\r\n导出时间:"));
    EXPECT_NE(std::string::npos, text.find("分类名称:A股; 总:1200个\r\n横轴(X) :现价\r\n纵轴(Y) :涨幅%\r\n\r\n"));
    size_t lines = 0;
    for (size_t at = text.find("600000\t浦发银行\t"); at != std::string::npos; at = text.find("600000\t浦发银行\t", at + 1))
        ++lines;
    // The header still counts 1200 items, because the total includes the one whose stock is null.
    EXPECT_EQ(1199u, lines) << "the item without a stock writes nothing";
    // 1.005 has no exact double; the nearest one lies slightly below, so two decimals give 1.00
    // and not 1.01.
    EXPECT_NE(std::string::npos, text.find("600000\t浦发银行\t1.33\t1.00\r\n"));
    EXPECT_EQ(std::string::npos, text.find("old"));
    ::DeleteFileA(path.c_str());

    // A path that cannot be written gives -1 and leaves nothing beside it.
    EXPECT_EQ(-1, pane->Export("Z:\\no\\such\\folder\\x.txt", 0, nullptr));
    pane->items.clear();
    // With no items the export must fail before it creates a file. The earlier export has been
    // deleted, so a file found at the path could come only from this call.
    EXPECT_EQ(-1, pane->Export(path.c_str(), 0, nullptr));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(path.c_str()));
}

TEST_F(StarField, MutatedAnswersAndPushes)
{
    Answered();
    const std::vector<uint8_t> answer = Answer({{kAShares, "600000", 11000}, {kAShares, "600001", 18000}, {kAShares, "600002", 30000}});
    const std::vector<uint8_t> push = Push("600001", 25000);
    // The fixed seed repeats the same sequence of edits on every run, so a failing round can be
    // reproduced.
    std::mt19937 random(92);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> p = round % 2 == 0 ? answer : push;
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e)
            p[random() % p.size()] = static_cast<uint8_t>(random());
        // About a third of the packets are cut at a random length, so the lengths stored inside
        // them can promise more than is there.
        if (random() % 3 == 0)
            p.resize(random() % (p.size() + 1));
        // At least 20 bytes remain, the size of a push's header. An answer's header has 28, so an
        // answer may still arrive with its record length missing.
        if (p.size() < 20)
            p.resize(20, 0);
        // The result is ignored because an edited packet can still be valid. What has to hold is
        // that the three listed stocks give at most three stars, each with a stock.
        Deliver(p);
        ASSERT_LE(pane->InUse(), 3);
        for (int i = 0; i < pane->InUse(); ++i)
            ASSERT_NE(nullptr, pane->items[static_cast<size_t>(i)].stock);
        // Every fiftieth round the unchanged answer must still be accepted, which shows that the
        // damaged packets before it left the pane able to work.
        if (round % 50 == 0)
            ASSERT_EQ(1, Deliver(answer));
    }
}

TEST(StarImages, TheStripStandsInForTheProgramsList)
{
    // The precondition of the test: without a chart icon list in the public data, GetStarIcons has
    // to supply its own images.
    ASSERT_EQ(nullptr, GetPublicData()->GetChartIconList());
    ChartIcons* icons = GetStarIcons();
    ASSERT_TRUE(icons->HasImageList());
    MemoryDC dc(16 * 6, 16);
    // Icons 91 to 96 are drawn side by side in cells of 16 pixels: the three classes first, then
    // the same three selected. Counting more than 10 pixels of a colour identifies an image
    // without fixing its shape.
    for (int i = 0; i < 6; ++i)
        icons->DrawIcon(&dc.cdc, 91 + i, 16 * i, 0, 1);
    EXPECT_GT(dc.Count(RGB(255, 60, 60), RECT{0, 0, 16, 16}), 10) << "rise";
    EXPECT_GT(dc.Count(RGB(0, 220, 0), RECT{16, 0, 32, 16}), 10) << "fall";
    EXPECT_GT(dc.Count(RGB(235, 235, 235), RECT{32, 0, 48, 16}), 10) << "level";
    for (int i = 3; i < 6; ++i)
        EXPECT_GT(dc.Count(RGB(255, 220, 0), RECT{16 * i, 0, 16 * i + 16, 16}), 10) << "selected " << i;
    EXPECT_EQ(0, dc.Count(RGB(0, 128, 128))) << "the mask colour stays transparent";
}

TEST_F(StarField, PlotMenuAndItsCommands)
{
    Answered();
    const RECT plot = pane->PlotRect();
    EXPECT_EQ(kStarFieldMenu, pane->GetMenuId(0, (plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2));
    // One pixel to the right of the plot there is no menu, which the pane reports as -1.
    EXPECT_EQ(-1, pane->GetMenuId(0, plot.right + 1, plot.top));
    // The menu is loaded from the test program's own module, so the resource has to be linked into
    // it as well.
    HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kStarFieldMenu));
    ASSERT_NE(nullptr, menu);
    HMENU popup = ::GetSubMenu(menu, 0);
    for (UINT id : {30219u, 29389u, 29390u, 29400u, 29421u, 29442u, 30206u}) {
        char text[64] = {};
        // A length of 0 would mean that the command is missing from the popup or has no text.
        EXPECT_GT(::GetMenuStringA(popup, id, text, sizeof text, MF_BYCOMMAND), 0) << id;
    }
    ::DestroyMenu(menu);
}
