// Daily bars folded into weeks and back inside one formula: WEEKA packs one value per calendar
// week at the start of its result (slot k for week k, bar 0 out of the fold), WEEKT spreads a
// packed series back over the trading days of each week. On weekly and monthly data both only
// copy their argument. Both answer 1; the result array carries the data.
#pragma once
#include "formula/engine/FunExpresion.h"

CalcValue WeekaRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue WeektRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
