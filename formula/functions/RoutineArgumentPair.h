// The start that the routines over a series and its period (or two operands) share: the entry
// checks, both arguments evaluated in order, and the result sized to the longer series.
#pragma once
#include "formula/functions/RoutinePatterns.h"

struct RoutineArgumentPair {
    // Needs both nodes (minimumList of them at least in the list) and a source with bars.
    // Without fill the result's doubles are left as they are: the routine writes every bar.
    RoutineArgumentPair(CExpression* formula, FormulaArgs* args, FormulaSeries* result, int* status,
                        int minimumList = 1, bool fill = true);
    RoutineArgumentPair(const RoutineArgumentPair&) = delete;
    RoutineArgumentPair& operator=(const RoutineArgumentPair&) = delete;

    RoutineEntry entry;  // declared first: the arguments are evaluated only after its checks pass
    RoutineArgument first;
    RoutineArgument second;
    // False when the routine must return early: a check failed or neither argument yields a
    // series (the invalid value), or the result got no array (the series marker).
    bool ready = false;
    double early = kInvalidValue;
};
