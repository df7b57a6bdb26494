// The recursive weighted sum TMA and the linearly weighted moving average WMA.
#pragma once
#include "formula/engine/FunExpresion.h"

CalcValue TmaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue WmaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
