#include "shared/market/MarketBarSessions.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketTablesLock.h"

BarSessions MarketBarSessions(MarketType word)
{
    MarketTablesLock::ReadGuard guard;
    const MarketCategory* category = GetMarketCategory(word);
    if (category == nullptr)
        return DefaultBarSessions();
    BarSessions sessions;
    for (const TradingSession& s : category->sessions) {
        if (s.open < 0 || s.close < 0 || sessions.count == 4)
            break;
        if (s.close <= s.open)
            continue;
        sessions.open[sessions.count] = s.open;
        sessions.close[sessions.count] = s.close;
        ++sessions.count;
    }
    return sessions.count > 0 ? sessions : DefaultBarSessions();
}
