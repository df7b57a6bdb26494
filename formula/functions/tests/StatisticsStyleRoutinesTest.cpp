// Dispersion and regression values, their guarded divisors, the style and colour words and RGB.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include "formula/engine/tests/CountingAllocator.h"
#include "formula/functions/StatisticsFunctions.h"
#include "formula/functions/StyleFunctions.h"
#include "formula/functions/tests/CoreRoutineKit.h"

namespace {

// Fixture for the dispersion and regression tests. TearDown runs after the locals of a test body
// are destroyed, so a kit and its result series declared in the body are gone before
// ExpectBalanced is called. Declare new ones there too rather than as members.
class StatisticsRoutines : public ::testing::Test {
protected:
    void TearDown() override { counting_.ExpectBalanced(); }
    CountingAllocator counting_;
};

TEST_F(StatisticsRoutines, OneToFiveOverFiveBars) {
    RoutineKit kit(5);
    // The mean is 3 and the squared deviations are 4+1+0+1+4 = 10. That gives DEVSQ 10, the sample
    // variance 10/4 = 2.5 and the population variance 10/5 = 2. The absolute deviations sum to 6,
    // so AVEDEV is 6/5 = 1.2.
    const Values x = {1, 2, 3, 4, 5};
    struct Case { const char* name; FormulaRoutine routine; double expected; };
    const Case cases[] = {
        {"STD", &StdRoutine, std::sqrt(2.5)}, {"STDP", &StdpRoutine, std::sqrt(2.0)}, {"VAR", &VarRoutine, 2.5},
        {"VARP", &VarpRoutine, 2.0},          {"DEVSQ", &DevsqRoutine, 10.0},       {"AVEDEV", &AvedevRoutine, 1.2},
    };
    for (const Case& c : cases) {
        Values y = kit.RunSeries(c.routine, {kit.Series(x), kit.Const(5)});
        ASSERT_EQ(5u, y.size()) << c.name;
        // INV is compared with ==, here and in the helpers below, which works only because it is
        // an ordinary number and not a NaN.
        EXPECT_EQ(Values(4, INV), Values(y.begin(), y.begin() + 4)) << c.name << ": the first four bars have no window";
        EXPECT_NEAR(c.expected, y[4], 1e-12) << c.name;
    }
    EXPECT_NEAR(1.5811, std::sqrt(2.5), 1e-4);
}

TEST_F(StatisticsRoutines, ZeroSumsAndOneBarWindowsWriteNothing) {
    RoutineKit kit(4);
    // Every two-bar window sums to 0. The spread itself is not zero (2*2 - 0 = 4 would make VAR
    // 2), so INV here comes from the rule that a zero sum or mean gives no value.
    const Values pair = {-1, 1, -1, 1};
    for (FormulaRoutine r : {&StdRoutine, &VarRoutine, &DevsqRoutine})
        EXPECT_EQ(Values({INV, INV, INV, INV}), kit.RunSeries(r, {kit.Series(pair), kit.Const(2)}));
    // No value is zero, so the zero-sum rule stays out of play and the one-bar window alone
    // decides the result.
    const Values x = {2, 3, 5, 8};
    // One bar: 0/0 for the sample measures and no deviation at all for AVEDEV.
    for (FormulaRoutine r : {&StdRoutine, &VarRoutine, &AvedevRoutine})
        EXPECT_EQ(Values({INV, INV, INV, INV}), kit.RunSeries(r, {kit.Series(x), kit.Const(1)}));
    // The population divisor is n*n = 1, not n*(n-1) = 0, so one bar has a real variance of 0
    // instead of INV.
    EXPECT_EQ(Values({0, 0, 0, 0}), kit.RunSeries(&VarpRoutine, {kit.Series(x), kit.Const(1)}));
    // Equal values: the spread may round below zero; it is 0, never a NaN root.
    RoutineKit five(5);
    const Values flat(5, 2.675);  // 5 * sum(x*x) - sum(x)^2 rounds to -2.8e-14 here
    for (FormulaRoutine r : {&StdRoutine, &StdpRoutine, &VarRoutine, &VarpRoutine})
        EXPECT_EQ(0.0, five.RunSeries(r, {five.Series(flat), five.Const(5)})[4]);
}

TEST_F(StatisticsRoutines, DispersionNeedsAPositiveConstantPeriodAndASeries) {
    RoutineKit kit(3);
    FormulaSeries result;
    EXPECT_EQ(INV, kit.Run(&StdRoutine, {kit.Series({1, 2, 3}), kit.Const(0)}, result));
    EXPECT_EQ(INV, kit.Run(&StdRoutine, {kit.Const(4), kit.Const(2)}, result));
    // -1 is a sentinel: a missing period and a null period node both leave the status untouched,
    // while the empty argument list further down writes 0.
    int status = -1;
    EXPECT_EQ(INV, kit.Run(&VarRoutine, {kit.Series({1, 2, 3})}, result, &status));
    EXPECT_EQ(INV, kit.Run(&VarRoutine, {kit.Series({1, 2, 3}), nullptr}, result, &status));
    EXPECT_EQ(-1, status);
    FormulaSeries empty;
    kit.Run(&VarRoutine, std::vector<ExprNode*>{}, empty, &status);
    EXPECT_EQ(0, status);
}

TEST_F(StatisticsRoutines, RegressionOverBarsTenToThirteen) {
    RoutineKit kit(14);
    Values x(14, INV);
    // These points lie on y = 2*bar - 19, so the slope is 2 and the line's value at bar 13 is 7.
    // The INV bars before them must not enter the sums.
    x[10] = 1, x[11] = 3, x[12] = 5, x[13] = 7;
    EXPECT_NEAR(2.0, kit.RunSeries(&SlopeRoutine, {kit.Series(x), kit.Const(4)})[13], 1e-9);
    EXPECT_NEAR(7.0, kit.RunSeries(&ForcastRoutine, {kit.Series(x), kit.Const(4)})[13], 1e-9);
    Values y = kit.RunSeries(&SlopeRoutine, {kit.Series(x), kit.Series(Values(14, 4))});
    EXPECT_NEAR(2.0, y[13], 1e-9) << "a per-bar period of 4 gives the constant's value";
    EXPECT_EQ(INV, y[2]) << "a window reaching before bar 0 gives nothing";
    EXPECT_NEAR(2.0, kit.RunSeries(&SlopeRoutine, {kit.Const(4), kit.Series(x)})[13], 1e-9) << "exchanged roles";
    // One point has no regression: the divisor would be zero.
    for (double n : {1.0, 0.0, -3.0})
        for (double v : kit.RunSeries(&SlopeRoutine, {kit.Series(x), kit.Const(n)})) EXPECT_EQ(INV, v) << n;
    for (double v : kit.RunSeries(&ForcastRoutine, {kit.Series(x), kit.Series(Values(14, 1))})) EXPECT_EQ(INV, v);
}

// Each bar's window in bar order, one bar at a time: the values the routines must give, bit for
// bit, however many windows they sum at once.
double WindowDispersion(const Values& x, int64_t i, int64_t n, const char* kind) {
    // The caller must keep i - n + 1 at 0 or above, because x[p] is read without a check. For {1,
    // 2, 3, 4, 5}, sx is 15 and sxx is 55, so the spread is 5*55 - 15*15 = 50, giving VAR 50/20 =
    // 2.5 and VARP 50/25 = 2.
    double sx = 0, sxx = 0;
    // Floating-point addition depends on its order, so summing from the oldest bar to the newest
    // is part of the expected result.
    for (int64_t p = i - n + 1; p <= i; ++p)
        if ((x[p] != INV)) sx += x[p], sxx += x[p] * x[p];
    // Invalid bars are left out of the sums but still count in n: {2, INV, 4} has the mean 6/3 =
    // 2, not 3.
    const double nd = static_cast<double>(n), m = sx / nd;
    double dev = 0;
    for (int64_t p = i - n + 1; p <= i; ++p)
        if ((x[p] != INV)) dev += std::strcmp(kind, "DEVSQ") == 0 ? (x[p] - m) * (x[p] - m) : std::fabs(x[p] - m);
    if (std::strcmp(kind, "DEVSQ") == 0) return m == 0.0 || !std::isfinite(dev) ? INV : dev;
    // Only AVEDEV looks at the current bar itself and refuses a zero deviation, so a flat window
    // gives INV here but 0 for the variances.
    if (std::strcmp(kind, "AVEDEV") == 0)
        return x[i] == INV || sx == 0.0 || dev == 0.0 || !std::isfinite(dev / nd) ? INV : dev / nd;
    if (sx == 0.0 || sxx == 0.0) return INV;
    const bool sample = std::strcmp(kind, "STD") == 0 || std::strcmp(kind, "VAR") == 0;
    if (sample && n < 2) return INV;
    // The clamp stops a spread rounded below zero from reaching the root. The argument order
    // matters: std::max returns its first argument when that is NaN, so an overflowed window
    // (infinity minus infinity) stays NaN and becomes INV below. With the arguments swapped it
    // would turn into 0.
    const double v = std::max(nd * sxx - sx * sx, 0.0) / (sample ? nd * (nd - 1.0) : nd * nd);
    // The instruction's root, correctly rounded as the routines' is (the C library's may round twice).
    const double y = kind[0] == 'S' ? _mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(v))) : v;
    return std::isfinite(y) ? y : INV;
}

