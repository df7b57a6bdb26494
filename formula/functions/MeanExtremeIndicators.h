// Indicators of mean extremes and selectable averages: window extremes of a trailing mean,
// an exponential average read in four ways, stacked exponential averages, the MACD lines and
// trend-adjusted means.
#pragma once
#include "formula/engine/FunExpresion.h"

CalcValue ZmtkalRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkamRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkanRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkapRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkarRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkavRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
