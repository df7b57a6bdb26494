// The indicator family against plain loops written from the definitions, over seeded random bars
// with invalid runs (a leading one included), flat bars and a zero close.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include "formula/functions/LaggedCloseIndicators.h"
#include "formula/functions/MeanExtremeIndicators.h"
#include "formula/functions/PriceAverageIndicators.h"
#include "formula/functions/SignalIndicators.h"
#include "formula/functions/SlopeStrengthIndicators.h"
#include "formula/functions/StochasticIndicators.h"
#include "formula/functions/TrendIndicators.h"
#include "formula/functions/tests/CoreRoutineKit.h"

namespace {

// A NaN differs from INV and so counts as present; results that may turn out non-finite go through
// Fin for that reason.
bool Ok(double v) { return v != INV; }
double Fin(double v) { return std::isfinite(v) ? v : INV; }
// The cast cuts toward zero, not down: 10 gives 4, 2 and 0 give 0, and -3 gives -2. The 64-bit
// result holds the half of arguments such as 6e12.
long long Hl(double n) { return static_cast<long long>((n - 1) * 0.5); }

// Six series of equal length, indexed by bar. A bar can be invalid in one series and present in
// the others.
struct Prices {
    Values open, high, low, close, volume, amount;
};

// The same count and seed give the same bars. Random draws are taken in a fixed order, so adding,
// removing or moving one changes the prices that follow it.
Prices MakePrices(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> step(-0.4, 0.4), unit(0.0, 1.0);
    Prices p;
    double price = 10.0;
    for (size_t i = 0; i < count; ++i) {
        // The floor of 1 keeps the random prices above zero; a zero close comes from the explicit
        // assignment near the end.
        price = std::max(price + step(random), 1.0);
        double o = std::round((price + step(random)) * 100) / 100, c = std::round(price * 100) / 100;
        double h = std::max(o, c) + std::round(unit(random) * 20) / 100;
        double l = std::min(o, c) - std::round(unit(random) * 20) / 100;
        // All four prices take the low, so high equals low and the bar's own range is 0.
        if (unit(random) < 0.04) o = c = h = l;  // a flat bar
        p.open.push_back(o), p.high.push_back(h), p.low.push_back(l), p.close.push_back(c);
        // Some bars get volume 0, and with it amount 0, to reach the branches that guard the
        // divisions by volume and amount.
        const double v = unit(random) < 0.03 ? 0.0 : std::round(unit(random) * 5000);
        p.volume.push_back(v), p.amount.push_back(std::round(v * c * 100));
    }
    // Blanks n bars from a position, in all six series when only is null and otherwise in the one
    // series it points to. The loop stops at count, so a short series is not overrun.
    auto blank = [&](size_t from, size_t n, Values* only) {
        for (size_t i = from; i < from + n && i < count; ++i)
            for (Values* v : {&p.open, &p.high, &p.low, &p.close, &p.volume, &p.amount})
                if (only == nullptr || only == v) (*v)[i] = INV;
    };
    // The leading run is 3 to 6 bars long depending on the seed: seed 1 gives 4, seeds 7 and 23
    // give 6. Routines that start from the first valid close therefore start at different bars.
    blank(0, 3 + seed % 4, nullptr);
    blank(40, 5, nullptr);
    // From here single series are blanked, so that a bar has some inputs but not others.
    blank(90, 2, &p.high);
    blank(120, 3, &p.close);
    blank(130, 2, &p.low);
    blank(200, 2, &p.amount);
    // A run of flat bars long long enough for equal window highs and lows.
    for (size_t i = 150; i < 160 && i < count; ++i) p.open[i] = p.high[i] = p.low[i] = p.close[i] = 7.0;
    // Done after the blanking, on a bar that is not blanked. The low goes to 0 with the close so
    // that it does not end up above it.
    if (count > 175) p.close[175] = 0.0, p.low[175] = 0.0;
    return p;
}

using Reference = std::function<Values(const Prices&, const Values& args)>;

// ---- building blocks written the plain way ----
Values High(const Values& x, long long len) {
    // No bar is taken as seen yet. At the start of the series windows are shorter: with len 4, bar
    // 1 looks at bars 0 and 1. A length of zero or less gives a full-size invalid result.
    Values out(x.size(), INV);
    if (len <= 0) return out;
    for (long long i = 0; i < (long long)x.size(); ++i) {
        // The search starts from this low value, and a window with nothing above it stays invalid.
        // Unlike Low there is no Ok test in the comparison, so INV takes part by its numeric
        // value.
        double m = -2147483648.0;
        for (long long j = std::max(0LL, i - len + 1); j <= i; ++j)
            if (x[j] > m) m = x[j];
        if (m != -2147483648.0) out[i] = m;
    }
    return out;
}
// The window low, with the same shortened windows at the start as High. The output element doubles
// as the running minimum, where INV means that no valid bar was found yet, and invalid bars are
// skipped.
Values Low(const Values& x, long long len) {
    Values out(x.size(), INV);
    if (len <= 0) return out;
    for (long long i = 0; i < (long long)x.size(); ++i)
        for (long long j = std::max(0LL, i - len + 1); j <= i; ++j)
            if (Ok(x[j]) && (!Ok(out[i]) || x[j] < out[i])) out[i] = x[j];
    return out;
}
// Running average with weight w out of m, seeded with the first valid value. With m = 4 and w = 1,
// a state of 20 and an input of 40 give (3 * 20 + 40) / 4 = 25.
Values Smooth(const Values& x, double m, double w) {
    Values out(x.size(), INV);
    double s = INV;
    for (size_t i = 0; i < x.size(); ++i) {
        // An invalid bar gets no output and leaves the state as it was, so the next valid bar
        // continues from before the gap.
        if (!Ok(x[i])) continue;
        s = Ok(s) ? ((m - w) * s + w * x[i]) / m : x[i];
        out[i] = Fin(s);
    }
    return out;
}
// Exponential average of period p, seeded with the first valid value: for p = 3 a step is (2 * s +
// 2 * x) / 4. ZMTKA's arguments {7, -1} give p = -1 and a zero divisor, so after the seed the
// values are non-finite and come out invalid.
Values Xavg(const Values& x, double p) {
    Values out(x.size(), INV);
    bool seeded = false;
    double s = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        if (!Ok(x[i])) continue;
        s = seeded ? ((p - 1) * s + 2 * x[i]) / (p + 1) : x[i];
        // A separate flag records the seed, so the state's own value does not decide whether to
        // seed again, as it does in Smooth.
        seeded = true;
        // Only the output is cleaned; a non-finite state carries on into later bars.
        out[i] = Fin(s);
    }
    return out;
}
// Where the close lies between low and high, in percent: close 12 in a range of 10 to 14 gives 50.
// Equal extremes would divide by zero and give no value.
Values Rsv(const Values& c, const Values& hi, const Values& lo) {
    Values out(c.size(), INV);
    for (size_t i = 0; i < c.size(); ++i)
        if (Ok(c[i]) && Ok(hi[i]) && Ok(lo[i]) && hi[i] != lo[i]) out[i] = (c[i] - lo[i]) / (hi[i] - lo[i]) * 100;
    return out;
}
// The stages of one stochastic calculation, kept together so that several references can each
// return a different one.
struct Kdj {
    Values rsv, k, d, j;
};
// Computes raw value, K, D and J in turn, each from those before it. The arguments are full
// lengths, so 19, 7, 7 means a window of 9 and smoothing over 3 and 3 with weight 1.
Kdj Chain(const Prices& p, double n1, double n2, double n3) {
    Kdj r;
    r.rsv = Rsv(p.close, High(p.high, Hl(n1)), Low(p.low, Hl(n1)));
    r.k = Smooth(r.rsv, Hl(n2), 1);
    r.d = Smooth(r.k, Hl(n3), 1);
    // Starts as invalid and is filled only where both K and D have a value.
    r.j.assign(r.k.size(), INV);
    for (size_t i = 0; i < r.k.size(); ++i)
        if (Ok(r.k[i]) && Ok(r.d[i])) r.j[i] = 3 * r.k[i] - 2 * r.d[i];
    return r;
}

