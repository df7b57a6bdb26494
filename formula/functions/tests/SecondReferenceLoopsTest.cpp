// Statistics, filters, rounding, week folding, the chip distribution and the mended SUM, COUNT,
// EMA, DMA and SMA against plain loops written from their definitions, over long seeded random
// bars with runs of invalid values (a leading run included).
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include "formula/engine/tests/CountingAllocator.h"
#include "formula/functions/ChipDistribution.h"
#include "formula/functions/FilterFunctions.h"
#include "formula/functions/MovingAverageFunctions.h"
#include "formula/functions/RoundingFunctions.h"
#include "formula/functions/StatisticsFunctions.h"
#include "formula/functions/WeekFoldingFunctions.h"
#include "formula/functions/WeightedAverageFunctions.h"
#include "formula/functions/WindowSumFunctions.h"
#include "formula/functions/tests/CoreRoutineKit.h"

namespace {

// INV marks a missing value and is compared exactly. It is an ordinary finite number, so
// arithmetic on it goes through unnoticed and the loops have to test for it.
bool Valid(double v) { return v != INV; }
bool True(double v) { return Valid(v) && v != 0; }

int FirstValid(const Values& x) {
    for (size_t i = 0; i < x.size(); ++i)
        if (Valid(x[i])) return static_cast<int>(i);
    // No valid value answers the size, so a loop that starts from it does not run.
    return static_cast<int>(x.size());
}

// Days since 1970-01-01 to yyyymmdd (proleptic Gregorian).
int DateOfDay(long days) {
    // Moves the origin to 0000-03-01. With years starting in March the leap day is the last of the
    // year and the month lengths follow one formula. Day 19723 becomes 739191: era 5, doe 8706.
    days += 719468;
    const long era = days / 146097, doe = days - era * 146097;
    // Takes out the leap days before dividing by 365: (8706 - 5 + 0 - 0) / 365 = 23, and doy =
    // 8706 - 8400 = 306.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month 0 is March. For doy 306, mp is 10, d is 306 - 306 + 1 = 1 and m is 1.
    const long mp = (5 * doy + 2) / 153, d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March year before, hence the added one: 23 + 2000 + 1
    // gives 20240101 in the end.
    const long y = yoe + era * 400 + (m <= 2);
    return static_cast<int>(y * 10000 + m * 100 + d);
}

// Random daily bars: weekdays only, with holidays and a few longer breaks; prices of a random
// walk with runs of invalid bars in every price series alike.
struct RandomBars {
    Values open, high, low, close, volume, date;
    std::vector<long> day;  // days since 1970
    Values signal;          // 0/1 with invalid runs of its own
    Values period;          // per-bar periods 1..8 with invalid bars
    Values other;           // a second walk drift the close
};

RandomBars MakeBars(size_t count, unsigned seed) {
    // The same seed repeats the same bars with one standard library; the distributions may differ
    // between libraries.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> step(-0.3, 0.3), unit(0.0, 1.0);
    RandomBars b;
    long day = 19723;  // 2024-01-01, a Monday
    double price = 20.0, drift = 20.0;
    for (size_t i = 0; i < count; ++i) {
        b.day.push_back(day);
        b.date.push_back(DateOfDay(day));
        do {
            // Ten days with a chance of 1%, otherwise 2 days with 4%, else 1. A step landing on a
            // weekend is followed by another, so a Friday bar leads to Monday or later.
            day += unit(random) < 0.01 ? 10 : (unit(random) < 0.04 ? 2 : 1);
        } while ((day + 4) % 7 == 0 || (day + 4) % 7 == 6);  // no Saturday or Sunday
        price = std::max(price + step(random), 1.0);
        drift = 0.8 * drift + 0.2 * price + step(random) * 0.2;
        const double o = std::round((price + step(random)) * 100) / 100, c = std::round(price * 100) / 100;
        b.open.push_back(o);
        b.close.push_back(c);
        b.high.push_back(std::max(o, c) + std::round(unit(random) * 30) / 100);
        b.low.push_back(std::min(o, c) - std::round(unit(random) * 30) / 100);
        b.volume.push_back(std::round(unit(random) * 5000));
        b.signal.push_back(unit(random) < 0.3 ? 1.0 : 0.0);
        b.period.push_back(unit(random) < 0.05 ? INV : 1 + std::floor(unit(random) * 8));
        b.other.push_back(std::round(drift * 100) / 100);
    }
    auto blank = [&](size_t from, size_t n) {
        for (size_t i = from; i < from + n && i < count; ++i)
            for (Values* v : {&b.open, &b.high, &b.low, &b.close, &b.volume, &b.other}) (*v)[i] = INV;
    };
    blank(0, 13);
    // Runs of 1 to 6 bars at uneven distances: i = 40 blanks 40 to 44, the next start is 40 + 97 +
    // 9 = 146 and blanks 146 to 148.
    for (size_t i = 40; i < count; i += 97 + i % 31) blank(i, 1 + i % 6);
    for (size_t i = 5; i < count; i += 61) b.signal[i] = INV;
    return b;
}

// ---- dispersion and regression --------------------------------------------------------------

enum class Spread { Std, Stdp, Var, Varp, Devsq, Avedev };

// Sums over the n bars up to i without the invalid ones, but still divides by n. For ten bars with
// a single valid 20, STDP is sqrt((10 * 400 - 400) / 100) = 6.
Values ReferenceSpread(const Values& x, int n, Spread kind) {
    Values y(x.size(), INV);
    // STD alone counts its first window from the first valid bar: with 13 leading gaps and n = 10
    // it starts at bar 22, the others at bar 9.
    const int first = (kind == Spread::Std ? FirstValid(x) : 0) + n - 1;
    for (int i = first; i < static_cast<int>(x.size()); ++i) {
        double sx = 0, sxx = 0;
        for (int k = i - n + 1; k <= i; ++k)
            if (Valid(x[k])) sx += x[k], sxx += x[k] * x[k];
        const double m = sx / n;
        if (kind == Spread::Devsq) {
            if (m == 0) continue;
            double s = 0;
            for (int k = i - n + 1; k <= i; ++k)
                if (Valid(x[k])) s += (x[k] - m) * (x[k] - m);
            y[i] = s;
            continue;
        }
        if (kind == Spread::Avedev) {
            // AVEDEV alone also needs a valid value at bar i itself.
            if (n < 2 || !Valid(x[i])) continue;
            double s = 0;
            for (int k = i - n + 1; k <= i; ++k)
                if (Valid(x[k])) s += std::fabs(x[k] - m);
            // A deviation of exactly 0 is answered as no value, not as 0.
            if (sx != 0 && s != 0) y[i] = s / n;
            continue;
        }
        if (sx == 0 || sxx == 0) continue;
        double top = n * sxx - sx * sx;
        // Rounding can push the difference slightly below zero when the values are nearly equal,
        // and the root would be NaN.
        if (top < 0) top = 0;
        // One bar would divide by n - 1 = 0, so STD and VAR have no value for n = 1.
        if (kind == Spread::Std && n > 1) y[i] = std::sqrt(top / (n * (n - 1.0)));
        if (kind == Spread::Var && n > 1) y[i] = top / (n * (n - 1.0));
        if (kind == Spread::Stdp) y[i] = std::sqrt(top / (double(n) * n));
        if (kind == Spread::Varp) y[i] = top / (double(n) * n);
    }
    return y;
}

// Least-squares line through the valid points (j, x[j]) from start to i; answers the slope or the
// line's value at bar i. For 1, 3, 5 on bars 0 to 2: b = (3 * 13 - 3 * 9) / (3 * 5 - 9) = 2 and
// the forecast is 3 - 2 + 4 = 5. The start must not be negative.
double Regression(const Values& x, int start, int i, bool forecast) {
    double sy = 0, sj = 0, sjj = 0, sjy = 0;
    int valid = 0;
    for (int j = start; j <= i && j < static_cast<int>(x.size()); ++j) {
        if (!Valid(x[j])) continue;
        sy += x[j], sj += j, sjj += double(j) * j, sjy += j * x[j];
        ++valid;
    }
    // The window length, not the number of valid points; gaps therefore shift the line.
    const double n = i - start + 1;
    if (valid == 0 || n * sjj - sj * sj == 0) return INV;
    const double b = (n * sjy - sj * sy) / (n * sjj - sj * sj);
    return forecast ? (sy / n - b * sj / n) + b * i : b;
}

Values ReferenceRegression(const Values& x, int n, bool forecast) {
    Values y(x.size(), INV);
    if (n <= 1) return y;
    for (int i = FirstValid(x) + n - 1; i < static_cast<int>(x.size()); ++i) y[i] = Regression(x, i - n + 1, i, forecast);
    return y;
}

Values ReferenceRegressionPerBar(const Values& x, const Values& p, bool forecast) {
    Values y(std::max(x.size(), p.size()), INV);
    for (int i = FirstValid(p); i < static_cast<int>(p.size()); ++i) {
        // An invalid period or one below 1 becomes 1, which the next line leaves without a value,
        // as it does a window reaching before bar 0.
        const int n = Valid(p[i]) && p[i] >= 1 ? static_cast<int>(p[i]) : 1;
        if (n > 1 && i - n + 1 >= 0) y[i] = Regression(x, i - n + 1, i, forecast);
    }
    return y;
}

// ---- filters and window tests ---------------------------------------------------------------

Values ReferenceFilterConstant(const Values& x, int n) {
    Values y(x.size(), INV);
    int blankUntil = -1;
    for (int i = 0; i < static_cast<int>(x.size()); ++i) {
        // Period 1 hands the input through unchanged instead of turning it into 0 or 1.
        if (n <= 1) {
            if (Valid(x[i])) y[i] = x[i];
        } else if (i <= blankUntil) {
            y[i] = 0;
        } else {
            y[i] = True(x[i]) ? 1 : 0;
            // With n = 5 a signal at bar 10 blanks 11 to 15, and bar 16 can signal again.
            if (True(x[i])) blankUntil = i + n;  // n bars after the signal
        }
    }
    return y;
}

Values ReferenceFilterPerBar(const Values& x, const Values& n) {
    Values y(std::max(x.size(), n.size()), INV);
    int blankUntil = -1;
    for (int i = FirstValid(n); i < static_cast<int>(y.size()); ++i) {
        const double xi = i < static_cast<int>(x.size()) ? x[i] : INV;
        const int w = Valid(n[i]) && n[i] > 1 ? static_cast<int>(n[i]) : 1;
        if (i <= blankUntil) y[i] = 0;
        else if (w == 1) y[i] = xi;
        else {
            y[i] = True(xi) ? 1 : 0;
            // One bar fewer than with a constant period: 5 at bar 10 blanks 11 to 14.
            if (True(xi)) blankUntil = i + w - 1;  // w - 1 bars after the signal
        }
    }
    return y;
}

// ALL (every) or ANY over [from, to].
double Test(const Values& x, int from, int to, bool every) {
    // The first bar that decides ends the scan: one that is not true settles ALL as 0, a true one
    // settles ANY as 1.
    for (int k = from; k <= to; ++k)
        if (True(x[k]) != every) return every ? 0 : 1;
    return every ? 1 : 0;
}

Values ReferenceWindowConstant(const Values& x, int n, bool every) {
    Values y(x.size(), INV);
    if (n < 1) n = 1;
    // A period of 1 does not mean the bar alone: the window then runs from bar 0, so one failing
    // bar keeps ALL at 0 to the end.
    for (int i = FirstValid(x) + n - 1; i < static_cast<int>(x.size()); ++i) y[i] = Test(x, n == 1 ? 0 : i - n + 1, i, every);
    return y;
}

Values ReferenceWindowPerBar(const Values& x, const Values& n, bool every) {
    Values y(x.size(), INV);
    for (int i = FirstValid(n); i < static_cast<int>(x.size()); ++i) {
        // A per-bar period k looks at k + 1 bars: 3 at bar 10 tests 7 to 10, where the constant 3
        // tests 8 to 10. Zero or invalid tests from bar 0; a window starting before bar 0 is
        // answered without a scan.
        const int k = Valid(n[i]) ? static_cast<int>(n[i]) : 0;
        if (k <= 0) y[i] = Test(x, 0, i, every);
        else if (i - k < 0) y[i] = every ? 1 : 0;
        else y[i] = Test(x, i - k, i, every);
    }
    return y;
}

Values ReferenceLongCross(const Values& a, const Values& b, int n) {
    Values y(a.size(), INV);
    for (int t = std::max(FirstValid(a), FirstValid(b)) + n; t < static_cast<int>(a.size()); ++t) {
        if (!Valid(a[t]) || !Valid(b[t]) || !Valid(a[t - 1]) || !Valid(b[t - 1])) continue;
        bool below = true;
        // A gap at t or t - 1 leaves no value, while an older gap only breaks the run and gives 0.
        for (int k = t - n; k < t; ++k) below = below && Valid(a[k]) && Valid(b[k]) && a[k] < b[k];
        y[t] = below && a[t] > b[t] ? 1 : 0;
    }
    return y;
}

Values ReferenceBetween(const Values& a, const Values& lo, const Values& hi, bool eitherOrder) {
    Values y(a.size(), INV);
    for (size_t i = 0; i < a.size(); ++i) {
        if (!Valid(a[i]) || !Valid(lo[i]) || !Valid(hi[i])) continue;
        // Both bounds are exclusive, so a value equal to one gives 0. BETWEEN also accepts the
        // bounds in reverse order, RANGE does not.
        y[i] = (lo[i] < a[i] && a[i] < hi[i]) || (eitherOrder && hi[i] < a[i] && a[i] < lo[i]) ? 1 : 0;
    }
    return y;
}

Values ReferenceTma(const Values& x, double a, double b) {
    Values y(x.size(), INV);
    double prev = 0;
    bool started = false;
    for (size_t i = 0; i < x.size(); ++i) {
        // A gap leaves prev as it is, so the average goes on from the last valid bar. With 0.7 and
        // 0.3, 10 then 20 give 3 and 0.7 * 3 + 6 = 8.1, with or without a gap between them.
        if (!Valid(x[i])) continue;
        prev = started ? a * prev + b * x[i] : b * x[i];
        started = true;
        y[i] = prev;
    }
    return y;
}

Values ReferenceWma(const Values& x, int n) {
    Values y(x.size(), INV);
    for (int i = FirstValid(x) + n - 1; i < static_cast<int>(x.size()); ++i) {
        double sum = 0, weights = 0;
        // The newest bar weighs n, the oldest 1. A gap drops its weight too: 10, INV, 13 with n =
        // 3 give (10 + 39) / 4 = 12.25.
        for (int p = 1; p <= n; ++p)
            if (Valid(x[i - n + p])) sum += p * x[i - n + p], weights += p;
        if (n == 1) y[i] = x[i];
        else if (weights >= 1) y[i] = sum / weights;
    }
    return y;
}

Values ReferenceRounding(const Values& x, bool round) {
    Values y(x.size(), INV);
    for (size_t i = 0; i < x.size(); ++i) {
        if (!Valid(x[i])) continue;
        // Works on the magnitude and puts the sign back after: -2.5 gives -3 with rounding and -2
        // without. Staying in double keeps values too large for an int.
        double whole = std::floor(std::fabs(x[i]));
        if (round && std::fabs(x[i]) - whole >= 0.5) whole += 1;
        y[i] = x[i] < 0 && whole != 0 ? -whole : whole;
    }
    return y;
}

Values ReferenceRefx(const Values& x, const Values& shift) {
    Values y(x.size(), INV);
    for (int j = 0; j < static_cast<int>(x.size()); ++j) {
        if (!Valid(shift[j])) continue;
        // A positive shift reads a later bar: 3 at bar 10 reads bar 13, and with a constant 3 the
        // last three bars have no value.
        const int k = static_cast<int>(std::trunc(shift[j] + j));
        if (k >= 0 && k < static_cast<int>(x.size())) y[j] = x[k];
    }
    return y;
}

// ---- weeks and chips ------------------------------------------------------------------------

// The weeks of the bars from bar 1 on: a new week starts when the weekday falls or after a
// break of at least seven days.
std::vector<std::vector<int>> Weeks(const RandomBars& b) {
    std::vector<std::vector<int>> weeks;
    for (int i = 1; i < static_cast<int>(b.day.size()); ++i) {
        // The weekday number is 0 on Sunday and 1 on Monday. The 7-day test catches breaks where
        // it does not fall, such as Monday to the Wednesday nine days later. The empty test comes
        // first so that back() has a week to return.
        const bool fresh = weeks.empty() || (b.day[i] + 4) % 7 < (b.day[i - 1] + 4) % 7 || b.day[i] - b.day[i - 1] >= 7;
        if (fresh) weeks.emplace_back();
        weeks.back().push_back(i);
    }
    return weeks;
}

// Slot k: the week's highest, first, lowest or last valid value; later slots 0.
Values ReferenceWeekFold(const RandomBars& b, const Values& x, char kind) {
    Values y(x.size(), 0.0);
    // Bar 0 belongs to no week; its slot stays invalid and the first week goes to slot 1. There
    // are at most size - 1 weeks, so k + 1 stays in range.
    y[0] = INV;
    const auto weeks = Weeks(b);
    for (size_t k = 0; k < weeks.size(); ++k) {
        Values v;
        for (int i : weeks[k])
            if (Valid(x[i])) v.push_back(x[i]);
        double r = INV;
        if (!v.empty()) {
            if (kind == 'H') r = *std::max_element(v.begin(), v.end());
            if (kind == 'L') r = *std::min_element(v.begin(), v.end());
            if (kind == 'O') r = v.front();
            if (kind == 'C') r = v.back();
        }
        y[k + 1] = r;
    }
    return y;
}

// The bars of week k hold x[k].
Values ReferenceWeekSpread(const RandomBars& b, const Values& x) {
    Values y(x.size(), INV);
    const auto weeks = Weeks(b);
    for (size_t k = 0; k < weeks.size(); ++k)
        for (int i : weeks[k]) y[i] = x[k + 1];
    return y;
}

// Keeps the holdings by price bin: each usable bar thins what was there and spreads its volume
// evenly over its own price range. The answer is the part of the shares held at or below the given
// price.
Values ReferenceWinner(const RandomBars& b, const Values& price, float shares) {
    float hi = 0, lo = 90000000;
    for (size_t i = 0; i < b.high.size(); ++i) {
        if (Valid(b.high[i])) hi = std::max(hi, static_cast<float>(b.high[i]));
        if (Valid(b.low[i])) lo = std::min(lo, static_cast<float>(b.low[i]));
    }
    lo = std::max(lo, 0.001f);
    // Bins per price unit shrink as the range grows; a range of 15 gets 50 per unit and 15 * 50 +
    // 10 = 760 bins.
    const float r = hi - lo, s = r < 10 ? 100.0f : r < 20 ? 50.0f : r < 40 ? 20.0f : r < 100 ? 10.0f : r < 1000 ? 1.0f : 0.01f;
    const int m = static_cast<int>((hi - lo) * s + 10.0f);
    std::vector<float> bins(m, 0.0f);
    Values y(b.high.size(), INV);
    for (size_t i = 0; i < b.high.size(); ++i) {
        const float h = static_cast<float>(b.high[i]), l = static_cast<float>(b.low[i]), v = static_cast<float>(b.volume[i]);
        const int n = static_cast<int>((h - l) * s + 0.5f);
        // The part of the old holdings that stays: a volume of 5000 out of 200000 shares leaves
        // 0.975. A volume above all the shares leaves 0.
        const float keep = std::max(1.0f - v / shares, 0.0f);
        if (Valid(b.high[i]) && Valid(b.low[i]) && Valid(b.volume[i]) && v > 0 && n >= 1 && keep < 1) {
            const int first = std::max(static_cast<int>(l * s + 0.5f), static_cast<int>(lo * s)) - static_cast<int>(lo * s);
            // Only a usable bar 0 brings in the whole share count; a later first bar adds its
            // volume, and the scaling below brings that up to the same total.
            const float add = (i > 0 ? v : shares) / n;
            float total = 0;
            for (int k = 0; k < m; ++k) {
                bins[k] = bins[k] * keep + (k >= first && k < first + n ? add : 0.0f);
                total += bins[k];
            }
            for (float& bin : bins) bin *= shares / total;
        }
        if (!Valid(price[i])) continue;
        const float q = static_cast<float>(price[i]);
        if (q > hi) y[i] = 1;
        else if (q < lo) y[i] = 0;
        else {
            float below = 0;
            // The price's own bin is included, and k < m keeps the index inside the bins.
            for (int k = 0; k <= static_cast<int>(q * s) - static_cast<int>(lo * s) && k < m; ++k) below += bins[k];
            y[i] = std::min(below / shares, 1.0f);
        }
    }
    return y;
}

// ---- the mended routines ----------------------------------------------------------------------

// SUM over the window [trunc(i - n + 1), i], from bar trunc(first valid + n - 1).
Values ReferenceFractionalSum(const Values& x, double n, bool counting) {
    Values y(x.size(), INV);
    // With the first valid bar 13 and n = 2.5 this starts at trunc(14.5) = 14, and the window runs
    // from trunc(12.5) = 12: three bars. The cast rounds toward zero, so a start of -0.5 is bar 0.
    for (int i = static_cast<int>(FirstValid(x) + n - 1); i < static_cast<int>(x.size()); ++i) {
        double total = 0;
        bool any = false;
        for (int k = static_cast<int>(i - n + 1); k <= i; ++k) {
            if (!Valid(x[k])) continue;
            total += counting ? (x[k] != 0 ? 1 : 0) : x[k];
            any = true;
        }
        // A window without a valid bar counts 0 but has no sum.
        if (counting || any) y[i] = total;
    }
    return y;
}

// Answers an infinite or NaN result as no value, while the caller's prev keeps it and carries it
// on.
double Finite(double v) { return std::isfinite(v) ? v : INV; }

Values ReferenceEmaPerBar(const Values& x, const Values& n) {
    Values y(x.size(), INV);
    double prev = 0;
    bool started = false;
    for (size_t i = 0; i < x.size(); ++i) {
        if (!Valid(x[i])) continue;
        if (!started) {
            prev = x[i], started = true;
            continue;
        }
        // A period of -1 divides by 0; prev is then infinite or NaN and does not recover, so the
        // later bars have no value. An invalid period is not skipped but enters as a number.
        prev = ((n[i] - 1) * prev + 2 * x[i]) / (n[i] + 1);
        y[i] = Finite(prev);
    }
    return y;
}

Values ReferenceDma(const Values& x, double a) {
    Values y(x.size(), INV);
    double prev = 0;
    bool started = false;
    for (size_t i = 0; i < x.size(); ++i) {
        if (!Valid(x[i])) continue;
        if (!started) prev = x[i], started = true;
        // The seed bar goes through the formula too. With a = 1e308 and a price of 20 both
        // products overflow, their sum is NaN and no later bar recovers.
        prev = (1 - a) * prev + x[i] * a;
        y[i] = Finite(prev);
    }
    return y;
}

Values ReferenceSma(const Values& x, double n, double m) {
    Values y(x.size(), INV);
    double prev = 0;
    bool started = false;
    for (size_t i = 0; i < x.size(); ++i) {
        if (!Valid(x[i])) continue;
        // The first valid bar is the seed and, unlike in the EMA loop above, is answered as it is.
        prev = started ? (m * x[i] + (n - m) * prev) / n : x[i];
        started = true;
        y[i] = prev;
    }
    return y;
}

void ExpectSameSeries(const Values& expected, const Values& actual, const std::string& what, double tolerance) {
    ASSERT_EQ(expected.size(), actual.size()) << what;
    int mismatches = 0;
    for (size_t i = 0; i < expected.size() && mismatches < 5; ++i) {
        // Infinity or NaN from a routine fails at once, even where no value is expected.
        ASSERT_TRUE(std::isfinite(actual[i])) << what << " bar " << i;
        // Whether a bar has a value must agree exactly; the tolerance covers the number alone. It
        // is relative with 1 added, so it also works near 0, and a tolerance of 0 demands
        // equality.
        const bool same = Valid(expected[i])
                              ? Valid(actual[i]) && std::fabs(expected[i] - actual[i]) <= tolerance * (1 + std::fabs(expected[i]))
                              : !Valid(actual[i]);
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << what << " bar " << i << ": expected " << expected[i] << ", got " << actual[i];
        }
    }
}

