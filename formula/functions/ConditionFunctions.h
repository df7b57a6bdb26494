// Selection by a condition (IF, IFX), upward crossing (CROSS) and logical negation (NOT). A
// condition is true when it is valid and not 0.
#pragma once
#include "formula/engine/FunExpresion.h"

CalcValue IfRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
// IFX selects like IF; a per-bar condition selects per bar.
CalcValue IfxRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue CrossRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue NotRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
// Marks CROSS as computing only its last bars when a plan asks.
void MarkCrossRange();
