// The window high and low of the indicator family against a scan of every window in bar order,
// bit for bit: equal values of either sign of zero (the earliest is kept), the low sentinel and
// the invalid value, values beyond them, NaN, and windows from none to longer than the series.
// Every other series holds no -0.0, so that short windows take the folded path.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>
#include "formula/engine/ElementPool.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/functions/IndicatorBlocks.h"
#include "RandomDayBars.h"

namespace {

std::vector<double> ScanWindows(const std::vector<double>& x, int64_t len, bool high) {
    std::vector<double> out(x.size(), kInvalidValue);
    if (len <= 0) return out;
    for (int64_t i = 0; i < static_cast<int64_t>(x.size()); ++i) {
        double best = high ? kLowSentinel : kInvalidValue;
        for (int64_t j = i - len + 1 < 0 ? 0 : i - len + 1; j <= i; ++j)
            if (high ? x[j] > best : x[j] < best) best = x[j];
        if (best != (high ? kLowSentinel : kInvalidValue)) out[i] = best;
    }
    return out;
}

TEST(IndicatorBlocks, WindowHighAndLowAreTheScansBitForBit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double specials[] = {0.0, kLowSentinel, kInvalidValue, -3e9, 3e9, 1.5, -1.5, nan, -0.0};
    std::mt19937 random(20261217u);
    ElementPoolScope pool;
    for (int round = 0; round < 40; ++round) {
        const size_t count = 1 + random() % 90;
        const unsigned kinds = round % 2 == 0 ? 8 : 9;
        std::vector<double> values(count);
        Bars bars(count, 0.0);
        for (size_t i = 0; i < count; ++i) {
            // Few distinct values, so that windows hold many equal ones.
            values[i] = random() % 3 == 0 ? specials[random() % kinds] : static_cast<double>(random() % 5) - 2.0;
            bars[i] = values[i];
        }
        for (int64_t len : {-1, 0, 1, 2, 3, 7, 59, 61, 1000}) {
            for (bool high : {true, false}) {
                const std::vector<double> want = ScanWindows(values, len, high);
                const Bars got = high ? WindowHigh(bars, len) : WindowLow(bars, len);
                ASSERT_EQ(count, got.size());
                for (size_t i = 0; i < count; ++i)
                    ASSERT_EQ(BitsOf(want[i]), BitsOf(got[i])) << "round " << round << " len " << len << " bar " << i
                                                               << (high ? " high" : " low");
            }
        }
    }
}

}  // namespace
