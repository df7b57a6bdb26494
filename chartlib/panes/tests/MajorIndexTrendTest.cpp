// The index minute pane over a fixture market: its requests as bytes, the minute answers and
// pushed quotes reaching both figures, and mutated answers.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/DrawTMajorIndexTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/panes/CutMajorIndexADLBBI.h"
#include "chartlib/panes/CutMajorIndexTrend.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketFixture.h"
#include "chartlib/panes/tests/IndexPaneFixture.h"

namespace {


// Checks the index minute pane through its requests, the answers and pushes it takes, its zoom and
// the batch it shares with a linked view. Open puts the open type into the host's request before
// it makes the pane, and Answer then builds a packet from the pane's id, the security's key and
// the current sequence, so both depend on that order. InfoRequest stands in as the builder of the
// list request, and BatchRecorder replaces the data object where the content of a batch matters.
// The request sender, the builder and the captured bytes are shared by all tests and are set back
// around each one.
uint8_t* InfoRequest(const StockKey*, uint8_t sequence, int16_t* length, int type, LPCSTR, LPCSTR)
{
    // The parentheses zero all 20 bytes, since just the first three are written afterwards.
    auto* p = new uint8_t[20]();
    PutValue(p, 0, static_cast<uint16_t>(type));
    p[2] = sequence;
    *length = 20;
    return p;
}

class MajorIndexTrend : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterIndexMarkets();
        // Requests still pending from before are flushed while the capture is not yet installed,
        // so they do not end up in sent.
        FlushPendingRequests();
        SetDataRequestSender(&MajorIndexTrend::Capture);
        host.SetDataObject(&data);
        sent.clear();
    }
    void TearDown() override
    {
        // The pane goes first, while its host, data object and security still exist. The flush
        // comes before the sender is removed, so nothing pending is left for the next test.
        pane.reset();
        host.SetDataObject(nullptr);
        FlushPendingRequests();
        SetDataRequestSender(nullptr);
        SetInfoRequestBuilder(nullptr);
        FreeAllMarkets();
    }
    // The sender is set as a plain function without an object, so this is static and writes to a
    // static list. It copies the bytes and keeps no pointer to the composite.
    static void Capture(const void* composite, int length, uint32_t, int)
    {
        const auto* b = static_cast<const uint8_t*>(composite);
        sent.emplace_back(b, b + length);
    }
    void Open(int openType, MarketType word, const char* code)
    {
        host.GetOpenRequest()->openType = openType;
        StockKey key = FixtureKey(word, code);
        security = FindStock(&key, false);
        ASSERT_NE(nullptr, security);
        // The constructor is not given the open type; it can get it just from the host's request,
        // which is why that is set above. On a second Open the new pane is built before the old
        // one is destroyed.
        pane = std::make_unique<CCutMajorIndexTrend>(RECT{0, 0, 600, 300}, security, &host);
    }
    std::vector<uint8_t> Request()
    {
        int16_t length = 0;
        std::unique_ptr<uint8_t[]> p(pane->BuildRequests(nullptr, 7, &length, nullptr));
        if (p == nullptr)
            return {};
        return std::vector<uint8_t>(p.get(), p.get() + length);
    }
    // A minute answer to the pane's current request.
    std::vector<uint8_t> Answer(uint16_t type, int points, int32_t price = 301000)
    {
        // Type 0x0702 has 8 more bytes per point than 0x0703; they stay 0 here and a test that
        // needs them writes them itself.
        const size_t size = type == 0x0702 ? 16 : 8;
        std::vector<uint8_t> p(100 + size * static_cast<size_t>(points), 0);
        PutValue<uint16_t>(p.data(), 0, type);
        p[2] = AdvanceRequestSequence(0);
        PutValue<int32_t>(p.data(), 4, pane->id);
        PutValue(p.data(), 8, security->key);
        PutValue<int16_t>(p.data(), 96, static_cast<int16_t>(points));
        for (int i = 0; i < points; ++i) {
            // Point i has price + i and a cumulative volume of 100 x (i + 1), so three points give
            // 301000 to 301002 and 100, 200, 300: each minute trades 100.
            PutValue<int32_t>(p.data(), 100 + size * static_cast<size_t>(i), price + i);
            PutValue<uint32_t>(p.data(), 104 + size * static_cast<size_t>(i), 100u * static_cast<uint32_t>(i + 1));
        }
        return p;
    }
    int Deliver(const std::vector<uint8_t>& packet) { return DeliverTo(*pane, &host, packet); }

    static std::vector<std::vector<uint8_t>> sent;
    PlainHost host{CRect(0, 0, 600, 300)};
    // The data object is declared before the pane and so outlives it even if TearDown were not
    // reached.
    MainDataObject data;
    StockEntry* security = nullptr;
    std::unique_ptr<CCutMajorIndexTrend> pane;
};
std::vector<std::vector<uint8_t>> MajorIndexTrend::sent;

}  // namespace

