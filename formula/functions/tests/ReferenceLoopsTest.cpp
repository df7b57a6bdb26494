// MA, EMA, SMA, HHV, LLV, SUM and REF against plain loops written from their textbook
// definitions, over a long seeded random series with invalid gaps (a leading run included).
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include "formula/engine/tests/CountingAllocator.h"
#include "formula/functions/MovingAverageFunctions.h"
#include "formula/functions/ReferenceFunctions.h"
#include "formula/functions/WindowExtremeFunctions.h"
#include "formula/functions/WindowSumFunctions.h"
#include "formula/functions/tests/CoreRoutineKit.h"

namespace {

Values RandomPrices(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> step(-0.5, 0.5);
    std::uniform_int_distribution<int> gap(0, 99);
    Values x(count, INV);
    double price = 20.0;
    for (size_t i = 17; i < count; ++i) {  // bars 0-16 have no value
        price = std::fabs(price + step(random)) + 0.01;
        int g = gap(random);
        if (g < 3) {
            i += static_cast<size_t>(g) * 4;  // a run of up to 8 invalid bars
            continue;
        }
        x[i] = std::round(price * 100.0) / 100.0;
    }
    return x;
}

bool Valid(double v) { return v != INV; }

int FirstValid(const Values& x) {
    for (size_t i = 0; i < x.size(); ++i)
        if (Valid(x[i])) return static_cast<int>(i);
    return static_cast<int>(x.size());
}

// Mean of the last n bars; a missing bar adds nothing but still counts in the divisor.
Values ReferenceMa(const Values& x, int n) {
    Values y(x.size(), INV);
    for (int i = FirstValid(x) + n - 1; i < static_cast<int>(x.size()); ++i) {
        double sum = 0;
        int valid = 0;
        for (int k = 0; k < n; ++k)
            if (Valid(x[i - k])) sum += x[i - k], ++valid;
        if (valid > 0) y[i] = sum / n;
    }
    return y;
}

// y = (2x + (n-1)y') / (n+1), started at the first value, which is not shown.
Values ReferenceEma(const Values& x, int n) {
    Values y(x.size(), INV);
    bool started = false;
    double prev = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        if (!Valid(x[i])) continue;
        if (!started) {
            prev = x[i];
            started = true;
            continue;
        }
        prev = (2 * x[i] + (n - 1) * prev) / (n + 1);
        y[i] = prev;
    }
    return y;
}

// y = (m x + (n-m) y') / n, started at the first value.
Values ReferenceSma(const Values& x, int n, int m) {
    Values y(x.size(), INV);
    bool started = false;
    double prev = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        if (!Valid(x[i])) continue;
        prev = started ? (m * x[i] + (n - m) * prev) / n : x[i];
        started = true;
        y[i] = prev;
    }
    return y;
}

// Highest of the last n bars (fewer at the start); a missing bar in the window makes it missing.
Values ReferenceHhv(const Values& x, int n) {
    Values y(x.size(), INV);
    for (int i = FirstValid(x); i < static_cast<int>(x.size()); ++i) {
        double best = -1e300;
        bool gap = false;
        for (int k = i; k >= 0 && (n < 1 || k > i - n); --k) {
            if (!Valid(x[k])) gap = true;
            else if (x[k] > best) best = x[k];
        }
        y[i] = gap ? INV : best;
    }
    return y;
}

// Lowest value present among the last n bars (fewer at the start).
Values ReferenceLlv(const Values& x, int n) {
    Values y(x.size(), INV);
    for (int i = FirstValid(x); i < static_cast<int>(x.size()); ++i) {
        double best = 1e300;
        for (int k = i; k >= 0 && (n < 1 || k > i - n); --k)
            if (Valid(x[k]) && x[k] < best) best = x[k];
        if (best != 1e300) y[i] = best;
    }
    return y;
}

// Sum of the values present among the last n bars (all bars so far for n < 1), from the n-th
// bar of the data on.
Values ReferenceSum(const Values& x, int n) {
    Values y(x.size(), INV);
    for (int i = FirstValid(x) + std::max(n, 1) - 1; i < static_cast<int>(x.size()); ++i) {
        double sum = 0;
        bool any = false;
        for (int k = n < 1 ? 0 : i - n + 1; k <= i; ++k)
            if (Valid(x[k])) sum += x[k], any = true;
        if (any) y[i] = sum;
    }
    return y;
}