// ---- the functions ----
Values RefA(const Prices& p, const Values& a) {
    const Values& c = p.close;
    // Both lengths are halves. The argument 4e10 gives w = 19999999999, which needs 64 bits; the
    // loop below then starts past the last bar and the result is wholly invalid.
    long long w = Hl(a[0]), t = Hl(a[1]), n = (long long)c.size();
    long long first = 0;
    while (first < n && !Ok(c[first])) ++first;
    Values mean(c.size(), INV);
    // The first window is full once w bars have passed since the first valid close: first bar 4
    // and w = 4 start at bar 7. The max keeps w = 0 from starting one bar before the first close.
    for (long long i = std::max(first, first + w - 1); i < n; ++i) {
        if (w <= 1) {
            // A window of one bar or less means the close itself, copied as it is, even when
            // invalid.
            mean[i] = c[i];
            continue;
        }
        double sum = 0;
        int valid = 0;
        for (long long j = i - w + 1; j <= i; ++j)
            if (Ok(c[j])) sum += c[j], ++valid;
        // The divisor is w even if some closes in the window are missing, and the bar's own close
        // may be one of them. MeanFromFirst differs there: it needs the bar itself to be valid.
        if (valid > 0) mean[i] = sum / w;
    }
    return Xavg(mean, t);
}
Values RefC(const Prices& p, const Values& a) {
    // Close g bars back minus close k bars back, with both lags from half lengths.
    long long g = Hl(a[0]), k = Hl(a[1]), n = (long long)p.close.size();
    Values out(p.close.size(), INV);
    for (long long i = 0; i < n; ++i) {
        // A negative lag looks ahead, so the upper end needs a test too: {-11, 5} gives g = -6,
        // and the last six bars have no value.
        if (i - g < 0 || i - k < 0 || i - g >= n || i - k >= n) continue;
        if (Ok(p.close[i - g]) && Ok(p.close[i - k])) out[i] = p.close[i - g] - p.close[i - k];
    }
    return out;
}
Values RefD(const Prices& p, const Values& a) {
    // The spread between the largest and smallest of three prices: the open and close o bars back
    // and the close l bars back. For {3, 5} the lags are 1 and 2, and bar 2 is the first that has
    // them all.
    long long o = Hl(a[0]), l = Hl(a[1]);
    Values out(p.close.size(), INV);
    for (long long i = std::max(o, l); i < (long long)p.close.size(); ++i) {
        double x = p.open[i - o], y = p.close[i - o], z = p.close[i - l];
        if (Ok(x) && Ok(y) && Ok(z)) out[i] = std::max({x, y, z}) - std::min({x, y, z});
    }
    return out;
}
// Builds a reference from a formula on the five-bar change. f gets the change over the current
// close and its reverse: for closes 10 and then 12 these are 2 / 12 and -2 / 12. An f that returns
// INV, as ZMTKG's does, leaves the bar invalid.
Reference RefRatio(std::function<double(double, double)> f) {
    // f is captured by value because the returned function outlives this call.
    return [f](const Prices& p, const Values&) {
        const Values& c = p.close;
        Values out(c.size(), INV);
        for (size_t i = 5; c.size() > 5 && i < c.size(); ++i)
            if (Ok(c[i]) && Ok(c[i - 5]) && c[i] != 0) out[i] = Fin(f((c[i] - c[i - 5]) / c[i], (c[i - 5] - c[i]) / c[i]));
        return out;
    };
}
// Share of the last twelve closes that lie above the close three bars before them, in percent; six
// of twelve give about 50.
Values RefO(const Prices& p, const Values&) {
    const Values& c = p.close;
    Values out(c.size(), INV);
    // The oldest pair of bar i is i - 11 against i - 14, so bar 14 is the first without an index
    // below zero.
    for (size_t i = 14; i < c.size(); ++i) {
        int up = 0;
        bool valid = true;
        for (size_t j = i - 11; j <= i; ++j) {
            // One missing close in the twelve pairs makes the whole bar invalid instead of
            // lowering the count.
            if (!Ok(c[j]) || !Ok(c[j - 3])) valid = false;
            else if (c[j] > c[j - 3]) ++up;
        }
        // Multiplies by a rounded twelfth instead of dividing by 12. The two can differ in the
        // last bit, which the exact comparison would report.
        if (valid) out[i] = up * 0.08333333333333333 * 100;
    }
    return out;
}
// The weight is an argument here, not the fixed 1 of Chain. {9, 7, 3} smooths over 3 with weight
// 1; {1, 3, 3} has a window of 0 and so no values at all.
Values RefB(const Prices& p, const Values& a) {
    Values rsv = Rsv(p.close, High(p.high, Hl(a[0])), Low(p.low, Hl(a[0])));
    return Smooth(rsv, Hl(a[1]), Hl(a[2]));
}
// ZMTKJ returns the D line of the chain, and ZMTKK below returns J.
Values RefJ(const Prices& p, const Values& a) { return Chain(p, a[0], a[1], a[2]).d; }
Values RefK(const Prices& p, const Values& a) { return Chain(p, a[0], a[1], a[2]).j; }
// Plain mean of J over m bars. For 9e9 the m of 4499999999 exceeds the series and no bar gets a
// value.
Values RefL(const Prices& p, const Values& a) {
    Values j = Chain(p, a[0], a[1], a[2]).j, out(j.size(), INV);
    long long m = Hl(a[3]);
    // Counts from bar 0, not from the first valid J, so early windows may hold missing values.
    // They are left out of the sum but not out of the divisor m.
    for (long long i = m - 1; i < (long long)j.size(); ++i) {
        if (!Ok(j[i])) continue;
        double sum = 0;
        for (long long k = i - m + 1; k <= i; ++k)
            if (Ok(j[k])) sum += j[k];
        out[i] = sum / m;
    }
    return out;
}
// The same J line as in RefL, but averaged exponentially.
Values RefP(const Prices& p, const Values& a) { return Xavg(Chain(p, a[0], a[1], a[2]).j, Hl(a[3])); }
Values RefAs(const Prices& p, const Values& a) {
    Kdj k = Chain(p, a[0], a[1], a[2]);
    // The selector is cut to a whole number, so 4.9 picks J. A 5 fits no line and gives a
    // full-size invalid series.
    long long s = static_cast<long long>(a[3]);
    if (s == 1) return k.rsv;
    if (s == 2) return k.k;
    if (s == 3) return k.d;
    if (s == 4) return k.j;
    return Values(p.close.size(), INV);
}
// The raw value alone. Arguments 2 and -5 give windows of 0 and -3, for which High and Low return
// nothing valid.
Values RefAu(const Prices& p, const Values& a) {
    return Rsv(p.close, High(p.high, Hl(a[0])), Low(p.low, Hl(a[0])));
}
// The upper bound is the highest close, while the lower bound is the lowest low.
Values RefM(const Prices& p, const Values& a) {
    return Rsv(p.close, High(p.close, Hl(a[0])), Low(p.low, Hl(a[0])));
}
// The two windows have fixed and different lengths, 140 bars for the high and 26 for the low.
Values RefN(const Prices& p, const Values&) {
    Values hi = High(p.high, 140), lo = Low(p.low, 26), x(p.close.size(), INV), out(p.close.size(), INV);
    for (size_t i = 0; i < x.size(); ++i)
        if (Ok(p.close[i]) && Ok(hi[i]) && Ok(lo[i]) && hi[i] != lo[i])
            x[i] = (p.close[i] - lo[i]) / (hi[i] - lo[i]) * 0.00625;
    double s = INV;
    for (size_t i = 0; i < x.size(); ++i) {
        if (!Ok(x[i])) continue;
        // The smoothing multiplies by a rounded sixth where Xavg with period 5 would divide by 6,
        // so Xavg cannot stand in for it without risking the last bit.
        s = Ok(s) ? (4 * s + 2 * x[i]) * 0.16666666666666666 : x[i];
        // The scale is applied to the output only; the state s stays unscaled for the next step.
        out[i] = s * 27600;
    }
    return out;
}

