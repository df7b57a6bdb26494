// Moving averages, window extremes, sums and counts: their partial windows, invalid bars,
// per-bar periods and exchanged roles.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include "formula/engine/tests/CountingAllocator.h"
#include "formula/functions/MovingAverageFunctions.h"
#include "formula/functions/WindowExtremeFunctions.h"
#include "formula/functions/WeightedAverageFunctions.h"
#include "formula/functions/WindowSumFunctions.h"
#include "formula/functions/tests/CoreRoutineKit.h"

namespace {

const Values kTen = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

class WindowRoutines : public ::testing::Test {
protected:
    void TearDown() override { counting_.ExpectBalanced(); }
    CountingAllocator counting_;
};

TEST_F(WindowRoutines, MovingAverageWindows) {
    RoutineKit kit;
    struct Case { const char* what; FormulaRoutine routine; Values x; Values args; Values expected; };
    const Case cases[] = {
        {"MA(C,5)", &MaRoutine, kTen, {5}, {INV, INV, INV, INV, 3, 4, 5, 6, 7, 8}},
        {"MA(C,1)", &MaRoutine, kTen, {1}, kTen},
        {"MA(C,0)", &MaRoutine, kTen, {0}, kTen},
        // one invalid bar and four summing to 40: 40 / 5, not 40 / 4
        {"MA gap", &MaRoutine, {10, INV, 10, 10, 10}, {5}, {INV, INV, INV, INV, 8}},
        {"MA lead", &MaRoutine, {INV, INV, 2, 4, 6}, {2}, {INV, INV, INV, 3, 5}},
        {"EMA(C,3)", &EmaRoutine, {2, 4, INV, 8}, {3}, {INV, 3, INV, 5.5}},
        {"SMA(C,3,1)", &SmaRoutine, {3, 6, INV, 9}, {3, 1}, {3, 4, INV, 17.0 / 3}},
        {"DMA(C,1)", &DmaRoutine, {1, 2, INV, 4}, {1}, {1, 2, INV, 4}},
        {"DMA(C,0)", &DmaRoutine, {1, 2, INV, 4}, {0}, {1, 1, INV, 1}},
        {"DMA(C,0.5)", &DmaRoutine, {2, 4, 8}, {0.5}, {2, 3, 5.5}},
    };
    for (const Case& c : cases) {
        Values actual = c.args.size() == 1
                            ? kit.RunSeries(c.routine, {kit.Series(c.x), kit.Const(c.args[0])})
                            : kit.RunSeries(c.routine, {kit.Series(c.x), kit.Const(c.args[0]), kit.Const(c.args[1])});
        EXPECT_EQ(c.expected, actual) << c.what;
    }
}

TEST_F(WindowRoutines, EmaSecondValidBarIsElevenToTwo) {
    RoutineKit kit;
    Values c = {INV, 10.5, 13.25, 12.0};
    Values ema = kit.RunSeries(&EmaRoutine, {kit.Series(c), kit.Const(12)});
    EXPECT_EQ(INV, ema[1]) << "the first valid bar is not shown";
    EXPECT_DOUBLE_EQ((11 * 10.5 + 2 * 13.25) / 13, ema[2]);
}

TEST_F(WindowRoutines, AveragesRefuseBadArguments) {
    RoutineKit kit;
    struct Case { const char* what; FormulaRoutine routine; std::vector<ExprNode*> args; };
    const Case cases[] = {
        {"MA(5,3)", &MaRoutine, {kit.Const(5), kit.Const(3)}},
        {"EMA(C,0)", &EmaRoutine, {kit.Series(kTen), kit.Const(0)}},
        {"EMA(5,12)", &EmaRoutine, {kit.Const(5), kit.Const(12)}},
        {"SMA(C,2,3)", &SmaRoutine, {kit.Series(kTen), kit.Const(2), kit.Const(3)}},
        {"SMA(C,3,0)", &SmaRoutine, {kit.Series(kTen), kit.Const(3), kit.Const(0)}},
        {"DMA(1,2)", &DmaRoutine, {kit.Const(1), kit.Const(2)}},
        {"HHV(1,2)", &HhvRoutine, {kit.Const(1), kit.Const(2)}},
        {"SUM(1,2)", &SumRoutine, {kit.Const(1), kit.Const(2)}},
    };
    for (const Case& c : cases) {
        FormulaSeries result;
        int status = -1;
        EXPECT_EQ(INV, kit.Run(c.routine, c.args, result, &status)) << c.what;
        EXPECT_EQ(-1, status) << c.what;
        EXPECT_EQ(nullptr, result.elements) << c.what;
    }
    FormulaArgs one;
    one.Append(kit.Series(kTen));
    FormulaSeries result;
    int status = -1;
    EXPECT_EQ(INV, MaRoutine(&kit.formula, &one, &result, &status).value);
    EXPECT_EQ(0, status) << "MA needs two arguments";
    RoutineKit noBars(0);
    EXPECT_EQ(INV, noBars.Run(&MaRoutine, {noBars.Series(kTen), noBars.Const(2)}, result));
}

TEST_F(WindowRoutines, MaPerBarPeriod) {
    RoutineKit kit;
    Values n = {INV, 2, 2, 3, 0, 9, INV};
    Values x = {2, 4, 6, 8, 10, 12, 14};
    EXPECT_EQ((Values{INV, 3, 5, 6, 10, INV, 14}), kit.RunSeries(&MaRoutine, {kit.Series(x), kit.Series(n)}));
    EXPECT_EQ((Values{INV, INV, INV}), kit.RunSeries(&MaRoutine, {kit.Const(3), kit.Series({2, 2, 2})}))
        << "a constant over a per-bar period is not averaged";
}

// MA, SUM and WMA over every constant period, short and wide, against the window's sums in bar
// order, bit for bit: gaps longer than a window, both zeros, NaN, infinities, over blocks of bars.
TEST_F(WindowRoutines, ConstantPeriodWindowsAreTheBarOrderSumsBitForBit) {
    const double specials[] = {0.0, -0.0, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), 1e308, -1e308};
    std::mt19937 random(20261219u);
    Values x(1300);
    for (size_t i = 0; i < x.size(); ++i) {
        // A gap of 300 bars, then runs of a few invalid bars among prices.
        const bool run = i > 0 && x[i - 1] == INV && random() % 4 != 0;
        x[i] = (i >= 700 && i < 1000) || run ? INV
               : random() % 11 == 0          ? (random() % 5 == 0 ? specials[random() % 6] : INV)
                                             : static_cast<double>(random() % 20000) / 7.0;
    }
    RoutineKit kit(static_cast<int32_t>(x.size()));
    int64_t firstValid = 0;
    while (x[static_cast<size_t>(firstValid)] == INV) ++firstValid;
    struct Kind { const char* name; FormulaRoutine routine; };
    for (const Kind& kind : {Kind{"MA", &MaRoutine}, Kind{"SUM", &SumRoutine}, Kind{"WMA", &WmaRoutine}}) {
        const std::string name = kind.name;
        for (int64_t e : {2, 5, 8, 9, 20, 60, 64, 65, 120, 256, 257}) {
            const Values got = kit.RunSeries(kind.routine, {kit.Series(x), kit.Const(static_cast<double>(e))});
            ASSERT_EQ(x.size(), got.size());
            for (int64_t i = 0; i < static_cast<int64_t>(x.size()); ++i) {
                double want = INV;
                if (i >= firstValid + e - 1) {
                    double sum = 0, weights = 0;
                    for (int64_t p = 1; p <= e; ++p) {
                        const double v = x[static_cast<size_t>(i - e + p)];
                        if (v == INV) continue;
                        sum += name == "WMA" ? static_cast<double>(p) * v : v;
                        weights += static_cast<double>(p);
                    }
                    if (name == "WMA") want = weights < 1.0 || !std::isfinite(sum / weights) ? INV : sum / weights;
                    else if (weights > 0) want = name == "MA" ? sum / static_cast<double>(e) : sum;
                }
                const double have = got[static_cast<size_t>(i)];
                ASSERT_EQ(0, std::memcmp(&want, &have, sizeof want))
                    << name << "(X," << e << ") bar " << i << ": " << want << " against " << have;
            }
        }
    }
}