// The value n bars back.
Values ReferenceRef(const Values& x, int n) {
    Values y(x.size(), INV);
    for (int i = n; i < static_cast<int>(x.size()); ++i) y[i] = x[i - n];
    return y;
}

struct ReferenceCase {
    const char* name;
    FormulaRoutine routine;
    int n;
    int m;  // SMA's weight; 0 for two-argument functions
    std::function<Values(const Values&, int, int)> reference;
};

void ExpectSameSeries(const Values& expected, const Values& actual, const std::string& what) {
    ASSERT_EQ(expected.size(), actual.size()) << what;
    int mismatches = 0;
    for (size_t i = 0; i < expected.size() && mismatches < 5; ++i) {
        bool same = Valid(expected[i]) ? Valid(actual[i]) && std::fabs(expected[i] - actual[i]) <= 1e-9 * (1 + std::fabs(expected[i]))
                                      : !Valid(actual[i]);
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << what << " bar " << i << ": expected " << expected[i] << ", got " << actual[i];
        }
    }
}

TEST(CoreRoutinesAgainstReferenceLoops, LongRandomSeriesWithGaps) {
    CountingAllocator counting;
    const Values x = RandomPrices(4000, 20261216);
    ASSERT_GT(std::count(x.begin(), x.end(), INV), 40) << "the series must have gaps";
    auto two = [](Values (*f)(const Values&, int)) {
        return [f](const Values& v, int n, int) { return f(v, n); };
    };
    const ReferenceCase cases[] = {
        {"MA", &MaRoutine, 5, 0, two(&ReferenceMa)},     {"MA", &MaRoutine, 20, 0, two(&ReferenceMa)},
        {"MA", &MaRoutine, 1, 0, two(&ReferenceMa)},     {"EMA", &EmaRoutine, 12, 0, two(&ReferenceEma)},
        {"EMA", &EmaRoutine, 2, 0, two(&ReferenceEma)},  {"EMA", &EmaRoutine, 26, 0, two(&ReferenceEma)},
        {"SMA", &SmaRoutine, 9, 1, &ReferenceSma},       {"SMA", &SmaRoutine, 3, 2, &ReferenceSma},
        {"SMA", &SmaRoutine, 5, 5, &ReferenceSma},       {"HHV", &HhvRoutine, 20, 0, two(&ReferenceHhv)},
        {"HHV", &HhvRoutine, 3, 0, two(&ReferenceHhv)},  {"LLV", &LlvRoutine, 20, 0, two(&ReferenceLlv)},
        {"LLV", &LlvRoutine, 9, 0, two(&ReferenceLlv)},  {"SUM", &SumRoutine, 10, 0, two(&ReferenceSum)},
        {"SUM", &SumRoutine, 1, 0, two(&ReferenceSum)},
        {"SUM", &SumRoutine, 0, 0, two(&ReferenceSum)},  {"HHV", &HhvRoutine, 0, 0, two(&ReferenceHhv)},
        {"LLV", &LlvRoutine, 0, 0, two(&ReferenceLlv)},  {"REF", &RefRoutine, 1, 0, two(&ReferenceRef)},
        {"REF", &RefRoutine, 30, 0, two(&ReferenceRef)}, {"REF", &RefRoutine, 0, 0, two(&ReferenceRef)},
    };
    for (const ReferenceCase& c : cases) {
        RoutineKit kit(static_cast<int32_t>(x.size()));
        Values actual = c.m == 0 ? kit.RunSeries(c.routine, {kit.Series(x), kit.Const(c.n)})
                                 : kit.RunSeries(c.routine, {kit.Series(x), kit.Const(c.n), kit.Const(c.m)});
        ExpectSameSeries(c.reference(x, c.n, c.m), actual,
                         std::string(c.name) + "(X," + std::to_string(c.n) + (c.m ? "," + std::to_string(c.m) : "") + ")");
    }
    counting.ExpectBalanced();
}

}  // namespace