// Mean of the four prices, valid only when all four are.
Values Four(const Prices& p) {
    Values out(p.close.size(), INV);
    for (size_t i = 0; i < out.size(); ++i)
        if (Ok(p.open[i]) && Ok(p.high[i]) && Ok(p.low[i]) && Ok(p.close[i]))
            out[i] = (p.open[i] + p.high[i] + p.low[i] + p.close[i]) * 0.25;
    return out;
}
// Highest value, over up to 58 bars, of a five-bar mean of the four-price average.
Values RefQ(const Prices& p, const Values&) {
    Values f = Four(p), a(f.size(), INV), out(f.size(), INV);
    for (size_t i = 4; i < f.size(); ++i) {
        if (!Ok(f[i])) continue;
        double sum = 0;
        // A missing bar adds 0 while the factor stays a fifth, so a gap pulls the mean down. The
        // current bar itself must be valid.
        for (size_t j = i - 4; j <= i; ++j) sum += Ok(f[j]) ? f[j] : 0;
        a[i] = sum * 0.2;
    }
    for (long long i = 4; i < (long long)f.size(); ++i) {
        // The mean exists from bar 4, so windows are cut off there. Invalid means are not skipped:
        // they enter the maximum by their numeric value, and the outcome is stored without a test.
        double m = -2147483648.0;
        for (long long j = std::max(4LL, i - 57); j <= i; ++j) m = std::max(m, a[j]);
        out[i] = m;
    }
    return out;
}
// The counterpart of RefQ with a six-bar mean and the lowest value over up to 88 bars. Here
// invalid means are skipped, which RefQ does not do.
Values RefR(const Prices& p, const Values&) {
    Values f = Four(p), a(f.size(), INV), out(f.size(), INV);
    for (size_t i = 5; i < f.size(); ++i) {
        if (!Ok(f[i])) continue;
        double sum = 0;
        for (size_t j = i - 5; j <= i; ++j) sum += Ok(f[j]) ? f[j] : 0;
        a[i] = sum * 0.16666666666666666;
    }
    for (long long i = 5; i < (long long)f.size(); ++i)
        for (long long j = std::max(5LL, i - 87); j <= i; ++j)
            if (Ok(a[j]) && (!Ok(out[i]) || a[j] < out[i])) out[i] = a[j];
    return out;
}
// Four levels around the typical price, chosen by kind. High 12, low 10 and close 11 have a
// typical price of 11, so kind 0 gives about 12 and kind 2 about 10.
Reference RefPivot(int kind) {
    return [kind](const Prices& p, const Values&) {
        Values out(p.close.size(), INV);
        for (size_t i = 0; i < out.size(); ++i) {
            if (!Ok(p.high[i]) || !Ok(p.low[i]) || !Ok(p.close[i])) continue;
            double tp = (p.high[i] + p.low[i] + p.close[i]) * 0.3333333333333333;
            // Kinds 1 and 3 use the range of the bar before, so bar 0 and bars after a missing
            // high or low get no value. The previous close is not needed.
            bool prev = i > 0 && Ok(p.high[i - 1]) && Ok(p.low[i - 1]);
            if (kind == 0) out[i] = tp * 2 - p.low[i];
            if (kind == 1 && prev) out[i] = tp + (p.high[i - 1] - p.low[i - 1]);
            if (kind == 2) out[i] = tp * 2 - p.high[i];
            if (kind == 3 && prev) out[i] = tp - (p.high[i - 1] - p.low[i - 1]);
        }
        return out;
    };
}
// Averages eight weighted prices, with the close counted three times among six parts, and gives
// later bars more weight.
Values RefAf(const Prices& p, const Values&) {
    Values w(p.close.size(), INV), out(p.close.size(), INV);
    for (size_t i = 0; i < w.size(); ++i)
        if (Ok(p.open[i]) && Ok(p.high[i]) && Ok(p.low[i]) && Ok(p.close[i]))
            w[i] = (p.open[i] + p.high[i] + p.low[i] + 3 * p.close[i]) * 0.16666666666666666;
    for (size_t k = 7; k < w.size(); ++k) {
        double sum = 0, weights = 0;
        for (int q = 1; q <= 8; ++q) {
            // q runs from the oldest bar, k - 7, with weight 1 to bar k itself with weight 8.
            double v = w[k - 8 + q];
            if (Ok(v)) sum += q * v, weights += q;
        }
        // Divides by the weights actually used: 36 for eight valid bars, 28 if the newest is
        // missing. A gap therefore does not pull the average toward zero.
        if (weights > 0) out[k] = sum / weights;
    }
    return out;
}
// Mean of the lowest RefAf values over the last 2, 4 and 6 bars.
Values RefAg(const Prices& p, const Values& a) {
    Values x = RefAf(p, a), out(x.size(), INV);
    // Returns INV if the window has no valid value. That cannot happen below, because each window
    // ends at a bar that was just found valid.
    auto low = [&](size_t i, size_t len) {
        double m = INV;
        for (size_t j = i + 1 - len; j <= i; ++j)
            if (Ok(x[j]) && (!Ok(m) || x[j] < m)) m = x[j];
        return m;
    };
    // RefAf has its first value at bar 7. The six-bar window then starts at bar 2, and the invalid
    // bars before 7 are skipped.
    for (size_t i = 7; i < x.size(); ++i)
        if (Ok(x[i])) out[i] = (low(i, 2) + low(i, 4) + low(i, 6)) * 0.3333333333333333;
    return out;
}
// Weighted price of seven parts: the high counts three times, the close twice, open and low once.
Values RefAi(const Prices& p, const Values&) {
    Values out(p.close.size(), INV);
    for (size_t i = 0; i < out.size(); ++i)
        if (Ok(p.open[i]) && Ok(p.high[i]) && Ok(p.low[i]) && Ok(p.close[i]))
            out[i] = (p.open[i] + p.low[i] + 3 * p.high[i] + 2 * p.close[i]) * 0.14285714285714285;
    return out;
}

