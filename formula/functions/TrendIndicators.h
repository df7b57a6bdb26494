// Indicators that smooth the close or a weighted price, fit a regression line, or measure the
// rate, amplitude and efficiency of price moves.
#pragma once
#include "formula/engine/FunExpresion.h"

CalcValue ZmtksRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkxRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkyRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkabRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkakRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkatRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkaxRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkayRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