// MA over per-bar periods that grow a bar a bar from a fixed start (MA(X, BARSCOUNT(X))), drop,
// grow again and slide, against each window summed afresh in bar order, bit for bit.
TEST_F(WindowRoutines, MeansOfGrowingPerBarPeriodsAreTheBarOrderSums) {
    std::mt19937 random(20261223u);
    Values x(1500), n(1500);
    for (size_t i = 0; i < x.size(); ++i) {
        // A run of invalid bars longer than the sliding windows, which then hold no valid bar.
        const bool run = i >= 1300 && i < 1330;
        x[i] = run || random() % 9 == 0 ? INV : random() % 50 == 0 ? -0.0 : static_cast<double>(random() % 30000) / 7.0;
        // Growing from bar 37, again from bar 600, sliding windows of 20 from bar 1200.
        n[i] = i < 37 ? INV : i < 600 ? static_cast<double>(i - 36) : i < 1200 ? static_cast<double>(i - 599) : 20.0;
    }
    RoutineKit kit(static_cast<int32_t>(x.size()));
    const Values got = kit.RunSeries(&MaRoutine, {kit.Series(x), kit.Series(n)});
    ASSERT_EQ(x.size(), got.size());
    for (int64_t i = 37; i < static_cast<int64_t>(x.size()); ++i) {
        const int64_t e = static_cast<int64_t>(n[static_cast<size_t>(i)]);
        double want = x[static_cast<size_t>(i)];
        if (e > 1) {
            double sum = 0.0;
            bool any = false;
            for (int64_t p = i - e + 1; p <= i; ++p)
                if (x[static_cast<size_t>(p)] != INV) sum += x[static_cast<size_t>(p)], any = true;
            want = any ? sum / static_cast<double>(e) : INV;
        }
        const double have = got[static_cast<size_t>(i)];
        ASSERT_EQ(0, std::memcmp(&want, &have, sizeof want)) << "bar " << i << ": " << want << " against " << have;
    }
}

