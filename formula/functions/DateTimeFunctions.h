// Calendar values derived from the date series of the data source: yyyymmdd for daily bars, or
// (year - 2010) followed by MMDDhhmm for intraday bars.
#pragma once
#include <cstdint>
#include <ctime>
#include "formula/engine/FunExpresion.h"

CalcValue DateRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue YearRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue MonthRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue DayRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue WeekdayRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue HourRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue MinuteRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue TimeRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue CurrentDateRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);

// The local time value of a date value (daily, intraday, or MMDDhhmm of the current year); -1
// when its fields are out of range or the local calendar rejects it. Excess days carry over.
__time64_t DateValueToTime(int32_t value);
// The local weekday (0 Sunday .. 6 Saturday) of a time value; -1 when it cannot be broken down.
int LocalWeekday(__time64_t time);
