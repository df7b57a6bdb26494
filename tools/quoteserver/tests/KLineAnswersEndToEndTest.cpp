// The K-line pane's requests answered by the loopback server over the demo market: the week
// chart from the week file, the 60-minute chart from five-minute bars, and the pane's raw
// tables against an independent grouping of the demo's own bars.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <memory>
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/CommNotify.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "tools/demodata/tests/PeriodGrouping.h"

namespace {
// The pane files nothing: the demo folder is shared by the whole run.
class NoFilingData : public MainDataObject {
public:
    LocalDataSource* GetPaneDataService() const override { return nullptr; }
};

// The demo's bars as an answer carries them: the first 32 bytes.
std::vector<BarRecord> Wire(std::vector<BarRecord> bars)
{
    for (BarRecord& b : bars)
        std::memset(reinterpret_cast<uint8_t*>(&b) + 32, 0, 8);
    return bars;
}

const DemoSecurity& DemoShare()
{
    static const DemoMarket market(SmallDemo());
    for (const DemoSecurity& s : market.Securities())
        if (s.key == ShareA())
            return s;
    static const DemoSecurity none{};
    return none;
}

class PaneOverServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Started());
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.LogIn("alice", "pw-alice"));
        host.SetDataObject(&data);
        pane = std::make_unique<CCutTechAnalysis>();
        pane->host = &host;
        record.key = ShareA();
        pane->SetStockRecord(&record);
        pane->mainDataSet->stockKey = record.key;
    }
    void TearDown() override
    {
        pane.reset();
        host.SetDataObject(nullptr);
    }
    // The pane's own request, sent; its answer handed back to the pane.
    Bytes Ask(int period)
    {
        pane->periodType = period;
        pane->periodBlock = KLineRequestBody{};
        const uint8_t sequence = AdvanceRequestSequence(1);
        int length = 0;
        std::unique_ptr<uint8_t[]> packet(pane->BuildKLineRequest(&length, &record.key, sequence, 1));
        EXPECT_GT(length, 0);
        const size_t before = client.OfType(0x0402).size();
        EXPECT_TRUE(client.Send(Bytes(packet.get(), packet.get() + length)));
        EXPECT_TRUE(client.WaitFor([&] { return client.OfType(0x0402).size() > before; }));
        const std::vector<Bytes> answers = client.OfType(0x0402);
        if (answers.size() <= before)
            return {};
        Bytes answer = answers.back();
        CommNotify notice{};
        notice.event = kCommReceived;  // a whole answer, as the road hands it on
        notice.subKind = kCommComplete;
        notice.total = static_cast<int>(answer.size());
        notice.data = answer.data();
        pane->OnUpdate(&notice, &host);
        return answer;
    }
    std::vector<BarRecord> Raw() const
    {
        const KLineDataSet* set = pane->mainDataSet;
        return std::vector<BarRecord>(set->rawBars.begin(), set->rawBars.begin() + set->rawBarCount);
    }
    static void ExpectTail(const std::vector<BarRecord>& want, const std::vector<BarRecord>& got)
    {
        ASSERT_FALSE(got.empty());
        ASSERT_LE(got.size(), want.size());
        const size_t skip = want.size() - got.size();
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(0, std::memcmp(&want[skip + i], &got[i], 32)) << "bar " << i << " date " << got[i].date;
    }

    InProcessServer server;
    TestClient client;
    PlainHost host;
    NoFilingData data;
    StockEntry record;
    std::unique_ptr<CCutTechAnalysis> pane;
};
}  // namespace

TEST_F(PaneOverServer, TheWeekChartIsAnsweredFromTheWeekFile)
{
    const Bytes answer = Ask(7);
    ASSERT_GT(answer.size(), 20u);
    const auto want = GroupBars(Wire(DemoShare().days), [](uint32_t d, uint32_t*) { return CalendarMonday(d); });
    EXPECT_EQ(ValueAt<int32_t>(answer.data(), 16), pane->mainDataSet->rawBarCount) << "week bars as they came";
    ExpectTail(want, Raw());
    EXPECT_EQ(pane->mainDataSet->rawBarCount, pane->mainDataSet->barCount);
}

TEST_F(PaneOverServer, TheSixtyMinuteChartIsBuiltFromFiveMinuteBars)
{
    const Bytes answer = Ask(5);
    ASSERT_GT(answer.size(), 20u);
    EXPECT_EQ(static_cast<int32_t>(DemoShare().minutes.size()), ValueAt<int32_t>(answer.data(), 16))
        << "every five-minute bar of the demo's two days";
    const auto want = GroupBars(Wire(DemoShare().minutes), [](uint32_t d, uint32_t* stamp) {
        return TradingMinuteLabel(d, stamp, 60, 20u * 10000u);  // 1990- to 2010-based year code
    });
    ASSERT_EQ(8u, want.size());
    ASSERT_EQ(want.size(), Raw().size());
    ExpectTail(want, Raw());
    // One-minute charts stay unanswered on the demo market.
    pane->periodType = 1;
    pane->periodBlock = KLineRequestBody{};
    int length = 0;
    std::unique_ptr<uint8_t[]> packet(pane->BuildKLineRequest(&length, &record.key, AdvanceRequestSequence(1), 1));
    const size_t before = client.OfType(0x0402).size();
    ASSERT_TRUE(client.Send(Bytes(packet.get(), packet.get() + length)));
    EXPECT_FALSE(client.WaitFor([&] { return client.OfType(0x0402).size() > before; }, 500));
}