// One routine call with the loop that gives its expected series. The functions may hold references
// to the test's vectors, so a case must not outlive them.
struct ReferenceCase {
    const char* name;
    std::function<Values(RoutineKit&)> run;
    std::function<Values()> reference;
    double tolerance;
    bool computes = true;  // false: the reference has no value at any bar
};

// The routine's result series whatever scalar it answers.
Values ResultOf(RoutineKit& kit, FormulaRoutine routine, std::initializer_list<ExprNode*> args) {
    // Reads the array, not the answer, and copies it because result is gone on return. No array
    // gives an empty series.
    FormulaSeries result;
    kit.Run(routine, args, result);
    Values out;
    for (int32_t i = 0; result.elements != nullptr && i < result.count; ++i) out.push_back(result.elements[i].value);
    return out;
}

TEST(SecondRoutinesAgainstReferenceLoops, LongRandomBarsWithGaps) {
    CountingAllocator counting;
    const RandomBars b = MakeBars(3000, 20261217);
    ASSERT_GT(std::count(b.close.begin(), b.close.end(), INV), 60) << "the bars must have gaps";
    const Values& x = b.close;
    Values big(x.size(), INV), perBarEma = b.period, shift(x.size(), INV);
    for (size_t i = 0; i < x.size(); ++i) {
        if (Valid(x[i])) big[i] = (i % 2 ? -1 : 1) * (x[i] * 1.0e8 + 0.5 * (i % 3));  // beyond 32 bits, halves
        if (Valid(perBarEma[i])) perBarEma[i] = i % 50 == 7 ? -1 : perBarEma[i] * 3;  // -1: a zero divisor
        shift[i] = i % 13 == 0 ? INV : static_cast<double>(static_cast<int>(i % 11) - 5);
    }
    Values weekSeries(x.size(), INV);
    for (size_t i = 0; i < x.size(); ++i) weekSeries[i] = static_cast<double>(i) * 0.5;
    auto set = [&](RoutineKit& kit) {
        kit.SetBarSeries(kSeriesOpen, b.open);
        kit.SetBarSeries(kSeriesHigh, b.high);
        kit.SetBarSeries(kSeriesLow, b.low);
        kit.SetBarSeries(kSeriesClose, b.close);
        kit.SetBarSeries(kSeriesVolume, b.volume);
        kit.SetBarSeries(kSeriesDate, b.date);
        kit.source.m_periodType = 5;
        // Has to match the 200000.0f given to ReferenceWinner below.
        kit.source.m_finance[9] = 2000.0f;  // 200000 circulating shares
    };
    // v is captured by reference and n by value: the vector has to live until the case runs, which
    // a temporary would not.
    auto series = [](FormulaRoutine r, const Values& v, double n) {
        return [r, &v, n](RoutineKit& k) { return k.RunSeries(r, {k.Series(v), k.Const(n)}); };
    };
    auto spread = [&](FormulaRoutine r, int n, Spread kind, const char* name) {
        return ReferenceCase{name, series(r, x, n), [&x, n, kind] { return ReferenceSpread(x, n, kind); }, 1e-9, n > 1};
    };
    // The table mixes constant and per-bar periods, arguments in exchanged order and edge periods
    // such as 1, 2.5 and 5e9. Copies, flags and whole numbers are compared with tolerance 0.
    const ReferenceCase cases[] = {
        spread(&StdRoutine, 10, Spread::Std, "STD(C,10)"),
        spread(&StdRoutine, 1, Spread::Std, "STD(C,1)"),
        spread(&StdpRoutine, 10, Spread::Stdp, "STDP(C,10)"),
        spread(&VarRoutine, 7, Spread::Var, "VAR(C,7)"),
        spread(&VarRoutine, 1, Spread::Var, "VAR(C,1)"),
        spread(&VarpRoutine, 7, Spread::Varp, "VARP(C,7)"),
        spread(&DevsqRoutine, 12, Spread::Devsq, "DEVSQ(C,12)"),
        spread(&AvedevRoutine, 12, Spread::Avedev, "AVEDEV(C,12)"),
        {"SLOPE(C,14)", series(&SlopeRoutine, x, 14), [&] { return ReferenceRegression(x, 14, false); }, 1e-7},
        {"FORCAST(C,14)", series(&ForcastRoutine, x, 14), [&] { return ReferenceRegression(x, 14, true); }, 1e-7},
        {"SLOPE(C,1)", series(&SlopeRoutine, x, 1), [&] { return ReferenceRegression(x, 1, false); }, 1e-7, false},
        {"SLOPE(C,N[i])", [&](RoutineKit& k) { return k.RunSeries(&SlopeRoutine, {k.Series(x), k.Series(b.period)}); },
         [&] { return ReferenceRegressionPerBar(x, b.period, false); }, 1e-7},
        {"FORCAST(14,C)", [&](RoutineKit& k) { return k.RunSeries(&ForcastRoutine, {k.Const(14), k.Series(x)}); },
         [&] { return ReferenceRegression(x, 14, true); }, 1e-7},
        {"FILTER(S,5)", series(&FilterRoutine, b.signal, 5), [&] { return ReferenceFilterConstant(b.signal, 5); }, 0},
        {"FILTER(S,1)", series(&FilterRoutine, b.signal, 1), [&] { return ReferenceFilterConstant(b.signal, 1); }, 0},
        {"FILTER(S,N[i])", [&](RoutineKit& k) { return k.RunSeries(&FilterRoutine, {k.Series(b.signal), k.Series(b.period)}); },
         [&] { return ReferenceFilterPerBar(b.signal, b.period); }, 0},
        {"ALL(S,3)", series(&AllRoutine, b.signal, 3), [&] { return ReferenceWindowConstant(b.signal, 3, true); }, 0},
        {"ANY(S,4)", series(&AnyRoutine, b.signal, 4), [&] { return ReferenceWindowConstant(b.signal, 4, false); }, 0},
        {"ALL(S,1)", series(&AllRoutine, b.signal, 1), [&] { return ReferenceWindowConstant(b.signal, 1, true); }, 0},
        {"ALL(S,N[i])", [&](RoutineKit& k) { return k.RunSeries(&AllRoutine, {k.Series(b.signal), k.Series(b.period)}); },
         [&] { return ReferenceWindowPerBar(b.signal, b.period, true); }, 0},
        {"ANY(S,N[i])", [&](RoutineKit& k) { return k.RunSeries(&AnyRoutine, {k.Series(b.signal), k.Series(b.period)}); },
         [&] { return ReferenceWindowPerBar(b.signal, b.period, false); }, 0},
        {"LONGCROSS(C,D,3)",
         [&](RoutineKit& k) { return k.RunSeries(&LongCrossRoutine, {k.Series(x), k.Series(b.other), k.Const(3)}); },
         [&] { return ReferenceLongCross(x, b.other, 3); }, 0},
        {"BETWEEN(C,O,H)",
         [&](RoutineKit& k) { return k.RunSeries(&BetweenRoutine, {k.Series(x), k.Series(b.open), k.Series(b.other)}); },
         [&] { return ReferenceBetween(x, b.open, b.other, true); }, 0},
        {"RANGE(C,O,D)",
         [&](RoutineKit& k) { return k.RunSeries(&RangeRoutine, {k.Series(x), k.Series(b.open), k.Series(b.other)}); },
         [&] { return ReferenceBetween(x, b.open, b.other, false); }, 0},
        {"TMA(C,0.7,0.3)",
         [&](RoutineKit& k) { return k.RunSeries(&TmaRoutine, {k.Series(x), k.Const(0.7), k.Const(0.3)}); },
         [&] { return ReferenceTma(x, 0.7, 0.3); }, 1e-9},
        {"WMA(C,6)", series(&WmaRoutine, x, 6), [&] { return ReferenceWma(x, 6); }, 1e-9},
        {"WMA(C,1)", series(&WmaRoutine, x, 1), [&] { return ReferenceWma(x, 1); }, 0},
        {"INTPART(X)", [&](RoutineKit& k) { return k.RunSeries(&IntPartRoutine, {k.Series(big)}); },
         [&] { return ReferenceRounding(big, false); }, 0},
        {"ROUND(X)", [&](RoutineKit& k) { return k.RunSeries(&RoundRoutine, {k.Series(big)}); },
         [&] { return ReferenceRounding(big, true); }, 0},
        {"REFX(C,N[i])", [&](RoutineKit& k) { return k.RunSeries(&RefxRoutine, {k.Series(x), k.Series(shift)}); },
         [&] { return ReferenceRefx(x, shift); }, 0},
        {"REFX(C,3)", series(&RefxRoutine, x, 3), [&] { return ReferenceRefx(x, Values(x.size(), 3.0)); }, 0},
        {"WEEKA(H)", [&](RoutineKit& k) { return ResultOf(k, &WeekaRoutine, {k.Series(b.high)}); },
         [&] { return ReferenceWeekFold(b, b.high, 'H'); }, 0},
        {"WEEKA(L)", [&](RoutineKit& k) { return ResultOf(k, &WeekaRoutine, {k.Series(b.low)}); },
         [&] { return ReferenceWeekFold(b, b.low, 'L'); }, 0},
        {"WEEKA(O)", [&](RoutineKit& k) { return ResultOf(k, &WeekaRoutine, {k.Series(b.open)}); },
         [&] { return ReferenceWeekFold(b, b.open, 'O'); }, 0},
        {"WEEKA(C)", [&](RoutineKit& k) { return ResultOf(k, &WeekaRoutine, {k.Series(b.close)}); },
         [&] { return ReferenceWeekFold(b, b.close, 'C'); }, 0},
        {"WEEKT(X)", [&](RoutineKit& k) { return ResultOf(k, &WeektRoutine, {k.Series(weekSeries)}); },
         [&] { return ReferenceWeekSpread(b, weekSeries); }, 0},
        {"WINNER(C)", [&](RoutineKit& k) { return k.RunSeries(&WinnerRoutine, {k.Series(x)}); },
         [&] { return ReferenceWinner(b, x, 200000.0f); }, 1e-6},
        {"SUM(C,2.5)", series(&SumRoutine, x, 2.5), [&] { return ReferenceFractionalSum(x, 2.5, false); }, 1e-12},
        {"SUM(C,7.9)", series(&SumRoutine, x, 7.9), [&] { return ReferenceFractionalSum(x, 7.9, false); }, 1e-12},
        {"COUNT(S,2.5)", series(&CountRoutine, b.signal, 2.5), [&] { return ReferenceFractionalSum(b.signal, 2.5, true); }, 0},
        {"EMA(C,N[i] with -1)", [&](RoutineKit& k) { return k.RunSeries(&EmaRoutine, {k.Series(x), k.Series(perBarEma)}); },
         [&] { return ReferenceEmaPerBar(x, perBarEma); }, 1e-9},
        {"DMA(C,1e308)", series(&DmaRoutine, x, 1e308), [&] { return ReferenceDma(x, 1e308); }, 0, false},
        {"DMA(C,0.2)", series(&DmaRoutine, x, 0.2), [&] { return ReferenceDma(x, 0.2); }, 1e-9},
        {"SMA(C,5e9,1)", [&](RoutineKit& k) { return k.RunSeries(&SmaRoutine, {k.Series(x), k.Const(5e9), k.Const(1)}); },
         [&] { return ReferenceSma(x, 5e9, 1); }, 1e-9},
    };
    for (const ReferenceCase& c : cases) {
        // A new kit per case: nothing a routine leaves in its source reaches the next one.
        RoutineKit kit(static_cast<int32_t>(x.size()));
        set(kit);
        const Values expected = c.reference();
        // Two series without any value would agree, so a case that would check nothing fails here.
        if (c.computes) {
            ASSERT_GT(std::count_if(expected.begin(), expected.end(), Valid), 0) << c.name;
        }
        ExpectSameSeries(expected, c.run(kit), c.name, c.tolerance);
    }
    counting.ExpectBalanced();
}

}  // namespace
