/*
 * Estimates, bar by bar, what share of the circulating shares was bought at or below a price.
 * Shares lie in bins over the price range of the bars; a bar thins the old ones by its turnover,
 * spreads its volume evenly from its low to its high, and the bins are scaled back to the share
 * count. WinnerRoutine scans the whole range first, since the bins cannot grow later, then feeds
 * the bars in order, because each state builds on the one before.
 */
#include "formula/functions/ChipDistribution.h"
#include <algorithm>
#include <cmath>
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/RoutinePatterns.h"

namespace {

// Truncation toward zero of a float that stays defined for any value.
int64_t TruncateFloat(float x) {
    // Converting NaN or a float beyond int64_t is undefined in C++; the limit of 9.0e18 lies just
    // inside 2^63, about 9.22e18.
    if (std::isnan(x)) return 0;
    if (x >= 9.0e18f) return INT64_C(9000000000000000000);
    if (x <= -9.0e18f) return -INT64_C(9000000000000000000);
    return static_cast<int64_t>(x);
}

}  // namespace

// Only widens *hi and *lo, so the caller seeds them reversed, as WinnerRoutine does with 0 and
// 90000000. If no bar has a value they stay reversed and GetPriceBinScale answers 0 bins.
void ScanHighLowRange(const CalcValue* high, const CalcValue* low, int32_t count, float* hi, float* lo) {
    for (int32_t i = 0; i < count; ++i) {
        // A bar without a value (a suspended day) would otherwise stretch the range to the cap.
        const double h = high[i].value, l = low[i].value;
        if (!IsInvalidValue(h) && h > *hi) *hi = static_cast<float>(h);
        if (!IsInvalidValue(l) && l < *lo) *lo = static_cast<float>(l);
    }
    if (*hi > 200000.0f) *hi = 200000.0f;
    if (*lo < 0.001f) *lo = 0.001f;
}

// A narrow range gets fine bins: 5 gives scale 100 and 510 bins, 10 gives scale 50 and again 510,
// 5000 gives scale 0.01 and 60. The scale is set even when 0 is returned.
int32_t GetPriceBinScale(float hi, float lo, float* scale) {
    const float range = hi - lo;
    float s = 0.01f;
    if (range < 10.0f) s = 100.0f;
    else if (range < 20.0f) s = 50.0f;
    else if (range < 40.0f) s = 20.0f;
    else if (range < 100.0f) s = 10.0f;
    else if (range < 1000.0f) s = 1.0f;
    *scale = s;
    const float bins = range * s + 10.0f;
    // The negated test also catches NaN.
    if (!(bins >= 1.0f) || bins > 1.0e7f) return 0;
    return static_cast<int32_t>(bins);
}

ChipDistribution::ChipDistribution(float shares, float hi, float lo) : shares_(shares), hi_(hi), lo_(lo) {
    bins_.assign(static_cast<size_t>(std::max(GetPriceBinScale(hi, lo, &scale_), 0)), 0.0f);
}

// Works out a bar's effect without applying it. With lo_ 10, hi_ 12, scale 100 and 1000 shares, a
// later bar from 10.5 to 11 with volume 200 gives n 50, t 50, r 0.8 and w 4: bins 50 to 99 gain 4
// each. Bar 0 spreads all 1000 shares instead, so w is 20.
ChipDistribution::Step ChipDistribution::StepOf(float high, float low, float volume, int32_t bar) const {
    Step step;
    const float s = scale_;
    const int64_t m = BinCount();
    if (!(volume > 0.0f) || shares_ == 0.0f || high > hi_) return step;
    const int64_t n = TruncateFloat((high - low) * s + 0.5f);
    // A bar whose high equals its low ends here and leaves the bins as they are.
    if (n < 1) return step;
    const int64_t loBin = TruncateFloat(lo_ * s);
    const int64_t t = std::max(TruncateFloat(low * s + 0.5f), loBin) - loBin;
    float r = 1.0f - volume / shares_;
    // Volume above the share count replaces all old chips.
    if (r < 0.0f) r = 0.0f;
    if (r >= 1.0f) return step;
    step.changes = true;
    step.r = r;
    step.w = (bar > 0 ? volume : shares_) / static_cast<float>(n);
    // A low under the range's low starts the bar at bin 0: its chips stay within the bins.
    step.end = std::min(t + n, m);
    step.from = std::min(t, step.end);
    return step;
}

// Makes the bins sum to shares_ again, for example after a step was clipped at the last bin. Empty
// bins stay empty, which avoids a division by zero.
void ChipDistribution::Normalize(float total) {
    if (total <= 0.0f) return;
    const float factor = shares_ / total;
    for (float& v : bins_) v *= factor;
}

void ChipDistribution::Update(float high, float low, float volume, int32_t bar) {
    const Step step = StepOf(high, low, volume, bar);
    if (!step.changes) return;
    float* bins = bins_.data();
    const int64_t m = BinCount();
    float total = 0.0f;
    for (int64_t k = 0; k < m; ++k) {
        float v = bins[k] * step.r;
        if (k >= step.from && k < step.end) v += step.w;
        bins[k] = v;
        total += v;
    }
    Normalize(total);
}

