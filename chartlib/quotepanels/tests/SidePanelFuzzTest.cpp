// Seeded random and mutated answers for the title bar, the price-volume chart and the
// fund-flow figure, each placed against an inaccessible page: nothing reads past an answer,
// a refused answer changes nothing and the levels stay sorted.
#include <random>
#include "TableFixture.h"
#include "chartlib/quotepanels/DrawRFundFlow.h"
#include "chartlib/quotepanels/DrawRPriceVolume.h"
#include "chartlib/quotepanels/DrawRStockTitle.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/GuardedBuffer.h"
#include "shared/market/tests/MarketFixture.h"

namespace {

// The first 20 bytes are a header: type at 0, sequence byte at 2, stock key at 8 and entry count
// at 16. What follows depends on the type, so an unmutated seed is shaped for the readers and
// exercises more than their first checks.
std::vector<uint8_t> Seed(uint16_t type, const StockKey& key, std::mt19937& random)
{
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> p(20, 0);
    PutValue(p.data(), 0, type);
    p[2] = AdvanceRequestSequence(0);
    PutValue(p.data(), 8, key);
    auto tail = [&](size_t n) {
        for (size_t i = 0; i < n; ++i)
            p.push_back(static_cast<uint8_t>(byte(random)));
    };
    switch (type) {
    case 0x0601:
    case 0x0604: {
        const int count = static_cast<int>(random() % 40);
        PutValue<int32_t>(p.data(), 16, count);
        // Prices fall in 9000 to 10999 in random order and may repeat, so the order and uniqueness
        // that SortedLevels demands have to come from the chart. The fields at +12 and +16 stay
        // within 19 of the price, below and above it.
        for (int i = 0; i < count; ++i) {
            const size_t at = p.size();
            p.resize(at + 24, 0);
            const int32_t price = 9000 + static_cast<int32_t>(random() % 2000);
            PutValue<int32_t>(p.data(), at + 4, price);
            PutValue<int32_t>(p.data(), at + 8, static_cast<int32_t>(random() % 100000));
            PutValue<int32_t>(p.data(), at + 12, price - static_cast<int32_t>(random() % 20));
            PutValue<int32_t>(p.data(), at + 16, price + static_cast<int32_t>(random() % 20));
        }
        break;
    }
    case 0x0A06: {
        PutValue<int32_t>(p.data(), 16, 2);
        // The first entry belongs to another stock, so a reader has to step over it by its own
        // count to reach the shown one. With a count of 3 it takes 12 + 3 * 24 = 84 bytes, and the
        // second entry starts at 104.
        for (int e = 0; e < 2; ++e) {
            const int count = static_cast<int>(random() % 10);
            const size_t at = p.size();
            p.resize(at + 12, 0);
            PutValue(p.data(), at, e == 0 ? FixtureKey(0x1101, "600001") : key);
            PutValue<int32_t>(p.data(), at + 8, count);
            tail(24 * static_cast<size_t>(count));
        }
        break;
    }
    case 0x0A01:
    case 0x0201: {
        PutValue<int32_t>(p.data(), 16, 1);
        std::vector<uint8_t> entry(8, 0);
        PutValue(entry.data(), 0, key);
        // The size is asked while the entry holds just its key, and at least 260 bytes are kept
        // whatever comes back. The random fill then starts at 8 so that the key survives.
        entry.resize(static_cast<size_t>(std::max(GetMarketSpecificPart(entry.data(), 192), 260)), 0);
        for (size_t i = 8; i < entry.size(); ++i)
            entry[i] = static_cast<uint8_t>(byte(random));
        p.insert(p.end(), entry.begin(), entry.end());
        break;
    }
    case 0x0B0C:
    case 0x0B07: {
        PutValue<int32_t>(p.data(), 16, 1);
        const size_t at = p.size();
        // The random bytes go in first because they make the room; the key then overwrites the
        // first eight of them.
        tail(130);
        PutValue(p.data(), at, key);
        break;
    }
    default:
        PutValue<int32_t>(p.data(), 16, 1);
        tail(200 + random() % 100);
        break;
    }
    return p;
}

void Mutate(std::vector<uint8_t>& p, std::mt19937& random)
{
    // Four of the five outcomes alter the packet and the last leaves it whole, so roughly one
    // answer in five arrives as Seed built it.
    switch (random() % 5) {
    case 0:
        // The + 1 lets the full length come up and keeps the divisor above zero; a result of 0
        // gives an empty answer.
        p.resize(random() % (p.size() + 1));
        break;
    case 1:
        for (int i = 0; i < 4 && !p.empty(); ++i)
            p[random() % p.size()] = static_cast<uint8_t>(random());
        break;
    case 2:
        // The count fills bytes 16 to 19, so a shorter packet is left alone. The new value spans
        // the whole 32-bit range, negative numbers included.
        if (p.size() >= 20)
            PutValue<int32_t>(p.data(), 16, static_cast<int32_t>(random()));
        break;
    case 3:
        // A stated tick count of a pushed entry far beyond the bytes.
        if (p.size() >= 40)
            PutValue<int32_t>(p.data(), 28 + 4 * (random() % 4), static_cast<int32_t>(random() % 100000));
        break;
    default:
        break;
    }
}

// Prices must fall strictly, so 10020, 10010 passes and 10010, 10010 fails. The stored largest
// volume must equal the true maximum of both sides, which is 0 when there are no levels.
bool SortedLevels(const CDrawRPriceVolume& chart)
{
    int32_t largest = 0;
    for (size_t i = 0; i < chart.levels.size(); ++i) {
        const auto& level = chart.levels[i];
        if ((i > 0 && chart.levels[i - 1].price <= level.price) || level.buyVolume < 0 || level.sellVolume < 0)
            return false;
        largest = std::max({largest, level.buyVolume, level.sellVolume});
    }
    return largest == chart.largestVolume;
}

TEST(SidePanelFuzz, MutatedAnswersNeverReadPastTheirEndAndRefusalsChangeNothing)
{
    LoadSettingsOnce();
    RegisterFixtureMarkets();
    PlainHost host;
    MainDataObject data;
    host.SetDataObject(&data);
    const StockKey key = FixtureKey(0x1101, "600000");
    StockEntry* share = FindStockOrDefault(&key, false);
    ASSERT_NE(nullptr, share);

    CDrawRStockTitle title(nullptr);
    title.SetHost(&host);
    title.BuildRows(&host);
    title.SetStocks(share, 1, &host);
    CDrawRPriceVolume chart(CRect(0, 0, 300, 300), 60, 30, 30, 40);
    chart.SetHost(&host);
    chart.SetStock(share, 1, &host);
    const RECT all{0, 0, 300, 300};
    chart.SetBounds(&all, &host);
    CDrawRFundFlow flow(CRect(0, 0, 240, 450));
    flow.SetHost(&host);
    flow.SetStock(share);

    // Every answer goes to all three objects, so each also meets types meant for the others.
    const uint16_t types[] = {0x0A01, 0x0201, 0x0301, 0x0305, 0x0601, 0x0604, 0x0A06, 0x0B0C, 0x0B07};
    // The fixed seed makes a failure repeatable; the round number printed with it tells where to
    // stop.
    std::mt19937 random(7411);
    GuardedBuffer guard;
    MemoryCanvas canvas(300, 450);
    // Answers taken by the title, the chart and the flow figure, in that order. If everything were
    // refused, the unchanged-state checks would pass without testing much, hence the minimums at
    // the end.
    int taken[3] = {};
    for (int round = 0; round < 4000; ++round) {
        const uint16_t type = types[random() % std::size(types)];
        std::vector<uint8_t> packet = Seed(type, key, random);
        Mutate(packet, random);
        if (round % 2 == 1)
            chart.AddStyle(kPriceVolumeHistory);
        else
            chart.ClearStyle(kPriceVolumeHistory);
        // The notice states the length after mutation, so a cut packet is announced honestly while
        // the counts inside it may still promise more.
        CommNotify n = AnswerNotice(guard.Place(packet.data(), packet.size()), packet.size());

        const int32_t marks = title.hintMarks;
        if (title.OnUpdate(&n, &host) != 0) {
            ++taken[0];
        } else {
            ASSERT_EQ(marks, title.hintMarks) << round;
        }
        // After a refusal just the number of levels is compared; order and maximum are checked in
        // every round, taken or not.
        const std::vector<PriceVolumeEntry> before = chart.levels;
        if (chart.OnUpdate(&n, &host) != 0) {
            ++taken[1];
        } else {
            ASSERT_EQ(before.size(), chart.levels.size()) << round;
        }
        ASSERT_TRUE(SortedLevels(chart)) << round;
        float amounts[4];
        std::copy(std::begin(flow.inflow), std::end(flow.inflow), amounts);
        if (flow.OnUpdate(&n, &host) != 0) {
            ++taken[2];
        } else {
            ASSERT_TRUE(std::equal(std::begin(amounts), std::end(amounts), std::begin(flow.inflow))) << round;
        }
        if (round % 200 == 0) {
            chart.ClearStyle(kPriceVolumeHistory);
            chart.Draw(&canvas.dc, chart.bounds);
            flow.Draw(&canvas.dc, flow.bounds);
            title.Draw(&canvas.dc, title.bounds);
        }
    }
    // The seeds are good answers often enough for every reader to take some.
    EXPECT_GT(taken[0], 200);
    EXPECT_GT(taken[1], 200);
    EXPECT_GT(taken[2], 100);
    // The data object is destroyed before the host, being declared after it, so the host must let
    // go of it here.
    host.SetDataObject(nullptr);
}

}  // namespace