// A faster and a slower average of the close are combined, and the combination is averaged again
// in a second pass.
Values RefS(const Prices& p, const Values&) {
    Values t(p.close.size(), INV), out(p.close.size(), INV);
    double e1 = INV, e2 = INV, s = INV;
    for (size_t i = 0; i < t.size(); ++i) {
        double x = p.close[i];
        if (!Ok(x)) continue;
        // Both averages start from the same close, so the first combined value is 0.872 times that
        // close.
        if (!Ok(e1)) e1 = e2 = x;
        else e1 = (2 * x + 4 * e1) * 0.16666666666666666, e2 = (2 * x + 12 * e2) * 0.07142857142857142;
        t[i] = e1 * 1.872 - e2;
    }
    for (size_t i = 0; i < t.size(); ++i) {
        if (!Ok(t[i])) continue;
        // Half the old state and half the new value, with the multiplications kept in this order.
        s = Ok(s) ? (s + t[i]) * 2 * 0.25 : t[i];
        out[i] = s;
    }
    return out;
}
// Fits a straight line by least squares to the last len averages and returns its height at the
// current bar. Averages 1, 2, 3 on bars 0 to 2 give slope 1 and the value 3.
Values RefX(const Prices& p, const Values& a) {
    Values x = Xavg(p.close, Hl(a[0])), out(x.size(), INV);
    long long len = Hl(a[1]), n = (long long)x.size(), first = 0;
    while (first < n && !Ok(x[first])) ++first;
    // Windows count from the first valid average. A length from 2e11 starts past the end, so
    // nothing is computed.
    for (long long i = first + len - 1; i < n; ++i) {
        if (!Ok(x[i])) continue;
        double sy = 0, sx = 0, sxy = 0, sxx = 0;
        // With a length of 1, as {5, 3} gives, the sums run from bar 0 instead of over one bar,
        // while the formulas below still use len = 1.
        for (long long j = len == 1 ? 0 : i - len + 1; j <= i; ++j)
            if (Ok(x[j])) sy += x[j], sx += j, sxy += j * x[j], sxx += (double)j * j;
        // len stays the full length even if invalid bars were left out of the sums. The divisor
        // can be 0, for instance at the first valid bar with len = 1; Fin then turns the NaN into
        // INV.
        double b = (len * sxy - sx * sy) / (len * sxx - sx * sx);
        out[i] = Fin(sy / len - b * (sx / len) + b * i);
    }
    return out;
}
// Lowest close of the window. Unlike Low, a length of 0 means all bars up to the current one, as
// for the arguments {1, 5}.
Values LowClose(const Values& c, long long len) {
    Values out(c.size(), INV);
    for (long long i = 0; i < (long long)c.size(); ++i)
        for (long long j = len == 0 ? 0 : std::max(0LL, i - len + 1); j <= i; ++j)
            if (Ok(c[j]) && (!Ok(out[i]) || c[j] < out[i])) out[i] = c[j];
    return out;
}
// Rise of the high above the low t1, divided by the number of bars counted since the start.
Values RefY(const Prices& p, const Values& a) {
    Values t1 = LowClose(p.close, Hl(a[0])), t2 = LowClose(p.close, Hl(a[1])), out(p.close.size(), INV);
    bool started = false;
    double k = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        // Bars without a t2 are passed over and do not advance k.
        if (!Ok(t2[i])) continue;
        if (!started) {
            // Counting waits for a t2 whose whole part is not 0; a t2 of 0.6 would not start it.
            // The starting bar has k = 0 and gets no value, the next one divides by 1.
            if ((long long)t2[i] == 0) continue;
            started = true;
            k = 0;
        } else {
            k += 1;
        }
        if ((long long)k != 0 && Ok(p.high[i]) && Ok(t1[i])) out[i] = (p.high[i] - t1[i]) / k;
    }
    return out;
}
// Exponential average of a price that counts the close twice. For argument 3 the period is 1, and
// the step (0 * s + 2 * x) / 2 returns the price itself.
Values RefAb(const Prices& p, const Values& a) {
    Values w(p.close.size(), INV);
    for (size_t i = 0; i < w.size(); ++i)
        if (Ok(p.high[i]) && Ok(p.low[i]) && Ok(p.close[i])) w[i] = (p.high[i] + p.low[i] + 2 * p.close[i]) * 0.25;
    return Xavg(w, Hl(a[0]));
}
// Largest relative gap between highest and lowest close, where the same length d serves the closes
// and then the gaps. Extremes 12 and 10 give 0.2. Argument 1 has d = 0 and no values.
Values RefAk(const Prices& p, const Values& a) {
    long long d = Hl(a[0]);
    Values hc = High(p.close, d), lc = Low(p.close, d), r(p.close.size(), INV);
    // The zero close that MakePrices plants makes the lowest close 0 in nearby windows; those bars
    // get no gap.
    for (size_t i = 0; i < r.size(); ++i)
        if (Ok(p.close[i]) && Ok(hc[i]) && Ok(lc[i]) && lc[i] != 0) r[i] = std::fabs(hc[i] / lc[i] - 1);
    return High(r, d);
}
// Net move over e bars divided by the sum of the single moves. Closes 10, 11, 10, 12 move 2 in all
// and 1 + 1 + 2 on the way, which gives 0.5.
Values RefAt(const Prices& p, const Values& a) {
    long long e = Hl(a[0]), n = (long long)p.close.size();
    const Values& c = p.close;
    Values out(c.size(), INV);
    // Starting at e keeps c[i - e] inside the series. The arguments in use have e of at least 1,
    // so c[i - 1] is inside as well.
    for (long long i = e; i < n; ++i) {
        if (!Ok(c[i]) || !Ok(c[i - 1]) || !Ok(c[i - e])) continue;
        double v = 0;
        // Moves next to a missing close are left out of the sum instead of making the bar invalid.
        for (long long j = std::max(1LL, i - e + 1); j <= i; ++j)
            if (Ok(c[j]) && Ok(c[j - 1])) v += std::fabs(c[j] - c[j - 1]);
        if (v != 0) out[i] = std::fabs(c[i] - c[i - e]) / v;
    }
    return out;
}
// Mean of the close shared by several references. Windows count from the first valid close, the
// bar's own close must be valid, and the sum is divided by len even if other closes are missing.
Values MeanFromFirst(const Values& c, long long len) {
    long long n = (long long)c.size(), first = 0;
    while (first < n && !Ok(c[first])) ++first;
    Values t(c.size(), INV);
    // A length of 0 is treated like 1, so the first value falls on the first valid close and not
    // before it.
    for (long long i = first + std::max(len, 1LL) - 1; i < n; ++i) {
        if (!Ok(c[i])) continue;
        if (len <= 1) {
            t[i] = c[i];
            continue;
        }
        double sum = 0;
        for (long long j = i - len + 1; j <= i; ++j)
            if (Ok(c[j])) sum += c[j];
        t[i] = sum / len;
    }
    return t;
}
// Distance of the close from its mean in percent of the mean: close 10 over a mean of 8 gives 25.
Values RefAx(const Prices& p, const Values& a) {
    long long len = Hl(a[0]);
    Values t = MeanFromFirst(p.close, len), out(t.size(), INV);
    for (size_t i = 0; i < t.size(); ++i)
        if (Ok(p.close[i]) && Ok(t[i]) && t[i] != 0) out[i] = (p.close[i] - t[i]) / t[i] * 100;
    return out;
}
// Three stages: relative change of the mean from bar to bar, its exponential average, and a second
// smoothing of 100 times that average.
Values RefAy(const Prices& p, const Values& a) {
    long long f = Hl(a[0]), n = (long long)p.close.size(), first = 0;
    while (first < n && !Ok(p.close[first])) ++first;
    Values t = MeanFromFirst(p.close, f), r(t.size(), INV), out(t.size(), INV);
    // Starts one bar after the first mean so that there is an earlier one to compare with.
    for (long long i = first + std::max(f, 1LL); i < n; ++i)
        if (Ok(t[i]) && Ok(t[i - 1]) && t[i - 1] != 0) r[i] = (t[i] - t[i - 1]) / t[i - 1];
    Values e = Xavg(r, Hl(a[1]));
    double h = Hl(a[2]), s = INV;
    for (size_t i = 0; i < e.size(); ++i) {
        if (!Ok(e[i])) continue;
        // The factor 100 is applied to each input, and the state s already contains it. With h = 2
        // a step is (s + 100 * e) / 2.
        s = Ok(s) ? ((h - 1) * s + 100 * e[i]) / h : 100 * e[i];
        out[i] = Fin(s);
    }
    return out;
}

