#include "formula/functions/ChipDistribution.h"
#include <algorithm>
#include <cmath>
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/RoutinePatterns.h"

namespace {

// Truncation toward zero of a float that stays defined for any value.
int64_t TruncateFloat(float x) {
    if (std::isnan(x)) return 0;
    if (x >= 9.0e18f) return INT64_C(9000000000000000000);
    if (x <= -9.0e18f) return -INT64_C(9000000000000000000);
    return static_cast<int64_t>(x);
}

}  // namespace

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
    if (!(bins >= 1.0f) || bins > 1.0e7f) return 0;
    return static_cast<int32_t>(bins);
}

ChipDistribution::ChipDistribution(float shares, float hi, float lo) : shares_(shares), hi_(hi), lo_(lo) {
    bins_.assign(static_cast<size_t>(std::max(GetPriceBinScale(hi, lo, &scale_), 0)), 0.0f);
}

void ChipDistribution::Update(float high, float low, float volume, int32_t bar) {
    const float s = scale_;
    const int64_t m = BinCount();
    if (!(volume > 0.0f) || shares_ == 0.0f || high > hi_) return;
    const int64_t n = TruncateFloat((high - low) * s + 0.5f);
    if (n < 1) return;
    const int64_t loBin = TruncateFloat(lo_ * s);
    const int64_t t = std::max(TruncateFloat(low * s + 0.5f), loBin) - loBin;
    float r = 1.0f - volume / shares_;
    if (r < 0.0f) r = 0.0f;
    if (r >= 1.0f) return;
    const float w = (bar > 0 ? volume : shares_) / static_cast<float>(n);
    // A low under the range's low starts the bar at bin 0: its chips stay within the bins.
    const int64_t end = std::min(t + n, m);
    float total = 0.0f;
    for (int64_t k = 0; k < m; ++k) {
        float v = bins_[static_cast<size_t>(k)] * r;
        if (k >= t && k < end) v += w;
        bins_[static_cast<size_t>(k)] = v;
        total += v;
    }
    if (total <= 0.0f) return;
    const float factor = shares_ / total;
    for (float& v : bins_) v *= factor;
}

double ChipDistribution::ShareBelow(float price) const {
    const int64_t k = TruncateFloat(price * scale_) - TruncateFloat(lo_ * scale_);
    const int64_t last = std::min<int64_t>(k, BinCount() - 1);
    float sum = 0.0f;
    for (int64_t b = 0; b <= last; ++b) sum += bins_[static_cast<size_t>(b)];
    return 1.0f - std::max(1.0f - sum / shares_, 0.0f);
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
    if (!SizeResultSeries(series, bars)) return CalcValue(kSeriesMarker);
    const int32_t highCount = source->GetSeriesCount(kSeriesHigh), lowCount = source->GetSeriesCount(kSeriesLow);
    const int32_t volumeCount = source->GetSeriesCount(kSeriesVolume);
    float hi = 0.0f, lo = 90000000.0f;
    ScanHighLowRange(high, low, std::min({bars, highCount, lowCount}), &hi, &lo);
    ChipDistribution chips(shares, hi, lo);
    // Shares without a value (the low sentinel, the invalid value) give no distribution.
    if (chips.BinCount() < 1 || !(shares > 0.0f) || IsInvalidValue(sharesValue))
        return CalcValue(kInvalidValue);
    for (int32_t i = 0; i < bars; ++i) {
        const double h = BarValue(high, highCount, i), l = BarValue(low, lowCount, i);
        const double v = BarValue(volume, volumeCount, i);
        if (!IsInvalidValue(h) && !IsInvalidValue(l) && !IsInvalidValue(v))
            chips.Update(static_cast<float>(h), static_cast<float>(l), static_cast<float>(v), i);
        const double p = price.HasSeries() ? price.At(i) : price.Value();
        if (IsInvalidValue(p)) continue;
        const float q = static_cast<float>(p);
        if (q > hi) series->elements[i].value = 1.0;
        else if (q < lo) series->elements[i].value = 0.0;
        else series->elements[i].value = chips.ShareBelow(q);
    }
    return CalcValue(kSeriesMarker);
}
