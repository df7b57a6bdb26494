#include "formula/functions/FixedRoutines.h"

CalcValue UnsupportedFunctionRoutine(CExpression*, FormulaArgs*, FormulaSeries*, int* status) {
    if (status != nullptr) *status = -1;
    return CalcValue(0.0);
}

CalcValue PlaceholderRoutine(CExpression*, FormulaArgs*, FormulaSeries*, int*) {
    return CalcValue(kSeriesMarker);
}

CalcValue NotComputedRoutine(CExpression*, FormulaArgs*, FormulaSeries*, int* status) {
    if (status != nullptr) *status = 0;
    return CalcValue(kInvalidValue);
}
