#include "formula/functions/TrendIndicators.h"
#include <algorithm>
#include <cmath>
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/IndicatorBlocks.h"

namespace {

// Lengths past the series give the same bars as the series length itself (or none at all).
int64_t Clamp(int64_t len, int32_t n) { return std::min<int64_t>(len, static_cast<int64_t>(n) + 1); }

// The close's trailing mean of len bars from its first valid bar + len - 1 on; the close itself
// from its first valid bar on for len 1 or less.
Bars CloseMean(const Bars& close, int64_t len) {
    const int64_t first = FirstValidBar(close);
    if (len > 1) return TrailingMean(close, len, first + len - 1);
    Bars t(close.size(), kInvalidValue);
    for (size_t i = static_cast<size_t>(first); i < close.size(); ++i) t[i] = close[i];
    return t;
}

// The lowest valid close of bars max(0, i - len + 1) .. i, or of 0 .. i for len 0.
Bars LowestClose(const Bars& close, int64_t len) {
    return WindowLow(close, len == 0 ? static_cast<int64_t>(close.size()) : len);
}

}  // namespace

CalcValue ZmtksRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 0);
    Bars close;
    if (!call.ok() || !call.Load(kSeriesClose, &close)) return IndicatorInvalid();
    const size_t n = close.size();
    Bars t(n, kInvalidValue), out(n, kInvalidValue);
    bool seeded = false;
    double e1 = 0, e2 = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = close[i];
        if (!IsValidBar(x)) continue;
        e1 = seeded ? (2 * x + 4 * e1) * 0.16666666666666666 : x;
        e2 = seeded ? (2 * x + 12 * e2) * 0.07142857142857142 : x;
        seeded = true;
        t[i] = e1 * 1.872 - e2;
    }
    seeded = false;
    double s = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!IsValidBar(t[i])) continue;
        s = seeded ? (s + t[i]) * 2 * 0.25 : t[i];
        seeded = true;
        out[i] = Checked(s);
    }
    return call.Finish(out);
}

CalcValue ZmtkxRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 2);
    if (!call.ok()) return IndicatorInvalid();
    const int64_t e = call.HalfArg(0), b = Clamp(call.HalfArg(1), call.bars());
    Bars close;
    if (e <= 0 || b <= 0 || !call.Load(kSeriesClose, &close)) return IndicatorInvalid();
    const Bars x = ExpAverage(close, static_cast<double>(e));
    const int64_t n = static_cast<int64_t>(x.size()), m = b - 1;
    const double len = static_cast<double>(b);
    Bars out(x.size(), kInvalidValue);
    double sy = 0, sx = 0, sxy = 0, sxx = 0;
    auto add = [&](int64_t j) {
        if (!IsValidBar(x[j])) return;
        const double jd = static_cast<double>(j);
        sy += x[j], sx += jd, sxy += jd * x[j], sxx += jd * jd;
    };
    // A window of one point runs from bar 0: its sums grow in bar order, as a fresh scan adds.
    int64_t grown = 0;
    for (int64_t i = FirstValidBar(x) + m; i < n; ++i) {
        if (m == 0)
            for (; grown <= i; ++grown) add(grown);
        if (!IsValidBar(x[i])) continue;
        if (m > 0) {
            sy = sx = sxy = sxx = 0;
            for (int64_t j = i - m; j <= i; ++j) add(j);
        }
        // Len is the point count even when bars of the window are missing.
        const double slope = (len * sxy - sx * sy) / (len * sxx - sx * sx);
        const double intercept = sy / len - slope * (sx / len);
        out[i] = Checked(intercept + slope * static_cast<double>(i));
    }
    return call.Finish(out);
}

CalcValue ZmtkyRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 2);
    if (!call.ok()) return IndicatorInvalid();
    const int64_t t = Clamp(call.HalfArg(0), call.bars()), u = Clamp(call.HalfArg(1), call.bars());
    Bars high, close;
    if (t < 0 || u < 0 || !call.Load(kSeriesHigh, &high) || !call.Load(kSeriesClose, &close))
        return IndicatorInvalid();
    const Bars t1 = LowestClose(close, t), t2 = LowestClose(close, u);
    const size_t n = close.size();
    Bars counter(n, kInvalidValue), out(n, kInvalidValue);
    double next = -1;
    for (size_t i = 0; i < n; ++i) {
        if (!IsValidBar(t2[i])) continue;
        if (next < 0 && std::trunc(t2[i]) == 0) continue;
        counter[i] = ++next;
    }
    for (size_t i = 0; i < n; ++i) {
        const double k = counter[i];
        // A missing high or window low gives no distance.
        if (!IsValidBar(k) || std::trunc(k) == 0 || !IsValidBar(high[i]) || !IsValidBar(t1[i])) continue;
        out[i] = Checked((high[i] - t1[i]) / k);
    }
    return call.Finish(out);
}