// The slope references go through this name, so their mean is the same one as in RefAx and RefAy.
Values SlopeBase(const Values& c, long long b) { return MeanFromFirst(c, b); }
// Arc tangent of the change of the mean from one bar to the next, taken as a plain difference or,
// with ratio, as a change in percent. The two forms use different factors.
Reference RefSlope(bool ratio) {
    return [ratio](const Prices& p, const Values& a) {
        long long b = std::max(Hl(a[0]), 1LL), n = (long long)p.close.size(), first = 0;
        while (first < n && !Ok(p.close[first])) ++first;
        Values t = SlopeBase(p.close, Hl(a[0])), out(t.size(), INV);
        // The first mean is at first + b - 1, so first + b is the first bar with one before it.
        // For argument 3 and a first close on bar 4 that is bar 5.
        for (long long k = first + b; k < n; ++k) {
            if (!Ok(t[k]) || !Ok(t[k - 1])) continue;
            // Only the ratio form divides, so only it has to leave out a zero mean.
            if (!ratio) out[k] = std::atan(t[k] - t[k - 1]) * 31.416;
            else if (t[k - 1] != 0) out[k] = std::atan((t[k] / t[k - 1] - 1) * 100) * 57.29564553093965;
        }
        return out;
    };
}
// Slope of an average of the typical price, with the average seeded at the first bar that has
// high, low and close.
Values RefAa(const Prices& p, const Values&) {
    Values e(p.close.size(), INV), out(p.close.size(), INV);
    double s = INV;
    for (size_t i = 0; i < e.size(); ++i) {
        if (!Ok(p.high[i]) || !Ok(p.low[i]) || !Ok(p.close[i])) continue;
        double x = (p.high[i] + p.low[i] + p.close[i]) * 0.3333333333333333;
        s = Ok(s) ? (2 * x + 12 * s) * 0.07142857142857142 : x;
        e[i] = s;
    }
    // Fixed start at bar 2: a change between bars 0 and 1 gives no value even if both are valid.
    for (size_t i = 2; i < e.size(); ++i)
        if (Ok(e[i]) && Ok(e[i - 1])) out[i] = std::atan(e[i] - e[i - 1]) * 31.416;
    return out;
}
// Smoothed rises as a percentage of smoothed moves in either direction, on the low or the close.
// Argument 3 smooths over 1, so a rise gives 100, a fall gives 0 and no move gives no value.
Reference RefStrength(bool low) {
    return [low](const Prices& p, const Values& a) {
        const Values& x = low ? p.low : p.close;
        Values u(x.size(), INV), m(x.size(), INV), out(x.size(), INV);
        for (size_t i = 1; i < x.size(); ++i)
            if (Ok(x[i]) && Ok(x[i - 1])) u[i] = std::max(x[i] - x[i - 1], 0.0), m[i] = std::fabs(x[i] - x[i - 1]);
        // u and m are valid on the same bars, so both averages are seeded and advanced together.
        Values su = Smooth(u, Hl(a[0]), 1), sa = Smooth(m, Hl(a[0]), 1);
        for (size_t i = 1; i < x.size(); ++i)
            if (Ok(su[i]) && Ok(sa[i]) && sa[i] != 0) out[i] = su[i] / sa[i] * 100;
        return out;
    };
}
// Sum of the last seven amounts set against the bar's own amount per unit of volume.
Values RefAj(const Prices& p, const Values&) {
    Values out(p.amount.size(), INV);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = 0;
        // At the start fewer than seven bars are summed, and missing amounts count as 0.
        for (size_t j = i < 6 ? 0 : i - 6; j <= i; ++j) t += Ok(p.amount[j]) ? p.amount[j] : 0;
        double am = p.amount[i], v = p.volume[i];
        // Amount and volume both act as divisors. MakePrices produces zeros in both, so these
        // tests are reached.
        if (Ok(am) && Ok(v) && am != 0 && v != 0 && t != 0) out[i] = t / (am / v * 0.01) * 0.01;
    }
    return out;
}

