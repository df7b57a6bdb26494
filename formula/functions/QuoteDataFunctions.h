// The latest quote and finance figures of the formula's security, and the change, turnover and
// amplitude of an interval: each answers one number and leaves the result series alone.
#pragma once
#include "formula/engine/FunExpresion.h"

class CZqDataSource;

// CAPITAL's figure: 0 without a current security, else the circulating shares by the
// security's category (x 100, the no-data value passed through).
double CapitalOf(CZqDataSource* source);

CalcValue CapitalRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue DynaInfoRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue FinanceRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ProfFinOnRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
// Over the last N bars (N the number in the first argument node, all bars by default).
CalcValue ZhangDieFuDuRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue HuanShouLvRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue ZhengDangFuDuRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BetweenShiChangBiLiRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
