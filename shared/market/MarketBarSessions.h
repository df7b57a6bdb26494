// The trading sessions of a market as the bar aggregation reads them.
#pragma once
#include "shared/market/BarAggregation.h"
#include "shared/market/MarketType.h"

// The sessions of the market word's category (at most four, empty ones skipped); the default
// sessions when the tables do not know it.
BarSessions MarketBarSessions(MarketType word);
