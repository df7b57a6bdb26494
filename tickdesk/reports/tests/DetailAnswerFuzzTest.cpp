// Seeded random and mutated answers to the detail tables, read from bytes that end at a
// no-access page: no fault, no trap, and never more records than the bytes hold.
#include <gtest/gtest.h>
#include <random>
#include "tickdesk/reports/GridHisBuySellOrder.h"
#include "tickdesk/reports/GridTechDetail.h"
#include "tickdesk/reports/GridTrendDetail.h"
#include "tickdesk/reports/tests/DetailTablesFixture.h"
#include "tickdesk/reports/tests/GuardedBytes.h"

namespace {

class DetailAnswerFuzzTest : public DetailTablesTest {
protected:
    // A plausible answer of a type: head, a count, then records of recordSize from recordsAt.
    std::vector<uint8_t> Plausible(std::mt19937& random, uint16_t type, uint32_t requester, size_t recordsAt,
                                   size_t recordSize)
    {
        const size_t records = random() % 12;
        std::vector<uint8_t> packet = Head(type, requester, Key(kShanghaiA, "600000"), recordsAt + records * recordSize);
        PutValue<int32_t>(packet.data(), recordsAt == 28 ? 24 : 16, static_cast<int32_t>(records));
        for (size_t i = recordsAt; i < packet.size(); ++i)
            packet[i] = static_cast<uint8_t>(random() % 4 == 0 ? random() : (random() % 3));
        return packet;
    }
    static void Mutate(std::mt19937& random, std::vector<uint8_t>& packet)
    {
        switch (random() % 5) {
        case 0:  // a count far past the bytes
            if (packet.size() >= 20)
                PutValue<int32_t>(packet.data(), 16, static_cast<int32_t>(random() | 0x100000));
            break;
        case 1:  // cut short
            packet.resize(random() % (packet.size() + 1));
            break;
        case 2:  // flipped bytes
            for (int k = 0; k < 6 && !packet.empty(); ++k)
                packet[random() % packet.size()] = static_cast<uint8_t>(random());
            break;
        case 3:  // a negative count
            if (packet.size() >= 28)
                PutValue<int32_t>(packet.data(), random() % 2 ? 16 : 24, -static_cast<int32_t>(random() % 100 + 1));
            break;
        default:
            break;
        }
        if (packet.size() > 2)
            packet[2] = AdvanceRequestSequence(0);
    }
    template <class T>
    static int FeedGuarded(T& table, const std::vector<uint8_t>& packet)
    {
        GuardedBytes bytes(packet.size());
        if (!packet.empty())
            std::memcpy(bytes.data(), packet.data(), packet.size());
        CommNotify notify = {};
        notify.subKind = kCommComplete;
        notify.total = static_cast<int32_t>(packet.size());
        notify.data = bytes.data();
        return table.OnCommData(&notify);
    }
    // A pushed trade block packet with random blocks and claimed counts.
    static std::vector<uint8_t> TradeBlocks(std::mt19937& random)
    {
        std::vector<uint8_t> packet(20);
        WriteU16(packet.data(), 0x0A06);
        const int blocks = static_cast<int>(random() % 4);
        PutValue<int32_t>(packet.data(), 16, blocks);
        for (int b = 0; b < blocks; ++b) {
            const StockKey key = random() % 2 ? Key(kHongKong, "00700 ") : Key(kHongKong, "00005 ");
            const int n = static_cast<int>(random() % 6);
            const size_t at = packet.size();
            packet.resize(at + 12 + 24 * static_cast<size_t>(n));
            std::memcpy(packet.data() + at, &key, 8);
            PutValue<int32_t>(packet.data(), at + 8, n);
            for (size_t i = at + 12; i < packet.size(); ++i)
                packet[i] = static_cast<uint8_t>(random() % 5);
        }
        return packet;
    }
};

TEST_F(DetailAnswerFuzzTest, RandomAndMutatedAnswersNeverReadPastTheirBytes)
{
    std::mt19937 random(20240106);
    auto ticks = Open<CGridTrendDetail>(kShanghaiA, "600000");
    auto hongKong = Open<CGridTrendDetail>(kHongKong, "00700 ");
    auto orders = Open<CGridHisBuySellOrder>(kShanghaiA, "600000");
    auto bars = Open<CGridTechDetail>(kShanghaiA, "600000", 6);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> packet;
        switch (round % 5) {
        case 0:
            packet = Plausible(random, 0x0601, ticks->RequesterId(), 20, 24);
            Mutate(random, packet);
            {
                const size_t before = ticks->GetTicks().size();
                if (FeedGuarded(*ticks, packet) == 1)
                    ASSERT_LE(ticks->GetTicks().size(), packet.size() / 24) << "round " << round;
                else
                    ASSERT_EQ(before, ticks->GetTicks().size()) << "round " << round;
            }
            break;
        case 1:
            packet = TradeBlocks(random);
            Mutate(random, packet);
            {
                const size_t before = hongKong->GetTicks().size();
                FeedGuarded(*hongKong, packet);
                ASSERT_LE(hongKong->GetTicks().size() - before, packet.size() / 24) << "round " << round;
            }
            break;
        case 2:
            packet = Plausible(random, random() % 2 ? 0x0602 : 0x0607, orders->RequesterId(), 28, 96);
            Mutate(random, packet);
            {
                const size_t before = orders->GetRecords().size();
                if (FeedGuarded(*orders, packet) == 1)
                    ASSERT_LE(orders->GetRecords().size(), packet.size() / 96) << "round " << round;
                else
                    ASSERT_EQ(before, orders->GetRecords().size()) << "round " << round;
            }
            break;
        case 3:
            packet = Plausible(random, random() % 2 ? 0x0402 : 0x0400, bars->RequesterId(), 20, 32);
            Mutate(random, packet);
            {
                const size_t before = bars->GetReceivedBars().size();
                FeedGuarded(*bars, packet);
                ASSERT_LE(bars->GetReceivedBars().size(), before + packet.size() / 32) << "round " << round;
            }
            break;
        default: {
            // Pushed quotes of every size, cut anywhere.
            packet.assign(20 + 192 + random() % 120, 0);
            WriteU16(packet.data(), 0x0A01);
            PutValue<int32_t>(packet.data(), 16, static_cast<int32_t>(random() % 3));
            const StockKey key = Key(kShanghaiA, "600000");
            std::memcpy(packet.data() + 20, &key, 8);
            for (size_t i = 28; i < packet.size(); ++i)
                packet[i] = static_cast<uint8_t>(random());
            Mutate(random, packet);
            FeedGuarded(*ticks, packet);
            FeedGuarded(*orders, packet);
            break;
        }
        }
    }
    // The tables still work afterwards: a well-formed answer is taken whole.
    std::vector<uint8_t> answer = Head(0x0601, ticks->RequesterId(), Key(kShanghaiA, "600000"), 20 + 24);
    PutValue<int32_t>(answer.data(), 16, 1);
    PutValue<int32_t>(answer.data(), 28, 500);
    EXPECT_EQ(1, Feed(*ticks, answer));
    EXPECT_EQ(1u, ticks->GetTicks().size());
}

}  // namespace