// Negative for a price under the range, so the sums stay empty. In the example above 10.75 gives
// bin 75.
int64_t ChipDistribution::LastBinAtOrBelow(float price) const {
    const int64_t k = TruncateFloat(price * scale_) - TruncateFloat(lo_ * scale_);
    return std::min<int64_t>(k, BinCount() - 1);
}

double ChipDistribution::ShareOf(float sum) const { return 1.0f - std::max(1.0f - sum / shares_, 0.0f); }

double ChipDistribution::ShareBelow(float price) const {
    const int64_t last = LastBinAtOrBelow(price);
    float sum = 0.0f;
    for (int64_t b = 0; b <= last; ++b) sum += bins_[static_cast<size_t>(b)];
    return ShareOf(sum);
}

// Gives what ShareBelow followed by Update would, in one walk; each bin is therefore read into the
// sum before it is overwritten.
double ChipDistribution::ShareBelowThenUpdate(float price, float high, float low, float volume, int32_t bar) {
    const Step step = StepOf(high, low, volume, bar);
    if (!step.changes) return ShareBelow(price);
    float* bins = bins_.data();
    const int64_t m = BinCount();
    const int64_t last = LastBinAtOrBelow(price);
    // Both sums in bin order, each as its own walk would take it.
    float sum = 0.0f, total = 0.0f;
    int64_t k = 0;
    for (; k < m; ++k) {
        const float old = bins[k];
        if (k <= last) sum += old;
        float v = old * step.r;
        if (k >= step.from && k < step.end) v += step.w;
        bins[k] = v;
        total += v;
    }
    Normalize(total);
    return ShareOf(sum);
}

namespace {

// The element of a source series at bar i; the invalid value outside it.
double BarValue(const CalcValue* values, int32_t count, int32_t i) {
    return values != nullptr && i < count ? values[i].value : kInvalidValue;
}

}  // namespace

CalcValue WinnerRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    if (args == nullptr || args->GetCount() < 1 || args->GetAt(0) == nullptr) {
        if (status != nullptr) *status = 0;
        return CalcValue(0.0);
    }
    CZqDataSource* source = RoutineDataSource(series, formula);
    if (source == nullptr || formula == nullptr) return CalcValue(kInvalidValue);
    RoutineArgument price(formula, args->GetAt(0), series);
    const double sharesValue = source->GetCirculatingShares().value;
    const float shares = static_cast<float>(sharesValue);
    const CalcValue* high = source->LookupSeries(kSeriesHigh);
    const CalcValue* low = source->LookupSeries(kSeriesLow);
    const CalcValue* volume = source->LookupSeries(kSeriesVolume);
    if (high == nullptr || low == nullptr || volume == nullptr) return CalcValue(kInvalidValue);
    const int32_t bars = source->m_barCount;
    if (!series->SizeForWriting(bars)) return CalcValue(kSeriesMarker);
    CalcValue* out = series->elements;
    const int32_t highCount = source->GetSeriesCount(kSeriesHigh), lowCount = source->GetSeriesCount(kSeriesLow);
    const int32_t volumeCount = source->GetSeriesCount(kSeriesVolume);
    float hi = 0.0f, lo = 90000000.0f;
    ScanHighLowRange(high, low, std::min({bars, highCount, lowCount}), &hi, &lo);
    ChipDistribution chips(shares, hi, lo);
    // Shares without a value (the low sentinel, the invalid value) give no distribution.
    if (chips.BinCount() < 1 || !(shares > 0.0f) || IsInvalidValue(sharesValue)) {
        WriteInvalid(out, 0, bars);
        return CalcValue(kInvalidValue);
    }
    // A bar's share within the range waits for the next bar's update, so that both walk the
    // bins once.
    int32_t pending = -1;
    float pendingPrice = 0.0f;
    for (int32_t i = 0; i < bars; ++i) {
        const double h = BarValue(high, highCount, i), l = BarValue(low, lowCount, i);
        const double v = BarValue(volume, volumeCount, i);
        const bool updates = !IsInvalidValue(h) && !IsInvalidValue(l) && !IsInvalidValue(v);
        const float fh = static_cast<float>(h), fl = static_cast<float>(l), fv = static_cast<float>(v);
        // The pending bar's share must be taken before this bar's chips go in.
        if (pending >= 0) {
            out[pending].value =
                updates ? chips.ShareBelowThenUpdate(pendingPrice, fh, fl, fv, i) : chips.ShareBelow(pendingPrice);
            pending = -1;
        } else if (updates) {
            chips.Update(fh, fl, fv, i);
        }
        const double p = price.HasSeries() ? price.At(i) : price.Value();
        out[i].value = kInvalidValue;
        if (IsInvalidValue(p)) continue;
        const float q = static_cast<float>(p);
        // Beyond the range the answer is known without the bins.
        if (q > hi) out[i].value = 1.0;
        else if (q < lo) out[i].value = 0.0;
        else pending = i, pendingPrice = q;
    }
    // The last bar has no following update to finish its share.
    if (pending >= 0) out[pending].value = chips.ShareBelow(pendingPrice);
    return CalcValue(kSeriesMarker);
}
