// The minute pane: its defaults and maker, the layout and painter flags of its lower kinds,
// the request bytes of every mode, and the security changes.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "StockTrendFixture.h"
#include "chartlib/objects/DividerBar.h"
#include "chartlib/objects/DrawTBuySellForce.h"
#include "chartlib/objects/DrawTOpenInterest.h"
#include "chartlib/objects/DrawTOverlayTrend.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/DrawTVolumeRatio.h"
#include "chartlib/objects/PaneFactory.h"
#include "shared/market/MarketTablesLock.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"

namespace {
using TrendLayoutTest = StockTrendTest;
using TrendRequestTest = StockTrendTest;
using TrendStockTest = StockTrendTest;

// A figure without a painter reads as 0, so a check that bits are clear also passes for it, while
// a check that bits are set fails.
uint32_t Flags(CZqMinuteFigure* figure)
{
    return figure->GetPainter() != nullptr ? figure->GetPainter()->GetFlags() : 0;
}

// A 28-byte request as the pane writes it.
std::vector<uint8_t> Plain(uint16_t type, uint8_t sequence, int32_t requester, const StockKey& key)
{
    // Offsets 3, 18 and 19 stay zero. The tests compare whole packets, so a stray byte there fails
    // them as much as a wrong type or key does.
    std::vector<uint8_t> p(28, 0);
    std::memcpy(p.data(), &type, 2);
    p[2] = sequence;
    std::memcpy(p.data() + 4, &requester, 4);
    std::memcpy(p.data() + 8, &key, 8);
    const int16_t one = 1;
    std::memcpy(p.data() + 16, &one, 2);
    std::memcpy(p.data() + 20, &key, 8);
    return p;
}

// Takes over the packet: it is copied and then freed with delete[], so the caller must not touch
// the pointer again. The length must not exceed what was allocated.
std::vector<uint8_t> Bytes(const uint8_t* packet, int length)
{
    std::vector<uint8_t> out(packet, packet + length);
    delete[] packet;
    return out;
}

// Writes just the type, sequence and key into a zeroed packet, leaving the requester at 0. The
// tests tell this packet from the pane's own by its type. The array comes from new[], like the
// packets that Bytes frees.
uint8_t* InfoRequest(const StockKey* key, uint8_t sequence, int16_t* length, int type, LPCSTR, LPCSTR)
{
    auto* p = new uint8_t[28]();
    const auto t = static_cast<uint16_t>(type);
    std::memcpy(p, &t, 2);
    p[2] = sequence;
    if (key != nullptr)
        std::memcpy(p + 8, key, 8);
    *length = 28;
    return p;
}
}  // namespace

// The pane is made through its runtime class name, with no host, area or stock given, so these are
// the values that hold before anything is set.
TEST(CutStockTrend, CreatedByNameWithItsDefaults)
{
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CCutStockTrend"));
    auto* pane = dynamic_cast<CCutStockTrend*>(made.get());
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(1, pane->IsChartObject());
    EXPECT_EQ(240, pane->pointsPerDay);
    EXPECT_EQ(100, pane->volumeUnit);
    EXPECT_EQ(1000.0f, pane->priceUnit);
    EXPECT_EQ(2, pane->priceDecimals);
    EXPECT_EQ(2, pane->pastDays);
    // The unary plus yields a temporary, so EXPECT_EQ binds its reference to a copy and not to the
    // record's member itself.
    EXPECT_EQ(241, +pane->dayRecord.minuteCount);
    EXPECT_EQ(0, +pane->dayRecord.date);
    EXPECT_EQ(48, pane->lowerKind);
    EXPECT_EQ(-1, pane->cursorIndex);
    EXPECT_EQ(-1, pane->pageIndex);
    EXPECT_EQ(-1, pane->lastMouse[0].x);
    EXPECT_EQ(-1, pane->lastMouse[1].y);
    EXPECT_EQ(nullptr, pane->trendFigure);
    EXPECT_EQ(0, pane->figures.GetSize());
    EXPECT_NE(nullptr, pane->dataSource);
}

