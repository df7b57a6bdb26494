// Packed date-time numbers of the chart panes and a few small text helpers.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

// The local calendar time of a packed number, read as unsigned: YYMMDDhhmm (YY = year - 1990)
// when it has more than eight digits, YYYYMMDD at 00:00 when the part above the last four
// digits is at least 1900, else MMDDhhmm in the current year. -1 when a part is out of range.
int64_t DateTimeNumberToTime(uint32_t number);
// YYMMDDhhmm with YY = year - 1990; 0 when the year is not positive or the number would not
// fit 32 bits unsigned (after 2032).
uint32_t PackDateTimeNumber(int year, int month, int day, int hour, int minute);
// MMDDhhmmss of a time value in local time; 0 for no pointer or a time the clock cannot show.
int32_t TimeToMonthDayNumber(const int64_t* time);
// "日" for 1 through "六" for 7; empty for any other number.
CString WeekdayName(int day);
// The three texts joined into the buffer, which is cleared first and holds at most size - 1
// characters; the buffer.
char* JoinThreeStrings(char* buffer, int size, const char* first, const char* second, const char* third);
