// INTPART and ROUND of a series, computed on doubles so that values beyond 32 bits keep theirs.
#pragma once
#include "formula/engine/FunExpresion.h"

CalcValue IntPartRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
// Halves round away from zero.
CalcValue RoundRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
