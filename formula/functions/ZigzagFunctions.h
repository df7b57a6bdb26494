// ZIG, the zigzag line through the turning points of a price, and PEAK, PEAKBARS, TROUGH and
// TROUGHBARS, the price of and the bars since the M-th latest peak or trough. Price kind 0 is the
// open, 1 the high, 2 the low and 3 the close of the data source.
#pragma once
#include "formula/engine/FunExpresion.h"

// ZIG(K, N): K clamped to 0..3, N per cent.
CalcValue ZigRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
// PEAK(K, N, M) and the others: K 0..3 (else invalid), N per cent, M 1 for the latest.
CalcValue PeakRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue PeakBarsRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue TroughRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue TroughBarsRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
