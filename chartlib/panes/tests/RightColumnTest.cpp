// The right-hand column: the bottom pane's choice of tables, its pages, bands and requests,
// and the pane group that shows it or an index pane.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/tests/ArchiveBytes.h"
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/panes/CutRBottom.h"
#include "chartlib/panes/CutRMainManager.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/RightCostSources.h"
#include "chartlib/panes/RightPaneFactory.h"
#include "chartlib/quotepanels/DrawRFundFlow.h"
#include "chartlib/quotepanels/DrawRHKBrokerQueue.h"
#include "chartlib/quotepanels/DrawRPriceVolume.h"
#include "chartlib/quotepanels/DrawRStockTitle.h"
#include "chartlib/quotepanels/DrawRTickDetail.h"
#include "platform/classlib/DC.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RunLog.h"
#include "shared/market/tests/OwnRunLog.h"
#include "shared/market/tests/MarketFixture.h"

namespace {

// Renders a rectangle as its four edges, so that a failed comparison shows which edge is off:
// CRect(0, 0, 300, 597) becomes "0,0,300,597".
std::string Text(const CRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
// Wraps both sides in CRect first, so that plain RECT members such as an object's bounds can be
// passed as they are.
#define EXPECT_RECT(a, b) EXPECT_EQ(Text(CRect(a)), Text(CRect(b)))

// One call of the request sender. The bytes are a copy, so a test can read them long after the
// sender's buffer is gone.
struct SentComposite {
    std::vector<uint8_t> bytes;
    uint32_t flags;
};

// One list for the whole process, since the sender is a plain function with no test object to
// write to. SetUp empties it; a test that wants to see just a later step clears it again itself.
std::vector<SentComposite>& RightSent()
{
    static std::vector<SentComposite> sent;
    return sent;
}

void RecordRightComposite(const void* composite, int length, uint32_t flags, int)
{
    const auto* p = static_cast<const uint8_t*>(composite);
    RightSent().push_back({std::vector<uint8_t>(p, p + length), flags});
}

// Where in the sent composites a packet of the type and requester starts; -1 when none.
struct Found {
    size_t composite = 0;
    size_t at = 0;
    bool ok = false;
};
// Tries every byte offset instead of walking the packets, so it needs no knowledge of how a
// composite is framed. The type is read at the packet's start and the requester four bytes further
// on; a packet at offset 20 has its requester at 24. The first match wins, and the bound i + 8
// keeps both reads inside the composite, so one shorter than 8 bytes is passed over.
Found FindSent(uint16_t type, int32_t requester)
{
    for (size_t c = 0; c < RightSent().size(); ++c) {
        const auto& b = RightSent()[c].bytes;
        for (size_t i = 0; i + 8 <= b.size(); ++i)
            if (ValueAt<uint16_t>(b.data(), i) == type && ValueAt<int32_t>(b.data(), i + 4) == requester)
                return {c, i, true};
    }
    return {};
}

// A host that records the chart commands the pane hands it.
class RightTestHost : public PlainHost {
public:
    // The view has the size that Lay uses by default, 300 x 600.
    RightTestHost() : PlainHost(CRect(0, 0, 300, 600)) {}
    int IsEmbeddedView() const override { return embedded ? 1 : 0; }
    // Notes the command with the action of its notice. A zero param is noted as -999, so that
    // tests can tell a command sent without a notice from one with it; any other param is read as
    // a PageNotice pointer.
    int ChartCommand(int command, LPARAM param) override
    {
        const auto* notice = reinterpret_cast<const PageNotice*>(param);
        commands.push_back({command, notice != nullptr ? notice->action : -999});
        if (command == kRightPageHtml && notice != nullptr && notice->action == kHtmlCreate)
            ++htmlCreates;
        return 0;
    }
    // Counts by command number alone, whatever the action was.
    int CountCommand(int command) const
    {
        return static_cast<int>(std::count_if(commands.begin(), commands.end(),
                                              [&](const auto& c) { return c.first == command; }));
    }
    // Read on each IsEmbeddedView call, so a test can switch the kind of host between two panes.
    bool embedded = false;
    int htmlCreates = 0;
    std::vector<std::pair<int, int>> commands;
};

// A chart object that notes the answers it takes, in one log for all of them.
std::vector<int>& UpdateLog()
{
    // Shared by all recorders, so the order of the entries is the order in which the objects were
    // reached. Tests clear it before the call they look at.
    static std::vector<int> log;
    return log;
}
class AnswerRecorder : public CZqDrawObj {
public:
    explicit AnswerRecorder(int tag) : mark(tag) {}
    // Neither the answer nor the view is touched, so a test may pass the address of any variable
    // as the answer.
    int OnUpdate(void*, CZqView*) override
    {
        UpdateLog().push_back(mark);
        return 0;
    }
    int mark;
};

// A stock record of any word, not from the tables.
std::unique_ptr<StockEntry> Record(MarketType word, const char* code, const char* name = "测试")
{
    // The caller owns the record while the pane is handed a plain pointer, so tests declare the
    // record before the pane: the pane is then destroyed first.
    auto entry = std::make_unique<StockEntry>();
    entry->key = FixtureKey(word, code);
    // make_unique has zeroed the record and strncpy copies at most the field's size, so a name
    // shorter than the field stays terminated.
    std::strncpy(entry->name, name, sizeof(entry->name));
    return entry;
}

// Gives each test freshly registered market tables, a recording request sender and cleared style
// flags, and puts the shared state back afterwards. The panes are locals of the tests, so they are
// gone before TearDown frees the markets.
class RightColumnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sends off what an earlier test may have left queued before the recorder is installed, so
        // that it can't show up among this test's composites.
        FlushPendingRequests();
        SetDataRequestSender(RecordRightComposite);
        RightSent().clear();
        FreeAllMarkets();
        RegisterFixtureMarkets();
        // Adds a Hong Kong market to the fixture's own, with the single stock 00001.
        RegisterMarketInfo(BuildMarket(0x2100, 20070305, {{"主板", 0x2101, 1000, 3, {{"00001", "长和", "CH", 0}}}}));
        host.SetDataObject(&data);
        // The public data outlives the tests; a missing colour item 4 is taken as the sign that
        // its defaults have not been loaded yet.
        if (GetPublicData()->FindColorItem(4) == nullptr)
            GetPublicData()->LoadDefaults();
        // A mask of -1 has every bit set, so the test of the flags yields the whole word, which
        // TearDown writes back.
        savedStyle = GetPublicData()->TestStyleFlags(-1);
        // The flags steer the choice of tables (0x84 takes part in the Hong Kong cases), so each
        // test starts from none.
        GetPublicData()->SetStyleFlags(0);
    }
    void TearDown() override
    {
        GetPublicData()->SetStyleFlags(savedStyle);
        // Flushed while the recorder is still the sender; after the next line there is none to
        // take the requests.
        FlushPendingRequests();
        SetDataRequestSender(nullptr);
        // The data member is declared after the host and so destroyed before it; detaching it here
        // keeps the host from holding a pointer to a dead object.
        host.SetDataObject(nullptr);
        FreeAllMarkets();
    }
    // Gives the record held in the market tables. In contrast to Record, the test does not own the
    // result and must not use it after FreeAllMarkets.
    StockEntry* Find(MarketType word, const char* code)
    {
        const StockKey key = FixtureKey(word, code);
        return FindStock(&key, false);
    }
    StockEntry* Shanghai() { return Find(0x1101, "600000"); }
    // The pane starts with an empty rectangle and no page. It gets a page from SelectPage or
    // SetMode, and its bands from Lay after that.
    std::unique_ptr<CCutRBottom> Pane(const StockEntry* stock)
    {
        return std::make_unique<CCutRBottom>(RECT{}, stock, &host);
    }
    // Lays the pane out from the origin, so the numbers the band tests expect are distances from
    // its top left corner.
    static void Lay(CCutRBottom& pane, CZqView* view, int right = 300, int bottom = 600)
    {
        const CRect whole(0, 0, right, bottom);
        pane.Layout(&whole, view, 0);
    }

