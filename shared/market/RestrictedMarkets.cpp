#include "shared/market/RestrictedMarkets.h"
#include <cstdio>
#include <mutex>

namespace {
struct RestrictedSet {
    std::mutex lock;
    MarketKeyMap keys;  // only the keys count
};
RestrictedSet& Set()
{
    static auto* set = new RestrictedSet;  // read by workers until the process ends
    return *set;
}

uint16_t KeyOf(MarketType word)
{
    char hex[8] = {};
    std::snprintf(hex, sizeof(hex), "%x", static_cast<unsigned>(word));
    unsigned value = 0;
    for (const char* at = hex; *at >= '0' && *at <= '9'; ++at)
        value = value * 10u + static_cast<unsigned>(*at - '0');
    return static_cast<uint16_t>(value);
}
}  // namespace

void* FindOrAddMapEntry(MarketKeyMap& map, uint16_t key, void* pointer)
{
    return map.emplace(key, pointer).first->second;
}

int IsListedMarketType(MarketType word)
{
    std::lock_guard<std::mutex> guard(Set().lock);
    return Set().keys.count(KeyOf(word)) ? 1 : 0;
}

void AddRestrictedMarket(int key)
{
    std::lock_guard<std::mutex> guard(Set().lock);
    FindOrAddMapEntry(Set().keys, static_cast<uint16_t>(key), nullptr);
}

void ClearRestrictedMarkets()
{
    ReplaceRestrictedMarkets({});
}

void ReplaceRestrictedMarkets(const std::vector<int>& keys)
{
    MarketKeyMap fresh;  // built aside, swapped in whole
    for (int key : keys)
        FindOrAddMapEntry(fresh, static_cast<uint16_t>(key), nullptr);
    std::lock_guard<std::mutex> guard(Set().lock);
    Set().keys.swap(fresh);
}
