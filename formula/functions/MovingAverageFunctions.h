// The averaging routines: simple (MA), exponential (EMA), weighted recursive (SMA) and dynamic
// (DMA). They have no single-bar form; EMA, SMA and DMA keep their running value in the result
// series' current value.
#pragma once
#include "formula/engine/FunExpresion.h"

CalcValue MaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue EmaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue SmaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue DmaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
// Marks MA as computing only its last bars when a last-bars plan asks (LastBarsPlan), and EMA and
// SMA as recursive chains that an element-wise subtree may run together (RecursiveChain).
void MarkMovingAverageRanges();