// Per-bar periods whose windows keep their start (growing from a later bar, as BARSCOUNT over
// data that starts there), take turns with windows from bar 0 and slide: each bar is what the
// constant period of its own window gives at that bar, bit for bit.
TEST_F(WindowRoutines, PerBarPeriodsGiveEachBarTheValueOfItsOwnWindow) {
    std::mt19937 random(20261224u);
    Values x(400), n(400);
    for (size_t i = 0; i < x.size(); ++i) {
        const bool run = i > 0 && x[i - 1] == INV && random() % 3 != 0;
        x[i] = run || random() % 10 == 0 ? INV : random() % 40 == 0 ? -0.0 : static_cast<double>(random() % 9);
        n[i] = i < 30    ? INV
               : i < 200 ? static_cast<double>(i - 29)
               : i < 300 ? static_cast<double>(i % 5 == 0 ? 0 : i - 199)
                         : static_cast<double>(1 + i % 7);
    }
    RoutineKit kit(static_cast<int32_t>(x.size()));
    struct Routine { const char* name; FormulaRoutine routine; };
    const Routine routines[] = {{"SUM", &SumRoutine},         {"COUNT", &CountRoutine},
                                {"HHV", &HhvRoutine},         {"LLV", &LlvRoutine},
                                {"HHVBARS", &HhvBarsRoutine}, {"LLVBARS", &LlvBarsRoutine}};
    for (const Routine& r : routines) {
        const Values got = kit.RunSeries(r.routine, {kit.Series(x), kit.Series(n)});
        ASSERT_EQ(x.size(), got.size());
        for (size_t i = 30; i < x.size(); ++i) {
            const Values alone = kit.RunSeries(r.routine, {kit.Series(x), kit.Const(n[i])});
            ASSERT_EQ(0, std::memcmp(&alone[i], &got[i], sizeof got[i]))
                << r.name << " bar " << i << " period " << n[i] << ": " << alone[i] << " against " << got[i];
        }
    }
}

