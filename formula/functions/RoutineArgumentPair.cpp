#include "formula/functions/RoutineArgumentPair.h"
#include <algorithm>

RoutineArgumentPair::RoutineArgumentPair(CExpression* formula, FormulaArgs* args, FormulaSeries* result, int* status,
                                         int minimumList)
    : entry(EnterRoutine(formula, args, result, status, 2, true, minimumList)),
      first(entry.ok ? formula : nullptr, entry.nodes[0], result),
      second(entry.ok ? formula : nullptr, entry.nodes[1], result) {
    if (!entry.ok || (!first.HasSeries() && !second.HasSeries())) return;
    if (!SizeResultSeries(result, std::max(first.Count(), second.Count()))) {
        early = kSeriesMarker;
        return;
    }
    ready = true;
}