// Gives 1 where four conditions on price and volume hold together, otherwise 0, and INV where an
// input of the bar is missing.
Values RefAc(const Prices& p, const Values&) {
    Values out(p.close.size(), INV);
    for (size_t i = 4; i < out.size(); ++i) {
        const double am = p.amount[i], v = p.volume[i], l = p.low[i], c = p.close[i], c1 = p.close[i - 1];
        // Needs the previous close too. Volume 0 is excluded because the first condition divides
        // by it.
        if (!Ok(am) || !Ok(v) || !Ok(l) || !Ok(c) || !Ok(c1) || v == 0) continue;
        double mc = 0, mv = 0;
        // Missing closes or volumes add nothing, yet the sums are still multiplied by a fifth as
        // for five full bars.
        for (size_t j = i - 4; j <= i; ++j) {
            if (Ok(p.close[j])) mc += p.close[j];
            if (Ok(p.volume[j])) mv += p.volume[j];
        }
        bool all = am / v * 10 * 0.9 > l && c1 * 1.012 < c && mc * 0.2 * 0.921 > l && mv * 0.2 * 1.5 > v;
        out[i] = all ? 1 : 0;
    }
    return out;
}
// Marks the bar where the faster average of the close comes from below the slower one to equal or
// above it.
Values RefAe(const Prices& p, const Values&) {
    Values f1(p.close.size(), INV), f2(p.close.size(), INV), out(p.close.size(), INV);
    double a = INV, b = INV;
    for (size_t i = 0; i < f1.size(); ++i) {
        double x = p.close[i];
        if (!Ok(x)) continue;
        // Both averages start equal, so the first valid bar is not itself counted as being below.
        if (!Ok(a)) a = b = x;
        else a = (a + x) * 2 * 0.25, b = (2 * x + 20 * b) * 0.045454545454545456;
        f1[i] = a, f2[i] = b;
    }
    // The earlier bar is not tested with Ok. Both averages are missing on the same bars, and INV <
    // INV is false, so the first bar after a gap gives 0.
    for (size_t i = 1; i < f1.size(); ++i)
        if (Ok(f1[i]) && Ok(f2[i])) out[i] = (f1[i] >= f2[i] && f1[i - 1] < f2[i - 1]) ? 1 : 0;
    return out;
}
// Marks closes above (1) or below (2) both of the two closes before.
Values RefAh(const Prices& p, const Values& a) {
    const Values& c = p.close;
    Values out(c.size(), INV);
    // The argument is compared as it stands, not cut to a whole number: 1.5 gives no values, while
    // ZMTKAQ takes 2.7 as 2.
    if (a[0] != 1 && a[0] != 2) return out;
    for (size_t i = 2; i < c.size(); ++i) {
        // Only the current close has to be valid. The earlier two are compared as stored, so INV
        // there counts by its numeric value.
        if (!Ok(c[i])) continue;
        if (a[0] == 1) out[i] = c[i] > c[i - 1] && c[i] > c[i - 2];
        else out[i] = c[i] < c[i - 1] && c[i] < c[i - 2];
    }
    return out;
}
// Mode 1 marks a rise of more than 2.5 percent: 40 followed by 42 gives 1, because 41 is below 42.
// Mode 2 gives the previous close on a falling bar after a rising one, otherwise 0. Mode 0 matches
// neither and stays invalid.
Values RefAq(const Prices& p, const Values& a) {
    const Values &c = p.close, &o = p.open;
    Values out(c.size(), INV);
    long long mode = (long long)a[0];
    for (size_t i = 1; i < c.size(); ++i) {
        if (mode == 1 && Ok(c[i]) && Ok(c[i - 1])) out[i] = c[i - 1] * 1.025 < c[i] ? 1 : 0;
        if (mode == 2 && Ok(c[i]) && Ok(c[i - 1]) && Ok(o[i]) && Ok(o[i - 1]))
            out[i] = c[i] < o[i] && c[i - 1] > o[i - 1] ? c[i - 1] : 0;
    }
    return out;
}
// Pivot bars found directly: 1 where the bar holds the extreme of the 2w + 1 bars centred on
// it (or ending at a later bar, near the end: as the thinning leaves it).
Values RefAz(const Prices& p, const Values& a) {
    // w is the reach to each side, s picks the price series with the close for values other than 1
    // to 3, and k = 1 looks for highs while other values look for lows.
    long long w = Hl(a[0]), s = (long long)a[1], k = (long long)a[2];
    const Values& x = s == 1 ? p.open : s == 2 ? p.high : s == 3 ? p.low : p.close;
    long long n = (long long)x.size();
    // The extreme stored at bar j covers bars j - 2w to j, whose centre is j - w.
    Values ext = k == 1 ? High(x, 2 * w + 1) : Low(x, 2 * w + 1), y(x.size(), INV);
    for (long long j = w; j < n; ++j)
        if (Ok(ext[j])) y[j] = x[j - w] == ext[j];
    // Keeps a 1 and sets the next w bars to 0, so that marks stand more than w bars apart. With w
    // = 0 the input is copied unchanged; otherwise an invalid input becomes 0.
    auto thin = [&](const Values& v) {
        Values out(v.size(), INV);
        long long skip = 0;
        for (long long j = 0; j < n; ++j) {
            if (w == 0) out[j] = v[j];
            else if (skip > 0) out[j] = 0, --skip;
            else if (v[j] == 1) out[j] = 1, skip = w;
            else out[j] = 0;
        }
        return out;
    };
    // y marks a pivot w bars late, when its window is complete. The loop spreads each kept mark
    // back over the w bars before it, and the last thinning keeps the first bar of that run. With
    // w = 2 and highs 1, 2, 5, 2, 1, 2, 3 the mark is at bar 4, spreads over 2 to 4 and ends at
    // bar 2, which holds the 5.
    Values z = thin(y), u(x.size(), INV);
    for (long long j = 0; j < n; ++j) {
        if (!Ok(z[j])) continue;
        // Later bars may overwrite this 0 with a 1 while spreading back, so the loop has to run
        // upwards.
        if (z[j] == 0) u[j] = 0;
        else
            for (long long q = std::max(0LL, j - w); q <= j; ++q)
                if (Ok(z[q])) u[q] = 1;
    }
    return thin(u);
}

