// The highest and lowest value of a trailing window (HHV, LLV) and the bars back to it (HHVBARS,
// LLVBARS). A period of 0 or less means "since the first bar".
#pragma once
#include "formula/engine/FunExpresion.h"

CalcValue HhvRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue LlvRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue HhvBarsRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue LlvBarsRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
// Marks HHV, LLV, HHVBARS and LLVBARS as computing only their last bars when a plan asks.
void MarkWindowExtremeRanges();
