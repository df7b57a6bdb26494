// The index ADL pane over a fixture market: its request type by open type, the answers of each
// type filling only their own band, pushes with gaps, zoom, and mutated answers.
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/DrawTBuySellForce.h"
#include "chartlib/objects/DrawTIndexADL.h"
#include "chartlib/objects/DrawTMajorIndexTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/panes/CutMajorIndexADLBBI.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketFixture.h"
#include "chartlib/panes/tests/IndexPaneFixture.h"

namespace {

// Checks the index ADL pane from outside: a fixture security and a plain host feed it packets
// built byte by byte, and the tests read back its requests, minute series and figures. Open has to
// come first, since Request, Answer and Deliver all go through the pane it makes. Answer addresses
// a packet to the pane's id and Push to the security's key; Deliver hands either over and gives 1
// when the pane took it, 0 when it did not. The market tables own the security, so they are freed
// after the pane.
class MajorIndexADLBBI : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterIndexMarkets();
        StockKey key = FixtureKey(0x1100, "1A0001");
        security = FindStock(&key, false);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use security
        // without a check of their own.
        ASSERT_NE(nullptr, security);
    }
    void TearDown() override
    {
        pane.reset();
        FreeAllMarkets();
    }
    void Open(int openType)
    {
        // The type goes both into the host's request and to the constructor, so the two agree. A
        // second Open within a test replaces the former pane.
        host.GetOpenRequest()->openType = openType;
        pane = std::make_unique<CCutMajorIndexADLBBI>(RECT{0, 0, 600, 400}, &host, security, openType);
    }
    std::vector<uint8_t> Request()
    {
        int16_t length = 0;
        // The returned buffer belongs to the caller and is released with delete[]. A null result,
        // as for open type 24, becomes an empty vector.
        std::unique_ptr<uint8_t[]> p(pane->BuildRequests(nullptr, 7, &length));
        return p == nullptr ? std::vector<uint8_t>{} : std::vector<uint8_t>(p.get(), p.get() + length);
    }
    // An answer of the type; each point's price, cumulative volume and the words after them.
    struct Point {
        int32_t price;
        uint32_t cumulative;
        int32_t a, b;
    };
    std::vector<uint8_t> Answer(uint16_t type, const std::vector<Point>& points)
    {
        // A point takes 8 bytes for price and cumulative volume, plus 4 for type 0x0704 or 8 for
        // 0x0705 and 0x0706. Points start at byte 100, so three points of 0x0705 make 100 + 16 x 3
        // = 148 bytes.
        const size_t size = type == 0x0703 ? 8 : type == 0x0704 ? 12 : 16;
        std::vector<uint8_t> p(100 + size * points.size(), 0);
        PutValue<uint16_t>(p.data(), 0, type);
        // A step of 0 reads the sequence without moving it on, so the answer matches the latest
        // request.
        p[2] = AdvanceRequestSequence(0);
        PutValue<int32_t>(p.data(), 4, pane->id);
        PutValue(p.data(), 8, security->key);
        // This differs on purpose from the 300000 expected in basePrice, so a pane that took its
        // base from here would show up.
        PutValue<int32_t>(p.data(), 16, 299000);
        PutValue<int16_t>(p.data(), 96, static_cast<int16_t>(points.size()));
        for (size_t i = 0; i < points.size(); ++i) {
            uint8_t* q = p.data() + 100 + size * i;
            PutValue(q, 0, points[i].price);
            PutValue(q, 4, points[i].cumulative);
            if (type == 0x0704) {
                PutValue(q, 8, points[i].a);
            } else if (type == 0x0705) {
                // Type 0x0705 carries two 16-bit words at 10 and 12 of the point, and bytes 8 and
                // 9 stay 0; 0x0706 below carries two 32-bit words at 8 and 12.
                PutValue<int16_t>(q, 10, static_cast<int16_t>(points[i].a));
                PutValue<int16_t>(q, 12, static_cast<int16_t>(points[i].b));
            } else if (type == 0x0706) {
                PutValue(q, 8, points[i].a);
                PutValue(q, 12, points[i].b);
            }
        }
        return p;
    }
    std::vector<uint8_t> Push(uint16_t minute, int32_t price, uint32_t cumulative, int32_t buy, int32_t sell, int32_t adl)
    {
        std::vector<uint8_t> push = PushedQuote(security->key, minute, price, cumulative);
        // The pushed record starts 20 bytes into the packet, and the offsets below count from
        // there.
        uint8_t* record = push.data() + 20;
        PutValue<int32_t>(record, 224, buy);
        PutValue<int32_t>(record, 228, sell);
        PutValue<int32_t>(record, 252, adl);
        return push;
    }
    int Deliver(const std::vector<uint8_t>& packet) { return DeliverTo(*pane, &host, packet); }

    // Declared before the pane, the host is also destroyed after it, so the pane's pointer to it
    // stays valid.
    PlainHost host{CRect(0, 0, 600, 400)};
    StockEntry* security = nullptr;
    std::unique_ptr<CCutMajorIndexADLBBI> pane;
};

}  // namespace

