/*
 * Works out the trading hours of a stock's market as minutes of the day and as local time stamps,
 * and formats chart minutes as clock text. GetSessionTimes joins the market's trading date with
 * the sessions of its category.
 */
#include "tickdesk/grid/ReportSessionTimes.h"
#include <ctime>
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"

bool IsZeroValue(double value, int reference)
{
    return value == reference;
}

// Minutes count from the session start. With middayEnd 120, afternoonStart 780 and shift 570,
// minute 60 gives 10:30 and minute 150 gives 13:30.
CString FormatSessionTime(int minutes, int middayEnd, int afternoonStart, int shift)
{
    const int64_t moved = minutes > middayEnd ? int64_t{minutes} - middayEnd + afternoonStart : int64_t{minutes} + shift;
    CString text;
    text.Format("%02d:%02d", static_cast<int>(moved / 60), static_cast<int>(moved % 60));
    return text;
}

namespace {

// Local time of yyyymmdd plus minutes of the day; -1 when the calendar refuses it.
int64_t LocalTimeOf(int32_t date, int minutes)
{
    struct tm day {};
    day.tm_year = date / 10000 - 1900;
    day.tm_mon = date / 100 % 100 - 1;
    day.tm_mday = date % 100;
    // The library carries minutes over 59 into hours.
    day.tm_min = minutes;
    day.tm_isdst = -1;
    return _mktime64(&day);
}

}  // namespace

bool GetSessionTimes(const StockEntry* stock, SessionTimes& out)
{
    if (stock == nullptr)
        return false;
    const MarketInfo* market = GetMarketInfo(stock->key.type);
    const MarketCategory* category = GetMarketCategory(stock->key.type);
    if (market == nullptr || category == nullptr || market->block.tradingDate <= 0)
        return false;
    int first = -1, last = -1;
    for (const TradingSession& session : category->sessions) {
        // The first invalid session ends the list, even if valid ones follow.
        if (session.open < 0 || session.close < session.open || session.close > 1440)
            break;
        if (first < 0)
            first = session.open;
        last = session.close;
    }
    if (first < 0)
        return false;
    out.firstMinute = first;
    out.lastMinute = last;
    // Both ends count, and so does any break between sessions.
    out.minuteCount = last - first + 1;
    out.start = LocalTimeOf(market->block.tradingDate, first);
    // The end lies one minute past the last.
    out.end = LocalTimeOf(market->block.tradingDate, last + 1);
    return out.start >= 0 && out.end >= 0;
}
