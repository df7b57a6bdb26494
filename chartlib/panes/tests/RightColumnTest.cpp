// The right-hand column: the bottom pane's choice of tables, its pages, bands and requests,
// and the pane group that shows it or an index pane.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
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
#include "chartlib/quotepanels/DrawRHKBrokerQueue.h"
#include "chartlib/quotepanels/DrawRPriceVolume.h"
#include "chartlib/quotepanels/DrawRStockTitle.h"
#include "chartlib/quotepanels/DrawRTickDetail.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RunLog.h"
#include "shared/market/tests/MarketFixture.h"

namespace {

struct SentComposite {
    std::vector<uint8_t> bytes;
    uint32_t flags;
};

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
    RightTestHost() : PlainHost(CRect(0, 0, 300, 600)) {}
    int IsEmbeddedView() const override { return embedded ? 1 : 0; }
    int ChartCommand(int command, LPARAM param) override
    {
        const auto* notice = reinterpret_cast<const PageNotice*>(param);
        commands.push_back({command, notice != nullptr ? notice->action : -999});
        if (command == kRightPageHtml && notice != nullptr && notice->action == kHtmlCreate)
            ++htmlCreates;
        return 0;
    }
    int CountCommand(int command) const
    {
        return static_cast<int>(std::count_if(commands.begin(), commands.end(),
                                              [&](const auto& c) { return c.first == command; }));
    }
    bool embedded = false;
    int htmlCreates = 0;
    std::vector<std::pair<int, int>> commands;
};

// A chart object that notes the answers it takes, in one log for all of them.
std::vector<int>& UpdateLog()
{
    static std::vector<int> log;
    return log;
}
class AnswerRecorder : public CZqDrawObj {
public:
    explicit AnswerRecorder(int tag) : mark(tag) {}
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
    auto entry = std::make_unique<StockEntry>();
    entry->key = FixtureKey(word, code);
    std::strncpy(entry->name, name, sizeof(entry->name));
    return entry;
}

class RightColumnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FlushPendingRequests();
        SetDataRequestSender(RecordRightComposite);
        RightSent().clear();
        FreeAllMarkets();
        RegisterFixtureMarkets();
        RegisterMarketInfo(BuildMarket(0x2100, 20070305, {{"主板", 0x2101, 1000, 3, {{"00001", "长和", "CH", 0}}}}));
        host.SetDataObject(&data);
        if (GetPublicData()->FindColorItem(4) == nullptr)
            GetPublicData()->LoadDefaults();
        savedStyle = GetPublicData()->TestStyleFlags(-1);
        GetPublicData()->SetStyleFlags(0);
    }
    void TearDown() override
    {
        GetPublicData()->SetStyleFlags(savedStyle);
        FlushPendingRequests();
        SetDataRequestSender(nullptr);
        host.SetDataObject(nullptr);
        FreeAllMarkets();
    }
    StockEntry* Find(MarketType word, const char* code)
    {
        const StockKey key = FixtureKey(word, code);
        return FindStock(&key, false);
    }
    StockEntry* Shanghai() { return Find(0x1101, "600000"); }
    std::unique_ptr<CCutRBottom> Pane(const StockEntry* stock)
    {
        return std::make_unique<CCutRBottom>(RECT{}, stock, &host);
    }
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
        host.m_dwFlags = c.hostBit2 ? (host.m_dwFlags | kRightHostStyleBit2) : (host.m_dwFlags & ~kRightHostStyleBit2);
        auto stock = Record(c.word, "T00001");
        auto pane = Pane(stock.get());
        pane->mode = c.mode;
        pane->page = kRightPageTicks;
        pane->ChooseQuoteTables();
        EXPECT_EQ(c.main(*pane), static_cast<CZqBase*>(pane->mainTable));
        EXPECT_EQ(c.detail(*pane), static_cast<CZqBase*>(pane->secondTable));
        if (c.detail(*pane) == nullptr)
            EXPECT_EQ(nullptr, pane->detailTable) << "the detail table is refused for the group";
        else
            EXPECT_NE(nullptr, pane->secondTable);
    }
    host.m_dwFlags &= ~kRightHostStyleBit2;
}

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
    ASSERT_NE(nullptr, futures->GetFuturesDetailTable());
    EXPECT_EQ(3, futures->futuresDetailTable->ListKind());
}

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
    EXPECT_EQ(1u, pane->ownObjects.size());

    CCutStockTrend* trend = pane->GetTrendPane();
    ASSERT_NE(nullptr, trend);
    EXPECT_EQ(0x4004000u, trend->GetStyle() & 0x4004000u);
    EXPECT_EQ(std::string("[商品-右小图势]"), std::string(trend->name));
    ASSERT_GT(trend->children.GetSize(), 0);
    auto* figure = static_cast<CZqBase*>(trend->children.GetAt(0));
    EXPECT_TRUE(host.IsRegistered(figure)) << "the trend pane's figures take answers too";
    bool child = false;
    for (INT_PTR i = 0; i < pane->children.GetSize(); ++i)
        child = child || pane->children.GetAt(i) == figure;
    EXPECT_TRUE(child);

    CCutStockTrend* index = pane->GetIndexTrendPane();
    ASSERT_NE(nullptr, index);
    EXPECT_EQ(0x4084000u, index->GetStyle() & 0x4084000u);
    ASSERT_NE(nullptr, index->GetStockRecord());
    EXPECT_EQ(std::string("1A0001"), std::string(index->GetStockRecord()->key.GetCode()));
    auto shenzhen = Record(0x1201, "000001");
    auto other = Pane(shenzhen.get());
    ASSERT_NE(nullptr, other->GetIndexTrendPane()->GetStockRecord());
    EXPECT_EQ(std::string("2A01"), std::string(other->indexTrendPane->GetStockRecord()->key.GetCode()).substr(0, 4));

    pane->ReleaseData();
    EXPECT_TRUE(pane->ownObjects.empty());
    EXPECT_EQ(nullptr, pane->detailTable);
    EXPECT_FALSE(host.IsRegistered(detail)) << "nothing released stays registered";
    EXPECT_EQ(1, host.CountCommand(kRightPageHtml));
}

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
    for (int kind : {0, 2, 11, 22, 23, 26})
        EXPECT_EQ(1000, CCutRBottom::GetPriceScaleFactor(kind)) << kind;
    for (int kind : {1, 12, 21, 24, 25, 27, -1})
        EXPECT_EQ(1, CCutRBottom::GetPriceScaleFactor(kind)) << kind;
}

TEST_F(RightColumnTest, MissingStockWritesTheRunLogAndGoesOn)
{
    CCutRBottom pane(RECT{}, nullptr, &host);
    ASSERT_NE(nullptr, pane.stock);
    std::ifstream log(std::string(GetRunLogPath()), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, text.rfind(std::string(FormatErrorLine("DrawBaseLib", "CutRBottom", 263, "出错了"))));
    pane.SetMode(3);
    EXPECT_EQ(kRightPageTicks, pane.page);
    const CRect whole(0, 0, 300, 600);
    EXPECT_EQ(1, pane.Layout(&whole, &host, 0));
}

// --- answers

TEST_F(RightColumnTest, AnswersReachEachOwnedObjectOnceLastFirst)
{
    auto pane = Pane(Shanghai());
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

TEST_F(RightColumnTest, RandomAnswersThroughEveryObject)
{
    auto pane = Pane(Shanghai());
    for (int id : {40001, 40002, 40003, 40004, 40045, 40024, 40028, 40047})
        pane->SelectPage(id);
    Lay(*pane, &host);
    std::mt19937 random(80);
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> packet(20 + random() % 300);
        for (auto& b : packet)
            b = static_cast<uint8_t>(random());
        const uint16_t types[] = {0x0603, 0x0604, 0x0A06, 0x0201, 0x0B08, 0x0301};
        PutValue<uint16_t>(packet.data(), 0, types[round % 6]);
        PutValue<StockKey>(packet.data(), 8, Shanghai()->key);
        CommNotify notify{};
        notify.event = 4;
        notify.subKind = kCommComplete;
        notify.total = static_cast<int32_t>(packet.size());
        notify.data = packet.data();
        pane->OnUpdate(&notify, &host);
    }
    EXPECT_EQ(kRightPageGauge, pane->page);
}

}  // namespace