// Least-squares line through the window with the bar index as abscissa. For values 1, 3, 5, 7 at
// bars 10 to 13: sy 16, sj 46, sjj 534, sjy 194, so the divisor is 4*534 - 46*46 = 20 and the
// slope (776 - 736)/20 = 2. The forecast is 16/4 - 2*46/4 + 2*13 = 7.
double WindowRegression(const Values& x, int64_t i, int64_t n, bool forecast) {
    double sy = 0, sj = 0, sjj = 0, sjy = 0;
    for (int64_t p = i - n + 1; p <= i; ++p) {
        if (!(x[p] != INV)) continue;
        const double j = static_cast<double>(p);
        sy += x[p], sj += j, sjj += j * j, sjy += j * x[p];
    }
    const double nd = static_cast<double>(n), divisor = nd * sjj - sj * sj;
    // One bar gives j*j - j*j = 0, and a window of invalid bars leaves all sums at 0; both end
    // here.
    if (divisor == 0.0) return INV;
    const double b = (nd * sjy - sj * sy) / divisor;
    const double y = forecast ? sy / nd - b * sj / nd + b * static_cast<double>(i) : b;
    return std::isfinite(y) ? y : INV;
}

// Comparing bits tells 0.0 from -0.0, which == treats as equal. The memcpy reads the
// representation without breaking the aliasing rules.
uint64_t BitsOf(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

TEST_F(StatisticsRoutines, LongSeriesGiveEveryWindowsOwnBits) {
    // Over several blocks of bars, with runs of invalid bars longer than a window, zeros of both
    // signs, flat runs (a spread that rounds below zero), huge values and an odd end.
    const int bars = 777;
    Values x(bars);
    // The fixed seed and wrapping unsigned arithmetic give the same series on each run. seed >> 8
    // has 24 bits, so the values run from 10 to just under 266.
    uint32_t seed = 12345;
    for (int i = 0; i < bars; ++i) {
        seed = seed * 1103515245u + 12345u;
        x[i] = 10.0 + static_cast<double>(seed >> 8) / 65536.0;
    }
    // The first valid bar is 12. The expected starting bars below use that number, so change them
    // together.
    for (int i = 0; i < 12; ++i) x[i] = INV;
    for (int i = 300; i < 340; ++i) x[i] = INV;
    for (int i = 500; i < 530; ++i) x[i] = 2.675;
    // The square of 1e200 overflows to infinity, so windows holding bar 600 or 601 test the finite
    // checks. A two-bar window over both sums to 0 instead.
    x[100] = 0.0, x[101] = -0.0, x[102] = -0.0, x[257] = -3.5, x[600] = 1e200, x[601] = -1e200, x[255] = INV;
    RoutineKit kit(bars);
    const struct { const char* name; FormulaRoutine routine; } dispersions[] = {
        {"STD", &StdRoutine}, {"STDP", &StdpRoutine}, {"VAR", &VarRoutine},
        {"VARP", &VarpRoutine}, {"DEVSQ", &DevsqRoutine}, {"AVEDEV", &AvedevRoutine}};
    for (int n : {1, 2, 5, 20, 61}) {
        for (const auto& d : dispersions) {
            const Values y = kit.RunSeries(d.routine, {kit.Series(x), kit.Const(n)});
            // STD counts its window from the first valid bar, the other five from bar 0. With n =
            // 5, STD starts at bar 16 and the others at bar 4, where bars 12 to 15 already have
            // values from partly filled windows. The limit also keeps WindowDispersion from
            // reading before bar 0.
            const int first = (std::strcmp(d.name, "STD") == 0 ? 12 : 0) + n - 1;
            for (int i = 0; i < bars; ++i) {
                const double expected = i < first || (std::strcmp(d.name, "AVEDEV") == 0 && n < 2)
                                            ? INV : WindowDispersion(x, i, n, d.name);
                ASSERT_EQ(BitsOf(expected), BitsOf(y[i])) << d.name << "(C," << n << ") at bar " << i;
            }
        }
        for (bool forecast : {false, true}) {
            const Values y = kit.RunSeries(forecast ? &ForcastRoutine : &SlopeRoutine, {kit.Series(x), kit.Const(n)});
            for (int i = 0; i < bars; ++i) {
                // Both regressions count from the first valid bar, as STD does, and a period of 1
                // never has a value.
                const double expected = i < 12 + n - 1 || n < 2 ? INV : WindowRegression(x, i, n, forecast);
                ASSERT_EQ(BitsOf(expected), BitsOf(y[i])) << (forecast ? "FORCAST" : "SLOPE") << n << " at " << i;
            }
        }
    }
}

TEST(StyleRoutines, WordsAndColours) {
    // All four arguments are null, so the word must come from the template argument alone.
    EXPECT_EQ(196608.0, (FixedWordRoutine<kStyleNotDrawLineText>(nullptr, nullptr, nullptr, nullptr).value));
    EXPECT_EQ(kStyleNotDrawLine + kStyleNotDrawText, kStyleNotDrawLineText);
    EXPECT_EQ(0x8000000, kStyleDrawYuanZhu);
    // With red in the low byte, this is red 0, green 128, blue 192 (192*65536 + 128*256). The next
    // one is 255, 128, 255.
    EXPECT_EQ(12615680, kColourCyan);
    EXPECT_EQ(16744703, kColourMagenta);
    RoutineKit kit;
    struct Case { double r, g, b, expected; };
    // Each component is cut to an integer and keeps its low byte: 255.9 becomes 255, 256 becomes 0
    // and -1 becomes 255. The first case is 255 + 128*256 = 33023.
    const Case cases[] = {{255, 128, 0, 33023}, {256, 0, 0, 0}, {255.9, 0, 0, 255}, {0, 0, 1, 65536}, {-1, 0, 0, 255}, {1e12, 0, 0, 0}};
    for (const Case& c : cases) {
        FormulaSeries result;
        EXPECT_EQ(c.expected, kit.Run(&RgbRoutine, {kit.Const(c.r), kit.Const(c.g), kit.Const(c.b)}, result)) << c.r;
    }
    FormulaSeries result;
    EXPECT_EQ(255.0, kit.Run(&RgbRoutine, {kit.Series({1, 2}), kit.Const(0), kit.Const(0)}, result))
        << "a series argument answers the series marker, whose low byte is 255";
    int status = -1;
    FormulaSeries other;
    // Too few arguments answer 0, not INV. One argument also writes status 0, while two leave it
    // alone, hence the reset to -1 in between.
    EXPECT_EQ(0.0, kit.Run(&RgbRoutine, {kit.Const(1)}, other, &status));
    EXPECT_EQ(0, status);
    status = -1;
    EXPECT_EQ(0.0, kit.Run(&RgbRoutine, {kit.Const(1), kit.Const(2)}, other, &status)) << "no blue node";
    EXPECT_EQ(-1, status);
}

}  // namespace