// Goes through the host's slot instead of MakePane, so the registered maker is tested too. The
// maker has to be installed before the host opens the pane.
TEST_F(StockTrendTest, TheHostsTrendSlotMakesTheMinutePane)
{
    InstallStockTrendPane();
    ASSERT_EQ(1, host.OpenTrendPane(Stock()));
    auto* pane = dynamic_cast<CCutStockTrend*>(host.OwnPane(kPaneTrend));
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(6, pane->figures.GetSize());
    EXPECT_EQ(2, pane->dividers.GetSize());
    EXPECT_EQ(pane->trendFigure, pane->GetMainFigure());
    EXPECT_EQ(CString("[分时走势]"), pane->trendFigure->GetName());
    ASSERT_NE(nullptr, pane->stock);
    EXPECT_EQ(Stock()->key, pane->stock->key);
    EXPECT_EQ(241, pane->pointCapacity);
    ASSERT_NE(nullptr, pane->FindChildById(kTrendDividerUpper));
    ASSERT_NE(nullptr, pane->FindChildById(kTrendDividerLower));
    EXPECT_EQ(2, pane->FindChildById(kTrendDividerUpper)->data1);
    EXPECT_EQ(2, pane->FindChildById(kTrendDividerLower)->data2);
    // The host copies the next record in before it sets it: the pane still starts over.
    Fill(*pane, 5, 10000, 1);
    ASSERT_EQ(1, host.OpenTrendPane(Find(0x1101, "600004")));
    // The second opening reuses the pane, so a stale chart would show here if the change of
    // security did not clear it.
    EXPECT_EQ(pane, host.OwnPane(kPaneTrend));
    EXPECT_EQ(Find(0x1101, "600004")->key, pane->stock->key);
    EXPECT_EQ(0, pane->pointCount);
    // 600004 has a reference price of 8000 where the first stock has 10000, so this value proves
    // that the new record was read.
    EXPECT_EQ(8000, pane->referencePrice);
    host.ReleaseAll();
}

TEST(SeriesColorMap, LinesByIdWithTheirOwnValues)
{
    SeriesColorMap map;
    map.AddKeys({26, 0, 40, -1, 26}, 5);
    // Of the five ids given, 0 and 26 are kept: 40 and -1 are refused, the second 26 adds nothing,
    // and the keys come back in ascending order.
    EXPECT_EQ((std::vector<int>{0, 26}), map.CollectKeys());
    ASSERT_EQ(5u, map.Find(0)->values.size());
    // Written at the last of the five places before the resize to 8, so that the next checks show
    // growth keeping the old values.
    map.Find(26)->values[4] = 9;
    map.ResizeAll(8);
    EXPECT_EQ(9, map.Find(26)->values[4]);
    EXPECT_EQ(8u, map.Find(26)->values.size());
    ASSERT_EQ(2u, map.GetExtraLines()->size());
    // The extra lines hold raw pointers into the value vectors. A resize can move a vector's
    // storage, so the pointers must be renewed with it or they would dangle.
    EXPECT_EQ(map.Find(26)->values.data(), map.GetExtraLines()->at(26)->values);
    map.ClearValues();
    EXPECT_EQ(0, map.Find(26)->values[4]);
    EXPECT_TRUE(map.Remove(0));
    EXPECT_FALSE(map.Remove(0));
    // Removing an id must drop its extra line as well, since that line points into the values that
    // go with the id.
    EXPECT_EQ(1u, map.GetExtraLines()->size());
}

TEST_F(StockTrendTest, HistoryPageNamesTheTrendAndFuturesOpenWithOpenInterest)
{
    // The page type is set before the pane is made, because the trend figure's name is checked
    // straight after creation. It goes back to 0 for the panes that follow.
    host.SetPageType(2);
    auto history = MakePane(Stock());
    EXPECT_EQ(CString("[历史分时走势]"), history->trendFigure->GetName());
    host.SetPageType(0);
    auto futures = MakePane(Futures(), 48);
    // Futures asked for with 48 open with 51 instead, and the low byte of the open request's
    // subType has to carry the changed kind.
    EXPECT_EQ(51, futures->lowerKind);
    EXPECT_EQ(51u, host.GetOpenRequest()->subType & 0xFF);
    auto small = MakePane(Futures(), 50, kTrendSmallChart);
    // The small chart style wins over both the futures rule and the kind asked for: 50 becomes 48.
    EXPECT_EQ(48, small->lowerKind);
    // 77 is no known lower kind, so the pane falls back to 48 rather than keeping a number without
    // a figure.
    auto odd = MakePane(Stock(), 77);
    EXPECT_EQ(48, odd->lowerKind);
}

