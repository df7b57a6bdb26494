/*
 * Turns one price series of the data source into a drawn zigzag line or, for each bar, into the
 * price of or distance to an earlier turn. The line gathers its points with WalkTurningPoints,
 * adds the unconfirmed tail and interpolates between neighbours into the result's elements. The
 * peak and trough routines share one body that works on the list from FindTurningPoints instead.
 * Both paths size the result series before they write to it, and return kSeriesMarker when the
 * answer is in the series rather than in the number.
 */
#include "formula/functions/ZigzagFunctions.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/RoutinePatterns.h"
#include "formula/functions/TurningPoints.h"

namespace {

// Indexed by the price kind without a check, so callers bring the kind into 0..3 first: ZigRoutine
// clamps it, TurnRoutine rejects it.
constexpr WORD kPriceKeys[4] = {kSeriesOpen, kSeriesHigh, kSeriesLow, kSeriesClose};

// The price series of a kind and the bars it has.
struct PriceSeries {
    const CalcValue* prices = nullptr;
    int32_t count = 0;
};
PriceSeries PricesOf(CZqDataSource* source, int kind) {
    PriceSeries s;
    s.prices = source->LookupSeries(kPriceKeys[kind]);
    // The smaller of the two counts keeps later loops inside both the price array and the bars. A
    // missing series leaves the count at 0.
    if (s.prices != nullptr) s.count = std::min(source->m_barCount, source->GetSeriesCount(kPriceKeys[kind]));
    return s;
}

// The last bar from before down to after + 1 whose price is valid; after when none.
int32_t LastValidBefore(const CalcValue* prices, int32_t before, int32_t after) {
    // The bar at after is not examined, so getting it back means only that nothing valid follows
    // it.
    for (int32_t i = before - 1; i > after; --i)
        if (!IsInvalidValue(prices[i].value)) return i;
    return after;
}

// The bar of the tail's latest running maximum or minimum after the last confirmed point (a bar
// equal to either counts); after when no walkable bar lies in (after, before).
int32_t TailTurn(const CalcValue* prices, int32_t after, int32_t before) {
    // Both extremes start from the confirmed point's price. With 10 there and then 12, 11, 9, 10,
    // the 12 sets a new high, the 9 a new low, and the bar of the 9 is returned.
    double high = prices[after].value, low = high;
    int32_t turn = after;
    for (int32_t i = after + 1; i < before; ++i) {
        const double p = prices[i].value;
        if (!IsWalkablePrice(p)) continue;
        if (p >= high) {
            high = p;
            turn = i;
        }
        if (p <= low) {
            low = p;
            turn = i;
        }
    }
    return turn;
}

// The zigzag's points in bar order, from start on.
std::vector<int32_t> ZigzagPoints(const CalcValue* prices, int32_t start, int32_t count, double threshold) {
    std::vector<int32_t> points{start};
    const int32_t last = WalkTurningPoints<double>(prices, start, count, threshold, [&](int32_t bar, double) {
        // A bar reported twice in a row is stored once, so neighbouring points differ.
        if (bar != points.back()) points.push_back(bar);
    });
    const int32_t end = LastValidBefore(prices, count, last);
    if (end > last) {
        const int32_t turn = TailTurn(prices, last, end);
        // A turn at the confirmed point's own price is left out. With 10 at last, 10 on the next
        // bar and 12 at the end, the line runs straight from last to the end instead of staying
        // flat first.
        if (turn != last && prices[turn].value != prices[last].value) points.push_back(turn);
        points.push_back(end);
    }
    return points;
}

// The straight line between consecutive points.
void DrawZigzag(const CalcValue* prices, const std::vector<int32_t>& points, CalcValue* out) {
    // The loop writes the bars after a up to b, so the first point needs its own write. Bars
    // before the first point and after the last are not touched here.
    out[points.front()].value = prices[points.front()].value;
    for (size_t k = 1; k < points.size(); ++k) {
        const int32_t a = points[k - 1], b = points[k];
        const double ta = prices[a].value, tb = prices[b].value;
        // From 10 at bar 2 to 14 at bar 6, bar 3 gets 10 + 4 * 1 / 4 = 11. Neighbouring points lie
        // on different bars, so the divisor is not zero.
        for (int32_t x = a + 1; x < b; ++x) out[x].value = FiniteOrInvalid(ta + (tb - ta) * (x - a) / (b - a));
        out[b].value = tb;
    }
}

enum class TurnKind { kPeak, kTrough };
enum class TurnValue { kPrice, kBars };

// The first element of an argument's series, or its number.
double FirstValue(const RoutineArgument& argument) {
    return argument.HasSeries() ? argument.At(0) : argument.Value();
}

// Selects the turns of one kind, then gives each stretch of bars between two selected turns the
// values of the M-th latest turn before it. Kind, percentage and M are read once, so a series
// argument counts only with its first element.
CalcValue TurnRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, TurnKind kind,
                      TurnValue what) {
    if (!CheckRoutineArguments(args, 3, status)) return CalcValue(kInvalidValue);
    if (args->GetAt(0) == nullptr || args->GetAt(1) == nullptr || args->GetAt(2) == nullptr) return CalcValue(0.0);
    CZqDataSource* source = RoutineDataSource(series, formula);
    if (source == nullptr || formula == nullptr || series == nullptr) return CalcValue(kInvalidValue);
    RoutineArgument k(formula, args->GetAt(0), series);
    RoutineArgument n(formula, args->GetAt(1), series);
    RoutineArgument m(formula, args->GetAt(2), series);
    const double kindValue = FirstValue(k);
    const double which = FirstValue(m);
    // The fraction is dropped before the range test: 3.9 is accepted as 3 and -0.5 as 0. The
    // finite test comes first because the later cast to int needs a number in range.
    if (!std::isfinite(kindValue) || std::trunc(kindValue) < 0 || std::trunc(kindValue) > 3) return CalcValue(kInvalidValue);
    // Tested as a float, the same form that is truncated below, so M is at least 1 there and the
    // subtraction for back cannot wrap.
    if (!std::isfinite(which) || static_cast<float>(which) < 1.0f) return CalcValue(kInvalidValue);
    const PriceSeries price = PricesOf(source, static_cast<int>(kindValue));
    if (price.prices == nullptr || price.count < 1) return CalcValue(kInvalidValue);
    TurningPointList list;
    FindTurningPoints(price.prices, price.count, static_cast<float>(FirstValue(n)), list);
    if (list.IsEmpty()) return CalcValue(kInvalidValue);
    if (!SizeResultSeries(series, price.count)) return CalcValue(kInvalidValue);
    std::vector<TurningPoint> selected;
    for (INT_PTR i = 1; i < list.GetSize(); ++i) {
        const float next = list.GetAt(i).price, here = list.GetAt(i - 1).price;
        // A point is judged by its successor. Prices 10, 14, 11, 15 give the peak 14 and the
        // troughs 10 and 11; the final 15 has no successor and is not judged.
        if (kind == TurnKind::kPeak ? next < here : next > here) selected.push_back(list.GetAt(i - 1));
    }
    const TurningPoint& tail = list.GetAt(list.GetUpperBound());
    // The tail closes the last stretch, so bars after the latest selected turn are filled too. It
    // also counts in the size compared with M below.
    if (!selected.empty() && tail.bar > selected.back().bar) selected.push_back(tail);
    const double mth = std::trunc(static_cast<float>(which));
    if (mth > static_cast<double>(selected.size())) return CalcValue(kInvalidValue);
    const size_t back = static_cast<size_t>(mth) - 1;
    // With turns at bars 3 and 9 and the tail at 12, M = 1 refers bars 4 to 9 to bar 3 and bars 10
    // to 12 to bar 9. M = 2 fills only bars 10 to 12, with distances 7 to 9 from bar 3. A turn's
    // own bar still refers to the turn before it.
    for (size_t j = back; j + 1 < selected.size(); ++j) {
        const TurningPoint& referred = selected[j - back];
        for (int32_t x = selected[j].bar + 1; x <= selected[j + 1].bar && x < price.count; ++x)
            series->elements[x].value =
                what == TurnValue::kPrice ? FiniteOrInvalid(referred.price) : static_cast<double>(x - referred.bar);
    }
    return CalcValue(kSeriesMarker);
}

}  // namespace

