// The K-line pane's requests answered by the loopback server over the demo market: the week
// chart from the week file, the 60-minute chart from five-minute bars, and the pane's raw
// tables against an independent grouping of the demo's own bars.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/CommNotify.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"

namespace {
// The pane files nothing: the demo folder is shared by the whole run.
class NoFilingData : public MainDataObject {
public:
    LocalDataSource* GetPaneDataService() const override { return nullptr; }
};

struct Group {
    uint32_t stamp = 0;
    std::vector<BarRecord> bars;
};

// Groups by a label, each folded by hand; only the 32 bytes an answer carries are kept.
std::vector<BarRecord> ByLabel(const std::vector<BarRecord>& bars, const std::function<int64_t(uint32_t, uint32_t*)>& label)
{
    std::vector<Group> groups;
    int64_t last = -1;
    for (BarRecord b : bars) {
        std::memset(reinterpret_cast<uint8_t*>(&b) + 32, 0, 8);
        uint32_t stamp = static_cast<uint32_t>(b.date);
        const int64_t key = label(static_cast<uint32_t>(b.date), &stamp);
        if (groups.empty() || key != last)
            groups.emplace_back();
        groups.back().stamp = stamp;
        groups.back().bars.push_back(b);
        last = key;
    }
    std::vector<BarRecord> out;
    for (const Group& g : groups) {
        BarRecord r = g.bars.back();
        r.date = static_cast<int32_t>(g.stamp);
        r.open = g.bars.front().open;
        int64_t volume = 0, amount = 0;
        for (const BarRecord& b : g.bars) {
            r.high = std::max(r.high, b.high);
            r.low = std::min(r.low, b.low);
            volume += b.volume;
            amount += b.amount;
        }
        r.volume = static_cast<uint32_t>(volume);
        r.amount = static_cast<int32_t>(amount);
        out.push_back(r);
    }
    return out;
}

int64_t CalendarMonday(uint32_t date)
{
    std::tm tm{};
    tm.tm_year = static_cast<int>(date / 10000) - 1900;
    tm.tm_mon = static_cast<int>(date / 100 % 100) - 1;
    tm.tm_mday = static_cast<int>(date % 100);
    tm.tm_hour = 12;
    std::mktime(&tm);
    tm.tm_mday -= (tm.tm_wday + 6) % 7;
    std::mktime(&tm);
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// Sixty trading minutes from 09:30 and from 13:00, stamped with their end, as the chart's
// 2010-based minute key.
int64_t HourLabel(uint32_t stored, uint32_t* stamp)
{
    const int hhmm = static_cast<int>(stored % 10000), clock = hhmm / 100 * 60 + hhmm % 100;
    const int k = clock <= 690 ? clock - 570 : 120 + clock - 780;
    const int end = std::min(240, ((k - 1) / 60 + 1) * 60);
    const int endClock = end <= 120 ? 570 + end : 780 + end - 120;
    const uint32_t chartDay = stored / 10000 - 20u * 10000u;  // 1990-based year code to 2010-based
    *stamp = chartDay * 10000 + static_cast<uint32_t>(endClock / 60 * 100 + endClock % 60);
    return static_cast<int64_t>(chartDay) * 1000 + end;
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
        notice.event = kCommLoggedIn;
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
    const auto want = ByLabel(DemoShare().days, [](uint32_t d, uint32_t*) { return CalendarMonday(d); });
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
    const auto want = ByLabel(DemoShare().minutes, HourLabel);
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
