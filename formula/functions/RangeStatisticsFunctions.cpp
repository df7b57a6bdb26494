/*
 * Reduces the last bars of a formula's active data source to one number: an extreme, a sum, a
 * first or last value, a mean volume ratio or a balance of rises and falls. LiteralCount supplies
 * the interval length where a routine uses one, and BarSeries reads the bars, answering the
 * invalid value outside the series. Counts of zero or less are not rejected centrally; they leave
 * the interval empty, and each routine settles what an empty interval gives. A count above the
 * number of bars is cut to the available bars in most of the routines, but not in
 * BetweenOpenRoutine.
 */
#include "formula/functions/RangeStatisticsFunctions.h"
#include <algorithm>
#include <cmath>
#include "formula/engine/ExprNode.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/RoutinePatterns.h"

namespace {

// The calling formula's active data source; the result series' and the default are not used.
CZqDataSource* ActiveSource(CExpression* formula) {
    return formula != nullptr ? formula->GetActiveDataSource() : nullptr;
}

// One series of the source with its bars.
struct BarSeries {
    // Points into the source's own storage, so a BarSeries must not outlive the source's series.
    const CalcValue* values = nullptr;
    int64_t count = 0;
    BarSeries(CZqDataSource* source, WORD key) {
        values = source->LookupSeries(key);
        // Takes the shorter of the two lengths, so a bar index valid for the source but beyond a
        // short series reads as invalid instead of past its end.
        if (values != nullptr) count = std::min(source->GetSeriesCount(key), source->m_barCount);
    }
    bool Exists() const { return values != nullptr; }
    // The invalid value outside the series.
    double At(int64_t i) const { return values != nullptr && i >= 0 && i < count ? values[i].value : kInvalidValue; }
};

// The count written in the first argument node, truncated toward zero; fallback without one.
// Only a number node holds a count: other nodes keep a name where the number would be.
int64_t LiteralCount(FormulaArgs* args, int64_t fallback) {
    if (args == nullptr || args->GetCount() < 1) return fallback;
    const ExprNode* node = args->GetAt(0);
    if (node == nullptr || node->operation != kOpConstant) return fallback;
    // Zero and negative counts are returned unchanged. RangeExtreme then visits no bar and gives
    // the invalid value, while RangeSum gives 0.
    return TruncateToInt64(node->number);
}

// The mean volume of the five bars ending at i: 0 up to bar 4, no value when a volume lacks one.
double VolumeMean5(const BarSeries& volume, int64_t bars, int64_t i) {
    // The first mean is at bar 5, over bars 1 to 5. The 0 given before that is a signal to
    // VolumeRatio that there is no mean to divide by.
    if (i <= 4) return 0.0;
    if (!volume.Exists() || bars <= 5 || i >= bars) return kInvalidValue;
    double sum = 0.0;
    for (int64_t p = i; p > i - 5; --p) {
        if (IsInvalidValue(volume.At(p))) return kInvalidValue;
        sum += volume.At(p);
    }
    // Volumes of 100, 200, 300, 400 and 500 sum to 1500 and give 300.
    return 0.2 * sum;
}

// Divides a bar's volume by the mean of the five bars before it, leaving the bar itself out: 450
// against a mean of 300 gives 1.5. An answer of 0 stands for no ratio, which is the case for bars
// 0 to 5, because the mean ending one bar earlier is still 0 there.
double VolumeRatio(const BarSeries& volume, int64_t bars, int64_t i) {
    const double m = VolumeMean5(volume, bars, i - 1);
    const double v = volume.At(i);
    if (IsInvalidValue(m) || IsInvalidValue(v)) return 0.0;
    return m > 0.0 && std::fabs(m) > 0.0001 ? v / m : 0.0;
}

// The highest (lowest) valid value of the last k bars; the invalid value when there is none.
double RangeExtreme(CZqDataSource* source, FormulaArgs* args, WORD key, bool highest) {
    const int64_t n = source->m_barCount;
    const int64_t k = std::min(LiteralCount(args, n), n);
    const BarSeries series(source, key);
    double best = kInvalidValue;
    for (int64_t i = n - 1; i >= n - k && i >= 0; --i) {
        const double v = series.At(i);
        if (IsInvalidValue(v)) continue;
        // The first valid value is taken without comparison, so the marker's own numeric value
        // never competes as an extreme.
        if (IsInvalidValue(best) || (highest ? v > best : v < best)) best = v;
    }
    return best;
}

// The sum of the valid values of the last k bars; 0 without any.
double RangeSum(CZqDataSource* source, FormulaArgs* args, WORD key) {
    const int64_t n = source->m_barCount;
    const int64_t k = LiteralCount(args, n);
    const BarSeries series(source, key);
    double sum = 0.0;
    // With 10 bars, a count of 3 sums bars 7 to 9 and a count of 15 starts at bar 0.
    for (int64_t i = std::max<int64_t>(n - k, 0); i < n; ++i)
        if (!IsInvalidValue(series.At(i))) sum += series.At(i);
    return sum;
}

}  // namespace

