// Indicators of slope angles, relative strength and the amount ratio.
#pragma once
#include "formula/engine/FunExpresion.h"

// Entry points with one common signature, each producing a per-bar output from loaded series; four
// also take a length argument, where a negative value is refused, and the two strength routines
// refuse zero as well.
CalcValue ZmtkzRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkawRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkaaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkadRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkaoRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkajRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