// Highest mean of the highs or lowest mean of the lows: a mean over h bars, then an extreme over
// the last l means.
Reference RefMeanExtreme(bool high) {
    return [high](const Prices& p, const Values& a) {
        const Values& x = high ? p.high : p.low;
        long long h = Hl(a[0]), l = Hl(a[1]), n = (long long)x.size();
        Values m(x.size(), INV), out(x.size(), INV);
        // The arguments {1, 5} and {21, 2} each contain a half length of 0 and end here with an
        // invalid series.
        if (h <= 0 || l <= 0) return out;
        for (long long k = h - 1; k < n; ++k) {
            if (!Ok(x[k])) continue;
            double sum = 0;
            // A missing bar adds 0 and the divisor stays h, as in RefQ.
            for (long long j = k - h + 1; j <= k; ++j) sum += Ok(x[j]) ? x[j] : 0;
            m[k] = sum / h;
        }
        for (long long i = h - 1; i < n; ++i) {
            // Windows are cut off at the first bar that can have a mean, so early bars use fewer
            // than l means.
            long long from = std::max(h - 1, i - l + 1);
            if (high) {
                // The high side lets invalid means into the maximum by their numeric value; the
                // low side below skips them.
                double best = -2147483648.0;
                for (long long j = from; j <= i; ++j) best = std::max(best, m[j]);
                out[i] = best;
            } else {
                for (long long j = from; j <= i; ++j)
                    if (Ok(m[j]) && (!Ok(out[i]) || m[j] < out[i])) out[i] = m[j];
            }
        }
        return out;
    };
}
// Average with the step (13 * s + 2 * c) / 15, written as a product with the rounded fifteenth.
Values Ema14(const Values& c) {
    Values e(c.size(), INV);
    double s = INV;
    for (size_t i = 0; i < c.size(); ++i)
        if (Ok(c[i])) s = Ok(s) ? (13 * s + 2 * c[i]) * 0.06666666666666667 : c[i], e[i] = s;
    return e;
}
// Four views of that average, chosen by mode; other modes, such as 5, give no values.
Values RefAn(const Prices& p, const Values& a) {
    long long mode = (long long)a[0], unit = (long long)a[1];
    const Values& c = p.close;
    Values e = Ema14(c), out(c.size(), INV);
    for (size_t i = 0; i < c.size(); ++i) {
        if (mode == 1) out[i] = e[i];
        if (mode == 2 && i > 0 && Ok(e[i]) && Ok(e[i - 1])) out[i] = (e[i] - e[i - 1]) / e[i - 1] * (unit == 1 ? 100 : 1);
        // The bar before the first average has none, so the first average itself has no change.
        // Unit 1 turns the fraction into percent.
        if (mode == 3 && i > 0) out[i] = e[i - 1];
        // For a close of 11 and a previous average of 10, unit 1 gives 10, the distance in
        // percent. Other units add the close to it and give 21.
        if (mode == 4 && i > 0 && Ok(c[i]) && Ok(e[i - 1]))
            out[i] = (unit == 1 ? 0 : c[i]) + (c[i] - e[i - 1]) / e[i - 1] * 100;
    }
    return out;
}
// Averages the close once and then averages the result again, k - 1 times. The level is cut to a
// whole number, so 5.5 means 5, while 0 and 6 give an invalid series.
Values RefAp(const Prices& p, const Values& a) {
    long long k = (long long)a[0];
    Values e(p.close.size(), INV);
    if (k < 1 || k > 5) return e;
    double s = INV;
    for (size_t i = 0; i < e.size(); ++i)
        if (Ok(p.close[i])) s = Ok(s) ? (2 * p.close[i] + 12 * s) * 0.07142857142857142 : p.close[i], e[i] = s;
    for (long long level = 2; level <= k; ++level) {
        // Each level reads the finished series of the level before and is seeded from that series'
        // first valid value.
        Values next(e.size(), INV);
        double t = INV;
        for (size_t i = 0; i < e.size(); ++i)
            if (Ok(e[i])) t = Ok(t) ? (t + e[i]) * 2 * 0.25 : e[i], next[i] = t;
        e = next;
    }
    return e;
}
// Difference of two averages, the average of that difference, and the gap between the two. All
// three are computed, then the selector picks one; 4 fits none and gives an invalid series.
Values RefAr(const Prices& p, const Values& a) {
    Values f = Xavg(p.close, Hl(a[0])), s = Xavg(p.close, Hl(a[1])), dif(f.size(), INV), g(f.size(), INV);
    for (size_t i = 0; i < f.size(); ++i)
        if (Ok(f[i]) && Ok(s[i])) dif[i] = f[i] - s[i];
    Values dea = Xavg(dif, Hl(a[2]));
    for (size_t i = 0; i < f.size(); ++i)
        if (Ok(dif[i]) && Ok(dea[i])) g[i] = dif[i] - dea[i];
    long long sel = (long long)a[3];
    return sel == 1 ? dif : sel == 2 ? dea : sel == 3 ? g : Values(f.size(), INV);
}
Values RefAv(const Prices& p, const Values& a) {
    // The selector sets the length of the mean: 17 for 1 to 3, 18 for 4 and 89 for 5.
    long long u = (long long)a[0], len = u <= 3 ? 17 : u == 4 ? 18 : 89, n = (long long)p.close.size();
    const Values& c = p.close;
    Values m(c.size(), INV), out(c.size(), INV);
    // Windows count from bar 0, not from the first valid close. Missing closes inside a window add
    // 0, while the bar's own close must be valid.
    for (long long j = len - 1; j < n; ++j) {
        if (!Ok(c[j])) continue;
        double sum = 0;
        for (long long q = j - len + 1; q <= j; ++q) sum += Ok(c[q]) ? c[q] : 0;
        m[j] = sum / len;
    }
    for (long long i = 0; i < n; ++i) {
        // Three times the mean of the last six closes minus twice the 18-bar mean.
        if (u == 4 && i >= 17 && Ok(c[i]) && Ok(m[i])) {
            double sum = 0;
            for (long long q = i - 5; q <= i; ++q) sum += Ok(c[q]) ? c[q] : 0;
            out[i] = 3 * (sum * 0.16666666666666666) - 2 * m[i];
        }
        // The 89-bar mean exists from bar 88, but values are given from bar 90 on.
        if (u == 5 && i >= 90 && Ok(m[i])) out[i] = m[i];
        // The first 17-bar mean is at bar 16, so bar 18 is the first with one two bars earlier.
        // For a mean of 10 that was 12, selector 1 gives 12, selector 2 gives 8 and selector 3
        // gives 10.
        if (u <= 3 && i >= 18 && Ok(m[i]) && Ok(m[i - 2])) {
            double up = m[i] + (m[i] - m[i - 2]);
            out[i] = u == 1 ? m[i] + std::fabs(m[i] - m[i - 2]) : u == 2 ? up : std::max(m[i], up);
        }
    }
    return out;
}

// Pairs a routine with its plain loop. Each inner list of argumentSets is one run, so {{}} is a
// single run without arguments, whereas {} would test nothing.
struct Case {
    const char* name;
    FormulaRoutine routine;
    Reference reference;
    std::vector<Values> argumentSets;
};

