// Packed decimal dates and times: yyyymmdd, mmddhhmm, hhmmss and the minute-bar dates.
#pragma once
#include <cstdint>
#include <ctime>
#include "platform/classlib/String.h"

// Minute-bar dates are (year - 1990) x 100,000,000 + MMDDhhmm. They pass 2^31 in 2012, so
// they are read and compared as unsigned 32-bit values; that holds through 2032.
using MinuteDate = uint32_t;
constexpr int kMinuteDateBaseYear = 1990;
constexpr uint32_t kMinuteDateYearFactor = 100000000u;
constexpr int kLastMinuteDateYear = 2032;

// A bar date field above 99999999 (taken unsigned) is a minute date.
constexpr bool IsMinuteDate(uint32_t date) { return date > 99999999u; }
// The date field of a bar as stored (int32) read as the unsigned value it is.
constexpr MinuteDate ReadBarDate(int32_t field) { return static_cast<uint32_t>(field); }

// The minute date of a year (1991 to 2032), month, day, hour and minute; 0 when out of range.
MinuteDate MakeMinuteDate(int year, int month, int day, int hour, int minute);
// yyyymmdd of a minute date; 0 for any other date.
int MinuteDateToDay(uint32_t date);
// Minute date of a local time; 0 outside the years 1991 to 2032.
MinuteDate TimeToMinuteDate(time_t time);

// Today as yyyymmdd and the current time as hhmmss (local time).
int GetTodayDate();
int GetCurrentTimeHms();
// yyyymmdd of the Monday-to-Friday day before the date; -1 for an invalid date.
int GetPreviousWeekday(int date);
// The |count|-th Monday-to-Friday day before the date (0: now), keeping the time of day; with
// a count of 0 a weekend start goes back to the Friday. 0 when no time can be formed.
time_t StepBackTradingDays(int count, int date);
// A packed value as a local time: a count of trading days back from date (0 or less), a
// yyyymmdd date, an mmddhhmm of the current year, or a minute date. 0 when none can be formed.
time_t PackedDateToTime(int value, int date);
// A minute date, yyyymmdd or mmddhhmm of the current year as seconds since 1970; -1 when a
// field is out of range.
time_t PackedTimeToTimeT(uint32_t value);

// Days since 1970-01-01 of a proleptic Gregorian date (month and day may overflow).
int64_t DaysFromCivil(int year, int month, int day);
// yyyymmdd of such a day number.
int CivilFromDays(int64_t days);
// Weekday of such a day number, 0 for Sunday to 6 for Saturday.
int WeekdayOfDays(int64_t days);

// "%04d年%02d月%02d日" for a date after 19710101, then "%02d:%02d:%02d" for a time not
// negative; each part only when it applies.
CString FormatInfoDateTime(int32_t date, int32_t time);
