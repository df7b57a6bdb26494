// The index minute chart's minutes from the 0x0703 and 0x0702 answers and from pushed quotes:
// prices of minutes without trade, minute volumes from cumulative ones, the lead and balance of
// the composite indices, and packets left as they came.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <vector>
#include "chartlib/panes/IndexMinuteSeries.h"
#include "shared/market/PacketBytes.h"

namespace {

// One minute of an answer. The last three fields matter only to composite answers, so plain points
// leave them at 0.
struct Point {
    int32_t price;
    uint32_t cumulative;
    int16_t lead = 0, balanceA = 0, balanceB = 0;
};

// Builds an answer with a 100-byte header and one record per minute, 8 bytes for a plain index and
// 16 for a composite one. Three plain points give 100 + 3 x 8 = 124 bytes. The count at byte 96
// comes from the vector, so a test that wants a false count overwrites it afterwards.
std::vector<uint8_t> Answer(uint16_t type, const std::vector<Point>& points, int32_t firstPrice = 0)
{
    const size_t size = type == IndexMinuteSeries::kCompositeAnswer ? 16 : 8;
    std::vector<uint8_t> p(100 + points.size() * size, 0);
    PutValue<uint16_t>(p.data(), 0, type);
    PutValue<int32_t>(p.data(), 16, firstPrice);
    PutValue<int32_t>(p.data(), 20, 111);
    PutValue<int32_t>(p.data(), 24, 222);
    PutValue<int16_t>(p.data(), 96, static_cast<int16_t>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        uint8_t* at = p.data() + 100 + i * size;
        // The width written follows from the type of the field, four bytes here and two for lead
        // and balance.
        PutValue(at, 0, points[i].price);
        PutValue(at, 4, points[i].cumulative);
        if (size == 16) {
            PutValue(at, 8, points[i].lead);
            PutValue(at, 10, points[i].balanceA);
            PutValue(at, 12, points[i].balanceB);
        }
    }
    return p;
}

// Builds a pushed record of exactly the size TakePush needs, for a single minute. Bytes that are
// not set stay 0.
std::vector<uint8_t> Push(uint16_t minute, int32_t latest, uint32_t cumulative, int16_t lead = 0, int16_t a = 0,
                          int16_t b = 0)
{
    std::vector<uint8_t> r(IndexMinuteSeries::kPushedRecordSize, 0);
    PutValue(r.data(), 8, minute);
    PutValue(r.data(), 204, latest);
    PutValue(r.data(), 208, cumulative);
    PutValue(r.data(), 234, lead);
    PutValue(r.data(), 236, a);
    PutValue(r.data(), 238, b);
    return r;
}

// Chosen for easy sums: a lead counts in ten-thousandths of the close, so one unit is 30.
constexpr int32_t kClose = 300000;

class IndexMinutes : public ::testing::Test {
protected:
    // 241 minutes, so the valid indices are 0 to 240; tests below check both this limit and what
    // happens past it.
    void SetUp() override { ASSERT_TRUE(series.SetCapacity(241)); }
    bool Take(const std::vector<uint8_t>& packet)
    {
        // The copy is taken before the call, so the comparison afterwards proves that the series
        // did not change the received bytes.
        const std::vector<uint8_t> before = packet;
        const bool taken = series.TakeAnswer(packet.data(), static_cast<int>(packet.size()), kClose);
        EXPECT_EQ(before, packet);
        return taken;
    }
    bool Pushed(const std::vector<uint8_t>& record)
    {
        const std::vector<uint8_t> before = record;
        const bool taken = series.TakePush(record.data(), record.size(), kClose);
        EXPECT_EQ(before, record) << "the pushed packet is not written";
        return taken;
    }
    int32_t Price(int i) const { return series.Price(i); }
    int32_t Volume(int i) const { return series.Volumes()[static_cast<size_t>(i)]; }

    IndexMinuteSeries series;
};

}  // namespace

// A minute with neither price nor volume copies the minute before it. Minute 0 has none before it
// and takes the answer's first-minute price, or the previous close when that is 0 too.
TEST_F(IndexMinutes, MinutesWithoutTradeTakeTheFirstPriceThePreviousCloseOrTheMinuteBefore)
{
    // Placed before the answer arrives, to show that the mark survives and is carried into minute
    // 1.
    SetPointPrice(series.Minutes().data(), 0, 0, kPricePointMark);  // minute 0 holds a mark
    ASSERT_TRUE(Take(Answer(IndexMinuteSeries::kPlainAnswer, {{0, 0}, {0, 0}, {301000, 500}}, 299500)));
    EXPECT_EQ(3, series.Filled());
    EXPECT_EQ(299500, Price(0)) << "the first-minute price";
    EXPECT_EQ(299500, Price(1));
    EXPECT_EQ(kPricePointMark, PointFlags(series.Minutes().data(), 1)) << "the whole previous record, mark included";
    EXPECT_EQ(301000, Price(2));
    EXPECT_EQ(500, Volume(2));
    EXPECT_EQ(111, series.Reference(0));
    EXPECT_EQ(222, series.Reference(1));

    // A second answer starts again from minute 0 instead of adding to the first.
    ASSERT_TRUE(Take(Answer(IndexMinuteSeries::kPlainAnswer, {{0, 0}}, 0)));
    EXPECT_EQ(kClose, Price(0)) << "no first-minute price: the previous close";
    EXPECT_FALSE(series.HasLead());
}