TEST_F(MajorIndexTrend, RequestsAsBytes)
{
    struct Case {
        int openType;
        MarketType word;
        const char* code;
        uint16_t type;
    };
    // Types 18 and 27 ask with 0x0702, 16 and 40 with 0x0703. The code does not decide it: the
    // linked view test opens 1A0001 with type 16 and expects 0x0703.
    for (const Case& c : {Case{18, 0x1100, "1A0001", 0x0702}, Case{27, 0x1200, "2A01", 0x0702},
                          Case{16, 0x1100, "1A0002", 0x0703}, Case{40, 0x1100, "1A0002", 0x0703}}) {
        Open(c.openType, c.word, c.code);
        const std::vector<uint8_t> r = Request();
        ASSERT_EQ(28u, r.size()) << c.openType;
        EXPECT_EQ(c.type, ValueAt<uint16_t>(r.data(), 0)) << c.openType;
        EXPECT_EQ(7, r[2]);
        EXPECT_EQ(0, r[3]);
        EXPECT_EQ(pane->id, ValueAt<int32_t>(r.data(), 4)) << "the pane's id, not its address";
        EXPECT_EQ(security->key, ValueAt<StockKey>(r.data(), 8));
        EXPECT_EQ(1, ValueAt<int16_t>(r.data(), 16));
        EXPECT_EQ(0, ValueAt<int16_t>(r.data(), 18));
        EXPECT_EQ(security->key, ValueAt<StockKey>(r.data(), 20));
    }
}

TEST_F(MajorIndexTrend, TheInformationListIsAskedForFirstUntilOneIsTaken)
{
    SetInfoRequestBuilder(InfoRequest);
    Open(18, 0x1100, "1A0001");
    DispatchArgs batch(9);
    int16_t length = 0;
    // The two requests leave by different ways: the list request is added to the batch, while the
    // pane's own comes back as the result and is owned here.
    std::unique_ptr<uint8_t[]> own(pane->BuildRequests(nullptr, 9, &length, &batch));
    ASSERT_EQ(1u, batch.packets.size());
    EXPECT_EQ(0x0502, ValueAt<uint16_t>(batch.packets[0], 0));
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(0x0702, ValueAt<uint16_t>(own.get(), 0));

    // Set by hand, this stands for a list already taken, so no list answer has to be built.
    pane->infoMinesTaken = 1;
    DispatchArgs again(10);
    std::unique_ptr<uint8_t[]> second(pane->BuildRequests(nullptr, 10, &length, &again));
    EXPECT_TRUE(again.packets.empty()) << "no list request once a list was taken";
}

