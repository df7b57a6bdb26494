// CTime: a point in time as whole seconds since 1970-01-01 00:00:00 UTC, read and built in
// the local time of the system's time zone settings (not the C run-time's TZ variable).
#pragma once
#include <windows.h>
#include <ctime>
#include "platform/classlib/String.h"
#include "platform/classlib/TimeSpan.h"

// The window manager's old macro of this name would hide CTime::GetCurrentTime.
#ifdef GetCurrentTime
#undef GetCurrentTime
#endif

// Days since 1970-01-01 of a proleptic Gregorian date (month 1 to 12); may be negative.
LONGLONG DaysFromCivil(LONGLONG y, int m, int d);

class CTime {
public:
    static CTime GetCurrentTime() noexcept;

    CTime() noexcept : m_time(0) {}
    CTime(__time64_t time) noexcept : m_time(time) {}
    // Local date and time. Fields out of their range carry over (day 32 is the next
    // month's first); a year before 1900 or after 3000 gives the invalid time -1.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1) noexcept;
    CTime(WORD wDosDate, WORD wDosTime, int nDST = -1) noexcept;
    CTime(const SYSTEMTIME& st, int nDST = -1) noexcept;
    // A file time is UTC.
    CTime(const FILETIME& ft, int nDST = -1) noexcept;

    CTime& operator=(__time64_t time) noexcept { m_time = time; return *this; }
    CTime& operator+=(CTimeSpan span) noexcept { m_time += span.GetTimeSpan(); return *this; }
    CTime& operator-=(CTimeSpan span) noexcept { m_time -= span.GetTimeSpan(); return *this; }
    CTimeSpan operator-(CTime time) const noexcept { return CTimeSpan(m_time - time.m_time); }
    CTime operator-(CTimeSpan span) const noexcept { return CTime(m_time - span.GetTimeSpan()); }
    CTime operator+(CTimeSpan span) const noexcept { return CTime(m_time + span.GetTimeSpan()); }

    bool operator==(CTime time) const noexcept { return m_time == time.m_time; }
    bool operator!=(CTime time) const noexcept { return m_time != time.m_time; }
    bool operator<(CTime time) const noexcept { return m_time < time.m_time; }
    bool operator>(CTime time) const noexcept { return m_time > time.m_time; }
    bool operator<=(CTime time) const noexcept { return m_time <= time.m_time; }
    bool operator>=(CTime time) const noexcept { return m_time >= time.m_time; }

    // Broken-down times; NULL when the time cannot be converted.
    struct tm* GetGmtTm(struct tm* ptm) const noexcept;
    struct tm* GetLocalTm(struct tm* ptm) const noexcept;
    // Local time, milliseconds 0.
    bool GetAsSystemTime(SYSTEMTIME& st) const noexcept;

    __time64_t GetTime() const noexcept { return m_time; }

    // Local fields; all 0 when the time cannot be converted. Day of week: 1 is Sunday.
    int GetYear() const noexcept;
    int GetMonth() const noexcept;
    int GetDay() const noexcept;
    int GetHour() const noexcept;
    int GetMinute() const noexcept;
    int GetSecond() const noexcept;
    int GetDayOfWeek() const noexcept;

    // strftime codes (%Y %m %d %H %M %S %A %a %B %b %j %w %y %p %%, ...) on local or UTC time.
    CString Format(LPCSTR pszFormat) const;
    CString FormatGmt(LPCSTR pszFormat) const;
    CString Format(UINT nFormatID) const;
    CString FormatGmt(UINT nFormatID) const;

private:
    __time64_t m_time;
};
