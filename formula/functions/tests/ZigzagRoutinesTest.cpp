// ZIG's line through the turning points, PEAK/TROUGH and their BARS forms, the turning-point list,
// and agreement with a plain loop of the rule over random prices.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>
#include "formula/engine/tests/CountingAllocator.h"
#include "formula/functions/TurningPoints.h"
#include "formula/functions/ZigzagFunctions.h"
#include "formula/functions/tests/CoreRoutineKit.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/NotSupportedException.h"

namespace {

// The allocator check runs in TearDown, after the test body's own kits, series and lists are
// destroyed, so an allocation still held at that point belongs to nothing in the test.
class ZigzagRoutines : public ::testing::Test {
protected:
    void TearDown() override { counting_.ExpectBalanced(); }
    CountingAllocator counting_;
};

// Invalid bars must match exactly, because INV is a marker and not a price; the others may differ
// by 1e-9 through interpolation. A size mismatch returns before indexing, but only from this
// helper, so the caller goes on to its next case.
void ExpectNear(const Values& expected, const Values& actual, const char* what) {
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == INV) EXPECT_EQ(INV, actual[i]) << what << " bar " << i;
        else EXPECT_NEAR(expected[i], actual[i], 1e-9) << what << " bar " << i;
    }
}

TEST_F(ZigzagRoutines, LineThroughConfirmedTentativeAndClosingPoints) {
    struct Case { Values closes; Values line; const char* what; };
    // With 10%, 10 to 12 is a move of 2/12 and confirms the trough at bar 0; 12 to 11 is 1/11, or
    // 9.1%, and confirms nothing; 12 to 9 is 3/9 and confirms the peak at bar 1. Bar 2 then lies
    // halfway between 12 and 9, at 10.5.
    const Case cases[] = {
        {{10, 12, 11, 9, 11}, {10, 12, 10.5, 9, 11}, "trough, peak, trough, closing bar"},
        {{10, 10.5, 10.2, 10.4}, {10, 10.5, 10.45, 10.4}, "no 10% move: the tentative maximum"},
        {{10, 20, 10, 15}, {10, 20, 10, 15}, "last confirmed point on the second-to-last bar"},
        {{INV, 10, 12, 0, 11, 9, INV}, {INV, 10, 12, 11.5, 11, 9, INV}, "invalid and zero prices skipped"},
        {{7}, {7}, "one bar"},
    };
    for (const Case& c : cases) {
        RoutineKit kit;
        kit.SetBarSeries(kSeriesClose, c.closes);
        ExpectNear(c.line, kit.RunSeries(&ZigRoutine, {kit.Const(3), kit.Const(10)}), c.what);
    }
}

TEST_F(ZigzagRoutines, PriceKindIsClampedAndTheStartBarIsTheSeries) {
    RoutineKit kit;
    kit.SetBarSeries(kSeriesOpen, {1, 2, 3});
    kit.SetBarSeries(kSeriesClose, {10, 12, 11});
    // Kind 7 reads the closes as 3 does, and -2 below reads the opens.
    EXPECT_EQ(kit.RunSeries(&ZigRoutine, {kit.Const(3), kit.Const(10)}),
              kit.RunSeries(&ZigRoutine, {kit.Const(7), kit.Const(10)}));
    EXPECT_EQ((Values{1, 2, 3}), kit.RunSeries(&ZigRoutine, {kit.Const(-2), kit.Const(10)}));
    FormulaSeries fromBar2;
    // The routine takes its starting bar from the result passed in. The series still covers all 3
    // bars, with those before bar 2 invalid.
    fromBar2.barIndex = 2;
    EXPECT_EQ(kSeriesMarker, kit.Run(&ZigRoutine, {kit.Const(3), kit.Const(10)}, fromBar2));
    ASSERT_EQ(3, fromBar2.count);
    EXPECT_EQ(INV, fromBar2.elements[1].value);
    EXPECT_EQ(11, fromBar2.elements[2].value);
    FormulaSeries missing;
    EXPECT_EQ(INV, kit.Run(&ZigRoutine, {kit.Const(1), kit.Const(10)}, missing)) << "no highs";
    EXPECT_EQ(INV, kit.Run(&ZigRoutine, {kit.Const(3)}, missing));
}

