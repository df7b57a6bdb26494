/*
 * Answers a formula's calls for price bars, live quote fields and bar shapes, and gives the
 * invalid value when there is no data source. Bar calls go through BarData, which lends a series
 * of the source or, in single-bar mode, answers one value. Shape compares open with close and
 * writes a result series of its own, returning kSeriesMarker in place of a number. Quote calls
 * read one field of the source and answer a single number. MarkPriceDataRanges pairs the bar
 * routines with the tail that BarData takes.
 */
#include "formula/functions/PriceDataFunctions.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/LastBarsPlan.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/RoutinePatterns.h"

namespace {

// Under a last-bars plan only the bars the plan asks of the call are converted: a screening of
// the last bar reads a few bars of the close and volume, not every bar loaded.
CalcValue BarData(CExpression* formula, FormulaSeries* series, WORD key) {
    // Taken before any return, so a call that ends early, without a source or in single-bar mode,
    // has taken its tail as well.
    const int32_t tail = LastBarsPlan::ConsumeCallTail();
    CZqDataSource* source = RoutineDataSource(series, formula);
    if (source == nullptr) return CalcValue(kInvalidValue);
    if (IsSingleBarMode(series)) return CalcValue(SourceSeriesValueAt(series, source, key));
    // The start bar is worked out from the length of this key's own series, which can differ from
    // the source's bar count.
    return CalcValue(LendSourceSeries(series, source, key, RangeStart(source->GetSeriesCount(key), tail)));
}

// A bar-data call has no arguments: its bars are its own need.
bool BarDataTails(const FormulaArgs* args, int32_t, int32_t*, int) { return args->GetCount() == 0; }

// Quote field ids: bid volume 25-27, bid price 28-30, ask volume 31-33, ask price 34-36.
CalcValue QuoteLevel(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, int firstField) {
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 1, false);
    if (!entry.ok) return CalcValue(kInvalidValue);
    RoutineArgument level(formula, entry.nodes[0], series);
    // A fractional level is cut toward zero: 2.9 asks for level 2 and 0.9 is refused. The number
    // stays 64 bits wide until the range test has passed, which keeps the later cast to int in
    // range.
    int64_t n = TruncateToInt64(level.Value());
    if (n < 1 || n > 3) return CalcValue(kInvalidValue);
    // Level 1 is the first field itself, so ask price level 2 reads field 34 + 2 - 1 = 35.
    return CalcValue(entry.source->RequestDataFromMain(firstField + static_cast<int>(n) - 1, 0.0, nullptr).value);
}

// Reads a field that has no levels, so no argument is looked at. The source's number goes back as
// it is; DynaInfoRoutine, by contrast, turns no-data figures into the invalid value.
CalcValue QuoteField(CExpression* formula, FormulaSeries* series, int field) {
    CZqDataSource* source = RoutineDataSource(series, formula);
    if (source == nullptr) return CalcValue(kInvalidValue);
    return CalcValue(source->RequestDataFromMain(field, 0.0, nullptr).value);
}

// ShapeValue handles Equal in its default branch, so a new shape would count as Equal until it has
// a case of its own.
enum class BarShape { Up, Down, Equal };

// Answers 1 or 0 by exact comparison, without a tolerance: open 10 and close 10.5 give 1 for Up
// and 0 for Down and Equal. The invalid test comes first because a marker compared as a price
// would give a false 1 or 0.
double ShapeValue(double open, double close, BarShape shape) {
    if (IsInvalidValue(open) || IsInvalidValue(close)) return kInvalidValue;
    switch (shape) {
    case BarShape::Up: return close > open ? 1.0 : 0.0;
    case BarShape::Down: return close < open ? 1.0 : 0.0;
    default: return close == open ? 1.0 : 0.0;
    }
}