TEST_F(IndexMinutes, CumulativeVolumesBecomeMinuteVolumesAndAFallingOneIsNoVolume)
{
    // Both answers go into the same series. The second begins again at 100 although the first
    // reached 400, so the highest volume is counted afresh in each answer.
    for (uint16_t type : {IndexMinuteSeries::kPlainAnswer, IndexMinuteSeries::kCompositeAnswer}) {
        // Traced: 100, then 250 - 100 = 150, then 0 because 200 is below 250, then 400 - 250 = 150
        // and not 200, since the fall did not lower the base.
        ASSERT_TRUE(Take(Answer(type, {{300100, 100}, {300200, 250}, {300300, 200}, {300400, 400}, {300500, 0}})));
        EXPECT_EQ(100, Volume(0));
        EXPECT_EQ(150, Volume(1));
        EXPECT_EQ(0, Volume(2)) << std::hex << type << ": a falling cumulative volume";
        EXPECT_EQ(150, Volume(3)) << "from the highest cumulative volume taken";
        EXPECT_EQ(0, Volume(4));
        EXPECT_EQ(300500, Price(4)) << "a price alone is a trade";
    }
}

TEST_F(IndexMinutes, TheCompositeAnswerCarriesLeadAndBalance)
{
    // A lead of 125 gives 300000 + 125 x 30 = 303750, and -50 gives 298500. The balance is the
    // first count less the second: 7 - 3 = 4 and 2 - 5 = -3.
    ASSERT_TRUE(Take(Answer(IndexMinuteSeries::kCompositeAnswer,
                            {{300000, 10, 125, 7, 3}, {300100, 20, 0, 2, 5}, {300200, 30, -50, 0, 0}})));
    ASSERT_TRUE(series.HasLead());
    EXPECT_EQ(303750, series.Lead()[0]) << "lead 125 over 300000";
    EXPECT_EQ(303750, series.Lead()[1]) << "a lead of 0 after the first repeats the one before";
    EXPECT_EQ(298500, series.Lead()[2]);
    EXPECT_EQ(4, series.Balance()[0]);
    EXPECT_EQ(-3, series.Balance()[1]);
    EXPECT_EQ(0, LeadPrice(0, 0));
}

TEST_F(IndexMinutes, AnswersWhosePointsRunPastTheBytesAreRefused)
{
    // Puts a known minute in place, so the checks at the end can tell that a refused answer left
    // it alone.
    ASSERT_TRUE(Take(Answer(IndexMinuteSeries::kPlainAnswer, {{300100, 100}})));
    std::vector<uint8_t> cut = Answer(IndexMinuteSeries::kCompositeAnswer, {{1, 1}, {2, 2}});
    // Two composite points need 132 bytes; at 131 the whole answer is refused, including the first
    // point that is still complete.
    cut.resize(cut.size() - 1);
    EXPECT_FALSE(Take(cut));
    std::vector<uint8_t> negative = Answer(IndexMinuteSeries::kPlainAnswer, {});
    PutValue<int16_t>(negative.data(), 96, -1);
    EXPECT_FALSE(Take(negative));
    std::vector<uint8_t> other = Answer(IndexMinuteSeries::kPlainAnswer, {{1, 1}});
    // Neither of the two known types, while everything else in the packet is valid.
    PutValue<uint16_t>(other.data(), 0, 0x0704);
    EXPECT_FALSE(Take(other));
    EXPECT_EQ(1, series.Filled()) << "nothing changed";
    EXPECT_EQ(300100, Price(0));
    EXPECT_FALSE(series.HasLead());

    // Too many points for the capacity are cut off, not refused, as long as the bytes for them are
    // there.
    std::vector<Point> many(300, Point{300000, 1});
    ASSERT_TRUE(Take(Answer(IndexMinuteSeries::kPlainAnswer, many)));
    EXPECT_EQ(241, series.Filled()) << "no more than the capacity";
}