// The status parameter is unnamed and never written, so a failure shows only in the returned
// value.
CalcValue ZigRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int*) {
    if (args == nullptr || args->GetAt(0) == nullptr || args->GetAt(1) == nullptr || formula == nullptr ||
        series == nullptr)
        return CalcValue(kInvalidValue);
    CZqDataSource* source = RoutineDataSource(series, formula);
    if (source == nullptr || source->m_barCount < 1) return CalcValue(kInvalidValue);
    RoutineArgument k(formula, args->GetAt(0), series);
    RoutineArgument n(formula, args->GetAt(1), series);
    // Clamped while still 64 bits wide, so a huge K cannot wrap when narrowed to int.
    const int kind = static_cast<int>(std::clamp<int64_t>(TruncateToInt64(k.Value()), 0, 3));
    // The walk gets a fraction, 5 per cent as 0.05, while TurnRoutine hands its percentage on
    // undivided.
    const double threshold = n.Value() * 0.01;
    const PriceSeries price = PricesOf(source, kind);
    if (price.prices == nullptr || price.count < 1) return CalcValue(kInvalidValue);
    const int32_t startBar = std::max(series->barIndex, 0);
    if (!SizeResultSeries(series, price.count)) return CalcValue(kInvalidValue);
    // The offset stops at the end of the prices and the length at 0, so a start bar beyond the
    // data searches an empty range instead of reading past the array.
    const int32_t start = startBar + FirstValidIndex(price.prices + std::min(startBar, price.count),
                                                     std::max(price.count - startBar, 0));
    if (start >= price.count) return CalcValue(kSeriesMarker);
    DrawZigzag(price.prices, ZigzagPoints(price.prices, start, price.count, threshold), series->elements);
    return CalcValue(kSeriesMarker);
}

CalcValue PeakRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return TurnRoutine(formula, args, series, status, TurnKind::kPeak, TurnValue::kPrice);
}
CalcValue PeakBarsRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return TurnRoutine(formula, args, series, status, TurnKind::kPeak, TurnValue::kBars);
}
CalcValue TroughRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return TurnRoutine(formula, args, series, status, TurnKind::kTrough, TurnValue::kPrice);
}
CalcValue TroughBarsRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return TurnRoutine(formula, args, series, status, TurnKind::kTrough, TurnValue::kBars);
}