CalcValue Shape(CExpression* formula, FormulaSeries* series, BarShape shape) {
    CZqDataSource* source = RoutineDataSource(series, formula);
    if (source == nullptr || source->m_barCount < 1) return CalcValue(kInvalidValue);
    const CalcValue* open = source->LookupSeries(kSeriesOpen);
    const CalcValue* close = source->LookupSeries(kSeriesClose);
    if (open == nullptr || close == nullptr) return CalcValue(kInvalidValue);
    // Open and close can each be shorter than the source's bar count; the shortest of the three
    // bounds every read below.
    int32_t bars = source->m_barCount;
    if (source->GetSeriesCount(kSeriesOpen) < bars) bars = source->GetSeriesCount(kSeriesOpen);
    if (source->GetSeriesCount(kSeriesClose) < bars) bars = source->GetSeriesCount(kSeriesClose);
    if (IsSingleBarMode(series)) {
        // A negative index means there is no bar to answer for, and must not reach the arrays.
        int32_t i = SingleBarIndex(series, bars);
        return CalcValue(i < 0 ? kInvalidValue : ShapeValue(open[i].value, close[i].value, shape));
    }
    // The result has the source's full length, not the shortened one. With 100 bars but only 98
    // opens, elements 0 to 97 are computed and the last two are filled with the invalid value.
    if (series->SizeForWriting(source->m_barCount)) {
        for (int32_t i = 0; i < bars; ++i) series->elements[i].value = ShapeValue(open[i].value, close[i].value, shape);
        WriteInvalid(series->elements, bars, series->count);
    }
    return CalcValue(kSeriesMarker);
}

}  // namespace

CalcValue OpenRoutine(CExpression* f, FormulaArgs*, FormulaSeries* s, int*) { return BarData(f, s, kSeriesOpen); }
CalcValue HighRoutine(CExpression* f, FormulaArgs*, FormulaSeries* s, int*) { return BarData(f, s, kSeriesHigh); }
CalcValue LowRoutine(CExpression* f, FormulaArgs*, FormulaSeries* s, int*) { return BarData(f, s, kSeriesLow); }
CalcValue CloseRoutine(CExpression* f, FormulaArgs*, FormulaSeries* s, int*) { return BarData(f, s, kSeriesClose); }
CalcValue VolumeRoutine(CExpression* f, FormulaArgs*, FormulaSeries* s, int*) { return BarData(f, s, kSeriesVolume); }
CalcValue AmountRoutine(CExpression* f, FormulaArgs*, FormulaSeries* s, int*) { return BarData(f, s, kSeriesAmount); }
CalcValue NetValueRoutine(CExpression* f, FormulaArgs*, FormulaSeries* s, int*) {
    return BarData(f, s, kSeriesNetValue);
}

// Each routine listed here goes through BarData, which takes the call's tail. The shape routines
// do not take one and write their whole series, so they stay off the list.
void MarkPriceDataRanges() {
    for (FormulaRoutine routine : {&OpenRoutine, &HighRoutine, &LowRoutine, &CloseRoutine, &VolumeRoutine,
                                   &AmountRoutine, &NetValueRoutine})
        MarkRangeRoutine(routine, &BarDataTails);
}

CalcValue AskPriceRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) { return QuoteLevel(f, a, s, st, 34); }
CalcValue AskVolRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) { return QuoteLevel(f, a, s, st, 31); }
CalcValue BidPriceRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) { return QuoteLevel(f, a, s, st, 28); }
CalcValue BidVolRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) { return QuoteLevel(f, a, s, st, 25); }
CalcValue BuyVolRoutine(CExpression* f, FormulaArgs*, FormulaSeries* s, int*) { return QuoteField(f, s, 23); }
CalcValue SellVolRoutine(CExpression* f, FormulaArgs*, FormulaSeries* s, int*) { return QuoteField(f, s, 22); }

// Answers the total number of bars as one number, not a position that changes from bar to bar. A
// source without bars, or without an open or close series, gives the invalid value rather than 0.
CalcValue BarPosRoutine(CExpression* formula, FormulaArgs*, FormulaSeries* series, int*) {
    CZqDataSource* source = RoutineDataSource(series, formula);
    if (source == nullptr || source->m_barCount < 1 || source->LookupSeries(kSeriesOpen) == nullptr ||
        source->LookupSeries(kSeriesClose) == nullptr)
        return CalcValue(kInvalidValue);
    return CalcValue(source->m_barCount);
}

CalcValue DataTypeRoutine(CExpression* formula, FormulaArgs*, FormulaSeries* series, int*) {
    CZqDataSource* source = RoutineDataSource(series, formula);
    return CalcValue(source == nullptr ? kInvalidValue : source->m_periodType);
}

CalcValue IsUpRoutine(CExpression* f, FormulaArgs*, FormulaSeries* s, int*) { return Shape(f, s, BarShape::Up); }
CalcValue IsDownRoutine(CExpression* f, FormulaArgs*, FormulaSeries* s, int*) { return Shape(f, s, BarShape::Down); }
CalcValue IsEqualRoutine(CExpression* f, FormulaArgs*, FormulaSeries* s, int*) { return Shape(f, s, BarShape::Equal); }
