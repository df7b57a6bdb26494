// Range statistics of the analysis reports: each summarises the bars of the calling formula's
// active data source as one number and leaves the result series alone. A count comes from the
// number stored in the first argument node, which is not evaluated.
#pragma once
#include "formula/engine/FunExpresion.h"

CalcValue QiangDuRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue LiangBiFuDuRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BetweenOpenRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BetweenCloseRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BetweenHighRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BetweenLowRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BetweenVolRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BetweenAmountRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
// The two date functions set the status to -30000: a caller showing the value as text prints it
// without decimals.
CalcValue BetweenBeginDateRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BetweenEndDateRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue CenterPriceRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);

inline constexpr int kStatusWholeNumber = -30000;
