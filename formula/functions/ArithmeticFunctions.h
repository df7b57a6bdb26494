// Element-wise arithmetic called as functions: ABS, MAX, MIN, MOD, REVERSE, SGN, LN and LOG.
#pragma once
#include "formula/engine/FunExpresion.h"

// trunc(a) mod trunc(b), both truncated toward zero, the remainder taking the sign of a. Works on
// doubles, so amounts and volumes beyond 32 bits keep their value. No attachment.
CalcValue CalcValueModulo(const CalcValue& a, const CalcValue& b);

CalcValue AbsRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue MaxRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue MinRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
// A divisor whose integer part is 0 gives the invalid value.
CalcValue ModRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ReverseRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue SgnRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
// The natural logarithm, of values above 0 only.
CalcValue LnRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue LogRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
