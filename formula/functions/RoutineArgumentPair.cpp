/*
 * Runs the entry checks before either argument; when they fail, both arguments receive a null
 * formula and so evaluate nothing.
 */
#include "formula/functions/RoutineArgumentPair.h"
#include <algorithm>

RoutineArgumentPair::RoutineArgumentPair(CExpression* formula, FormulaArgs* args, FormulaSeries* result, int* status,
                                         int minimumList, bool fill)
    : entry(EnterRoutine(formula, args, result, status, 2, true, minimumList)),
      first(entry.ok ? formula : nullptr, entry.nodes[0], result),
      second(entry.ok ? formula : nullptr, entry.nodes[1], result) {
    if (!entry.ok || (!first.HasSeries() && !second.HasSeries())) return;
    // Series of 100 and 80 bars give 100; a constant counts as 0.
    const int32_t count = std::max(first.Count(), second.Count());
    if (fill ? !SizeResultSeries(result, count) : !result->SizeForWriting(count)) {
        early = kSeriesMarker;
        return;
    }
    ready = true;
}
