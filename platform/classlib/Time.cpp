#include "platform/classlib/Time.h"
#include <vector>

namespace {

// Seconds between 1601-01-01 (file times) and 1970-01-01.
const LONGLONG kEpochDelta = 11644473600LL;
const LONGLONG kTicksPerSecond = 10000000LL;


LONGLONG FloorDiv(LONGLONG a, LONGLONG b)
{
    LONGLONG q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

bool ToFileTime(__time64_t t, FILETIME& ft)
{
    if (t < -kEpochDelta || t > 0x7FFFFFFFFFFLL)
        return false;
    const ULONGLONG ticks = static_cast<ULONGLONG>(t + kEpochDelta) * kTicksPerSecond;
    ft.dwLowDateTime = static_cast<DWORD>(ticks);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return true;
}

__time64_t FromFileTime(const FILETIME& ft)
{
    const ULONGLONG ticks = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return static_cast<__time64_t>(ticks / kTicksPerSecond) - kEpochDelta;
}

bool ToUtcSystemTime(__time64_t t, SYSTEMTIME& st)
{
    FILETIME ft;
    return ToFileTime(t, ft) && FileTimeToSystemTime(&ft, &st);
}

bool ToLocalSystemTime(__time64_t t, SYSTEMTIME& st)
{
    SYSTEMTIME utc;
    return ToUtcSystemTime(t, utc) && SystemTimeToTzSpecificLocalTime(nullptr, &utc, &st);
}

// Local fields (carried over when out of range) to a time; -1 when outside 1900 to 3000.
__time64_t FromLocalFields(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    if (nYear < 1900 || nYear > 3000)
        return -1;
    const LONGLONG months = static_cast<LONGLONG>(nMonth) - 1;
    const LONGLONG year = nYear + FloorDiv(months, 12);
    const int month = static_cast<int>(months - FloorDiv(months, 12) * 12) + 1;
    const LONGLONG localSeconds = (DaysFromCivil(year, month, 1) + nDay - 1) * 86400LL + nHour * 3600LL +
                                  nMin * 60LL + nSec;
    // The local fields as a system time, then through the time zone rules to UTC.
    SYSTEMTIME local, utc;
    FILETIME ft;
    if (!ToFileTime(localSeconds, ft) || !FileTimeToSystemTime(&ft, &local) || local.wYear < 1900 ||
        local.wYear > 3000)
        return -1;
    if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) || !SystemTimeToFileTime(&utc, &ft))
        return -1;
    return FromFileTime(ft);
}

struct tm* FillTm(const SYSTEMTIME& st, int isDst, struct tm* ptm)
{
    if (ptm == nullptr)
        return nullptr;
    *ptm = {};
    ptm->tm_year = st.wYear - 1900;
    ptm->tm_mon = st.wMonth - 1;
    ptm->tm_mday = st.wDay;
    ptm->tm_hour = st.wHour;
    ptm->tm_min = st.wMinute;
    ptm->tm_sec = st.wSecond;
    ptm->tm_wday = st.wDayOfWeek;
    ptm->tm_yday = static_cast<int>(DaysFromCivil(st.wYear, st.wMonth, st.wDay) - DaysFromCivil(st.wYear, 1, 1));
    ptm->tm_isdst = isDst;
    return ptm;
}

CString FormatTm(const struct tm* ptm, LPCSTR pszFormat)
{
    if (ptm == nullptr || pszFormat == nullptr || *pszFormat == '\0')
        return CString();
    // strftime gives 0 both for a short buffer and for an empty result: grow a few times.
    std::vector<char> buf(256);
    for (int attempt = 0; attempt < 6; ++attempt) {
        const size_t n = strftime(buf.data(), buf.size(), pszFormat, ptm);
        if (n > 0)
            return CString(buf.data(), static_cast<int>(n));
        buf.resize(buf.size() * 4);
    }
    return CString();
}

} // namespace

