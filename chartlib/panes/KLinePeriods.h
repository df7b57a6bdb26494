// The K-line periods: their names, bar lengths and menu commands, the cycling of the period
// key, the bar-date keys of each period and the rules that tell whether two bar dates fall
// into one bar.
#pragma once
#include <cstdint>

struct KLinePeriodRow {
    int type;
    const char* name;
    int minutes;  // the bar length of the minute periods; 0 for the others
    int command;
    const char* menuText;
};

constexpr int kPeriodCommandBase = 30053;
constexpr int kPeriodDaily = 6;
constexpr int kPeriodMultiple = 9;
constexpr int kMultiPeriodOption = 26170;
constexpr int kMultiPeriodDefault = 10;

// Multiple-period kinds.
constexpr int kMultiDays = 0;
constexpr int kMultiMinutes = 1;
constexpr int kMultiSeconds = 2;

// Null for a type outside 1 to 10.
const KLinePeriodRow* FindKLinePeriod(int type);
// The name of a type; "日线" for an unknown one.
const char* KLinePeriodName(int type);
// The period after type in the cycle 1 .. 9 -> 1; 10 and unknown types lead to the day period.
int NextCyclePeriod(int type);
// The period of a carried period command; 0 when it is none.
int PeriodOfCommand(int command);

bool IsIntradayPeriod(int type, int multiPeriodKind);
// The minute periods whose keys are the chart's 2010-based minute keys.
inline bool IsMinuteKeyPeriod(int type)
{
    return (type >= 1 && type <= 5) || type == 10;
}

// A moment as the bar-date key of the period (see the key forms in the source).
uint32_t TimeToBarDate(int type, int multiPeriodKind, int year, int month, int day, int hour, int minute,
                       int second);

// Whether two bar dates fall into one bar of the period; dates are compared unsigned.
bool IsSameKLinePeriod(uint32_t d1, uint32_t d2, int type, int kind, int c, int strict);

// The calendar moment of a bar date of the period.
struct BarMoment {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
BarMoment BarDateToMoment(int type, int multiPeriodKind, uint32_t date);
// Seconds since 1601-01-01 (the file-time epoch).
int64_t MomentSeconds(const BarMoment& moment);

// The distance of two bar dates in 100-nanosecond units. Day keys read as yyyymmdd, minute
// keys as 2010 + year code; the multiple-minute and multiple-second keys by their own forms.
uint64_t GetTimeDistance(int type, int multiPeriodKind, uint32_t d1, uint32_t d2);
