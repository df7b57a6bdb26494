// Indicators over weighted prices of each bar: the four-price average's smoothed extremes, pivot
// levels on the typical price and linearly weighted averages.
#pragma once
#include "formula/engine/FunExpresion.h"

CalcValue ZmtkqRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkrRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtktRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkuRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkvRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkwRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkafRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkagRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkaiRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