TEST_F(MajorIndexADLBBI, OpenTypeChoosesFigureRequestAndTitle)
{
    struct Case {
        int openType;
        uint16_t request;
        const char* title;
    };
    // Open types come in pairs that must behave alike: 21 with 30, 22 with 31 and 23 with 32.
    for (const Case& c : {Case{21, 0x0704, "ADL 指标"}, Case{30, 0x0704, "ADL 指标"}, Case{22, 0x0705, "多空指标"},
                          Case{31, 0x0705, "多空指标"}, Case{23, 0x0706, "买卖力道"}, Case{32, 0x0706, "买卖力道"}}) {
        Open(c.openType);
        ASSERT_NE(nullptr, pane->subFigure) << c.openType;
        EXPECT_EQ(3, pane->figures.GetSize());
        EXPECT_EQ(2, pane->dividers.GetSize());
        EXPECT_NE(nullptr, pane->FindChildById(0x10000));
        EXPECT_NE(nullptr, pane->FindChildById(0x10001));
        EXPECT_STREQ(c.title, pane->BandTitle());
        EXPECT_EQ(0u, pane->volumeFigure->GetPainter()->GetFlags() & 0x88080u) << "no longer the bottom figure";
        // Comparing with the whole mask demands that all its bits are set; a test for non-zero
        // would pass with just one. The volume figure above must have none of the bits 0x88080.
        EXPECT_EQ(0xA8080u, pane->subFigure->GetPainter()->GetFlags() & 0xA8080u);
        EXPECT_EQ(GetMinutePointCount(0x1100), pane->minutes.Capacity());
        const std::vector<uint8_t> r = Request();
        ASSERT_EQ(28u, r.size());
        EXPECT_EQ(c.request, ValueAt<uint16_t>(r.data(), 0));
        EXPECT_EQ(7, r[2]);
        EXPECT_EQ(pane->id, ValueAt<int32_t>(r.data(), 4)) << "the pane's id, not its address";
        EXPECT_EQ(security->key, ValueAt<StockKey>(r.data(), 8));
        EXPECT_EQ(1, ValueAt<int16_t>(r.data(), 16));
        EXPECT_EQ(security->key, ValueAt<StockKey>(r.data(), 20));
    }
    // A type without a band leaves the pane with neither sub figure nor dividers, and
    // BuildRequests gives null.
    Open(24);
    EXPECT_EQ(nullptr, pane->subFigure);
    EXPECT_EQ(0, pane->dividers.GetSize());
    EXPECT_TRUE(Request().empty());
}

TEST_F(MajorIndexADLBBI, AnAnswerFillsOnlyTheBandItCarries)
{
    Open(22);  // the long/short pane
    // The balance is the first word less the second: 9 - 4 = 5 and 3 - 8 = -5. Volumes are
    // differences of the cumulative ones: 50, then 50 - 50 = 0, then 120 - 50 = 70. The second
    // point's price of 0 marks the minute without trade.
    ASSERT_EQ(1, Deliver(Answer(0x0705, {{300100, 50, 9, 4}, {0, 50, 0, 0}, {300300, 120, 3, 8}})));
    EXPECT_EQ(3, pane->minutes.Filled());
    EXPECT_EQ((std::vector<int32_t>{5, 0, -5}), std::vector<int32_t>(pane->minutes.Values().begin(), pane->minutes.Values().begin() + 3));
    EXPECT_EQ(300100, pane->minutes.Price(1)) << "a minute without trade repeats the one before";
    EXPECT_EQ(0, pane->minutes.Volumes()[1]);
    EXPECT_EQ(70, pane->minutes.Volumes()[2]);

    // An ADL answer on the long/short pane: prices and volumes only.
    ASSERT_EQ(1, Deliver(Answer(0x0704, {{301000, 10, 77, 0}, {301100, 30, 88, 0}})));
    // The new answer sets the filled count anew, so it drops from 3 to 2 although the balances of
    // the first answer remain in their array.
    EXPECT_EQ(2, pane->minutes.Filled());
    EXPECT_EQ(301100, pane->minutes.Price(1));
    EXPECT_EQ(20, pane->minutes.Volumes()[1]);
    EXPECT_EQ(5, pane->minutes.Values()[0]) << "the balance stays";
    EXPECT_EQ(300000, pane->basePrice);
}

