// The window high and low of the indicator family against a scan of every window in bar order,
// bit for bit: equal values of either sign of zero (the earliest is kept), the low sentinel and
// the invalid value, values beyond them, NaN, and windows from none to longer than the series.
// Every other series holds no -0.0, so that short windows take the folded path. The trailing
// mean against the sum of every window in bar order.
#include <gtest/gtest.h>
#include <cmath>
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

// The mean of the valid values of every full window, in bar order, divided by len.
std::vector<double> ScanMeans(const std::vector<double>& x, int64_t len, int64_t start) {
    std::vector<double> out(x.size(), kInvalidValue);
    for (int64_t i = start < 0 ? 0 : start; i < static_cast<int64_t>(x.size()); ++i) {
        if (x[i] == kInvalidValue) continue;
        double sum = 0;
        for (int64_t j = i - len + 1 < 0 ? 0 : i - len + 1; j <= i; ++j)
            if (x[j] != kInvalidValue) sum += x[j];
        const double mean = sum / static_cast<double>(len);
        out[i] = std::isfinite(mean) ? mean : kInvalidValue;
    }
    return out;
}

// Across block boundaries, with invalid runs, both zeros, NaN, infinities and sums that overflow.
TEST(IndicatorBlocks, TrailingMeansAreTheScansBitForBit) {
    const double specials[] = {0.0, -0.0, kInvalidValue, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), 1e308, -1e308, 0.1};
    std::mt19937 random(20261218u);
    ElementPoolScope pool;
    for (size_t count : {1u, 7u, 300u, 1300u}) {
        std::vector<double> values(count);
        Bars bars(count, 0.0);
        for (size_t i = 0; i < count; ++i) {
            // Invalid runs of a few bars as well as single specials.
            const bool run = i > 0 && values[i - 1] == kInvalidValue && random() % 3 != 0;
            values[i] = run ? kInvalidValue
                            : random() % 9 == 0 ? specials[random() % 8]
                                                : static_cast<double>(random() % 20000) / 7.0 - 1000.0;
            bars[i] = values[i];
        }
        for (int64_t len : {1, 2, 5, 17, 89, 255, 256, 257, 600}) {
            for (int64_t start : {len - 1, len + 2, int64_t{0}}) {
                const std::vector<double> want = ScanMeans(values, len, start);
                const Bars got = TrailingMean(bars, len, start);
                ASSERT_EQ(count, got.size());
                for (size_t i = 0; i < count; ++i)
                    ASSERT_EQ(BitsOf(want[i]), BitsOf(got[i])) << "count " << count << " len " << len << " start "
                                                               << start << " bar " << i;
            }
        }
    }
}

}  // namespace
