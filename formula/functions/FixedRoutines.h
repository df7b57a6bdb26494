// The routines that do not compute a function of their own: the unsupported-function routine,
// the placeholder, and the routine of functions this library does not compute yet.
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
