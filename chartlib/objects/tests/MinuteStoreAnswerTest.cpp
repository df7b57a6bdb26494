// A trend figure fed the local data store's minute answer (0x0301) the way a minute pane turns
// it into a series: its price line passes through the pixels the answer's prices give.
#include <gtest/gtest.h>
#include <cmath>
#include "MinuteAnswerSeries.h"
#include "MinuteTestKit.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "datastore/tests/IntradayFixture.h"

namespace {

constexpr COLORREF kPrice = RGB(240, 240, 20);
constexpr COLORREF kAverage = RGB(20, 200, 240);

class MinuteStoreAnswerTest : public IntradayFixture {
protected:
    FixedColours colours{{{30, kPrice}, {32, kAverage}}};
};

TEST_F(MinuteStoreAnswerTest, TrendDrawsTheAnswersPrices)
{
    Market(0x1100, 0x1101, {"600000"});
    const StockKey key = MakeKey(0x1101, "600000");
    // A day of 120 minutes around the previous close of 1000: price and average words.
    const int minutes = 120;
    std::vector<uint8_t> block(kTickHeadSize + 241 * kMinuteRecordSize, 0);
    std::vector<int32_t> expected;
    for (int m = 0; m < minutes; ++m) {
        const int32_t price = 1000 + static_cast<int32_t>(std::lround(40 * std::sin(m / 9.0) + m / 4.0));
        const int32_t average = 1000 + m / 8;
        std::memcpy(block.data() + kTickHeadSize + m * kMinuteRecordSize, &price, 4);
        std::memcpy(block.data() + kTickHeadSize + m * kMinuteRecordSize + 4, &average, 4);
        expected.push_back(price);
    }
    IntradayStore* store = GetIntradayStore(GetMarketInfo(key.type));
    ASSERT_EQ(1, store->WriteDataBlock(key, block.data(), kTickHeadSize + minutes * kMinuteRecordSize,
                                       static_cast<int>(block.size())));
    std::vector<uint8_t> body;
    Append(body, key);
    const std::vector<uint8_t> answer = AskOne(Request(0x0301, 1, body, key));
    ASSERT_EQ(answer.size(), 312u + 8 * minutes);

    MinuteAnswerSeries fed(answer, 1000);
    TrendOnCanvas drawn(fed.series);
    const SymmetricScale scale = drawn.trend.GetSymmetricScale();
    ASSERT_TRUE(scale.Drawable());
    EXPECT_EQ(scale.top - 1000, 1000 - scale.bottom) << "symmetric about the previous close";
    const int on = drawn.MinutesOnPriceLine(expected, kPrice);
    EXPECT_EQ(on, minutes) << "every minute's price is on the line";
    EXPECT_GT(drawn.canvas.Count(kAverage), 0);
    EXPECT_EQ(drawn.canvas.Count(kPrice, RECT{static_cast<int>(drawn.trend.barSlots[minutes].x) + 1, 0, 482, 220}), 0)
        << "nothing past the last minute";
}

}  // namespace
