// Trading-minute arithmetic from the sessions of a market category.
#include "platform/classlib/Time.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketTablesLock.h"

namespace {
// CTime::GetDayOfWeek counts from 1 for Sunday to 7 for Saturday.
constexpr int kSunday = 1;
constexpr int kSaturday = 7;

// A -1 in either field marks the first unused slot, and the loops below stop there without looking
// at later slots.
bool IsEndOfSessions(const TradingSession& session)
{
    return session.open == -1 || session.close == -1;
}

// Markets whose sessions run into the weekend's first day.
bool RollsOverWeekend(MarketType word)
{
    return MarketOf(word) == 0x5900 || MarketOf(word) == 0x4700;
}

CTime AddDays(const CTime& time, int days)
{
    // Rebuilt from calendar fields instead of adding 24-hour spans, so the clock time is kept; a
    // day beyond the month's end relies on the constructor to carry it into the next month.
    return CTime(time.GetYear(), time.GetMonth(), time.GetDay() + days, time.GetHour(), time.GetMinute(),
                 time.GetSecond());
}

bool TradingDayStart(int date, CTime& out)
{
    // 20240315 splits into 2024, 3 and 15. The range check also turns away zero and negative dates
    // before a CTime is built from them.
    const int year = date / 10000, month = date / 100 % 100, day = date % 100;
    if (year <= 1900 || year > 3000 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;  // a damaged block: no date to start from
    out = CTime(year, month, day, 0, 0, 0);
    return out.GetTime() != -1;
}

CTime AddMinutes(const CTime& time, int minutes)
{
    return time + CTimeSpan(0, 0, minutes, 0);
}
}  // namespace

// Uses the first two sessions only. With 570-690 and 780-900, offset 120 gives 690 (11:30), while
// 121 gives 691, is moved on by the 90-minute break and becomes 781 (13:01). Offsets past the
// second close stay at that close.
int OffsetToClockMinute(MarketType word, int offset, int* crossesMidnight)
{
    // Held to the end because category points into the market's block, which SwapInMarket
    // overwrites under the write lock. GetMarketCategory takes a read guard again, so the lock has
    // to admit nested reads.
    MarketTablesLock::ReadGuard guard;
    const MarketCategory* category = GetMarketCategory(word);
    if (!category)
        return 0;
    const TradingSession& first = category->sessions[0];
    const TradingSession& second = category->sessions[1];
    int16_t minute = static_cast<int16_t>(first.open + offset);
    if (minute <= first.close)
        return minute;
    minute = static_cast<int16_t>(minute + (second.open - first.close));
    if (minute > second.close)
        minute = second.close;
    if (first.close == 1440 && crossesMidnight)
        *crossesMidnight = 1;
    return minute;
}

// Inverse of the offset count: with sessions 570-690 and 780-900, 1301 is minute 781 and gives 120
// + 1 = 121. A time in a break or outside the sessions gives 0, the same as the opening minute.
int ClockToMinuteOffset(MarketType word, int hhmm)
{
    MarketTablesLock::ReadGuard guard;
    const MarketCategory* category = GetMarketCategory(word);
    if (!category)
        return 0;
    const int e = (hhmm / 100 % 24) * 60 + (hhmm % 100 % 60);
    int sum = 0;
    for (const TradingSession& session : category->sessions) {
        if (IsEndOfSessions(session))
            break;
        if (session.open <= e && e <= session.close)
            return sum + (e - session.open);
        // A session adds close minus open, so its close and the next open share one offset: 1130
        // and 1300 both give 120.
        sum += session.close - session.open;
    }
    return 0;
}

int MinuteOffsetToTime(CTime* out, MarketType word, int offset, bool snapToClose, int mode)
{
    MarketTablesLock::ReadGuard guard;
    const MarketInfo* market = GetMarketInfo(word);
    const MarketCategory* category = GetMarketCategory(word);
    CTime day;
    if (!out || !market || !category || !TradingDayStart(market->block.tradingDate, day))
        return 0;
    *out = day;
    // With a last offset of 240, offsets from 231 up become 240.
    if (snapToClose && offset > category->lastMinuteOffset - 10)
        offset = category->lastMinuteOffset;

    bool crossesMidnight = false;
    int sum = 0;
    int previousClose = -1;
    int lastClose = 0;
    for (int i = 0; i < kTradingSessionCount; ++i) {
        const TradingSession& session = category->sessions[i];
        if (IsEndOfSessions(session))
            break;
        // Sessions are listed in trading order, so one that closes no later than its predecessor
        // lies on the next calendar day. The flag stays set for the sessions after it.
        if (i > 0 && session.close <= previousClose)
            crossesMidnight = true;
        previousClose = lastClose = session.close;
        // Strictly greater, so an offset equal to the session's length is still its close and not
        // the next session's open.
        if (offset > sum + (session.close - session.open)) {
            sum += session.close - session.open;
            continue;
        }
        const int minute = offset - sum + session.open;
        // Mode 1 wants the date alone, at midnight. For the markets that roll over it is the next
        // weekday: Friday plus one is Saturday, plus two is Monday.
        if (mode == 1) {
            if (RollsOverWeekend(word)) {
                day = AddDays(day, 1);
                if (day.GetDayOfWeek() == kSaturday)
                    day = AddDays(day, 2);
                else if (day.GetDayOfWeek() == kSunday)
                    day = AddDays(day, 1);
            }
            *out = day;
            return 1;
        }
        if (crossesMidnight)
            day = AddDays(day, 1);
        if (RollsOverWeekend(word)) {
            if (day.GetDayOfWeek() == kSaturday && i >= 2) {
                day = AddDays(day, 2);
            } else if (day.GetDayOfWeek() == kSunday) {
                *out = AddMinutes(AddDays(day, 1), minute);
                // The result is 0 here although *out has been set to the Monday, so 0 does not
                // mean that *out was left alone.
                return 0;
            }
        }
        *out = AddMinutes(day, minute);
        return 1;
    }
    // Beyond all sessions.
    if (mode == 1)
        return 0;
    if (crossesMidnight) {
        day = AddDays(day, 1);
        if (RollsOverWeekend(word)) {
            if (day.GetDayOfWeek() == kSaturday)
                day = AddDays(day, 2);
            else if (day.GetDayOfWeek() == kSunday)
                day = AddDays(day, 1);
        }
    }
    *out = AddMinutes(day, lastClose);
    // *out holds the last session's close in both cases; only mode 2 tells this apart from
    // failure.
    return mode == 2 ? 2 : 0;
}
