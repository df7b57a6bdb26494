// Signal indicators: each bar 1 where a condition holds, 0 where it does not.
#pragma once
#include "formula/engine/FunExpresion.h"

CalcValue ZmtkacRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkaeRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkahRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkaqRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkazRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