CTime CTime::GetCurrentTime() noexcept
{
    return CTime(_time64(nullptr));
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int) noexcept
    : m_time(FromLocalFields(nYear, nMonth, nDay, nHour, nMin, nSec))
{
}

CTime::CTime(WORD wDosDate, WORD wDosTime, int nDST) noexcept
    : CTime((wDosDate >> 9) + 1980, (wDosDate >> 5) & 0xF, wDosDate & 0x1F, wDosTime >> 11, (wDosTime >> 5) & 0x3F,
            (wDosTime & 0x1F) * 2, nDST)
{
}

CTime::CTime(const SYSTEMTIME& st, int nDST) noexcept
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST)
{
}

CTime::CTime(const FILETIME& ft, int) noexcept : m_time(FromFileTime(ft)) {}

struct tm* CTime::GetGmtTm(struct tm* ptm) const noexcept
{
    SYSTEMTIME st;
    if (!ToUtcSystemTime(m_time, st))
        return nullptr;
    return FillTm(st, 0, ptm);
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const noexcept
{
    SYSTEMTIME utc, local;
    if (!ToUtcSystemTime(m_time, utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return nullptr;
    // Daylight saving is in force when the offset differs from the zone's standard bias.
    TIME_ZONE_INFORMATION tz;
    int isDst = 0;
    if (GetTimeZoneInformation(&tz) != TIME_ZONE_ID_INVALID) {
        FILETIME fu, fl;
        SystemTimeToFileTime(&utc, &fu);
        SystemTimeToFileTime(&local, &fl);
        const LONGLONG offsetMinutes = (FromFileTime(fl) - FromFileTime(fu)) / 60;
        isDst = offsetMinutes != -static_cast<LONGLONG>(tz.Bias + tz.StandardBias);
    }
    return FillTm(local, isDst, ptm);
}

bool CTime::GetAsSystemTime(SYSTEMTIME& st) const noexcept
{
    SYSTEMTIME local;
    if (!ToLocalSystemTime(m_time, local))
        return false;
    local.wMilliseconds = 0;
    st = local;
    return true;
}

namespace {

SYSTEMTIME LocalOrZero(__time64_t t)
{
    SYSTEMTIME st{};
    if (!ToLocalSystemTime(t, st))
        st = SYSTEMTIME{};
    return st;
}

} // namespace

int CTime::GetYear() const noexcept { return LocalOrZero(m_time).wYear; }
int CTime::GetMonth() const noexcept { return LocalOrZero(m_time).wMonth; }
int CTime::GetDay() const noexcept { return LocalOrZero(m_time).wDay; }
int CTime::GetHour() const noexcept { return LocalOrZero(m_time).wHour; }
int CTime::GetMinute() const noexcept { return LocalOrZero(m_time).wMinute; }
int CTime::GetSecond() const noexcept { return LocalOrZero(m_time).wSecond; }

int CTime::GetDayOfWeek() const noexcept
{
    SYSTEMTIME st;
    if (!ToLocalSystemTime(m_time, st))
        return 0;
    return st.wDayOfWeek + 1;
}

CString CTime::Format(LPCSTR pszFormat) const
{
    struct tm t;
    return FormatTm(GetLocalTm(&t), pszFormat);
}

CString CTime::FormatGmt(LPCSTR pszFormat) const
{
    struct tm t;
    return FormatTm(GetGmtTm(&t), pszFormat);
}

CString CTime::Format(UINT nFormatID) const
{
    CString format;
    if (!format.LoadString(nFormatID))
        return CString();
    return Format(static_cast<LPCSTR>(format));
}

CString CTime::FormatGmt(UINT nFormatID) const
{
    CString format;
    if (!format.LoadString(nFormatID))
        return CString();
    return FormatGmt(static_cast<LPCSTR>(format));
}

LONGLONG DaysFromCivil(LONGLONG y, int m, int d)
{
    y -= m <= 2;
    const LONGLONG era = (y >= 0 ? y : y - 399) / 400;
    const LONGLONG yoe = y - era * 400;
    const LONGLONG doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const LONGLONG doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
