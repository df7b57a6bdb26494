// The routines that compute little or nothing: the unsupported-function routine, the
// placeholder, PROFFIN, BUYSELL, SYSPARAM, and the routine of functions this library does not
// compute yet.
#pragma once
#include "formula/engine/FunExpresion.h"

// 0.0 with status -1: the call gives 0. Serves the unsupported names and the math names (the
// compiler turns those into operations of its own and never calls the row's routine).
CalcValue UnsupportedFunctionRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);

// The series marker; the result series is not touched and the status keeps its value.
CalcValue PlaceholderRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);

// A function whose computation is not in this library yet: the invalid value with status 0, so
// the call fails visibly instead of passing for a computed 0.
CalcValue NotComputedRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);

// PROFFIN: status 0 and the invalid value; the arguments are not evaluated.
CalcValue ProfFinRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
// BUYSELL: the invalid value; arguments and status are left alone.
CalcValue BuySellRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
// SYSPARAM: each bar that has both an open and a close holds its bar index (single-bar mode: 1
// at such a bar). The argument is not evaluated.
CalcValue SysParamRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
