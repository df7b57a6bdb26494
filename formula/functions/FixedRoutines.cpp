/*
 * Holds routines that answer without reading their arguments: most return a constant and differ in
 * what they do with status, while SysParamRoutine looks at the open and close prices of the data
 * source.
 */
#include "formula/functions/FixedRoutines.h"
#include <algorithm>
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/RoutinePatterns.h"

CalcValue UnsupportedFunctionRoutine(CExpression*, FormulaArgs*, FormulaSeries*, int* status) {
    // The caller may pass no status; the returned 0 alone does not show the failure.
    if (status != nullptr) *status = -1;
    return CalcValue(0.0);
}

CalcValue PlaceholderRoutine(CExpression*, FormulaArgs*, FormulaSeries*, int*) {
    // Answers the marker without touching the series.
    return CalcValue(kSeriesMarker);
}

CalcValue NotComputedRoutine(CExpression*, FormulaArgs*, FormulaSeries*, int* status) {
    if (status != nullptr) *status = 0;
    return CalcValue(kInvalidValue);
}

CalcValue ProfFinRoutine(CExpression*, FormulaArgs*, FormulaSeries*, int* status) {
    if (status != nullptr) *status = 0;
    return CalcValue(kInvalidValue);
}

// Unlike the two routines above, it leaves status as it was.
CalcValue BuySellRoutine(CExpression*, FormulaArgs*, FormulaSeries*, int*) { return CalcValue(kInvalidValue); }

CalcValue SysParamRoutine(CExpression* formula, FormulaArgs*, FormulaSeries* series, int*) {
    CZqDataSource* source = RoutineDataSource(series, formula);
    if (source == nullptr || series == nullptr) return CalcValue(kInvalidValue);
    const CalcValue* open = source->LookupSeries(kSeriesOpen);
    const CalcValue* close = source->LookupSeries(kSeriesClose);
    const int32_t bars = source->m_barCount;
    if (open == nullptr || close == nullptr || bars < 1) return CalcValue(kInvalidValue);
    // Open and close may have fewer elements than there are bars, and traded() does no range
    // check, so indexes must stay below this count.
    const int32_t known = std::min({bars, source->GetSeriesCount(kSeriesOpen), source->GetSeriesCount(kSeriesClose)});
    auto traded = [&](int32_t i) { return !IsInvalidValue(open[i].value) && !IsInvalidValue(close[i].value); };
    if (IsSingleBarMode(series)) {
        const int32_t i = SingleBarIndex(series, known);
        return CalcValue(i >= 0 && traded(i) ? 1.0 : kInvalidValue);
    }
    if (!series->SizeForWriting(bars)) return CalcValue(kSeriesMarker);
    for (int32_t i = 0; i < known; ++i) series->elements[i].value = traded(i) ? static_cast<double>(i) : kInvalidValue;
    // With 100 bars, 98 opens and 97 closes, bars 97 to 99 are made invalid here.
    WriteInvalid(series->elements, known, bars);
    return CalcValue(kSeriesMarker);
}
