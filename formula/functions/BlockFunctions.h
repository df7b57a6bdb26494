// Statistics over the members of a block, which the first argument node carries, and BLOCKCALC,
// a block calculation handed to the data source. Members that are not trading are skipped.
#pragma once
#include "formula/engine/FunExpresion.h"

// The status the block functions leave, so that the engine always uses their result.
inline constexpr int kBlockStatus = -10000;
inline constexpr int kBlockCountStatus = -20000;
// BK_LINGZHANG and BK_LINGDIE answer a member's position: the block report names that member.
inline constexpr int kBlockPositionStatus = 0;

CalcValue BkVolRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BkAmountRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BkDealRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BkHuanShouLvRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BkShiYingRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BkNumRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BkZhangDieFuDuRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BkQZhangDieFuDuRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BkLingZhangRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BkLingDieRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue BlockCalcRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);

// INDEXO, INDEXH, INDEXL, INDEXC, INDEXV, INDEXA: the reference index's bars aligned with the
// formula's (ReferenceIndexFunctions.cpp).
CalcValue IndexOpenRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue IndexHighRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue IndexLowRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue IndexCloseRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue IndexVolumeRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue IndexAmountRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