// SUMBARS against the walk back from each bar, bit for bit: levels reached, reached only at bar
// 0, never reached (some just past what the sums can make), NaN; values of both signs, and
// positive ones alone, where the sum back from the last bar is the highest any walk meets.
TEST_F(WindowRoutines, SumBarsOfConstantLevelsAreTheWalkBackBitForBit) {
    std::mt19937 random(20261221u);
    for (bool mixed : {true, false}) {
        Values x(2000);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = random() % 13 == 0 ? INV
                   : mixed            ? static_cast<double>(static_cast<int>(random() % 2001) - 600) / 3.0
                                      : static_cast<double>(random() % 100000) / 7.0 + 0.1;
        auto walk = [&x](int64_t i, double level) {
            double n = 0, sum = 0.0;
            for (int64_t p = i; p >= 0; --p) {
                if (x[static_cast<size_t>(p)] != INV) n += 1, sum += x[static_cast<size_t>(p)];
                if (sum >= level) return n;
            }
            return INV;
        };
        // The highest sum the walk from the last bar meets: a level only that sum reaches.
        double best = -1e300, walked = 0.0;
        for (int64_t p = static_cast<int64_t>(x.size()) - 1; p >= 0; --p) {
            if (x[static_cast<size_t>(p)] != INV) walked += x[static_cast<size_t>(p)];
            best = std::max(best, walked);
        }
        RoutineKit kit(static_cast<int32_t>(x.size()));
        int64_t firstValid = 0;
        while (x[static_cast<size_t>(firstValid)] == INV) ++firstValid;
        const double levels[] = {50.0, -10.0, 0.0, best, std::nextafter(best, 1e300), 1e6, 1e300,
                                 std::numeric_limits<double>::quiet_NaN()};
        for (double level : levels) {
            const Values got = kit.RunSeries(&SumBarsRoutine, {kit.Series(x), kit.Const(level)});
            ASSERT_EQ(x.size(), got.size());
            for (int64_t i = 0; i < static_cast<int64_t>(x.size()); ++i) {
                const double want = i < firstValid ? INV : walk(i, level), have = got[static_cast<size_t>(i)];
                ASSERT_EQ(0, std::memcmp(&want, &have, sizeof want))
                    << "SUMBARS(X," << level << ") bar " << i << ": " << want << " against " << have;
            }
        }
    }
}

// HHVBARS and LLVBARS over constant periods against the scan in bar order: few distinct values
// (ties, the earliest counting), both zeros, NaN, the sentinels and values past them, invalid runs.
TEST_F(WindowRoutines, DistancesOfConstantPeriodsAreTheScansBitForBit) {
    const double specials[] = {0.0, -0.0, std::numeric_limits<double>::quiet_NaN(), kLowSentinel, -3e9, 3e9, INV};
    std::mt19937 random(20261220u);
    Values x(1300);
    for (size_t i = 0; i < x.size(); ++i) {
        const bool run = i > 0 && x[i - 1] == INV && random() % 3 != 0;
        x[i] = run ? INV : random() % 6 == 0 ? specials[random() % 7] : static_cast<double>(random() % 7);
    }
    RoutineKit kit(static_cast<int32_t>(x.size()));
    int64_t firstValid = 0;
    while (x[static_cast<size_t>(firstValid)] == INV) ++firstValid;
    for (bool highest : {true, false}) {
        for (double period : {0.0, -3.0, 0.5, 1.0, 2.0, 2.5, 10.0, 60.0, 300.0, 5000.0}) {
            const Values got = kit.RunSeries(highest ? &HhvBarsRoutine : &LlvBarsRoutine,
                                             {kit.Series(x), kit.Const(period)});
            ASSERT_EQ(x.size(), got.size());
            for (int64_t i = 0; i < static_cast<int64_t>(x.size()); ++i) {
                double want = INV;
                const int64_t start = period <= 0 ? 0 : static_cast<int64_t>(static_cast<double>(i) - period + 1.0);
                if (i >= firstValid && start >= 0 && static_cast<double>(i) - period + 1.0 > -1.0) {
                    double extreme = highest ? kLowSentinel : INV, bars = 0;
                    for (int64_t p = start; p <= i; ++p) {
                        const double v = x[static_cast<size_t>(p)];
                        if (v != INV && (highest ? v > extreme : v < extreme)) extreme = v, bars = 0;
                        else if (extreme != (highest ? kLowSentinel : INV)) bars += 1;
                    }
                    if (extreme != (highest ? kLowSentinel : INV)) want = bars;
                }
                const double have = got[static_cast<size_t>(i)];
                ASSERT_EQ(0, std::memcmp(&want, &have, sizeof want))
                    << (highest ? "HHVBARS" : "LLVBARS") << "(X," << period << ") bar " << i << ": " << want
                    << " against " << have;
            }
        }
    }
}