TEST_F(MajorIndexTrend, AnswersAndPushesReachBothFigures)
{
    Open(16, 0x1100, "1A0002");
    EXPECT_EQ(241, pane->minutes.Capacity());
    EXPECT_EQ(310000, pane->basePrice);
    // The request goes out before the answer is built, because Answer stamps the sequence in force
    // at that moment.
    pane->RequestData();
    FlushPendingRequests();
    ASSERT_EQ(1, Deliver(Answer(0x0703, 3)));
    EXPECT_EQ(3, pane->minutes.Filled());
    EXPECT_EQ(3, pane->priceFigure->pointCount);
    EXPECT_EQ(310000, pane->priceFigure->reference);
    EXPECT_EQ(301002, PointPrice(pane->priceFigure->prices, 2));
    // Equal addresses show that the volume figure reads the pane's own array instead of a copy.
    EXPECT_EQ(pane->minutes.Volumes().data(), pane->volumeFigure->volumes);

    std::vector<uint8_t> other = Answer(0x0703, 2);
    PutValue<int32_t>(other.data(), 4, pane->id + 1);
    EXPECT_EQ(0, Deliver(other)) << "another object's answer";
    std::vector<uint8_t> stale = Answer(0x0703, 2);
    // The cast lets the byte wrap from 255 to 0, so the sequence differs from the current one in
    // any case.
    stale[2] = static_cast<uint8_t>(stale[2] + 1);
    EXPECT_EQ(0, Deliver(stale)) << "an older request's answer";
    EXPECT_EQ(3, pane->minutes.Filled());

    // A pushed quote list with the pane's record: minute 5 fills the gap first.
    ASSERT_EQ(1, Deliver(PushedQuote(security->key, 5, 302000, 900)));
    // Minutes 0 to 2 came from the answer; the push for minute 5 adds 3 and 4 as a gap and then
    // itself, which makes 6.
    EXPECT_EQ(6, pane->minutes.Filled());
    EXPECT_EQ(6, pane->priceFigure->pointCount);
    // The answer ended at a cumulative 300, so the push of 900 adds 900 - 300 = 600.
    EXPECT_EQ(600, pane->minutes.Volumes()[5]);
}

TEST_F(MajorIndexTrend, MutatedAnswersStayInsideTheirBytes)
{
    Open(18, 0x1100, "1A0001");
    std::mt19937 random(9101);
    // The seeds are built once and no request is made in the loop, so their sequence byte stays
    // the current one.
    const std::vector<uint8_t> seeds[] = {Answer(0x0702, 5), Answer(0x0703, 5)};
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> packet = seeds[round % 2];
        for (int k = 0; k < 5; ++k) {
            const size_t at = 4 + random() % (packet.size() - 4);  // the head's type and sequence stay
            packet[at] = static_cast<uint8_t>(random());
        }
        if (round % 4 == 0)
            packet.resize(3 + random() % (packet.size() - 2));
        // Another type on the same bytes sends a packet laid out as a minute answer down a
        // different path. The cut above leaves at least 3 bytes, so the type still fits.
        if (round % 7 == 0 && packet.size() >= 2)
            PutValue<uint16_t>(packet.data(), 0, 0x0A01);
        Deliver(packet);
        // One pane takes all 3000 packets, so the limits are checked on state that earlier rounds
        // have already changed.
        ASSERT_LE(pane->minutes.Filled(), pane->minutes.Capacity());
        ASSERT_LE(pane->priceFigure->pointCount, pane->minutes.Capacity());
    }
}

TEST_F(MajorIndexTrend, UpAndDownZoomBetweenZeroAndSeven)
{
    Open(16, 0x1100, "1A0002");
    struct Step {
        UINT key;
        int level;
    };
    // From -1 either key gives 0.
    EXPECT_EQ(0, pane->OnPaneKey(VK_DOWN, &host));
    EXPECT_EQ(0, pane->zoomLevel);
    // Back to -1, so that the first step of the list tries Up from the same start as Down above.
    pane->zoomLevel = -1;
    // The last step repeats Down at level 0 and must stay there: 0 is the floor, and -1 is not
    // reached again by keys.
    for (const Step& s : {Step{VK_UP, 0}, Step{VK_UP, 1}, Step{VK_DOWN, 0}, Step{VK_DOWN, 0}}) {
        pane->OnPaneKey(s.key, &host);
        EXPECT_EQ(s.level, pane->zoomLevel);
    }
    pane->zoomLevel = 7;
    EXPECT_EQ(0, pane->Zoom(1, &host)) << "above 7 nothing happens";
    EXPECT_EQ(7, pane->zoomLevel);
    // Zoom gives 1 when the level changed and 0 when it was at its limit. The new level, 6, must
    // reach both figures.
    EXPECT_EQ(1, pane->Zoom(-1, &host));
    EXPECT_EQ(6, pane->priceFigure->minuteZoomIndex);
    EXPECT_EQ(6, pane->volumeFigure->minuteZoomIndex);
}

