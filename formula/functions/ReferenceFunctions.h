// References to other bars (REF), marking the bars before a condition (BACKSET) and the bar
// counters (BARSCOUNT, BARSLAST, BARSSINCE). Invalid bars are neither written nor counted.
#pragma once
#include "formula/engine/FunExpresion.h"

CalcValue RefRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BackSetRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BarsCountRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BarsLastRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BarsSinceRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
// Marks REF as computing only its last bars when a plan asks.
void MarkReferenceRanges();