TEST_F(MajorIndexADLBBI, BuyForceOfZeroRepeatsThePreviousAfterTheFirstMinute)
{
    Open(23);
    // Both sides carry a zero forward: buy 0, 40, 0 reads as 0, 40, 40, and sell 6, 0, 9 reads as
    // 6, 6, 9. The first minute has nothing before it to repeat.
    ASSERT_EQ(1, Deliver(Answer(0x0706, {{300100, 10, 0, 6}, {300200, 20, 40, 0}, {300300, 30, 0, 9}})));
    const auto& buy = pane->minutes.Values(0);
    const auto& sell = pane->minutes.Values(1);
    EXPECT_EQ(0, buy[0]) << "the first minute stays 0";
    EXPECT_EQ(40, buy[1]);
    EXPECT_EQ(40, buy[2]);
    EXPECT_EQ(6, sell[1]);
    EXPECT_EQ(9, sell[2]);
    // The figure points into the pane's own arrays, so it holds no copy that could fall behind,
    // and those arrays must not move while it draws.
    EXPECT_EQ(buy.data(), pane->buySellFigure->buyValues);
    EXPECT_EQ(sell.data(), pane->buySellFigure->sellValues);
}

TEST_F(MajorIndexADLBBI, AFallingCumulativeVolumeIsNoVolume)
{
    Open(21);
    // After the fall from 100 to 60 the next difference is still taken from 100: 150 - 100 = 50,
    // not 150 - 60 = 90. Otherwise a single low value would inflate the minute after it.
    ASSERT_EQ(1, Deliver(Answer(0x0704, {{300100, 100, 5, 0}, {300200, 60, 6, 0}, {300300, 150, 7, 0}})));
    EXPECT_EQ((std::vector<int32_t>{100, 0, 50}), std::vector<int32_t>(pane->minutes.Volumes().begin(), pane->minutes.Volumes().begin() + 3));
    ASSERT_EQ(1, Deliver(Push(2, 300400, 120, 0, 0, 9)));
    EXPECT_EQ(50, pane->minutes.Volumes()[2]) << "a push with a lower cumulative volume adds nothing";
}

TEST_F(MajorIndexADLBBI, PushesFillTheGapByBand)
{
    struct Case {
        int openType;
        int32_t gap0, gap1, last0, last1;
    };
    // ADL: the gap repeats the ADL; long/short: balance 0; buy/sell: 0 in the gap, then the record's.
    for (const Case& c : {Case{21, 7, 0, 44, 0}, Case{22, 0, 0, 0, 0}, Case{23, 0, 0, 31, 32}}) {
        Open(c.openType);
        // The push is well formed and for the right security, so the 0 comes from the missing
        // answer alone.
        EXPECT_EQ(0, Deliver(Push(1, 300500, 900, 31, 32, 44))) << "a push before any answer changes nothing";
        const uint16_t type = IndexBandRequestType(c.openType);
        ASSERT_EQ(1, Deliver(Answer(type, {{300100, 100, 7, 2}})));
        // The answer filled minute 0 and the push is for minute 3, so minutes 1 and 2 must be made
        // up: price 300100 repeated, volume 0, and the band's value by its own rule.
        ASSERT_EQ(1, Deliver(Push(3, 300500, 400, 31, 32, 44)));
        EXPECT_EQ(4, pane->minutes.Filled());
        for (int g = 1; g < 3; ++g) {
            EXPECT_EQ(0, pane->minutes.Volumes()[g]);
            EXPECT_EQ(300100, pane->minutes.Price(g));
            EXPECT_EQ(c.gap0, pane->minutes.Values(0)[g]) << c.openType;
            if (c.openType == 23)
                EXPECT_EQ(c.gap1, pane->minutes.Values(1)[g]);
        }
        // The gap does not disturb the volume base: 400 - 100 = 300 goes entirely to minute 3.
        EXPECT_EQ(300, pane->minutes.Volumes()[3]);
        EXPECT_EQ(c.last0, pane->minutes.Values(0)[3]) << c.openType;
        if (c.openType == 23)
            EXPECT_EQ(c.last1, pane->minutes.Values(1)[3]);
        const int capacity = pane->minutes.Capacity();
        // Minutes run from 0 to capacity - 1, so an index equal to the capacity must be refused
        // before anything is written.
        EXPECT_EQ(0, Deliver(Push(static_cast<uint16_t>(capacity), 1, 9000, 1, 1, 1))) << "C at the capacity";
        EXPECT_EQ(4, pane->minutes.Filled());
    }
}

