// The fixture markets for one case: the markets that were not there before it go again after
// it, since later cases open markets of their own.
#pragma once
#include <algorithm>
#include <vector>
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"

class FixtureMarketsScope {
public:
    FixtureMarketsScope()
    {
        ForEachMarket([&](MarketType word, MarketInfo*) {
            before_.push_back(word);
            return true;
        });
        RegisterFixtureMarkets();
    }
    ~FixtureMarketsScope()
    {
        std::vector<MarketType> added;
        ForEachMarket([&](MarketType word, MarketInfo*) {
            if (std::find(before_.begin(), before_.end(), word) == before_.end())
                added.push_back(word);
            return true;
        });
        for (MarketType word : added)
            RemoveMarketInfo(word);
    }
    FixtureMarketsScope(const FixtureMarketsScope&) = delete;
    FixtureMarketsScope& operator=(const FixtureMarketsScope&) = delete;

private:
    std::vector<MarketType> before_;
};
