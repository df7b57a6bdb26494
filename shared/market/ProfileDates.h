// Packed dates (yyyymmdd) and times (hhmmss) of the ini and configuration helpers.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

// yyyymmdd of the local date of a time value (seconds since 1970).
int TimeToDate(int64_t time);
// A value above 9999 is taken as a packed date.
int IsLeapYear(int yearOrDate);
// Days of month index 0..11 of year; 30 for any other index.
int DaysInMonth(int year, int monthIndex);
// A real calendar date with 1970 < year <= 2038 whose local midnight is not later than now.
int IsValidDate(int date);
// Local midnight of a valid date, else 0.
int64_t DateToTime(int date);
// "yyyy年mm月dd日" when date > 19710101, then "hh:mm:ss" when time >= 0.
CString FormatDateTime(int date, int time);
