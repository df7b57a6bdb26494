// The bar data of the security being evaluated (lent, never copied), its real-time quote levels,
// the bar count, the period type and the bar-shape predicates.
#pragma once
#include "formula/engine/FunExpresion.h"

CalcValue OpenRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue HighRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue LowRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue CloseRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue VolumeRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue AmountRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue NetValueRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
// The bar-data routines convert only their planned last bars under a last-bars plan; at start-up.
void MarkPriceDataRanges();

// Quote fields of levels 1-3; any other level gives the invalid value, a missing quote -2147483648.
CalcValue AskPriceRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue AskVolRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BidPriceRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BidVolRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BuyVolRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue SellVolRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);

CalcValue BarPosRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue DataTypeRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);

CalcValue IsUpRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue IsDownRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue IsEqualRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
