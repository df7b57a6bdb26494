// Sums and counts over a trailing window (SUM, COUNT; a period below 1 means "since the first
// bar") and the bars a backward sum needs to reach a level (SUMBARS).
#pragma once
#include "formula/engine/FunExpresion.h"

CalcValue SumRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue CountRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue SumBarsRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
// Marks SUM and COUNT as computing only their last bars when a plan asks.
void MarkWindowSumRanges();