TEST_F(WindowRoutines, ExtremesAndDistances) {
    RoutineKit kit;
    const Values gap5 = {5, 3, 4, 1, 2, INV, 6, 7, 8, 9};
    struct Case { const char* what; FormulaRoutine routine; Values x; double n; Values expected; };
    const Case cases[] = {
        {"HHV(C,3)", &HhvRoutine, {3, 1, 2, 5, 4}, 3, {3, 3, 3, 5, 5}},
        {"HHV(C,0)", &HhvRoutine, {3, 1, 4, 2}, 0, {3, 3, 4, 4}},
        {"LLV(C,0)", &LlvRoutine, {3, 1, 4, 0.5}, 0, {3, 1, 1, 0.5}},
        {"HHV gap", &HhvRoutine, gap5, 3, {5, 5, 5, 4, 4, INV, INV, INV, 8, 9}},
        {"LLV gap", &LlvRoutine, gap5, 3, {5, 3, 3, 1, 1, 1, 2, 6, 6, 7}},
        {"HHVBARS(C,3)", &HhvBarsRoutine, {3, 1, 2, 5, 4}, 3, {INV, INV, 2, 0, 1}},
        {"LLVBARS(C,3)", &LlvBarsRoutine, {3, 1, 2, 5, 4}, 3, {INV, INV, 1, 2, 2}},
        {"HHVBARS(C,0)", &HhvBarsRoutine, {3, 1, 3, INV, 2}, 0, {0, 1, 2, 3, 4}},
        {"HHVBARS highs", &HhvBarsRoutine, {INV, INV, 7, 9, 4, 9, 2}, 5, {INV, INV, INV, INV, 1, 2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, kit.RunSeries(c.routine, {kit.Series(c.x), kit.Const(c.n)})) << c.what;
}

TEST_F(WindowRoutines, LeadingInvalidBarsKeepHhvInvalid) {
    RoutineKit kit(30);
    Values x(30, INV);
    for (int i = 10; i < 30; ++i) x[i] = i;
    Values hhv = kit.RunSeries(&HhvRoutine, {kit.Series(x), kit.Const(5)});
    for (int i = 0; i < 14; ++i) EXPECT_EQ(INV, hhv[i]) << i;
    for (int i = 14; i < 30; ++i) EXPECT_EQ(i, hhv[i]) << i;
}

// HHV and LLV of a constant period as their scan in bar order has always given them: a growing
// window up to the period, then the extreme kept with its bar and the window scanned again once
// that bar leaves it, an equal later value taking the extreme's place.
Values ScannedExtremes(bool highest, const Values& x, int period) {
    const double start = highest ? kLowSentinel : INV;
    auto beats = [&](double v, double best) { return v != start && (highest ? v > best : v < best); };
    Values out(x.size(), INV);
    // Every window afresh, in bar order: of equal values (zeros of both signs) the first stays.
    for (int i = 0; i < static_cast<int>(x.size()); ++i) {
        double best = start;
        for (int p = i < period ? 0 : i - period + 1; p <= i; ++p)
            if (beats(x[p], best)) best = x[p];
        out[i] = best == start ? INV : best;
    }
    return out;
}

// Series long enough for several blocks, with ties, runs of invalid bars, values beyond both
// sentinels, NaN and, with signedZeros, zeros of both signs: every bar has the scan's bits.
TEST_F(WindowRoutines, ConstantPeriodExtremesKeepTheScansBits) {
    constexpr int kBars = 700;
    RoutineKit kit(kBars);
    std::mt19937 random(12110);
    for (bool signedZeros : {false, true}) {
        Values x(kBars);
        for (int i = 0; i < kBars; ++i) {
            const unsigned r = random() % 100;
            x[i] = static_cast<double>(static_cast<int>(random() % 41) - 20) / 4;
            if (signedZeros && r < 30) x[i] = r % 2 ? -0.0 : 0.0;
            if (r == 30) x[i] = std::numeric_limits<double>::quiet_NaN();
            if (r == 31) x[i] = 3.0e9;
            if (r == 32) x[i] = -3.0e9;
            if (i % 97 >= 90 && i > 0) x[i] = INV;
        }
        for (int period : {2, 3, 8, 9, 20, 64, 65})
            for (bool highest : {true, false}) {
                const Values got = kit.RunSeries(highest ? &HhvRoutine : &LlvRoutine, {kit.Series(x), kit.Const(period)});
                const Values expected = ScannedExtremes(highest, x, period);
                ASSERT_EQ(expected.size(), got.size());
                for (int i = 0; i < kBars; ++i)
                    ASSERT_EQ(0, std::memcmp(&expected[i], &got[i], sizeof(double)))
                        << (highest ? "HHV " : "LLV ") << period << " bar " << i << ": " << expected[i] << " " << got[i]
                        << (signedZeros ? " (signed zeros)" : "");
            }
    }
}

// Exchanged roles: a constant first and a series second compute as if swapped.
TEST_F(WindowRoutines, ExchangedRoles) {
    RoutineKit kit;
    const Values x = {4, INV, 6, 1, 8, 3, 3, 0, 2, 9};
    const FormulaRoutine routines[] = {&HhvRoutine, &LlvRoutine, &HhvBarsRoutine, &LlvBarsRoutine,
                                       &SumRoutine, &CountRoutine, &SumBarsRoutine, &DmaRoutine};
    for (FormulaRoutine r : routines) {
        double period = r == &DmaRoutine ? 0.25 : r == &SumBarsRoutine ? 7 : 3;
        Values normal = kit.RunSeries(r, {kit.Series(x), kit.Const(period)});
        Values exchanged = kit.RunSeries(r, {kit.Const(period), kit.Series(x)});
        EXPECT_EQ(normal, exchanged);
        EXPECT_NE(Values(x.size(), INV), normal) << "something was computed";
    }
}

TEST_F(WindowRoutines, PerBarPeriodsOfExtremes) {
    RoutineKit kit;
    Values x = {5, 1, 4, 2, 3};
    Values n = {1, INV, 2, 3, 0};
    EXPECT_EQ((Values{5, INV, 4, 4, 5}), kit.RunSeries(&HhvRoutine, {kit.Series(x), kit.Series(n)}));
    EXPECT_EQ((Values{0, INV, INV, 2, 3}), kit.RunSeries(&LlvBarsRoutine, {kit.Series(x), kit.Series({1, INV, 4, 3, 0})}));
}

TEST_F(WindowRoutines, SumsAndCounts) {
    RoutineKit kit;
    struct Case { const char* what; FormulaRoutine routine; Values x; double n; Values expected; };
    const Case cases[] = {
        {"SUM(C,0)", &SumRoutine, {1, 2, INV, 4}, 0, {1, 3, 3, 7}},
        {"SUM(C,1)", &SumRoutine, {1, 2, INV, 4}, 1, {1, 2, INV, 4}},
        {"SUM(C,3)", &SumRoutine, {1, 2, 3, 4}, 3, {INV, INV, 6, 9}},
        {"SUM all invalid", &SumRoutine, {1, INV, INV, 4}, 2, {INV, 1, INV, 4}},
        {"COUNT(X,0)", &CountRoutine, {1, 0, INV, 1, 2}, 0, {1, 1, 1, 2, 3}},
        {"COUNT(X,1)", &CountRoutine, {1, 0, INV, 1}, 1, {1, 0, 0, 1}},
        {"COUNT lead", &CountRoutine, {INV, 1, 1, 0, 1}, 3, {INV, INV, INV, 2, 2}},
        // A fractional period: the window starts at i - N + 1 truncated toward zero.
        {"SUM(C,2.5)", &SumRoutine, {1, 2, 4, 8, 16}, 2.5, {INV, 3, 7, 14, 28}},
        {"COUNT(X,2.5)", &CountRoutine, {1, 1, 0, 1, 1}, 2.5, {INV, 2, 2, 2, 2}},
        {"SUMBARS(V,0)", &SumBarsRoutine, {INV, 5, INV, 7}, 0, {INV, 1, 0, 1}},
        {"SUMBARS(V,10)", &SumBarsRoutine, {4, 5, INV, 7}, 10, {INV, INV, INV, 2}},
        {"SUMBARS above all", &SumBarsRoutine, {4, 5, 6}, 100, {INV, INV, INV}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, kit.RunSeries(c.routine, {kit.Series(c.x), kit.Const(c.n)})) << c.what;
}

TEST_F(WindowRoutines, PerBarPeriodsOfSumsAndCounts) {
    RoutineKit kit;
    Values x = {1, 1, 0, 1, 1};
    Values n = {INV, 3, 2, 0, 9};
    EXPECT_EQ((Values{INV, INV, 1, 3, INV}), kit.RunSeries(&SumRoutine, {kit.Series(x), kit.Series(n)}));
    EXPECT_EQ((Values{INV, 0, 1, 3, 0}), kit.RunSeries(&CountRoutine, {kit.Series(x), kit.Series(n)}))
        << "a window reaching before bar 0 counts 0";
    EXPECT_EQ((Values{1, INV, 1, 3, 1}), kit.RunSeries(&SumBarsRoutine, {kit.Series({1, 1, 2, 0, 3}), kit.Series({1, INV, 2, 3, 1})}));
}

TEST_F(WindowRoutines, RecursiveAveragesStoreNoInfinities) {
    RoutineKit kit(4);
    const Values c = {2, 4, 6, 8};
    // A per-bar period of -1 divides by zero; the average has no value from there on.
    Values ema = kit.RunSeries(&EmaRoutine, {kit.Series(c), kit.Series({3, 3, -1, 3})});
    EXPECT_EQ((Values{INV, 3, INV, INV}), ema);
    for (double w : {1e308, -1e308}) {
        FormulaSeries result;
        ASSERT_EQ(kSeriesMarker, kit.Run(&DmaRoutine, {kit.Series(c), kit.Const(w)}, result));
        for (int32_t i = 0; i < result.count; ++i) EXPECT_TRUE(std::isfinite(result.elements[i].value)) << w << " bar " << i;
        EXPECT_TRUE(std::isfinite(result.current.value));
    }
    // A weight beyond 32 bits is still a weight.
    Values sma = kit.RunSeries(&SmaRoutine, {kit.Series({INV, 4, 6, 8}), kit.Const(5e9), kit.Const(1)});
    EXPECT_EQ(INV, sma[0]);
    EXPECT_EQ(4.0, sma[1]);
    EXPECT_DOUBLE_EQ((6 + (5e9 - 1) * 4) / 5e9, sma[2]);
}

}  // namespace