TEST_F(IndexMinutes, PushesAddToTheLastMinuteOrFillTheGapFirst)
{
    // Without an answer there is no minute to carry on from, so the push is turned away and
    // nothing is filled.
    EXPECT_FALSE(Pushed(Push(0, 300100, 100))) << "a push before any answer";
    EXPECT_EQ(0, series.Filled());
    ASSERT_TRUE(Take(Answer(IndexMinuteSeries::kCompositeAnswer, {{300000, 100, 100, 0, 0}, {300100, 300, 0, 9, 1}})));
    EXPECT_EQ(303000, series.Lead()[1]);

    // Minute 1 held 300 - 100 = 200. The push brings the total from 300 to 350, so 50 is added and
    // the minute stands at 250.
    ASSERT_TRUE(Pushed(Push(1, 300200, 350, 0, 4, 1)));
    EXPECT_EQ(2, series.Filled());
    EXPECT_EQ(300200, Price(1));
    EXPECT_EQ(250, Volume(1)) << "only the difference is added";
    EXPECT_EQ(3, series.Balance()[1]);
    EXPECT_EQ(303000, series.Lead()[1]) << "a lead of 0 keeps the minute's lead";

    // Jumps from minute 1 to minute 4. Minutes 2 and 3 take over price and lead but have no volume
    // or balance; minute 4 gets 400 - 350 = 50.
    ASSERT_TRUE(Pushed(Push(4, 300400, 400, 200, 6, 1)));
    EXPECT_EQ(5, series.Filled());
    for (int gap : {2, 3}) {
        EXPECT_EQ(300200, Price(gap));
        EXPECT_EQ(0, Volume(gap));
        EXPECT_EQ(0, series.Balance()[static_cast<size_t>(gap)]);
        EXPECT_EQ(303000, series.Lead()[static_cast<size_t>(gap)]);
    }
    EXPECT_EQ(300400, Price(4));
    EXPECT_EQ(50, Volume(4));
    EXPECT_EQ(306000, series.Lead()[4]);
    EXPECT_EQ(5, series.Balance()[4]);

    ASSERT_TRUE(Pushed(Push(4, 300500, 380)));
    EXPECT_EQ(50, Volume(4)) << "a falling cumulative volume adds nothing";
    // 420 - 400 = 20: the push of 380 before it did not lower the base.
    ASSERT_TRUE(Pushed(Push(5, 300600, 420)));
    EXPECT_EQ(20, Volume(5)) << "from the highest cumulative volume";

    EXPECT_FALSE(Pushed(Push(241, 1, 1000))) << "the minute at the capacity";
    std::vector<uint8_t> shortRecord = Push(6, 1, 1000);
    // One byte short is enough for a refusal, even though the fields read here end well before
    // that.
    shortRecord.resize(IndexMinuteSeries::kPushedRecordSize - 1);
    EXPECT_FALSE(Pushed(shortRecord));
    EXPECT_EQ(6, series.Filled());
}

TEST_F(IndexMinutes, MutatedAnswersAndPushesStayInsideTheirBytes)
{
    // A fixed seed makes each run try the same packets, so a failure can be repeated.
    std::mt19937 random(77091);
    const std::vector<uint8_t> seeds[] = {
        Answer(IndexMinuteSeries::kPlainAnswer, {{300000, 10}, {0, 0}, {300100, 5}}),
        Answer(IndexMinuteSeries::kCompositeAnswer, {{300000, 10, 5, 1, 2}, {0, 0, 0, 0, 0}}),
    };
    // The series is shared by all rounds, so each packet meets whatever state the earlier ones
    // left.
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> packet = seeds[round % 2];
        for (int k = 0; k < 6; ++k)
            packet[random() % packet.size()] = static_cast<uint8_t>(random());
        if (round % 3 == 0)
            packet.resize(random() % (packet.size() + 1));
        // Exactly the bytes received: the checked build traps a read past them.
        std::vector<uint8_t> exact(packet);
        // An empty packet is passed as a null pointer with length 0, which TakeAnswer must accept
        // as input.
        series.TakeAnswer(exact.empty() ? nullptr : exact.data(), static_cast<int>(exact.size()), kClose);
        EXPECT_LE(series.Filled(), series.Capacity());
        // Minutes run up to 299 with a capacity of 241, so pushes both inside and beyond the limit
        // occur.
        std::vector<uint8_t> record = Push(static_cast<uint16_t>(random() % 300), static_cast<int32_t>(random()),
                                           static_cast<uint32_t>(random()), static_cast<int16_t>(random()));
        // One round in five uses a record that is a byte too short.
        record.resize(IndexMinuteSeries::kPushedRecordSize - (round % 5 == 0 ? 1 : 0));
        series.TakePush(record.data(), record.size(), kClose);
        ASSERT_LE(series.Filled(), series.Capacity());
        // Checks that lead and minutes keep equal lengths, so one index serves both.
        if (series.HasLead())
            ASSERT_EQ(series.Lead().size(), series.Minutes().size());
    }
}
