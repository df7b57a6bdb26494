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

// The fields of a date value: daily (yyyymmdd), intraday ((yyyy-2010)mmddhhmm, nine digits or
// more with the sign) or MMDDhhmm, whose year is 0 (the caller's current year). False when a
// field is out of its range.
struct DateValueFields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};
bool SplitDateValue(int32_t value, DateValueFields* fields);
// The local time value of a date value (daily, intraday, or MMDDhhmm of the current year); -1
// when its fields are out of range or the local calendar rejects it. Excess days carry over.
__time64_t DateValueToTime(int32_t value);
// The local weekday (0 Sunday .. 6 Saturday) of a time value; -1 when it cannot be broken down.
int LocalWeekday(__time64_t time);