TEST_F(MajorIndexTrend, TheCompositeIndexHandsLeadAndBalanceToThePriceFigure)
{
    Open(18, 0x1100, "1A0001");
    pane->RequestData();
    FlushPendingRequests();
    std::vector<uint8_t> answer = Answer(0x0702, 2);
    // Byte 108 is 100 for the head plus 8 into the first point. The second point starts at 116 and
    // keeps a lead of 0.
    PutValue<int16_t>(answer.data(), 108, 125);  // the first point's lead
    PutValue<int16_t>(answer.data(), 110, 9);
    PutValue<int16_t>(answer.data(), 112, 4);
    ASSERT_EQ(1, Deliver(answer));
    ASSERT_NE(nullptr, pane->priceFigure->secondLine);
    ASSERT_NE(nullptr, pane->priceFigure->strengthBars);
    // The lead counts in ten-thousandths of the base price: 300000 + 300000 x 125 / 10000 =
    // 303750.
    EXPECT_EQ(303750, pane->priceFigure->secondLine[0]);
    EXPECT_EQ(303750, pane->priceFigure->secondLine[1]) << "a lead of 0 repeats the one before";
    // The bar is the difference of the two words written at 110 and 112: 9 - 4 = 5.
    EXPECT_EQ(5, pane->priceFigure->strengthBars[0]);
}

namespace {
// A master view whose current object is the given pane, and a view linked to it.
class MasterHost : public PlainHost {
public:
    using PlainHost::PlainHost;
    void SetCurrent(CCutBase* pane) { activePane = pane; }
};
class LinkedHost : public PlainHost {
public:
    using PlainHost::PlainHost;
    CZqView* GetMasterHost() override { return master; }
    // Null until a test sets it, so the pane can meet a host without a master. The pointer is not
    // owned.
    CZqView* master = nullptr;
};

}  // namespace

// Records the batch a pane hands to its main data object: type and requester of each packet.
class BatchRecorder : public MainDataObject {
public:
    int AddPaneRequests(std::vector<uint8_t*>& packets, std::vector<int16_t>& lengths, uint8_t) override
    {
        // Cleared at each call, so seen shows the last batch alone and the second check below is
        // not mixed with the first.
        seen.clear();
        for (size_t i = 0; i < packets.size(); ++i)
            if (lengths[i] >= 28)
                seen.emplace_back(ValueAt<uint16_t>(packets[i], 0), ValueAt<int32_t>(packets[i], 4));
        return 0;
    }
    std::vector<std::pair<uint16_t, int32_t>> seen;
};

TEST_F(MajorIndexTrend, TheLinkedViewsCurrentObjectAsksInTheSameBatch)
{
    StockKey key = FixtureKey(0x1100, "1A0001");
    security = FindStock(&key, false);
    MasterHost master{CRect(0, 0, 600, 400)};
    master.GetOpenRequest()->openType = 21;
    // This pane asks with 0x0704, so its request can be told from the 0x0703 of the other by type
    // as well as by id.
    CCutMajorIndexADLBBI adl(RECT{0, 0, 600, 400}, &master, security, 21);
    master.SetCurrent(&adl);
    LinkedHost linked{CRect(0, 0, 600, 300)};
    BatchRecorder recorder;
    linked.SetDataObject(&recorder);
    linked.master = &master;
    linked.GetOpenRequest()->openType = 16;
    pane = std::make_unique<CCutMajorIndexTrend>(RECT{0, 0, 600, 300}, security, &linked);
    // The pane is a fixture member and would live until TearDown, but the linked host and the
    // recorder are locals. Declared last, this guard is destroyed first and removes the pane while
    // both exist, also when the test leaves early.
    struct Release {
        std::unique_ptr<CCutMajorIndexTrend>& p;
        LinkedHost& h;
        ~Release()
        {
            p.reset();
            h.SetDataObject(nullptr);
        }
    } release{pane, linked};  // before the hosts go

    using Seen = std::vector<std::pair<uint16_t, int32_t>>;
    pane->RequestData();
    EXPECT_EQ((Seen{{0x0703, pane->id}, {0x0704, adl.id}}), recorder.seen) << "own request, then the linked object's";

    // The linked view's object being the pane itself asks once.
    master.SetCurrent(pane.get());
    pane->RequestData();
    EXPECT_EQ((Seen{{0x0703, pane->id}}), recorder.seen);
    // The pane goes before the master does, so the master must not keep pointing to it.
    master.SetCurrent(nullptr);
    FlushPendingRequests();
}