    RightTestHost host;
    MainDataObject data;
    int savedStyle = 0;
};

// --- choosing the quote tables

TEST_F(RightColumnTest, QuoteTablesFollowMarketCategoryAndMode)
{
    using Field = std::function<CZqBase*(CCutRBottom&)>;
    // The tables have different types. The lambda takes a pointer to any of these members and
    // returns it as CZqBase*, so that they all fit one array.
    auto field = [](auto member) { return Field([member](CCutRBottom& p) -> CZqBase* { return p.*member; }); };
    const Field none = [](CCutRBottom&) -> CZqBase* { return nullptr; };
    struct Case {
        const char* what;
        MarketType word;
        int mode;
        int styleFlags;
        bool hostBit2;
        Field main;
        Field detail;
    };
    // The upper digits of the word pick the market group and the lower ones the category: 0x1101
    // is a stock, 0x1103 a bond, 0x1100 an index, all in Shanghai. Modes 18 and 19 then replace
    // the stock's tables by the ten-level ones, while an index keeps its own in mode 18. Hong Kong
    // loses its main table when flags 0x84 and the host's bit 2 come together; the flags alone
    // change nothing.
    const Case cases[] = {
        {"Shanghai stock", 0x1101, 3, 0, false, field(&CCutRBottom::stockInfoTable), field(&CCutRBottom::detailTable)},
        {"Shenzhen stock", 0x1201, 3, 0, false, field(&CCutRBottom::stockInfoTable), field(&CCutRBottom::detailTableB)},
        {"bond", 0x1103, 3, 0, false, field(&CCutRBottom::bondInfoTable), field(&CCutRBottom::detailTable)},
        {"fund 4", 0x1104, 3, 0, false, field(&CCutRBottom::fundInfoTable), field(&CCutRBottom::detailTable)},
        {"fund 8", 0x1108, 3, 0, false, field(&CCutRBottom::fundInfoTable), field(&CCutRBottom::detailTable)},
        {"index", 0x1100, 3, 0, false, field(&CCutRBottom::indexInfoTable), field(&CCutRBottom::detailTable)},
        {"index future", 0x4501, 3, 0, false, field(&CCutRBottom::indexFuturesTable),
         field(&CCutRBottom::futuresDetailTable)},
        {"other future", 0x4101, 3, 0, false, field(&CCutRBottom::futuresTable), field(&CCutRBottom::futuresDetailTable)},
        {"metals", 0x5901, 3, 0, false, field(&CCutRBottom::metalsTable), field(&CCutRBottom::detailTable)},
        {"outer", 0x5101, 3, 0, false, field(&CCutRBottom::futuresTable), field(&CCutRBottom::detailTable)},
        {"group 0x6000", 0x6001, 3, 0, false, field(&CCutRBottom::stockInfoTable), none},
        {"group 0x7000", 0x7001, 3, 0, false, field(&CCutRBottom::indexQuoteTable), field(&CCutRBottom::outerDetailTable)},
        {"forex", 0x8101, 3, 0, false, field(&CCutRBottom::forexTable), field(&CCutRBottom::outerDetailTable)},
        {"Hong Kong", 0x2101, 3, 0, false, field(&CCutRBottom::hkInfoTable), field(&CCutRBottom::detailTable)},
        {"Hong Kong, flags 0x84 and bit 2", 0x2101, 3, 0x84, true, none, field(&CCutRBottom::detailTable)},
        {"Hong Kong, flags 0x84 only", 0x2101, 3, 0x84, false, field(&CCutRBottom::hkInfoTable),
         field(&CCutRBottom::detailTable)},
        {"mode 18", 0x1101, 18, 0, false, field(&CCutRBottom::tenLevelTable), field(&CCutRBottom::detailTableB)},
        {"mode 18 index", 0x1100, 18, 0, false, field(&CCutRBottom::indexInfoTable), field(&CCutRBottom::detailTable)},
        {"mode 19", 0x1101, 19, 0, false, field(&CCutRBottom::tenLevelTableB), field(&CCutRBottom::detailTableB)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GetPublicData()->SetStyleFlags(c.styleFlags);
        // Sets or clears the bit for each case, so that the Hong Kong case with bit 2 doesn't leak
        // into the next one.
        host.m_dwFlags = c.hostBit2 ? (host.m_dwFlags | kRightHostStyleBit2) : (host.m_dwFlags & ~kRightHostStyleBit2);
        auto stock = Record(c.word, "T00001");
        auto pane = Pane(stock.get());
        // Mode and page are written straight into the fields, so that ChooseQuoteTables is tried
        // alone, without the steps of SetMode and SelectPage.
        pane->mode = c.mode;
        pane->page = kRightPageTicks;
        pane->ChooseQuoteTables();
        EXPECT_EQ(c.main(*pane), static_cast<CZqBase*>(pane->mainTable));
        EXPECT_EQ(c.detail(*pane), static_cast<CZqBase*>(pane->secondTable));
        // The comparison above would also hold if both pointers were null. This tells the two
        // apart: a missing table is right just where the case says so.
        if (c.detail(*pane) == nullptr)
            EXPECT_EQ(nullptr, pane->detailTable) << "the detail table is refused for the group";
        else
            EXPECT_NE(nullptr, pane->secondTable);
    }
    host.m_dwFlags &= ~kRightHostStyleBit2;
}

// Checks the settings given to a detail table, not just which table is chosen. The second
// ChooseQuoteTables runs on a pane that already has its table, so the new mode has to reach an
// existing object: its list kind goes from 1 to 0.
TEST_F(RightColumnTest, DetailVariantsAndModeBytes)
{
    auto shenzhen = Record(0x1201, "000001");
    auto pane = Pane(shenzhen.get());
    pane->page = kRightPageTicks;
    pane->ChooseQuoteTables();
    ASSERT_NE(nullptr, pane->detailTableB);
    EXPECT_EQ(1, pane->detailTableB->ListKind());
    pane->mode = 19;
    pane->ChooseQuoteTables();
    EXPECT_EQ(0, pane->detailTableB->ListKind());
    EXPECT_EQ(2, pane->detailModeB);

    auto outer = Record(0x5100, "CL0001");
    auto futures = Pane(outer.get());
    futures->page = kRightPageFuturesTicks;
    // The getter makes the table by itself here, with no ChooseQuoteTables before it. The word
    // 0x5100 gives list kind 3.
    ASSERT_NE(nullptr, futures->GetFuturesDetailTable());
    EXPECT_EQ(3, futures->futuresDetailTable->ListKind());
}

// The Hong Kong getters look at the page, the style flags and the host's bit 2 before they make a
// table, and return null when these don't fit.
TEST_F(RightColumnTest, HongKongQuoteTablesOnlyOnTheirPages)
{
    GetPublicData()->SetStyleFlags(0x84);
    host.m_dwFlags |= kRightHostStyleBit2;
    auto hk = Record(0x2103, "00001");
    auto pane = Pane(hk.get());
    pane->page = kRightPageHKQuoteB;
    pane->ChooseQuoteTables();
    EXPECT_NE(nullptr, pane->hkQuoteTableB);
    EXPECT_EQ(static_cast<CZqBase*>(pane->hkQuoteTableB), static_cast<CZqBase*>(pane->mainTable));
    EXPECT_EQ(nullptr, pane->GetHKQuoteTable()) << "page 40012 only";
    EXPECT_EQ(nullptr, pane->GetHKInfoTable()) << "refused under flags 0x84 and host bit 2";
    // Flags and host bit stay as they were and just the page changes, yet the table is now made: a
    // refusal is decided anew on each call and not remembered.
    pane->page = kRightPageTrend;
    EXPECT_NE(nullptr, pane->GetHKInfoTable());
    host.m_dwFlags &= ~kRightHostStyleBit2;
}

// --- creation, names, the run log

TEST_F(RightColumnTest, ObjectsAreMadeOnceAndOwned)
{
    auto pane = Pane(Shanghai());
    CDrawRTickDetail* detail = pane->GetDetailTable();
    ASSERT_NE(nullptr, detail);
    EXPECT_EQ(detail, pane->GetDetailTable());
    EXPECT_EQ(pane.get(), static_cast<CZqBase*>(detail->owner));
    EXPECT_TRUE(host.IsRegistered(detail));
    // Two calls of the getter have left one object in the list.
    EXPECT_EQ(1u, pane->ownObjects.size());

    CCutStockTrend* trend = pane->GetTrendPane();
    ASSERT_NE(nullptr, trend);
    // The mask looks at two bits, 0x4000000 and 0x4000, and ignores the other styles. The index
    // pane below must have 0x80000 as well, which makes 0x4084000.
    EXPECT_EQ(0x4004000u, trend->GetStyle() & 0x4004000u);
    EXPECT_EQ(std::string("[商品-右小图势]"), std::string(trend->name));
    ASSERT_GT(trend->children.GetSize(), 0);
    auto* figure = static_cast<CZqBase*>(trend->children.GetAt(0));
    EXPECT_TRUE(host.IsRegistered(figure)) << "the trend pane's figures take answers too";
    // The figures of the trend pane must also be children of the bottom pane, besides being
    // registered with the host.
    bool child = false;
    for (INT_PTR i = 0; i < pane->children.GetSize(); ++i)
        child = child || pane->children.GetAt(i) == figure;
    EXPECT_TRUE(child);

    CCutStockTrend* index = pane->GetIndexTrendPane();
    ASSERT_NE(nullptr, index);
    EXPECT_EQ(0x4084000u, index->GetStyle() & 0x4084000u);
    ASSERT_NE(nullptr, index->GetStockRecord());
    // The index follows the market of the pane's stock: 600000 in Shanghai leads to 1A0001, and
    // the Shenzhen record below to a code that starts with 2A01.
    EXPECT_EQ(std::string("1A0001"), std::string(index->GetStockRecord()->key.GetCode()));
    auto shenzhen = Record(0x1201, "000001");
    auto other = Pane(shenzhen.get());
    ASSERT_NE(nullptr, other->GetIndexTrendPane()->GetStockRecord());
    EXPECT_EQ(std::string("2A01"), std::string(other->indexTrendPane->GetStockRecord()->key.GetCode()).substr(0, 4));
    EXPECT_EQ(pane->GetTrendPane(), trend);
    // GetTrendPane has been called twice by now, and the list still holds the pane once, in the
    // order of creation.
    EXPECT_EQ((std::vector<CCutStockTrend*>{trend, index}), pane->linkedObjects) << "each trend pane linked once";

    // The children's addresses are collected before the release, since the panes can't be asked
    // for them afterwards. From then on they are passed to IsRegistered as bare addresses and not
    // followed.
    std::vector<CZqBase*> trendChildren;
    for (CCutStockTrend* small : {trend, index})
        for (INT_PTR i = 0; i < small->children.GetSize(); ++i)
            trendChildren.push_back(static_cast<CZqBase*>(small->children.GetAt(i)));
    pane->ReleaseData();
    EXPECT_TRUE(pane->ownObjects.empty());
    EXPECT_TRUE(pane->linkedObjects.empty());
    EXPECT_EQ(nullptr, pane->detailTable);
    EXPECT_FALSE(host.IsRegistered(detail)) << "nothing released stays registered";
    // The page view paints what is registered: no freed child of a trend pane may stay there.
    for (CZqBase* gone : trendChildren)
        EXPECT_FALSE(host.IsRegistered(gone));
    {
        // This pane leaves the scope without ReleaseData, so the destructor has to do the
        // unregistering. Its children join the same list, and the loop below checks both sets.
        auto dropped = Pane(Shanghai());
        CCutStockTrend* small = dropped->GetTrendPane();
        for (INT_PTR i = 0; i < small->children.GetSize(); ++i)
            trendChildren.push_back(static_cast<CZqBase*>(small->children.GetAt(i)));
    }
    for (CZqBase* gone : trendChildren)
        EXPECT_FALSE(host.IsRegistered(gone)) << "a pane deleted without ReleaseData unregisters them too";
    // Three panes have been made on this host, one released and one deleted, and a single
    // kRightPageHtml command has come of it.
    EXPECT_EQ(1, host.CountCommand(kRightPageHtml));
}

// GetName gives the pane's own name; GetNameAt gives the name of what lies under a point, which
// needs a layout first, because the bounds are set there.
TEST_F(RightColumnTest, NamesAndPriceScale)
{
    auto pane = Pane(Shanghai());
    EXPECT_EQ(std::string("[个股-右小图基本信息]"), std::string(pane->GetName()));
    pane->SelectPage(kRightPagePrices);
    Lay(*pane, &host);
    const CRect price = pane->priceTable->bounds;
    EXPECT_EQ(std::string("[个股-右小图价]"), std::string(pane->GetNameAt(price.CenterPoint())));
    const CRect main = pane->mainTable->bounds;
    EXPECT_EQ(std::string(pane->mainTable->GetName()), std::string(pane->GetNameAt(main.CenterPoint())));
    // Neighbouring kinds can differ, such as 11 with 1000 and 12 with 1. A kind outside the known
    // ones, like -1, gets 1, so a price is left unscaled.
    for (int kind : {0, 2, 11, 22, 23, 26})
        EXPECT_EQ(1000, CCutRBottom::GetPriceScaleFactor(kind)) << kind;
    for (int kind : {1, 12, 21, 24, 25, 27, -1})
        EXPECT_EQ(1, CCutRBottom::GetPriceScaleFactor(kind)) << kind;
}

// A null stock must not stop the pane: it writes an error line, puts a record of its own in place,
// and then takes a mode and a layout like any other pane.
TEST_F(RightColumnTest, MissingStockWritesTheRunLogAndGoesOn)
{
    const OwnRunLog log;
    CCutRBottom pane(RECT{}, nullptr, &host);
    ASSERT_NE(nullptr, pane.stock);
    // The whole line is compared, with its file name, number and text, so a change to any of these
    // in the pane's error call has to be made here too.
    EXPECT_NE(std::string::npos, log.Text().find(std::string(FormatErrorLine("DrawBaseLib", "CutRBottom", 263, "出错了"))));
    pane.SetMode(3);
    EXPECT_EQ(kRightPageTicks, pane.page);
    const CRect whole(0, 0, 300, 600);
    EXPECT_EQ(1, pane.Layout(&whole, &host, 0));
}

// --- answers

TEST_F(RightColumnTest, AnswersReachEachOwnedObjectOnceLastFirst)
{
    auto pane = Pane(Shanghai());
    // The pane takes over the recorders with the push; ReleaseData below frees them. Pushed as 1,
    // 2, 3 they are reached as 3, 2, 1.
    for (int i = 1; i <= 3; ++i)
        pane->ownObjects.push_back(new AnswerRecorder(i));
    UpdateLog().clear();
    int answer = 0;
    pane->OnUpdate(&answer, &host);
    EXPECT_EQ((std::vector<int>{3, 2, 1}), UpdateLog());
    pane->ReleaseData();
    UpdateLog().clear();
    pane->OnUpdate(&answer, &host);
    EXPECT_TRUE(UpdateLog().empty());
}

// A chart object that counts the times it is painted.
class DrawCounter : public CZqDrawObj {
public:
    // A small rectangle inside the painted 300 x 600 area, so that its position gives no reason to
    // skip it.
    DrawCounter() : CZqDrawObj(RECT{0, 0, 50, 50}) {}
    void Draw(CDC*, const CRect&) override { ++draws; }
    int draws = 0;
};

// The page view paints the host's registered objects; the pane paints only the others, so a
// table is painted once either way.
TEST_F(RightColumnTest, PanePaintsOnlyWhatTheHostDoesNot)
{
    auto pane = Pane(Shanghai());
    auto* registeredOne = new DrawCounter;
    auto* loose = new DrawCounter;
    auto* hidden = new DrawCounter;
    // Hidden and not registered, so visibility is the sole reason why it isn't painted.
    hidden->SetVisible(false, nullptr);
    for (CZqBase* object : {static_cast<CZqBase*>(registeredOne), static_cast<CZqBase*>(loose),
                            static_cast<CZqBase*>(hidden)})
        pane->ownObjects.push_back(object);
    host.Register(registeredOne);
    CDC dc;
    // A memory device context will do for painting, so the test needs no window.
    dc.CreateCompatibleDC(nullptr);
    pane->Draw(&dc, CRect(0, 0, 300, 600));
    EXPECT_EQ(0, registeredOne->draws);
    EXPECT_EQ(1, loose->draws);
    EXPECT_EQ(0, hidden->draws);
    // Every table the pane makes with its host is registered there, the trend panes' figures too.
    pane->ChooseQuoteTables();
    for (CZqBase* object : pane->ownObjects)
        if (object != loose && object != hidden)
            EXPECT_TRUE(host.IsRegistered(object));
    // Once it is off the host's list, the same object is painted by the pane. The check is thus
    // made at each Draw and not when the object is created.
    host.Unregister(registeredOne);
    pane->Draw(&dc, CRect(0, 0, 300, 600));
    EXPECT_EQ(1, registeredOne->draws);
}

// Feeds noise under valid packet types to the objects of eight pages. It passes if nothing crashes
// and the page is still the last one chosen.
TEST_F(RightColumnTest, RandomAnswersThroughEveryObject)
{
    auto pane = Pane(Shanghai());
    // Each page makes objects of its own and they stay owned after the next choice, so the answers
    // below reach those of all eight.
    for (int id : {40001, 40002, 40003, 40004, 40045, 40024, 40028, 40047})
        pane->SelectPage(id);
    Lay(*pane, &host);
    // A fixed seed gives the same packets on every run, so a failure can be repeated.
    std::mt19937 random(80);
    for (int round = 0; round < 400; ++round) {
        // The size runs from 20 to 319 bytes. The minimum leaves room for the type at offset 0 and
        // the stock key at offset 8, which are written over the noise.
        std::vector<uint8_t> packet(20 + random() % 300);
        for (auto& b : packet)
            b = static_cast<uint8_t>(random());
        const uint16_t types[] = {0x0603, 0x0604, 0x0A06, 0x0201, 0x0B08, 0x0301};
        PutValue<uint16_t>(packet.data(), 0, types[round % 6]);
        // With the key of the pane's own stock the packet can't be put aside as meant for another
        // one; the counts and values after it stay random.
        PutValue<StockKey>(packet.data(), 8, Shanghai()->key);
        CommNotify notify{};
        notify.event = 4;
        notify.subKind = kCommComplete;
        notify.total = static_cast<int32_t>(packet.size());
        // Points into this round's buffer, which is gone when the round ends.
        notify.data = packet.data();
        pane->OnUpdate(&notify, &host);
    }
    EXPECT_EQ(kRightPageGauge, pane->page);
}

// --- modes and pages

TEST_F(RightColumnTest, ModesChooseTheFirstPage)
{
    auto pane = Pane(Shanghai());
    const CRect whole(0, 0, 300, 600);
    EXPECT_EQ(0, pane->Layout(&whole, &host, 0)) << "no page, no layout";
    EXPECT_TRUE(pane->ownObjects.empty());

    pane->SetMode(4);
    EXPECT_EQ(kRightPageTrend, pane->page);

    auto quotes = Pane(Shanghai());
    // Here the style is set on the pane itself. Without it, the same mode 17 leads to the tick
    // page, as the next pane shows.
    quotes->AddStyle(kRightQuotesOnly);
    quotes->SetMode(17);
    EXPECT_EQ(-1, quotes->page) << "mode 17 has no first page";

    auto ticks = Pane(Shanghai());
    ticks->SetMode(17);
    EXPECT_EQ(kRightPageTicks, ticks->page) << "then it switches to the details";
    ASSERT_NE(nullptr, ticks->detailTable);
    // Requests wait in a queue until they are flushed, so the tick request can't be looked for
    // before this.
    FlushPendingRequests();
    EXPECT_TRUE(FindSent(kRightTickRequest, ticks->detailTable->id).ok);

    host.embedded = true;
    auto embedded = Pane(Shanghai());
    embedded->SetMode(3);
    EXPECT_EQ(-1, embedded->mode) << "an embedded small view sets no mode";
    host.embedded = false;
}

// Choosing the current page again must cost neither a request nor a command to the host.
TEST_F(RightColumnTest, TheSamePageAgainDoesNothing)
{
    auto pane = Pane(Shanghai());
    pane->SelectPage(kRightPagePrices);
    FlushPendingRequests();
    // Shows that the first choice does send something; otherwise the empty list after the second
    // one would prove nothing.
    ASSERT_FALSE(RightSent().empty());
    RightSent().clear();
    const size_t commands = host.commands.size();
    EXPECT_EQ(0, pane->SelectPage(kRightPagePrices));
    FlushPendingRequests();
    EXPECT_TRUE(RightSent().empty());
    EXPECT_EQ(commands, host.commands.size());
}

// In an embedded host the tick page goes without a detail table, and just the page that shows the
// details alone has one. Neither sends a request.
TEST_F(RightColumnTest, EmbeddedHostShowsDetailsOnlyAlone)
{
    host.embedded = true;
    auto pane = Pane(Shanghai());
    pane->SelectPage(kRightPageTicks);
    Lay(*pane, &host);
    EXPECT_EQ(nullptr, pane->detailTable);
    EXPECT_EQ(nullptr, pane->secondTable);
    pane->SelectPage(kRightPageTicksAlone);
    Lay(*pane, &host);
    ASSERT_NE(nullptr, pane->detailTable);
    EXPECT_EQ(pane->detailTable, pane->secondTable);
    FlushPendingRequests();
    EXPECT_TRUE(RightSent().empty()) << "an embedded small view asks for nothing";
    host.embedded = false;
}

// A double click on the page's table maximises it, and another one brings back the very same
// bounds.
TEST_F(RightColumnTest, DoubleClickTwiceRestoresTheLayout)
{
    auto pane = Pane(Shanghai());
    pane->SelectPage(kRightPagePrices);
    Lay(*pane, &host);
    const CRect first = pane->priceTable->bounds;
    ASSERT_TRUE(pane->mainTable->IsVisible());
    // Taken from the normal layout and used for both clicks. The table grows upwards when
    // maximised, so the point still lies inside it.
    const CPoint inside = first.CenterPoint();
    EXPECT_EQ(0, pane->OnLButtonDblClk(0, inside.x, inside.y, 0));
    EXPECT_FALSE(pane->mainTable->IsVisible()) << "the maximised page hides the main table";
    EXPECT_LT(pane->priceTable->bounds.top, first.top);
    EXPECT_EQ(pane->titleTable->bounds.bottom + 1, pane->priceTable->bounds.top);
    pane->OnLButtonDblClk(0, inside.x, inside.y, 0);
    EXPECT_RECT(first, pane->priceTable->bounds);
    EXPECT_TRUE(pane->mainTable->IsVisible());

    const CPoint onMain = CRect(pane->mainTable->bounds).CenterPoint();
    // The main table returns 1 and handles the click itself, so the layout stays. A click on the
    // page's table returned 0 although it changed the layout.
    EXPECT_EQ(1, pane->OnLButtonDblClk(0, onMain.x, onMain.y, 0)) << "the basic-info table takes it";
    EXPECT_RECT(first, pane->priceTable->bounds);
}

// Commands 30198 and 30199 choose a language for the broker names, 1 and 2, and 30200 goes back to
// the codes. The page changes only if a broker page is showing, and it stays on its side, buy or
// sell.
TEST_F(RightColumnTest, BrokerNameCommands)
{
    auto hk = Record(0x2101, "00001");
    auto pane = Pane(hk.get());
    pane->SelectPage(kRightPageHKValue);
    // On the value page the command is taken and the language kept for later, but the page stays
    // and no name table is made.
    EXPECT_EQ(1, pane->OnCommand(30199, 0));
    EXPECT_EQ(kRightPageHKValue, pane->page);
    EXPECT_EQ(2, pane->brokerNameLanguage);
    EXPECT_EQ(nullptr, pane->hkBuyNameTable);

    pane->SelectPage(kRightPageBuyCodes);
    pane->OnCommand(30198, 0);
    EXPECT_EQ(kRightPageBuyNames, pane->page);
    EXPECT_EQ(1, pane->brokerNameLanguage);
    ASSERT_NE(nullptr, pane->hkBuyNameTable);
    // The name table takes over the language set by 30198 as its layout.
    EXPECT_EQ(1, pane->hkBuyNameTable->layout);
    pane->OnCommand(30200, 0);
    EXPECT_EQ(kRightPageBuyCodes, pane->page);
    pane->SelectPage(kRightPageSellCodes);
    pane->OnCommand(30199, 0);
    EXPECT_EQ(kRightPageSellNames, pane->page);
    // A number the pane doesn't know gives 0, so the caller can see that it was not handled.
    EXPECT_EQ(0, pane->OnCommand(30201, 0));
}

// The page view owns the HTML window, so the pane has to tell it by commands when to create, show
// and hide it: creation comes with SelectPage, the rest with Layout.
TEST_F(RightColumnTest, PageNoticesAndTheHtmlWindow)
{
    auto pane = Pane(Shanghai());
    pane->SelectPage(kRightPageHtml);
    EXPECT_EQ(1, host.htmlCreates);
    // Cleared after the page choice, so that what is found below was sent by the layout.
    host.commands.clear();
    Lay(*pane, &host);
    EXPECT_NE(host.commands.end(), std::find(host.commands.begin(), host.commands.end(), std::make_pair(kRightPageHtml, kHtmlShow)));
    EXPECT_EQ(nullptr, pane->mainTable);
    pane->SelectPage(kRightPageFinance);
    host.commands.clear();
    Lay(*pane, &host);
    EXPECT_NE(host.commands.end(), std::find(host.commands.begin(), host.commands.end(), std::make_pair(kRightPageHtml, kHtmlHide)));
    EXPECT_NE(host.commands.end(), std::find(host.commands.begin(), host.commands.end(), std::make_pair(kRightPageFinance, kRightPageFinance)));
    // The order book command comes without a notice, which the host notes as -999. The finance
    // page above sends its own id as the action.
    EXPECT_NE(host.commands.end(), std::find(host.commands.begin(), host.commands.end(), std::make_pair(kRightPageOrderBook, -999)));
    pane->SelectPage(kRightPageTicks);
    EXPECT_GT(host.CountCommand(kFloatingDetailCommand), 0);
}

// --- bands of a 300 x 600 pane

TEST_F(RightColumnTest, StandaloneBands)
{
    auto pane = Pane(Shanghai());
    pane->SelectPage(kRightPagePrices);
    Lay(*pane, &host);
    const CRect title = pane->titleTable->bounds;
    const CRect main = pane->mainTable->bounds;
    EXPECT_RECT(CRect(0, 0, 300, title.bottom), title);
    EXPECT_GT(title.bottom, 0);
    EXPECT_EQ(title.bottom, main.top) << "the main table under the title at its own height";
    EXPECT_GT(main.Height(), 0);
    EXPECT_LT(main.bottom, 600);
    EXPECT_RECT(CRect(0, main.bottom, 300, 600 - 1 - 3), pane->priceTable->bounds)
        << "page area less one pixel, the object less 3";

    pane->SelectPage(kRightPageTicks);
    Lay(*pane, &host);
    // The tick page starts at the same line as the price page, directly under the main table.
    EXPECT_EQ(main.bottom, pane->secondTable->bounds.top);

    pane->SelectPage(kRightPageCost);
    Lay(*pane, &host);
    // The cost page loses just the 3 pixels and ends at 597, while the price page also loses one
    // for the page area and ends at 596.
    EXPECT_RECT(CRect(0, title.bottom, 300, 597), pane->costPane->bounds) << "from the top, under the title";
    EXPECT_FALSE(pane->mainTable->IsVisible());

    // The word 0x3101 gets no main table, so the fund flow figure follows the title after a gap of
    // 20 pixels and ends at 596.
    auto other = Record(0x3101, "X00001");
    auto flow = Pane(other.get());
    flow->SelectPage(kRightPageFundFlow);
    Lay(*flow, &host);
    ASSERT_EQ(nullptr, flow->mainTable);
    EXPECT_RECT(CRect(0, flow->titleTable->bounds.bottom + 20, 300, 596), flow->fundFlowFigure->bounds);

    // This time the style is set on the host, and the pane follows it at the next layout.
    host.m_dwFlags |= kRightQuotesOnly;
    pane->SelectPage(kRightPagePrices);
    Lay(*pane, &host);
    EXPECT_EQ(600, pane->mainTable->bounds.bottom) << "quotes only: the main table fills the rest";
    EXPECT_EQ(0, CRect(pane->priceTable->bounds).Height()) << "the page area collapses";
    host.m_dwFlags &= ~kRightQuotesOnly;

    // The mode has to be in place before the page is chosen and laid out. The ten-level page hides
    // the title, so the main table starts at 0.
    pane->mode = 19;
    pane->SelectPage(kRightPageTenLevelB);
    Lay(*pane, &host);
    EXPECT_FALSE(pane->titleTable->IsVisible());
    EXPECT_EQ(0, pane->mainTable->bounds.top);
}

// In an embedded host there is no title band. The lone detail table is set in by one pixel, from 0
// and 300 to 1 and 299, while the quote table takes the full width and the cost pane still gives
// up 3 pixels at the bottom.
TEST_F(RightColumnTest, EmbeddedBands)
{
    host.embedded = true;
    auto pane = Pane(Shanghai());
    pane->SelectPage(kRightPageTicksAlone);
    Lay(*pane, &host);
    EXPECT_EQ(nullptr, pane->titleTable) << "no title band";
    ASSERT_NE(nullptr, pane->secondTable);
    EXPECT_EQ(1, pane->secondTable->bounds.left) << "the pane less one pixel";
    EXPECT_EQ(1, pane->secondTable->bounds.top);
    EXPECT_EQ(299, pane->secondTable->bounds.right);
    pane->SelectPage(kRightPageQuote);
    Lay(*pane, &host);
    ASSERT_NE(nullptr, pane->mainTable);
    EXPECT_EQ(0, pane->mainTable->bounds.left) << "the whole pane";
    EXPECT_EQ(0, pane->mainTable->bounds.top);
    EXPECT_EQ(300, pane->mainTable->bounds.right);
    pane->SelectPage(kRightPageCost);
    Lay(*pane, &host);
    EXPECT_RECT(CRect(0, 0, 300, 597), pane->costPane->bounds);
    host.embedded = false;
}

// --- requests

TEST_F(RightColumnTest, TickRequestBytes)
{
    auto pane = Pane(Shanghai());
    pane->SelectPage(kRightPageTicks);
    Lay(*pane, &host);
    CDrawRTickDetail* detail = pane->secondTable;
    ASSERT_NE(nullptr, detail);
    // Pairs of visible rows and rows asked for. From 2 up the request asks for two more than are
    // visible, so 2 gives 4 and 10 gives 12; with 0 or 1 it asks for 18.
    for (auto [visible, rows] : {std::pair{0, 18}, std::pair{1, 18}, std::pair{2, 4}, std::pair{10, 12}}) {
        detail->rowsPerGroup = visible;
        int16_t length = 0;
        // The result is an array the caller must delete, and its size comes back through length.
        // The first argument, 0x37, reappears as byte 2 of the packet.
        std::unique_ptr<uint8_t[]> p(pane->BuildRequest(0x37, &length, 40001, nullptr));
        ASSERT_NE(nullptr, p);
        ASSERT_EQ(36, length);
        EXPECT_EQ(0x0603, ValueAt<uint16_t>(p.get(), 0));
        EXPECT_EQ(0x37, p[2]);
        EXPECT_EQ(0, p[3]);
        EXPECT_EQ(detail->id, ValueAt<int32_t>(p.get(), 4)) << "the requester is the table's id";
        EXPECT_TRUE(ValueAt<StockKey>(p.get(), 8) == Shanghai()->key);
        EXPECT_EQ(2, ValueAt<uint16_t>(p.get(), 16));
        EXPECT_EQ(0, ValueAt<uint16_t>(p.get(), 18));
        EXPECT_TRUE(ValueAt<StockKey>(p.get(), 20) == Shanghai()->key);
        EXPECT_EQ(rows, ValueAt<uint16_t>(p.get(), 28)) << visible;
        // With the row count at 28 and these six zero bytes the packet comes to 36.
        EXPECT_EQ(std::vector<uint8_t>(6, 0), std::vector<uint8_t>(p.get() + 30, p.get() + 36));
    }

    pane->SelectPage(kRightPageTicksB);
    int16_t length = 0;
    // The second tick page uses another packet type of the same length, and the requester is now
    // the other detail table, so the answer finds its way to it.
    std::unique_ptr<uint8_t[]> b(pane->BuildRequest(5, &length, 0, nullptr));
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(36, length);
    EXPECT_EQ(0x0B08, ValueAt<uint16_t>(b.get(), 0));
    EXPECT_EQ(pane->detailTableB->id, ValueAt<int32_t>(b.get(), 4));
}

// In display mode 2 the tick request turns into type 0x0604 with 44 bytes and carries a date. The
// date comes from the day record of the host's active pane and is 0 when there is no such pane.
TEST_F(RightColumnTest, HistoryTickRequestCarriesThePastDay)
{
    auto pane = Pane(Shanghai());
    pane->SelectPage(kRightPageTicks);
    host.SetDisplayMode(2);
    CCutStockTrend past(nullptr, CRect(0, 0, 300, 200), &host, 0x3000, Shanghai());
    for (int32_t date : {0, 20070302}) {
        // The host keeps a plain pointer to a local pane, which is why it is reset before that
        // pane is released.
        host.activePane = date != 0 ? &past : nullptr;
        past.dayRecord.date = date;
        int16_t length = 0;
        std::unique_ptr<uint8_t[]> p(pane->BuildRequest(9, &length, 40001, nullptr));
        ASSERT_NE(nullptr, p);
        ASSERT_EQ(44, length);
        EXPECT_EQ(0x0604, ValueAt<uint16_t>(p.get(), 0));
        EXPECT_EQ(3, ValueAt<uint16_t>(p.get(), 16));
        EXPECT_TRUE(ValueAt<StockKey>(p.get(), 20) == Shanghai()->key);
        EXPECT_EQ(-1, ValueAt<int16_t>(p.get(), 28));
        EXPECT_EQ(0, ValueAt<uint16_t>(p.get(), 30));
        EXPECT_EQ(date, ValueAt<int32_t>(p.get(), 32));
    }
    host.activePane = nullptr;
    host.SetDisplayMode(0);
    past.ReleaseData();
}

// One call can yield several packets: the tick packet is the return value, and the others are
// added to the lists, the main table's first.
TEST_F(RightColumnTest, MainPacketFirstAndHongKongPush)
{
    auto hk = Record(0x2101, "00001");
    auto pane = Pane(hk.get());
    pane->SelectPage(kRightPageTicks);
    DispatchArgs lists(3);
    int16_t length = 0;
    std::unique_ptr<uint8_t[]> tick(pane->BuildRequest(3, &length, kRightPageQuote, &lists));
    ASSERT_NE(nullptr, tick);
    EXPECT_EQ(0x0603, ValueAt<uint16_t>(tick.get(), 0));
    ASSERT_EQ(2u, lists.packets.size());
    EXPECT_EQ(pane->mainTable->id, ValueAt<int32_t>(lists.packets[0], 4)) << "the main table's packet first";
    // The push packet has the stock key at offset 20 and ends with it, so it is 28 bytes long.
    EXPECT_EQ(28, lists.lengths[1]);
    EXPECT_EQ(0x0A06, ValueAt<uint16_t>(lists.packets[1], 0));
    EXPECT_EQ(1, ValueAt<uint16_t>(lists.packets[1], 16));
    EXPECT_EQ(pane->secondTable->id, ValueAt<int32_t>(lists.packets[1], 4));
    EXPECT_TRUE(ValueAt<StockKey>(lists.packets[1], 20) == hk->key);

    // On the quote page the main table asks once, not twice.
    pane->SelectPage(kRightPageQuote);
    DispatchArgs again(4);
    std::unique_ptr<uint8_t[]> none(pane->BuildRequest(4, &length, kRightPageQuote, &again));
    // A null result doesn't mean that nothing is asked: the main table's packet is in the list.
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ(1u, again.packets.size());
}

TEST_F(RightColumnTest, PageRequestsGoOutWithoutPushRegistrations)
{
    auto pane = Pane(Shanghai());
    pane->SelectPage(kRightPageTicks);
    FlushPendingRequests();
    const Found tick = FindSent(kRightTickRequest, pane->detailTable->id);
    ASSERT_TRUE(tick.ok);
    const Found main = FindSent(0x0201, pane->mainTable->id);
    ASSERT_TRUE(main.ok);
    // Offsets can be compared only within one composite, so this has to hold before the order is
    // checked.
    EXPECT_EQ(main.composite, tick.composite);
    EXPECT_LT(main.at, tick.at) << "the main table's packet goes first";
    EXPECT_FALSE(FindSent(0x0A01, 0).ok) << "flags 0x801: no push registrations";
}

TEST_F(RightColumnTest, FundFlowRequestsAreSentAtOnce)
{
    auto pane = Pane(Shanghai());
    pane->SelectPage(kRightPageFundFlow);
    // Cleared after the page choice and with no flush before the check, so what is found was sent
    // during the layout.
    RightSent().clear();
    Lay(*pane, &host);
    EXPECT_FALSE(RightSent().empty()) << "sent without waiting for the timer";
    FlushPendingRequests();
}

// --- the pane group

TEST_F(RightColumnTest, GroupKindSavedAndChosenAgain)
{
    CCutRMainManager saved(6, Shanghai(), &host);
    EXPECT_EQ(3, saved.groupKind) << "an ordinary stock gets the bottom pane";
    // Forces a kind that the constructor has just refused for this stock, so that the archive
    // holds a wrong one.
    saved.groupKind = 6;
    const std::vector<uint8_t> bytes = ArchiveBytes([&](CArchive& ar) { saved.Serialize(ar); });
    CCutRMainManager read;
    // The host isn't set by the default constructor used here, so it is given before the load,
    // which makes the pane.
    read.host = &host;
    ASSERT_EQ(0, LoadArchive(bytes, [&](CArchive& ar) { read.Serialize(ar); }));
    ASSERT_NE(nullptr, read.GetRBottom());
    EXPECT_EQ(static_cast<CCutBase*>(read.GetRBottom()), read.currentPane);
    EXPECT_EQ(3, read.GetRBottom()->mode);

    StockEntry* index = Find(0x1100, "1A0001");
    CCutRMainManager indexGroup(17, index, &host);
    const std::vector<uint8_t> indexBytes = ArchiveBytes([&](CArchive& ar) { indexGroup.Serialize(ar); });
    CCutRMainManager indexRead;
    indexRead.host = &host;
    ASSERT_EQ(0, LoadArchive(indexBytes, [&](CArchive& ar) { indexRead.Serialize(ar); }));
    EXPECT_EQ(17, indexRead.groupKind);
    // For an index, kind 17 survives the load but brings no pane; ShowPage has to be called to
    // make the bottom pane.
    EXPECT_EQ(nullptr, indexRead.currentPane);
    indexRead.ShowPage(17);
    EXPECT_EQ(static_cast<CCutBase*>(indexRead.GetRBottom()), indexRead.currentPane);
}

// Walks one group through its panes. An index gets panes of its own for kinds 5 and 7, while kind
// 4 and the bottom pages bring in the bottom pane.
TEST_F(RightColumnTest, GroupIndexPanesAndBottomPages)
{
    StockEntry* index = Find(0x1100, "1A0001");
    CCutRMainManager group(5, index, &host);
    EXPECT_NE(nullptr, group.indexTrendGroupPane);
    EXPECT_EQ(group.indexTrendGroupPane, group.currentPane);
    host.m_dwFlags |= kRightHostStyleBit2;
    group.ShowPage(5);
    ASSERT_NE(nullptr, group.indexDetailGroupPane);
    EXPECT_EQ(group.indexDetailGroupPane, group.currentPane) << "style bit 2 shows the kind-6 pane";
    // This page leaves the group with no current pane at all; the next choice of a page brings the
    // bottom pane in.
    EXPECT_EQ(0, group.SwitchBottomPage(40009));
    EXPECT_EQ(nullptr, group.currentPane);
    group.SwitchBottomPage(kRightPageTicksAlone);
    EXPECT_EQ(static_cast<CCutBase*>(group.GetRBottom()), group.currentPane);
    EXPECT_EQ(kRightPageTicksAlone, group.GetRBottom()->page);
    host.m_dwFlags &= ~kRightHostStyleBit2;
    group.ShowPage(4);
    // Kind 4 sets the flag and kind 7 clears it again.
    EXPECT_TRUE(group.lastRefreshDetail);
    EXPECT_EQ(4, group.GetRBottom()->mode);
    group.ShowPage(7);
    EXPECT_FALSE(group.lastRefreshDetail);
    EXPECT_EQ(group.indexDetailGroupPaneB, group.currentPane);
    group.ShowPage(17);
    group.SwitchBottomPage(kRightPageIndex);
    EXPECT_EQ(group.GetRBottom()->indexTrendPane, group.GetBottomPageObject(kRightPageIndex));
}

// An index group of kind 17 has no pane until ShowPage, and a call in that state must give a
// harmless answer instead of following a null pointer.
TEST_F(RightColumnTest, GroupWithoutPaneAnswersNeutral)
{
    StockEntry* index = Find(0x1100, "1A0001");
    CCutRMainManager group(17, index, &host);
    ASSERT_EQ(nullptr, group.currentPane);
    // Starts at 7 so that the check below can tell a length set to 0 from one left alone.
    int16_t length = 7;
    EXPECT_EQ(nullptr, group.BuildRequest(0, 1, &length, 40000, 0, 0, 0));
    EXPECT_EQ(0, length);
    // The menu id answers -1 for none, where most of the other calls answer 0.
    EXPECT_EQ(-1, group.GetMenuId(0, 0, 0));
    EXPECT_EQ(nullptr, group.GetStockRecord());
    EXPECT_EQ(0, group.OnLButtonDown(0, 5, 5, 0));
    EXPECT_EQ(0, group.OnLButtonDblClk(0, 5, 5, 0));
    EXPECT_EQ(0, group.OnRButtonUp(0, 5, 5, 0, 0));
    EXPECT_EQ(0, group.OnMouseWheel(0, 120, 5, 5));
    EXPECT_EQ(0, group.HoverTest(0, 5, 5));
    EXPECT_EQ(0, group.OnCommand(30199, 0));
    EXPECT_EQ(nullptr, group.GetSourceObject());
    EXPECT_EQ(nullptr, group.LookupItem(0, 0));
    EXPECT_EQ(0, group.SetStock(index));
    EXPECT_EQ(1, group.AttachHost(&host, 1));
    EXPECT_EQ(0, group.CompareStock(index)) << "no current stock";
    const size_t before = host.redraws.size();
    const CRect rect(0, 0, 300, 600);
    EXPECT_EQ(1, group.Layout(&rect, &host, 0));
    // The layout succeeds and still asks the host for a redraw, though there is no pane to lay
    // out.
    EXPECT_GT(host.redraws.size(), before);
}

// The sign tells where the given stock lies relative to the group's: 600001 against 600000 gives
// 1, and 599999 gives -1. The market word counts before the code.
TEST_F(RightColumnTest, CompareStockOrdersKeysBytewise)
{
    CCutRMainManager group(3, Shanghai(), &host);
    struct Case {
        MarketType word;
        const char* code;
        int order;
    };
    // 0x1200 is above 0x1101 as a number but below it in byte order (00 12 against 01 11).
    const Case cases[] = {{0x1101, "600000", 0}, {0x1101, "600001", 1}, {0x1101, "599999", -1},
                          {0x1201, "600000", 1}, {0x1200, "600000", -1}, {0x1001, "600000", -1}};
    for (const Case& c : cases) {
        auto other = Record(c.word, c.code);
        EXPECT_EQ(c.order, group.CompareStock(other.get())) << c.code << " " << c.word;
    }
    // A null stock gives 0 just like an equal one, so the caller can't tell the two apart by the
    // result.
    EXPECT_EQ(0, group.CompareStock(nullptr));
}

// What the group is told must reach the bottom pane and the objects inside it: answers, bounds and
// a new stock.
TEST_F(RightColumnTest, GroupForwardsAnswersAndStock)
{
    CCutRMainManager group(3, Shanghai(), &host);
    CCutRBottom* bottom = group.GetRBottom();
    ASSERT_NE(nullptr, bottom);
    bottom->ownObjects.push_back(new AnswerRecorder(7));
    UpdateLog().clear();
    int answer = 0;
    group.OnUpdate(&answer, &host);
    EXPECT_EQ(std::vector<int>{7}, UpdateLog());
    const CRect rect(0, 0, 300, 600);
    group.SetBounds(&rect, &host);
    EXPECT_EQ(rect, CRect(bottom->bounds));

    StockEntry* other = Find(0x1101, "600004");
    host.commands.clear();
    group.SetStock(other);
    EXPECT_EQ(std::string("600004"), std::string(bottom->stock->key.GetCode()));
    // SetStock also writes the code into the shared public data, outside the group and its panes.
    EXPECT_EQ(std::string("600004"), std::string(GetPublicData()->m_researchStockCode));
    EXPECT_FALSE(host.commands.empty()) << "the host hears of the page";
    host.commands.clear();
    group.SetStock(other);
    EXPECT_TRUE(host.commands.empty()) << "the same 52 bytes again change nothing";
    // The title table made earlier must show the new stock too; it is not enough that the pane's
    // own pointer changes.
    EXPECT_EQ(std::string("600004"), std::string(bottom->titleTable->GetStockRecord()->key.GetCode()));
}

// A cost pane whose cost query answers a source of its own.
int g_costSource[3];
class CostPaneDouble : public CZqDrawObj {
public:
    explicit CostPaneDouble(int pageVariant) : variant(pageVariant) {}
    // Just the address counts: each variant answers a different element, so a test can see which
    // pane a stored source came from.
    void* LookupItem(WPARAM page, LPARAM) override { return page == kRightPageCost ? &g_costSource[variant] : nullptr; }
    int variant;
};
CZqDrawObj* MakeCostDouble(int variant, int, CZqView*) { return new CostPaneDouble(variant); }

TEST_F(RightColumnTest, CostPanesStoreTheirSourcesAndAnswerThePageView)
{
    // The maker is shared by the whole process. It has to be set before the first cost page makes
    // its pane, and is taken back at the end so that later tests don't get doubles.
    SetCostPaneMaker(MakeCostDouble);
    auto pane = Pane(Shanghai());
    pane->SelectPage(kRightPageDealerCost);
    Lay(*pane, &host);
    // The dealer page uses variant 1 and slot 1, the plain cost page 0 and 0. Slot 0 stays empty
    // until its page has been shown.
    EXPECT_EQ(&g_costSource[1], GetRightCostSource(&data, 1));
    EXPECT_EQ(nullptr, GetRightCostSource(&data, 0));
    EXPECT_EQ(pane->dealerCostPane, pane->activePageObject);
    pane->SelectPage(kRightPageCost);
    Lay(*pane, &host);
    EXPECT_EQ(&g_costSource[0], GetRightCostSource(&data, 0));
    EXPECT_EQ(&g_costSource[0], pane->GetPageObject(kRightPageCost));
    EXPECT_EQ(nullptr, pane->GetPageObject(kRightPageIndex)) << "the index pane only on its page";
    {
        // Sources are kept per data object: the same slot of a second object holds its own value,
        // and the end of that object leaves the first one's entry as it was.
        MainDataObject gone;
        SetRightCostSource(&gone, 0, &g_costSource[2]);
        EXPECT_EQ(&g_costSource[2], GetRightCostSource(&gone, 0));
    }
    EXPECT_EQ(&g_costSource[0], GetRightCostSource(&data, 0));
    SetCostPaneMaker(nullptr);
}
}  // namespace
