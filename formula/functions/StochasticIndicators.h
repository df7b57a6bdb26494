// The stochastic chain: raw stochastic, its K line, D line and J line, and the members that
// return one stage or a smoothing of the J line.
#pragma once
#include "formula/engine/FunExpresion.h"

CalcValue ZmtkbRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkjRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkkRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtklRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkmRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtknRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkpRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkasRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZmtkauRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
