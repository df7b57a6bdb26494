// Dispersion over a trailing window of N bars (STD, STDP, VAR, VARP, DEVSQ, AVEDEV) and the
// linear regression of a series against the bar index (SLOPE, FORCAST). No single-bar form.
#pragma once
#include "formula/engine/FunExpresion.h"

CalcValue StdRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue StdpRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue VarRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue VarpRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue DevsqRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue AvedevRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue SlopeRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ForcastRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