TEST_F(MajorIndexADLBBI, UpAndDownZoomAllThreeFigures)
{
    Open(21);
    // The key handler gives 0 even when the level changes, so the level itself has to be read to
    // see the effect.
    EXPECT_EQ(0, pane->OnPaneKey(VK_UP, &host));
    EXPECT_EQ(0, pane->zoomLevel) << "from -1 either key gives 0";
    EXPECT_EQ(0, pane->OnPaneKey(VK_UP, &host));
    EXPECT_EQ(1, pane->adlFigure->minuteZoomIndex);
    EXPECT_EQ(1, pane->volumeFigure->minuteZoomIndex);
    // Setting the level directly reaches the upper limit without seven key presses; the figures
    // are not told of it.
    pane->zoomLevel = 7;
    EXPECT_EQ(0, pane->Zoom(1, &host)) << "Up at level 7 does nothing";
    EXPECT_EQ(7, pane->zoomLevel);
    EXPECT_EQ(0, pane->OnPaneKey(VK_RETURN, &host));
    EXPECT_EQ(7, pane->zoomLevel) << "Enter is not the pane's";
}

TEST_F(MajorIndexADLBBI, LayoutSplitsHalfQuarterAndTheRest)
{
    Open(22);
    const RECT r{0, 0, 600, 400};
    // With 0 as the last argument a height of 400 gives half to the price figure, 0 to 200, a
    // quarter to the volume, 200 to 300, and what remains to the sub figure. Each divider's top
    // sits on the edge between two figures.
    pane->Layout(&r, &host, 0);
    EXPECT_EQ(200, pane->priceFigure->bounds.bottom);
    EXPECT_EQ(300, pane->volumeFigure->bounds.bottom);
    EXPECT_EQ(300, pane->subFigure->bounds.top);
    EXPECT_EQ(400, pane->subFigure->bounds.bottom);
    EXPECT_EQ(200, pane->FindChildById(0x10000)->bounds.top);
    EXPECT_EQ(300, pane->FindChildById(0x10001)->bounds.top);
    const RECT taller{0, 0, 600, 800};
    // With 1 the shares are carried to the new height: 200/400 of 800 is 400, and 300/400 of 800
    // is 600.
    pane->Layout(&taller, &host, 1);
    EXPECT_EQ(400, pane->priceFigure->bounds.bottom) << "the old shares kept";
    EXPECT_EQ(600, pane->volumeFigure->bounds.bottom);
}

TEST_F(MajorIndexADLBBI, TheFactoryMakesAFreshPaneForEachOpenType)
{
    InstallMajorIndexADLBBIPane();
    for (int type : {21, 23}) {
        host.GetOpenRequest()->openType = type;
        PaneOpening opening{kPaneAdlBbi, &host, security, host.GetOpenRequest()};
        std::unique_ptr<CCutBase> made(MakePane(opening));
        // The cast pointer only looks at the pane; made owns it and destroys it at the end of each
        // round, while the security still exists.
        auto* p = dynamic_cast<CCutMajorIndexADLBBI*>(made.get());
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(type, p->openType);
        EXPECT_EQ(IndexBandRequestType(type), p->requestType);
    }
    // The maker is registered outside this fixture and would stay for later tests, so it is taken
    // out again.
    SetPaneMaker(kPaneAdlBbi, nullptr);
}

TEST_F(MajorIndexADLBBI, MutatedAnswersStayInsideTheirBytes)
{
    Open(23);
    // A fixed seed gives the same packets on each run, so a failing round can be repeated.
    std::mt19937 random(9102);
    std::vector<std::vector<uint8_t>> seeds;
    // Type 0x0703 belongs to none of the three bands, and the others include answers meant for
    // another band than the one open.
    for (uint16_t type : {0x0703, 0x0704, 0x0705, 0x0706})
        seeds.push_back(Answer(type, {{300100, 10, 1, 2}, {300200, 20, 3, 4}, {0, 0, 0, 0}, {300400, 40, 5, 6}}));
    seeds.push_back(Push(5, 300500, 90, 1, 2, 3));
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> packet = seeds[round % seeds.size()];
        for (int k = 0; k < 5; ++k) {
            // Starting at 4 keeps the type and sequence whole, so packets are not turned away for
            // those. The id, the key and the point count at 96 can all be hit.
            const size_t at = 4 + random() % (packet.size() - 4);
            packet[at] = static_cast<uint8_t>(random());
        }
        // A cut packet is 3 to its full size long, never longer. With five seeds and a cut in each
        // fourth round, every seed gets its turn at being cut.
        if (round % 4 == 0)
            packet.resize(3 + random() % (packet.size() - 2));
        Deliver(packet);
        // The pane is kept through all rounds, so these limits must also hold for state left by
        // earlier damaged packets.
        ASSERT_LE(pane->minutes.Filled(), pane->minutes.Capacity());
        ASSERT_LE(pane->buySellFigure->dataCount, pane->minutes.Capacity());
    }
}