CalcValue ZmtkabRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 1);
    if (!call.ok()) return IndicatorInvalid();
    const int64_t d = call.HalfArg(0);
    Bars high, low, close;
    if (d <= 0 || !call.Load(kSeriesHigh, &high) || !call.Load(kSeriesLow, &low) || !call.Load(kSeriesClose, &close))
        return IndicatorInvalid();
    Bars w(close.size(), kInvalidValue);
    for (size_t i = 0; i < w.size(); ++i)
        if (IsValidBar(high[i]) && IsValidBar(low[i]) && IsValidBar(close[i]))
            w[i] = (high[i] + low[i] + 2 * close[i]) * 0.25;
    return call.Finish(ExpAverage(w, static_cast<double>(d)));
}

CalcValue ZmtkakRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 1);
    Bars close;
    if (!call.ok() || !call.Load(kSeriesClose, &close)) return IndicatorInvalid();
    const int64_t d = std::min<int64_t>(call.HalfArg(0), call.bars());
    const Bars hc = WindowHigh(close, d), lc = WindowLow(close, d);
    Bars r(close.size(), kInvalidValue);
    for (size_t i = 0; i < r.size(); ++i)
        if (IsValidBar(close[i]) && IsValidBar(hc[i]) && IsValidBar(lc[i]) && lc[i] != 0)
            r[i] = Checked(std::fabs(hc[i] / lc[i] - 1));
    return call.Finish(WindowHigh(r, d));
}

CalcValue ZmtkatRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 1);
    if (!call.ok()) return IndicatorInvalid();
    const int64_t e = std::min<int64_t>(call.HalfArg(0), call.bars());
    Bars close;
    if (e < 1 || !call.Load(kSeriesClose, &close)) return IndicatorInvalid();
    const size_t n = close.size();
    Bars a(n, kInvalidValue), out(n, kInvalidValue);
    for (size_t i = 1; i < n; ++i)
        if (IsValidBar(close[i]) && IsValidBar(close[i - 1])) a[i] = std::fabs(close[i] - close[i - 1]);
    for (size_t i = static_cast<size_t>(e); i < n; ++i) {
        // A missing close at either end gives no ratio.
        if (!IsValidBar(a[i]) || !IsValidBar(close[i - e])) continue;
        double v = 0;
        for (size_t j = i + 1 - static_cast<size_t>(e); j <= i; ++j)
            if (IsValidBar(a[j])) v += a[j];
        if (v != 0) out[i] = Checked(std::fabs(close[i] - close[i - e]) / v);
    }
    return call.Finish(out);
}

CalcValue ZmtkaxRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 1);
    if (!call.ok()) return IndicatorInvalid();
    const int64_t len = Clamp(call.HalfArg(0), call.bars());
    Bars close;
    if (len < 1 || !call.Load(kSeriesClose, &close)) return IndicatorInvalid();
    const Bars t = CloseMean(close, len);
    Bars out(close.size(), kInvalidValue);
    for (int64_t i = FirstValidBar(close) + len - 1; i < static_cast<int64_t>(close.size()); ++i)
        if (IsValidBar(close[i]) && IsValidBar(t[i]) && t[i] != 0) out[i] = Checked((close[i] - t[i]) / t[i] * 100);
    return call.Finish(out);
}

CalcValue ZmtkayRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    IndicatorCall call(formula, args, series, status, 3);
    if (!call.ok()) return IndicatorInvalid();
    int64_t f = Clamp(call.HalfArg(0), call.bars());
    const int64_t g = call.HalfArg(1), h = call.HalfArg(2);
    Bars close;
    if (f < 0 || g <= 0 || h <= 0 || !call.Load(kSeriesClose, &close)) return IndicatorInvalid();
    const Bars t = CloseMean(close, f);
    f = std::max<int64_t>(f, 1);
    Bars r(close.size(), kInvalidValue);
    for (int64_t i = FirstValidBar(close) + f; i < static_cast<int64_t>(close.size()); ++i)
        if (IsValidBar(t[i]) && IsValidBar(t[i - 1]) && t[i - 1] != 0) r[i] = Checked((t[i] - t[i - 1]) / t[i - 1]);
    const Bars e = ExpAverage(r, static_cast<double>(g));
    if (!call.SizeForWriting()) return IndicatorMarker();
    // The running value is kept where the caller can read it after the call.
    series->current.value = kInvalidValue;
    const double hd = static_cast<double>(h);
    bool seeded = false;
    CalcValue* out = series->elements;
    for (size_t i = 0; i < e.size(); ++i) {
        out[i].value = kInvalidValue;
        if (!IsValidBar(e[i])) continue;
        const double s = series->current.value;
        series->current.value = seeded ? ((hd - 1) * s + 100 * e[i]) / hd : 100 * e[i];
        seeded = true;
        out[i].value = Checked(series->current.value);
    }
    return IndicatorMarker();
}