// Sets the net movement of the closes against their total movement, from -100 when they only fall
// to 100 when they only rise. Closes of 10, 12, 11 and 14 give up = 5 and down = -1, so the result
// is 4 / 6 * 100, about 66.7.
CalcValue QiangDuRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries*, int*) {
    CZqDataSource* source = ActiveSource(formula);
    if (source == nullptr) return CalcValue(kInvalidValue);
    const int64_t bars = source->m_barCount;
    const int64_t n = LiteralCount(args, 5);
    const BarSeries close(source, kSeriesClose);
    double up = 0.0, down = 0.0, previous = 0.0;
    bool havePrevious = false;
    // The first valid close only sets the starting point, so n valid closes yield n - 1 changes.
    for (int64_t i = n < bars ? bars - n : 0; i < bars; ++i) {
        const double c = close.At(i);
        // An invalid close is passed over without touching previous; the next change then spans
        // the gap.
        if (IsInvalidValue(c)) continue;
        if (havePrevious) {
            const double d = c - previous;
            if (d > 0.0) up += d;
            else down += d;
        }
        previous = c;
        havePrevious = true;
    }
    // down is zero or negative, so subtracting it adds up the sizes of all changes, and up + down
    // below is the net change.
    const double total = up - down;
    // Closes that never move, or fewer than two valid ones, leave nothing to divide by.
    if (std::fabs(total) < 0.0001) return CalcValue(kInvalidValue);
    return CalcValue((up + down) / total * 100.0);
}

// Averages the volume ratios of the last n bars over only those that have one. Ratios of 1.5, 0
// and 0.5 give 1.0, since the 0 is left out of the divisor too. A bar without volume is skipped in
// the same way, and a source of six bars or fewer gives the invalid value.
CalcValue LiangBiFuDuRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries*, int*) {
    CZqDataSource* source = ActiveSource(formula);
    if (source == nullptr) return CalcValue(kInvalidValue);
    const int64_t bars = source->m_barCount;
    const int64_t n = std::min(LiteralCount(args, bars), bars);
    if (n <= 0) return CalcValue(kInvalidValue);
    const BarSeries volume(source, kSeriesVolume);
    double sum = 0.0;
    int64_t counted = 0;
    for (int64_t j = 0; j < n; ++j) {
        const double r = VolumeRatio(volume, bars, bars - 1 - j);
        if (r == 0.0) continue;
        sum += r;
        ++counted;
    }
    return CalcValue(counted > 0 ? sum / static_cast<double>(counted) : kInvalidValue);
}

CalcValue BetweenOpenRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries*, int*) {
    CZqDataSource* source = ActiveSource(formula);
    if (source == nullptr) return CalcValue(kInvalidValue);
    const int64_t n = source->m_barCount;
    // With 100 bars and a count of 3 this is bar 97. A count above the number of bars makes it
    // negative and gives the invalid value; the start is not moved to bar 0 as in
    // BetweenBeginDateRoutine.
    const int64_t at = n - LiteralCount(args, n);
    const BarSeries open(source, kSeriesOpen);
    return CalcValue(at >= 0 && at < n && open.Exists() ? open.At(at) : kInvalidValue);
}

// The interval ends at the last bar whatever its length, so the count is not read.
CalcValue BetweenCloseRoutine(CExpression* formula, FormulaArgs*, FormulaSeries*, int*) {
    CZqDataSource* source = ActiveSource(formula);
    if (source == nullptr) return CalcValue(kInvalidValue);
    const BarSeries close(source, kSeriesClose);
    return CalcValue(source->m_barCount >= 1 ? close.At(source->m_barCount - 1) : kInvalidValue);
}

CalcValue BetweenHighRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries*, int*) {
    CZqDataSource* source = ActiveSource(formula);
    return CalcValue(source != nullptr ? RangeExtreme(source, args, kSeriesHigh, true) : kInvalidValue);
}

CalcValue BetweenLowRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries*, int*) {
    CZqDataSource* source = ActiveSource(formula);
    return CalcValue(source != nullptr ? RangeExtreme(source, args, kSeriesLow, false) : kInvalidValue);
}

// An interval without valid volumes gives 0; the invalid value is kept for a missing source.
CalcValue BetweenVolRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries*, int*) {
    CZqDataSource* source = ActiveSource(formula);
    return CalcValue(source != nullptr ? RangeSum(source, args, kSeriesVolume) : kInvalidValue);
}

CalcValue BetweenAmountRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries*, int*) {
    CZqDataSource* source = ActiveSource(formula);
    return CalcValue(source != nullptr ? RangeSum(source, args, kSeriesAmount) : kInvalidValue);
}

CalcValue BetweenBeginDateRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries*, int* status) {
    CZqDataSource* source = ActiveSource(formula);
    if (source == nullptr) return CalcValue(kInvalidValue);
    // Set only once a source is found, but before the date is read, so an invalid date also
    // carries this status.
    if (status != nullptr) *status = kStatusWholeNumber;
    const int64_t n = source->m_barCount;
    const BarSeries date(source, kSeriesDate);
    // A count beyond the available bars gives the date of bar 0, while a count of 0 points one
    // past the last bar and reads as invalid.
    return CalcValue(date.At(std::max<int64_t>(n - LiteralCount(args, n), 0)));
}

CalcValue BetweenEndDateRoutine(CExpression* formula, FormulaArgs*, FormulaSeries*, int* status) {
    CZqDataSource* source = ActiveSource(formula);
    if (source == nullptr) return CalcValue(kInvalidValue);
    if (status != nullptr) *status = kStatusWholeNumber;
    const BarSeries date(source, kSeriesDate);
    return CalcValue(source->m_barCount > 0 ? date.At(source->m_barCount - 1) : kInvalidValue);
}

CalcValue CenterPriceRoutine(CExpression* formula, FormulaArgs*, FormulaSeries*, int*) {
    (void)ActiveSource(formula);
    return CalcValue(kInvalidValue);
}