// Highs rising by 1 a bar to peaks at 10, 30 and 50 and falling to troughs at 0, 20, 40 and 60.
Values Sawtooth() {
    Values v;
    // Bar 25 gives 10 + 5 = 15 on the way up and bar 35 gives 10 + (20 - 15) = 15 on the way down,
    // so values stay between 10 and 20.
    for (int x = 0; x <= 60; ++x) v.push_back(10.0 + (x % 20 <= 10 ? x % 20 : 20 - x % 20));
    return v;
}

TEST_F(ZigzagRoutines, PeaksAndTroughsReferToTheMthLatestPoint) {
    RoutineKit kit;
    kit.SetBarSeries(kSeriesHigh, {10, 11, 12.3, 11, 10, 9.8});
    // PEAK hands back prices held as float, so the expected value needs the same rounding; the
    // double 12.3 would not compare equal.
    const double peak = static_cast<float>(12.3);
    // The peak at bar 2 shows from bar 3 on: a turning point counts only for the bars after it.
    EXPECT_EQ((Values{INV, INV, INV, peak, peak, peak}),
              kit.RunSeries(&PeakRoutine, {kit.Const(1), kit.Const(5), kit.Const(1)}));

    RoutineKit saw;
    saw.SetBarSeries(kSeriesHigh, Sawtooth());
    // With M = 2, bars 31 to 50 look back past the peak at 30 to the one at 10, hence x - 10, and
    // bars 51 to 60 look back to 30. Up to bar 30 there is just one earlier peak at most, so no
    // value.
    Values bars = saw.RunSeries(&PeakBarsRoutine, {saw.Const(1), saw.Const(5), saw.Const(2)});
    ASSERT_EQ(61u, bars.size());
    for (int x = 0; x <= 60; ++x)
        EXPECT_EQ(x <= 30 ? INV : x <= 50 ? x - 10 : x - 30, bars[x]) << "bar " << x;
    Values troughs = saw.RunSeries(&TroughRoutine, {saw.Const(1), saw.Const(5), saw.Const(1)});
    for (int x = 0; x <= 60; ++x) EXPECT_EQ(x == 0 ? INV : 10.0, troughs[x]) << "bar " << x;
    Values troughBars = saw.RunSeries(&TroughBarsRoutine, {saw.Const(1), saw.Const(5), saw.Const(1)});
    EXPECT_EQ(5, troughBars[25]);
    EXPECT_EQ(1, troughBars[1]);
}