// The table is built once, on first use. Its arguments must be ones the routine accepts, because
// RunWith expects the series marker. Very large lengths such as 4e10 are in it to show that they
// give the same result as the 64-bit loops.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"ZMTKA", &ZmtkaRoutine, RefA, {{10, 20}, {3, 5}, {1, 1}, {7, -1}, {4e10, 9}}},
        {"ZMTKC", &ZmtkcRoutine, RefC, {{1, 1}, {3, 1}, {9, 4}, {-3, 1}, {-11, 5}, {6e12, 1}}},
        {"ZMTKD", &ZmtkdRoutine, RefD, {{3, 5}, {1, 9}, {12, 2}}},
        {"ZMTKE", &ZmtkeRoutine, RefRatio([](double x, double) { return 10 * x; }), {{}}},
        {"ZMTKF", &ZmtkfRoutine, RefRatio([](double x, double) { return std::sin(10 * x); }), {{}}},
        {"ZMTKG", &ZmtkgRoutine, RefRatio([](double x, double) { return 10 * x > 0 ? std::atan(10 * x) : INV; }), {{}}},
        {"ZMTKH", &ZmtkhRoutine, RefRatio([](double, double y) { return -std::sin(y); }), {{}}},
        {"ZMTKI", &ZmtkiRoutine, RefRatio([](double, double y) { return -std::atan(y); }), {{}}},
        {"ZMTKO", &ZmtkoRoutine, RefO, {{}}},
        {"ZMTKB", &ZmtkbRoutine, RefB, {{9, 7, 3}, {19, 5, 5}, {1, 3, 3}}},
        {"ZMTKJ", &ZmtkjRoutine, RefJ, {{19, 7, 7}, {9, 3, 3}, {27, 5, 9}, {5e11, 7, 7}}},
        {"ZMTKK", &ZmtkkRoutine, RefK, {{19, 7, 7}, {9, 3, 3}, {27, 5, 9}}},
        {"ZMTKL", &ZmtklRoutine, RefL, {{19, 7, 7, 11}, {9, 5, 3, 3}, {19, 7, 7, 9e9}}},
        {"ZMTKP", &ZmtkpRoutine, RefP, {{19, 7, 7, 11}, {9, 5, 3, 3}}},
        {"ZMTKAS", &ZmtkasRoutine, RefAs, {{19, 7, 7, 1}, {19, 7, 7, 2}, {19, 7, 7, 3}, {19, 7, 7, 4.9}, {19, 7, 7, 5}}},
        {"ZMTKAU", &ZmtkauRoutine, RefAu, {{19}, {9}, {2}, {-5}}},
        {"ZMTKM", &ZmtkmRoutine, RefM, {{19}, {9}, {1}}},
        {"ZMTKN", &ZmtknRoutine, RefN, {{}}},
        {"ZMTKQ", &ZmtkqRoutine, RefQ, {{}}},
        {"ZMTKR", &ZmtkrRoutine, RefR, {{}}},
        {"ZMTKT", &ZmtktRoutine, RefPivot(0), {{}}},
        {"ZMTKU", &ZmtkuRoutine, RefPivot(1), {{}}},
        {"ZMTKV", &ZmtkvRoutine, RefPivot(2), {{}}},
        {"ZMTKW", &ZmtkwRoutine, RefPivot(3), {{}}},
        {"ZMTKAF", &ZmtkafRoutine, RefAf, {{}}},
        {"ZMTKAG", &ZmtkagRoutine, RefAg, {{}}},
        {"ZMTKAI", &ZmtkaiRoutine, RefAi, {{}}},
        {"ZMTKS", &ZmtksRoutine, RefS, {{}}},
        {"ZMTKX", &ZmtkxRoutine, RefX, {{9, 11}, {5, 3}, {25, 21}, {3, 2e11}}},
        {"ZMTKY", &ZmtkyRoutine, RefY, {{9, 11}, {1, 5}, {21, 1}, {7e10, 3}}},
        {"ZMTKAB", &ZmtkabRoutine, RefAb, {{9}, {3}, {27}}},
        {"ZMTKAK", &ZmtkakRoutine, RefAk, {{9}, {3}, {1}, {41}}},
        {"ZMTKAT", &ZmtkatRoutine, RefAt, {{3}, {11}, {21}, {8e9}}},
        {"ZMTKAX", &ZmtkaxRoutine, RefAx, {{3}, {11}, {21}}},
        {"ZMTKZ", &ZmtkzRoutine, RefSlope(false), {{1}, {3}, {11}, {9e9}}},
        {"ZMTKAW", &ZmtkawRoutine, RefSlope(true), {{1}, {5}, {21}}},
        {"ZMTKAA", &ZmtkaaRoutine, RefAa, {{}}},
        {"ZMTKAD", &ZmtkadRoutine, RefStrength(false), {{3}, {13}, {29}}},
        {"ZMTKAO", &ZmtkaoRoutine, RefStrength(true), {{3}, {13}}},
        {"ZMTKAJ", &ZmtkajRoutine, RefAj, {{}}},
        {"ZMTKAC", &ZmtkacRoutine, RefAc, {{}}},
        {"ZMTKAE", &ZmtkaeRoutine, RefAe, {{}}},
        {"ZMTKAH", &ZmtkahRoutine, RefAh, {{1}, {2}, {1.5}, {3}}},
        {"ZMTKAQ", &ZmtkaqRoutine, RefAq, {{1}, {2.7}, {0}}},
        {"ZMTKAZ", &ZmtkazRoutine, RefAz, {{5, 2, 1}, {9, 3, 0}, {1, 4, 1}, {7, 1, 2}}},
        {"ZMTKAL", &ZmtkalRoutine, RefMeanExtreme(true), {{9, 11}, {3, 5}, {1, 5}, {21, 2}, {11, 4e10}}},
        {"ZMTKAM", &ZmtkamRoutine, RefMeanExtreme(false), {{9, 11}, {3, 5}, {7, 1}}},
        {"ZMTKAN", &ZmtkanRoutine, RefAn, {{1, 0}, {2, 1}, {2, 0}, {3, 1}, {4, 1}, {4, 0}, {5, 1}}},
        {"ZMTKAP", &ZmtkapRoutine, RefAp, {{0}, {1}, {2}, {3}, {4}, {5.5}, {6}}},
        {"ZMTKAR", &ZmtkarRoutine, RefAr, {{25, 53, 19, 1}, {25, 53, 19, 2}, {25, 53, 19, 3}, {25, 53, 19, 4}, {7, 9, 5, 3}}},
        {"ZMTKAV", &ZmtkavRoutine, RefAv, {{1}, {2}, {3}, {4}, {5}}},
        {"ZMTKAY", &ZmtkayRoutine, RefAy, {{11, 9, 5}, {1, 5, 3}, {3, 3, 3}, {25, 27, 7}}},
    };
    return cases;
}

// Names function, arguments and seed, which is enough to repeat a failing run, as the prices
// depend only on count and seed.
std::string Describe(const Case& c, const Values& args, unsigned seed) {
    std::string s = std::string(c.name) + "(";
    for (double a : args) s += std::to_string(a) + ",";
    return s + ") seed " + std::to_string(seed);
}

// Loads all six series, so one kit serves the whole table.
void Fill(RoutineKit& kit, const Prices& p) {
    kit.SetBarSeries(kSeriesOpen, p.open);
    kit.SetBarSeries(kSeriesHigh, p.high);
    kit.SetBarSeries(kSeriesLow, p.low);
    kit.SetBarSeries(kSeriesClose, p.close);
    kit.SetBarSeries(kSeriesVolume, p.volume);
    kit.SetBarSeries(kSeriesAmount, p.amount);
}

// Runs with a fresh result for each call. A refused call fails the marker check but still returns
// its values, and the size check in the test then stops an empty result from being indexed.
Values RunWith(RoutineKit& kit, FormulaRoutine routine, const Values& args) {
    std::vector<ExprNode*> nodes;
    for (double a : args) nodes.push_back(kit.Const(a));
    FormulaSeries result;
    EXPECT_EQ(kSeriesMarker, kit.Run(routine, nodes, result));
    Values out;
    for (int32_t i = 0; i < result.count; ++i) out.push_back(result.elements[i].value);
    return out;
}

}  // namespace

TEST(IndicatorReferenceLoops, EveryFunctionMatchesItsPlainLoopToTheBit) {
    for (unsigned seed : {1u, 7u, 23u}) {
        // 260 bars reach past the last blanked bars at 200 and leave room for the longest fixed
        // window of 140 bars.
        const Prices p = MakePrices(260, seed);
        RoutineKit kit;
        Fill(kit, p);
        for (const Case& c : Cases())
            for (const Values& args : c.argumentSets) {
                const Values expected = c.reference(p, args), got = RunWith(kit, c.routine, args);
                ASSERT_EQ(expected.size(), got.size()) << Describe(c, args, seed);
                for (size_t i = 0; i < got.size(); ++i) {
                    // Checked apart from equality, because an infinity on both sides would compare
                    // equal.
                    ASSERT_TRUE(std::isfinite(got[i])) << Describe(c, args, seed) << " bar " << i;
                    // Bitwise: the same operations in the same order.
                    ASSERT_EQ(expected[i], got[i]) << Describe(c, args, seed) << " bar " << i;
                }
            }
    }
}
