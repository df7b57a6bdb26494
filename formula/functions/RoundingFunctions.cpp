/*
 * Reduces each bar of a series to a whole number, with both routines sharing one loop that differs
 * only in whether a fraction of one half or more carries upward in magnitude.
 */
#include "formula/functions/RoundingFunctions.h"
#include <cmath>
#include "formula/functions/RoutinePatterns.h"

namespace {

// Works on the magnitude and restores the sign last: -2.5 becomes 2, then 3 when rounding, and
// returns -3; without rounding it returns -2.
double IntegerPart(double x, bool rounding) {
    const double magnitude = std::fabs(x);
    double t = std::trunc(magnitude);
    if (rounding && (magnitude - t) * 10.0 >= 5.0) t += 1.0;
    // Keeps -0.3 from coming back as negative zero.
    if (t == 0.0) return 0.0;
    return x < 0.0 ? -t : t;
}

CalcValue EachIntegerPart(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, bool rounding) {
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 1, true);
    if (!entry.ok || formula == nullptr) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, entry.nodes[0], series);
    if (!x.HasSeries()) return CalcValue(kInvalidValue);
    // The array is not filled beforehand, so the loop must write every bar.
    if (!series->SizeForWriting(x.Count())) return CalcValue(kSeriesMarker);
    for (int32_t i = 0; i < x.Count(); ++i) {
        const double v = x.At(i);
        series->elements[i].value = IsInvalidValue(v) ? kInvalidValue : IntegerPart(v, rounding);
    }
    return CalcValue(kSeriesMarker);
}

}  // namespace

CalcValue IntPartRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return EachIntegerPart(f, a, s, st, false);
}
CalcValue RoundRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return EachIntegerPart(f, a, s, st, true);
}