TEST_F(ZigzagRoutines, PeakFailures) {
    RoutineKit kit;
    kit.SetBarSeries(kSeriesHigh, {0, 5, 10, 5});
    kit.SetBarSeries(kSeriesLow, {0, 5, 10, 5});
    FormulaSeries result;
    EXPECT_EQ(INV, kit.Run(&TroughRoutine, {kit.Const(4), kit.Const(5), kit.Const(1)}, result)) << "K = 4";
    EXPECT_EQ(INV, kit.Run(&PeakRoutine, {kit.Const(1), kit.Const(5), kit.Const(0.5)}, result)) << "M below 1";
    EXPECT_EQ(INV, kit.Run(&PeakRoutine, {kit.Const(1), kit.Const(5), kit.Const(1)}, result))
        << "a first price of 0 finds only the end points: no peak";
    // The same prices do have a trough: the start at 0 lies below the closing 5, so bars 1 to 3
    // show 0. Asking for the third trough then fails as a whole and gives no series.
    EXPECT_EQ((Values{INV, 0, 0, 0}), kit.RunSeries(&TroughRoutine, {kit.Const(2), kit.Const(5), kit.Const(1)}));
    EXPECT_EQ(INV, kit.Run(&TroughRoutine, {kit.Const(2), kit.Const(5), kit.Const(3)}, result)) << "too few troughs";
    int status = -1;
    EXPECT_EQ(INV, kit.Run(&PeakRoutine, {kit.Const(1), kit.Const(5)}, result, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ(INV, kit.Run(&PeakRoutine, {kit.Const(1), kit.Series({5}), kit.Series({0.0})}, result))
        << "M from a series' first element";
}

TEST_F(ZigzagRoutines, TurningPointListChecksItsIndexAndStoresRawPairs) {
    TurningPointList list;
    list.Add({3, 1.5f});
    list.Add({7, -2.25f});
    bool thrown = false;
    try {
        (void)list.GetAt(2);
    } catch (CException* e) {
        // The exception arrives as a pointer, and the handler has to release it through Delete.
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        list.Serialize(ar);
    }
    // The length is read once the storing archive has gone out of scope. It is a 2-byte count plus
    // two pairs of 4-byte bar and 4-byte price, so the second pair starts at byte 10.
    const ULONGLONG length = file.GetLength();
    // Detach hands the buffer to the test. The loading file below reads the same bytes, so they
    // are freed only after its block ends.
    BYTE* bytes = file.Detach();
    ASSERT_EQ(2u + 16u, length);
    EXPECT_EQ(2, bytes[0] | bytes[1] << 8);
    int32_t bar;
    float price;
    std::memcpy(&bar, bytes + 10, 4);
    std::memcpy(&price, bytes + 14, 4);
    EXPECT_EQ(7, bar);
    EXPECT_EQ(-2.25f, price);
    TurningPointList loaded;
    {
        CMemFile in(bytes, static_cast<UINT>(length));
        CArchive ar(&in, CArchive::load);
        loaded.Serialize(ar);
    }
    free(bytes);
    ASSERT_EQ(2, loaded.GetSize());
    EXPECT_EQ(3, loaded.GetAt(0).bar);
    EXPECT_EQ(1.5f, loaded.GetAt(0).price);
}

// The rule as stated, written plainly: candidates, state, ties that never move.
template <typename High>
std::vector<std::pair<int, double>> PlainPoints(const Values& p, int from, double t) {
    std::vector<std::pair<int, double>> out;
    // High is double for ZIG and float for PEAK and TROUGH, while the low stays double. The
    // rounding can decide a comparison: the double 10.2 is above its own float, 10.1999998.
    High h = static_cast<High>(p[from]);
    double l = p[from];
    int hb = from, lb = from, state = 0;
    for (int i = from + 1; i < static_cast<int>(p.size()); ++i) {
        const double x = p[i];
        // Skipped prices leave candidates and state alone, and the divisions by x below need x
        // above zero.
        if (x == INV || !(x > 0)) continue;
        // State 0 means no point yet, 1 a peak was last, 2 a trough was last, so peaks and troughs
        // alternate. The move is measured against the current price, not the extreme: a fall from
        // 11 to 10 is 1/10, a rise from 10 to 11 is 1/11.
        if (x < h && (state == 0 || state == 2) && (h - x) / x > t) {
            out.push_back({hb, h});
            h = static_cast<High>(x), l = x, hb = lb = i, state = 1;
        }
        if (x > l && (state == 0 || state == 1) && (x - l) / x > t) {
            out.push_back({lb, l});
            h = static_cast<High>(x), l = x, hb = lb = i, state = 2;
        }
        // The candidates move only after both tests, so a bar is measured against the extremes of
        // earlier bars.
        if (x > h) h = static_cast<High>(x), hb = i;
        if (x < l) l = x, lb = i;
    }
    return out;
}

Values PlainZig(const Values& p, double t) {
    const int n = static_cast<int>(p.size());
    Values out(n, INV);
    int s = 0;
    while (s < n && p[s] == INV) ++s;
    if (s == n) return out;
    std::vector<int> points = {s};
    // The first confirmed point can be the starting bar itself, which is already in the list; a
    // second copy would make a segment of zero length.
    for (auto& [bar, price] : PlainPoints<double>(p, s, t))
        if (bar != points.back()) points.push_back(bar);
    const int last = points.back();
    int end = n - 1;
    while (end > last && p[end] == INV) --end;
    if (end > last) {
        double mx = p[last], mn = p[last];
        int f = last;
        // Both extremes share f, so the latest bar to set or equal either one becomes the
        // tentative point. In 10, 10.5, 10.2, 10.4 that is bar 1. The closing bar is left out
        // because it is added as a point anyway.
        for (int i = last + 1; i < end; ++i) {
            if (p[i] == INV || !(p[i] > 0)) continue;
            if (p[i] >= mx) mx = p[i], f = i;
            if (p[i] <= mn) mn = p[i], f = i;
        }
        if (f != last && p[f] != p[last]) points.push_back(f);
        points.push_back(end);
    }
    out[points[0]] = p[points[0]];
    for (size_t k = 1; k < points.size(); ++k) {
        // The results are compared with the routine's for exact equality, so the order of
        // multiplying and dividing matters here.
        for (int x = points[k - 1] + 1; x < points[k]; ++x)
            out[x] = p[points[k - 1]] + (p[points[k]] - p[points[k - 1]]) * (x - points[k - 1]) / (points[k] - points[k - 1]);
        out[points[k]] = p[points[k]];  // each point exactly
    }
    return out;
}

Values PlainPeak(const Values& p, float pct, int m, bool peaks) {
    const int n = static_cast<int>(p.size());
    Values out(n, INV);
    int s = 0;
    while (s < n && p[s] == INV) ++s;
    if (s == n) return {};
    // This needs no lower bound, since the valid bar at s stops it.
    int end = n - 1;
    while (p[end] == INV) --end;
    // The start is listed even when it is confirmed again as a point. The equal prices of the two
    // copies fail the strict comparison below, so it is selected once.
    std::vector<std::pair<int, float>> list = {{s, static_cast<float>(p[s])}};
    if (p[s] > 0)
        for (auto& [bar, price] : PlainPoints<float>(p, s, pct * 0.01f)) list.push_back({bar, static_cast<float>(price)});
    if (list.back().first < end) list.push_back({end, static_cast<float>(p[end])});
    std::vector<std::pair<int, float>> sel;
    for (size_t i = 1; i < list.size(); ++i)
        if (peaks ? list[i].second < list[i - 1].second : list[i].second > list[i - 1].second) sel.push_back(list[i - 1]);
    // The last listed point closes the range of the final selected one and also counts towards M.
    // With one peak and M = 2 the result is therefore a series of invalid bars, not a failure.
    if (!sel.empty() && list.back().first > sel.back().first) sel.push_back(list.back());
    if (static_cast<int>(sel.size()) < m) return {};
    // For M = 2 and peaks at 10, 30 and 50, j = 1 fills bars 31 to 50 with the price of the peak
    // at 10.
    for (size_t j = m - 1; j + 1 < sel.size(); ++j)
        for (int x = sel[j].first + 1; x <= sel[j + 1].first; ++x) out[x] = sel[j - m + 1].second;
    return out;
}

TEST_F(ZigzagRoutines, RandomPricesAgreeWithAPlainLoopOfTheRule) {
    std::mt19937 random(202);
    for (int round = 0; round < 3000; ++round) {
        const int n = 1 + static_cast<int>(random() % 60);
        Values p;
        double price = 5 + random() % 20;
        for (int i = 0; i < n; ++i) {
            // Each step is between -10% and +10%, against thresholds of 1 to 15%, so some rounds
            // confirm many points and others few or none. Rounding to two decimals makes equal
            // prices likelier.
            price *= 1 + (static_cast<int>(random() % 41) - 20) / 200.0;
            const unsigned r = random() % 20;
            p.push_back(r == 0 ? INV : r == 1 ? 0.0 : std::round(price * 100) / 100);
        }
        const double pct = 1 + random() % 15;
        const int m = 1 + static_cast<int>(random() % 3);
        RoutineKit kit;
        kit.SetBarSeries(kSeriesClose, p);
        const Values zig = kit.RunSeries(&ZigRoutine, {kit.Const(3), kit.Const(pct)});
        const Values plain = PlainZig(p, pct * 0.01);
        ASSERT_EQ(plain.size(), zig.size()) << "round " << round;
        for (size_t i = 0; i < plain.size(); ++i)
            ASSERT_EQ(plain[i], zig[i]) << "round " << round << " bar " << i << " of " << ::testing::PrintToString(p);
        for (bool peaks : {true, false}) {
            FormulaSeries result;
            const double v = kit.Run(peaks ? &PeakRoutine : &TroughRoutine, {kit.Const(3), kit.Const(pct), kit.Const(m)}, result);
            const Values expected = PlainPeak(p, static_cast<float>(pct), m, peaks);
            // An empty expectation stands for the routine failing outright: no valid price, or
            // fewer than M selected points.
            if (expected.empty()) {
                EXPECT_EQ(INV, v) << "round " << round;
                continue;
            }
            ASSERT_EQ(kSeriesMarker, v) << "round " << round;
            ASSERT_EQ(n, result.count);
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(expected[i], result.elements[i].value) << "round " << round << " bar " << i;
                ASSERT_TRUE(std::isfinite(result.elements[i].value));
            }
        }
        for (double z : zig) ASSERT_TRUE(std::isfinite(z));
    }
}

}  // namespace
