// Whole-series filters and window tests: FILTER, ALL (EVERY), ANY (EXIST), LONGCROSS, BETWEEN,
// RANGE, ISLASTBAR, CONST and REFX. None has a single-bar form.
#pragma once
#include "formula/engine/FunExpresion.h"

CalcValue FilterRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue AllRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue AnyRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue LongCrossRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BetweenRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue RangeRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue IsLastBarRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ConstRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue RefxRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