TEST_F(TrendLayoutTest, SharesOfEveryLowerKind)
{
    struct Case {
        int kind;
        int trend, volume, lower;
    };
    // The area is 100 high, so each height reads as a percentage and a row adds up to 100: 66 + 34
    // for kind 48, and 50 + 25 + 25 for the others.
    const Case cases[] = {{48, 66, 34, 0}, {49, 50, 25, 25}, {50, 50, 25, 25}, {51, 50, 25, 25}, {52, 50, 25, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto pane = MakePane(Stock(), c.kind);
        const CRect area(0, 0, 400, 100);
        pane->Layout(&area, &host, 0);
        EXPECT_EQ(c.trend, pane->trendFigure->bounds.Height());
        EXPECT_EQ(c.volume, pane->volumeFigure->bounds.Height());
        EXPECT_EQ(66 == c.trend ? 66 : 50, pane->volumeFigure->bounds.top);
        // Null for kind 48, which makes the loop below expect the four lower figures hidden. For
        // the other kinds exactly one of them may be visible.
        CDrawTechKLine* shown = c.kind == 48 ? nullptr : pane->LowerFigureOf(c.kind);
        for (CDrawTechKLine* figure : {static_cast<CDrawTechKLine*>(pane->volumeRatioFigure),
                                       static_cast<CDrawTechKLine*>(pane->buySellFigure),
                                       static_cast<CDrawTechKLine*>(pane->openInterestFigure),
                                       static_cast<CDrawTechKLine*>(pane->etfFigure)})
            EXPECT_EQ(figure == shown ? 1 : 0, figure->IsVisible());
        if (shown != nullptr) {
            EXPECT_EQ(c.lower, shown->bounds.Height());
            // The time axis belongs to the lowest figure shown: the lower figure when there is
            // one, else the volume figure.
            EXPECT_EQ(shown, pane->GetTimeAxisFigure());
        } else {
            EXPECT_EQ(pane->volumeFigure, pane->GetTimeAxisFigure());
        }
    }
}

TEST_F(TrendLayoutTest, ResizingKeepsTheSharesAndEtfGoesWithKind50)
{
    auto pane = MakePane(Stock(), 48);
    const CRect first(0, 0, 400, 100);
    pane->Layout(&first, &host, 0);
    const CRect taller(0, 0, 400, 300);
    // A last argument of 1 scales the heights already laid out, rounding included: 66 of 100
    // becomes 198 of 300. With 0 the shares are worked out afresh, and two thirds of 300 give 200.
    pane->Layout(&taller, &host, 1);
    EXPECT_EQ(198, pane->trendFigure->bounds.Height());  // 66 of 100
    EXPECT_EQ(102, pane->volumeFigure->bounds.Height());
    pane->Layout(&taller, &host, 0);
    EXPECT_EQ(200, pane->trendFigure->bounds.Height());

    auto etf = MakePane(Stock(), 52);
    etf->Layout(&first, &host, 0);
    EXPECT_EQ(1, etf->etfFigure->IsVisible());
    // Leaving kind 52 has to hide the ETF figure, show the one for 50 and update the kind in the
    // open request.
    etf->SetLowerFigure(50, 0);
    EXPECT_EQ(0, etf->etfFigure->IsVisible());
    EXPECT_EQ(1, etf->volumeRatioFigure->IsVisible());
    EXPECT_EQ(50u, host.GetOpenRequest()->subType & 0xFF);
    etf->SetLowerFigure(52, 0);  // the ETF lines only come with the open request
    // The request for 52 is turned into 48, so the pane is not left with a lower kind whose lines
    // it does not have.
    EXPECT_EQ(48, etf->lowerKind);
    EXPECT_EQ(0, etf->etfFigure->IsVisible());
}

TEST_F(TrendLayoutTest, PainterFlagsOfKind48)
{
    struct Case {
        bool special, wide;
        bool trendHas2000000, trendHas88080;
    };
    // The rows show two independent rules: the wide option alone decides 0x2000000 on the trend
    // figure, and the special page alone takes 0x88080 away.
    const Case cases[] = {{true, true, true, false}, {true, false, false, false}, {false, true, true, true},
                          {false, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.special << c.wide);
        // The display flags are shared by the whole process, so each row sets or clears the option
        // explicitly instead of relying on what the row before left.
        if (c.wide)
            GetPublicData()->m_displayFlags[0] |= kDisplayOptionWideTrend;
        else
            GetPublicData()->m_displayFlags[0] &= ~kDisplayOptionWideTrend;
        host.pageFlags = c.special ? kZqFlagSpecialPage : 0;
        auto pane = MakePane(Stock(), 48);
        // Bits that only the special-page row removes are set first, so that the test sees them go.
        pane->trendFigure->GetPainter()->SetFlags(Flags(pane->trendFigure) | 0x88080);
        const CRect area(0, 0, 400, 100);
        pane->Layout(&area, &host, 0);
        EXPECT_EQ(c.trendHas2000000, (Flags(pane->trendFigure) & 0x2000000) != 0);
        // Compared with the full mask because three bits are meant: a nonzero test would pass with
        // just one of them left.
        EXPECT_EQ(c.trendHas88080, (Flags(pane->trendFigure) & 0x88080) == 0x88080);
        EXPECT_EQ(0x88080u, Flags(pane->volumeFigure) & 0x88080);
        EXPECT_EQ(0u, Flags(pane->volumeRatioFigure) & 0x88080);
        EXPECT_EQ(0u, Flags(pane->etfFigure) & 0x88080);
    }
    host.pageFlags = 0;
    // The last row left the wide option off and the page is plain again, so the 0x2000000 seen
    // below comes from the small chart style.
    auto small = MakePane(Stock(), 48, kTrendSmallChart);
    const CRect area(0, 0, 400, 100);
    small->Layout(&area, &host, 0);
    EXPECT_NE(0u, Flags(small->trendFigure) & 0x2000000);
    EXPECT_EQ(0u, Flags(small->volumeFigure) & 0x88080);
    EXPECT_NE(0u, Flags(small->volumeFigure) & 0x2000000);
}

TEST_F(TrendLayoutTest, PainterFlagsOfTheLowerKinds)
{
    for (uint32_t styleBits : {0u, kTrendSmallChart}) {
        for (int kind : {49, 50, 51, 52}) {
            SCOPED_TRACE(testing::Message() << kind << " style " << styleBits);
            auto pane = MakePane(Stock(), kind, styleBits);
            pane->lowerKind = kind;  // a small chart opens with 48; the table is tested as set
            const CRect area(0, 0, 400, 100);
            pane->Layout(&area, &host, 0);
            CDrawTechKLine* lower = pane->LowerFigureOf(kind);
            // 0xA8080 is 0x88080 with 0x20000 added. Kind 49 in a small chart is the one case here
            // that does not expect the extra bit.
            const uint32_t y = kind == 49 && styleBits != 0 ? 0x88080 : 0xA8080;
            EXPECT_NE(0u, Flags(pane->trendFigure) & 0x200000);
            if (kind == 52) {
                EXPECT_EQ(0u, Flags(pane->volumeFigure) & 0xA8080);
                // The ETF figure has its own set: 0x10880C0 contains 0x88080 and adds 0x1000040,
                // and the next check makes sure that 0x20000 stays off.
                EXPECT_EQ(0x10880C0u, Flags(lower) & 0x10880C0);
                EXPECT_EQ(0u, Flags(lower) & 0x20000);
            } else {
                // The mask covers four bits and the result must be 0x20000 alone, so this also
                // checks that the 0x88080 bits are clear on the volume figure.
                EXPECT_EQ(0x20000u, Flags(pane->volumeFigure) & 0xA8080);
                EXPECT_EQ(y, Flags(lower) & y);
            }
            // Hidden lower figures must carry none of these bits, or flags from an earlier kind
            // could survive a change of layout.
            for (CDrawTechKLine* other : {static_cast<CDrawTechKLine*>(pane->volumeRatioFigure),
                                          static_cast<CDrawTechKLine*>(pane->buySellFigure),
                                          static_cast<CDrawTechKLine*>(pane->openInterestFigure),
                                          static_cast<CDrawTechKLine*>(pane->etfFigure)})
                if (other != lower)
                    EXPECT_EQ(0u, Flags(other) & y);
        }
    }
}

TEST_F(TrendLayoutTest, DividerRectanglesAndLinks)
{
    auto pane = MakePane(Stock(), 50);
    const CRect area(0, 0, 400, 100);
    pane->Layout(&area, &host, 0);
    auto* upper = dynamic_cast<CDividerBar*>(pane->FindChildById(kTrendDividerUpper));
    auto* lower = dynamic_cast<CDividerBar*>(pane->FindChildById(kTrendDividerLower));
    ASSERT_NE(nullptr, upper);
    ASSERT_NE(nullptr, lower);
    // A divider starts at the bottom edge of the figure above it and is 5 high: the trend ends at
    // 50 and the volume at 75.
    EXPECT_EQ(CRect(0, 50, 400, 55), upper->bounds);
    EXPECT_EQ(CRect(0, 75, 400, 80), lower->bounds);
    // The second argument names the side: 1 for the figure above the divider, 0 for the one below.
    // The volume figure is therefore linked to both dividers, on opposite sides.
    EXPECT_TRUE(upper->HasLinkedId(pane->trendFigure->id, 1));
    EXPECT_TRUE(upper->HasLinkedId(pane->volumeFigure->id, 0));
    EXPECT_TRUE(lower->HasLinkedId(pane->volumeFigure->id, 1));
    EXPECT_TRUE(lower->HasLinkedId(pane->volumeRatioFigure->id, 0));

    auto plain = MakePane(Stock(), 48, kTrendMultiDay);  // the overlay style flag shortens the bars
    plain->Layout(&area, &host, 0);
    auto* plainUpper = dynamic_cast<CDividerBar*>(plain->FindChildById(kTrendDividerUpper));
    auto* plainLower = dynamic_cast<CDividerBar*>(plain->FindChildById(kTrendDividerLower));
    EXPECT_EQ(CRect(0, 66, 399, 71), plainUpper->bounds);
    // With kind 48 there is no third figure for the lower divider to part from the volume, so it
    // has no links.
    EXPECT_FALSE(plainLower->HasLinks());

    auto futures = MakePane(Futures(), 51);
    futures->Layout(&area, &host, 0);
    // On futures the upper divider has no links, although kind 51 lays out three figures.
    EXPECT_FALSE(dynamic_cast<CDividerBar*>(futures->FindChildById(kTrendDividerUpper))->HasLinks());
}

TEST_F(TrendRequestTest, PlainDayChartAsksForTheInformationMinesFirst)
{
    SetInfoRequestBuilder(InfoRequest);
    auto pane = MakePane(Stock(), 48);
    DispatchArgs batch(7);
    int16_t length = 0;
    // The size is written out as 28 because the order of evaluating arguments is not set: length
    // could be read before BuildRequest fills it in. It is checked on its own afterwards.
    const std::vector<uint8_t> own = Bytes(pane->BuildRequest(&batch, nullptr, 7, &length, 0), 28);
    EXPECT_EQ(28, length);
    EXPECT_EQ(Plain(0x301, 7, pane->id, Stock()->key), own);
    // The pane's own request is the return value, while the additional one goes into the batch.
    // Both have to be looked at to see what is asked for.
    ASSERT_EQ(1u, batch.packets.size());
    EXPECT_EQ(0x0502, ValueAt<uint16_t>(batch.packets[0], 0));

    // Once the mines are marked as received, the same call must leave the batch empty, so a
    // repeated request does not fetch them again.
    pane->infoMinesReceived = 1;
    DispatchArgs again(8);
    delete[] pane->BuildRequest(&again, nullptr, 8, &length, 0);
    EXPECT_TRUE(again.packets.empty());
    // The builder is a global setting, so it is taken out again before other tests make their
    // panes.
    SetInfoRequestBuilder(nullptr);
}

TEST_F(TrendRequestTest, LowerKindsAppendTheirRequests)
{
    struct Case {
        int kind;
        uint16_t extra;
    };
    // Each kind adds one packet of its own type to the batch. Apart from the type it must equal
    // the pane's main request, with the same sequence, requester and key.
    for (const Case& c : {Case{49, 0x303}, Case{51, 0x60B}}) {
        auto pane = MakePane(Stock(), c.kind);
        pane->lowerKind = c.kind;
        DispatchArgs batch(9);
        int16_t length = 0;
        const std::vector<uint8_t> own = Bytes(pane->BuildRequest(&batch, nullptr, 9, &length, 0), 28);
        EXPECT_EQ(Plain(0x301, 9, pane->id, Stock()->key), own);
        ASSERT_EQ(1u, batch.packets.size());
        EXPECT_EQ(Plain(c.extra, 9, pane->id, Stock()->key), std::vector<uint8_t>(batch.packets[0], batch.packets[0] + 28));
    }
}

TEST_F(TrendRequestTest, SmallPastDayAndTickCharts)
{
    auto small = MakePane(Stock(), 48, kTrendSmallChart);
    int16_t length = 0;
    std::vector<uint8_t> bytes = Bytes(small->BuildRequest(nullptr, nullptr, 3, &length, 0), 36);
    ASSERT_EQ(36, length);
    std::vector<uint8_t> expected = Plain(0x304, 3, small->id, Stock()->key);
    // The 36-byte form has 2 instead of 1 in the word at 16 and eight more bytes at the end, which
    // are zero for a small chart without a date.
    expected[16] = 2;
    expected.resize(36, 0);
    EXPECT_EQ(expected, bytes);

    auto index = MakePane(Index(), 48, kTrendSmallChart);
    bytes = Bytes(index->BuildRequest(nullptr, nullptr, 3, &length, 0), 36);
    // An index keeps the 36-byte form but is asked for with type 0x309, where a stock uses 0x304.
    EXPECT_EQ(0x309, ValueAt<uint16_t>(bytes.data(), 0));
    EXPECT_EQ(1, index->floatAverage);

    auto past = MakePane(Stock(), 48, kTrendPastDay);
    past->dayRecord.date = 20240301;
    bytes = Bytes(past->BuildRequest(nullptr, nullptr, 4, &length, 0), 36);
    EXPECT_EQ(0x304, ValueAt<uint16_t>(bytes.data(), 0));
    // A past day uses the small chart's type and differs by its date, which sits at 28 in the part
    // that is zero above.
    EXPECT_EQ(20240301, ValueAt<int32_t>(bytes.data(), 28));
    EXPECT_EQ(0, ValueAt<int32_t>(bytes.data(), 32));

    auto tick = MakePane(Stock(), 48, kTrendTickChart);
    bytes = Bytes(tick->BuildRequest(nullptr, nullptr, 5, &length, 0), 28);
    EXPECT_EQ(Plain(0x305, 5, tick->id, Stock()->key), bytes);

    auto days = MakePane(Stock(), 48, kTrendMultiDay);
    DispatchArgs batch(6);
    // A multi-day chart has no request of its own here. Length still holds 28 from the tick chart,
    // so the 0 shows that BuildRequest writes it even when it returns null.
    EXPECT_EQ(nullptr, days->BuildRequest(&batch, nullptr, 6, &length, 0));
    EXPECT_EQ(0, length);
}

TEST_F(TrendRequestTest, EtfPriceAndVolumeLineRequests)
{
    auto pane = MakePane(Stock(), 52);
    ASSERT_EQ(52, pane->lowerKind);
    pane->etfLineMaps[1].settings[0] = 11;
    pane->etfLineMaps[1].settings[3] = 44;
    DispatchArgs batch(2);
    int16_t length = 0;
    // Kept apart from the copy on the next line, because length must be filled in before Bytes
    // reads it. The volume request is returned and the price request goes into the batch.
    uint8_t* volumePacket = pane->BuildRequest(&batch, nullptr, 2, &length, 0);
    const std::vector<uint8_t> volume = Bytes(volumePacket, length);
    // Volume lines: n = 4, c = (8 + 10) / 8 + 1 = 3, 44 bytes.
    ASSERT_EQ(44u, volume.size());
    // The size follows from c: 20 bytes come before the 8-byte units, so 20 + 3 x 8 gives 44. The
    // settings start at 30 with two bytes each, which puts entry 3 at 36.
    EXPECT_EQ(0x308, ValueAt<uint16_t>(volume.data(), 0));
    EXPECT_EQ(3, ValueAt<int16_t>(volume.data(), 16));
    EXPECT_EQ(0, std::memcmp(volume.data() + 20, &Stock()->key, 8));
    EXPECT_EQ(4, ValueAt<int16_t>(volume.data(), 28));
    EXPECT_EQ(11, ValueAt<uint16_t>(volume.data(), 30));
    EXPECT_EQ(44, ValueAt<uint16_t>(volume.data(), 36));
    ASSERT_EQ(1u, batch.packets.size());
    // Price lines 0 and 26: n = 4, c = 3; count 4, word 1, zero, then the ids.
    ASSERT_EQ(44, batch.lengths[0]);
    const uint8_t* price = batch.packets[0];
    EXPECT_EQ(0x306, ValueAt<uint16_t>(price, 0));
    EXPECT_EQ(3, ValueAt<int16_t>(price, 16));
    // The count of 4 is made up of the word 1, a zero word and the two line ids, not of four
    // lines.
    EXPECT_EQ(4, ValueAt<int16_t>(price, 28));
    EXPECT_EQ(1, ValueAt<uint16_t>(price, 30));
    // These four bytes span the zero word at 32 and the first id at 34, which is itself 0.
    EXPECT_EQ(0, ValueAt<int32_t>(price, 32));
    EXPECT_EQ(0, ValueAt<uint16_t>(price, 34));
    EXPECT_EQ(26, ValueAt<uint16_t>(price, 36));

    pane->etfLineMaps[0].AddKeys({1, 2, 3, 4, 5, 6, 7}, 0);  // 9 ids: n = 11, c = 32 / 8 + 1 = 5
    int16_t priceLength = 0;
    const std::vector<uint8_t> more = Bytes(pane->BuildEtfRequest(Stock(), 2, &priceLength, 1), 60);
    EXPECT_EQ(60, priceLength);
    EXPECT_EQ(5, ValueAt<int16_t>(more.data(), 16));
    EXPECT_EQ(11, ValueAt<int16_t>(more.data(), 28));
    // The ids go out in ascending order, so 26 comes last of the nine, at index 8 and offset 50.
    // The packet is 20 + 5 x 8 = 60 bytes long.
    EXPECT_EQ(26, ValueAt<uint16_t>(more.data(), 34 + 2 * 8));
}

TEST_F(TrendRequestTest, AnOverlaysRequestComesFromTheOverlayFigure)
{
    auto pane = MakePane(Stock(), 48);
    auto* overlay = new CDrawTOverlayTrend(RECT{}, &host, 0);
    overlay->SetStockRecord(Find(0x1101, "600004"));
    // The pane takes the overlay in here. The test does not delete it and goes on using the
    // pointer for its id and stock.
    pane->AddOverlayFigure(overlay);
    pane->RequestData();
    // Requests are queued, not sent at once, so the queue has to be flushed before the sent
    // packets can be checked.
    FlushPendingRequests();
    // Both packets are compared with the same sequence number, as they leave in one flush. The
    // requester tells them apart: the overlay's id here, the pane's own in the next check.
    EXPECT_TRUE(WasSent(Plain(0x302, AdvanceRequestSequence(0), overlay->id, overlay->stock->key)));
    EXPECT_TRUE(WasSent(Plain(0x301, AdvanceRequestSequence(0), pane->id, Stock()->key)));

    // Without a registered figure the pane asks itself, after the open interest of kind 51.
    pane->lowerKind = 51;
    DispatchArgs batch(1);
    int16_t length = 0;
    const std::vector<uint8_t> bytes = Bytes(pane->BuildRequest(&batch, Index(), 1, &length, 0x302), 28);
    EXPECT_EQ(Plain(0x302, 1, pane->id, Index()->key), bytes);
    ASSERT_EQ(1u, batch.packets.size());
    EXPECT_EQ(0x60B, ValueAt<uint16_t>(batch.packets[0], 0));
}

TEST_F(TrendStockTest, TheSameSecurityAgainSendsNothing)
{
    auto pane = MakePane(Stock(), 48);
    pane->RequestData();
    FlushPendingRequests();
    EXPECT_TRUE(WasSent(Plain(0x301, AdvanceRequestSequence(0), pane->id, Stock()->key)));
    // The first request is sent and then wiped from the record, so anything found later must come
    // from the second SetStock.
    SentComposites().clear();
    // One point is put in by hand, so that a kept chart can be told from one that was cleared.
    SetPointPrice(pane->Points(), 0, 1234);
    pane->pointCount = 1;
    // SetStock answers 0 for the security already shown, 1 for a change and -1 for null.
    EXPECT_EQ(0, pane->SetStock(Stock()));
    // Without this flush a request still waiting in the queue would go unnoticed and the check for
    // silence would pass wrongly.
    FlushPendingRequests();
    EXPECT_TRUE(SentComposites().empty());
    EXPECT_EQ(1, pane->pointCount);  // the chart is kept
    EXPECT_EQ(1, pane->SetStock(Find(0x1101, "600004")));
    EXPECT_EQ(0, pane->pointCount);
    EXPECT_EQ(-1, pane->SetStock(nullptr));
}

TEST_F(TrendStockTest, AnOverlaidSecuritySetAsMainLeavesTheOverlays)
{
    auto pane = MakePane(Stock(), 48);
    auto* overlay = new CDrawTOverlayTrend(RECT{}, &host, 0);
    overlay->SetStockRecord(Find(0x1101, "600004"));
    pane->AddOverlayFigure(overlay);
    EXPECT_EQ(1, pane->HasOverlays());
    pane->SetStock(Find(0x1101, "600004"));
    // The security can't be overlaid on itself, so making it the main one has to drop its overlay.
    EXPECT_EQ(0, pane->HasOverlays());
}

TEST_F(TrendStockTest, SlotsFollowTheCategoryMinutes)
{
    auto pane = MakePane(Stock(), 48);
    EXPECT_EQ(241, pane->pointsPerDay);
    EXPECT_EQ(241, pane->pointCapacity);
    EXPECT_EQ(241u, pane->volumes.size());
    // The points array holds ten values for each slot, so it has to grow together with the
    // capacity and the volumes.
    EXPECT_EQ(241u * 10, pane->points.size());
    EXPECT_EQ(1000.0f, pane->priceUnit);
    EXPECT_EQ(10000, pane->referencePrice);

    StockEntry unknown;
    unknown.key = FixtureKey(0x3101, "999999");
    pane->SetStock(&unknown);
    EXPECT_EQ(241, pane->pointsPerDay);

    // A value that no category gives here, so the 121 below can only come from SetStock working it
    // out again.
    pane->pointsPerDay = 100;
    MarketInfo* market = FindMarketInfo(0x1100);
    {
        // The block ends the write lock before SetStock runs, since that call needs the changed
        // table.
        MarketTablesLock::WriteGuard guard;
        // The offset counts from 0, so a last minute of 120 means 121 slots.
        market->block.categories[1].lastMinuteOffset = 120;
    }
    pane->SetStock(Find(0x1101, "600004"));
    EXPECT_EQ(121, pane->pointsPerDay);
    EXPECT_EQ(121, pane->pointCapacity);
}

TEST_F(TrendStockTest, ArraysGrowAndOpenGaps)
{
    auto pane = MakePane(Stock(), 48);
    Fill(*pane, 241, 1000, 1);
    // The last argument is where the gap opens. At 0 the ten new slots come first and read 0, and
    // the old first price of 1000 moves to slot 10 along with its volume.
    pane->InsertPoints(10, 0, 0);
    EXPECT_EQ(251, pane->pointCapacity);
    EXPECT_EQ(0, pane->PriceAt(9));
    EXPECT_EQ(1000, pane->PriceAt(10));
    EXPECT_EQ(500, pane->volumes[10]);
    pane->InsertPoints(5, 10, -1);  // 241 filled and a margin of 10 reach the 251 slots
    EXPECT_EQ(256, pane->pointCapacity);
    // Prices were filled as 1000, 1001 and so on, so the 241st is 1240. After the shift by ten it
    // sits at 250, and growing without a gap must leave it there.
    EXPECT_EQ(1240, pane->PriceAt(250));
    pane->pointCount = 10;
    pane->InsertPoints(5, 0, -1);  // room left: nothing grows
    EXPECT_EQ(256, pane->pointCapacity);
    pane->SetPointCapacity(0);  // keeps the capacity, reallocates
    EXPECT_EQ(256, pane->pointCapacity);
    // Unlike InsertPoints, a new allocation does not carry the old points over: prices read 0 and
    // the count starts again.
    EXPECT_EQ(0, pane->PriceAt(250));
    EXPECT_EQ(0, pane->pointCount);
}

TEST_F(TrendStockTest, AverageLineMarkets)
{
    EXPECT_EQ(0, CCutStockTrend::HasNoAveragePrice(0x1101));
    EXPECT_EQ(0, CCutStockTrend::HasNoAveragePrice(0x4101));
    EXPECT_EQ(1, CCutStockTrend::HasNoAveragePrice(0x7101));
    EXPECT_EQ(1, CCutStockTrend::HasNoAveragePrice(0x8101));
    // 0x5101 has no average price while 0x5901 and 0x5B02 do, so the leading digit of the type is
    // not enough to decide.
    EXPECT_EQ(1, CCutStockTrend::HasNoAveragePrice(0x5101));
    EXPECT_EQ(0, CCutStockTrend::HasNoAveragePrice(0x5901));
    EXPECT_EQ(0, CCutStockTrend::HasNoAveragePrice(0x5B02));
}
