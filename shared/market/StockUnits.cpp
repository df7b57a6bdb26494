#include "shared/market/StockUnits.h"
#include "shared/market/MarketTables.h"

namespace {
int CategoryDecimals(MarketType word)
{
    const MarketCategory* category = GetMarketCategory(word);
    return category && category->priceDecimals > 0 ? category->priceDecimals : 0;
}

bool IsShanghaiWarrant(MarketType word)
{
    return MarketOf(word) == kMarketShanghai && GetMarketCategoryIndex(word) == kCategoryWarrant;
}

// Digits by the size of the previous close in whole units.
int ForexDecimals(int32_t previousClose, int priceUnit)
{
    const int16_t v = static_cast<int16_t>(previousClose / priceUnit);
    if (v >= 10000)
        return 0;
    if (v >= 1000)
        return 1;
    if (v >= 100)
        return 2;
    return v < 10 ? 4 : 3;
}

int ShSzDecimals(const StockKey* key)
{
    const int byCode = GetCodePriceDecimals(key);
    return byCode != -1 ? byCode : GetMarketPriceDecimals(key->type);
}
}  // namespace

int GetPriceUnit(const StockKey* key)
{
    return key ? GetMarketPriceUnit(key->type) : 1;
}

int GetCodePriceDecimals(const StockKey* key)
{
    if (!key)
        return -1;
    const char* c = key->code;
    if ((c[0] == '1' && c[1] == '3') || (c[0] == '2' && c[1] == '0') || (c[0] == '1' && c[1] == '8') ||
        (c[0] == '5' && c[1] == '0' && c[2] == '0') || (c[0] == '5' && c[1] == '8') || (c[0] == '0' && c[1] == '3'))
        return 3;
    return -1;
}

int GetMarketPriceDecimals(MarketType word)
{
    if (const int decimals = CategoryDecimals(word))
        return decimals;
    const int category = GetMarketCategoryIndex(word);
    switch (MarketGroupOf(word)) {
    case kGroupShSz:
        if (category == 2 || category == 9)
            return 3;
        if (category == 4 || category == 8)
            return 4;
        return 2;
    case kGroupFutures:
        return 0;
    case kGroupOuter:
        if (word == 0x5401 || word == 0x5900 || word == 0x5902)
            return 3;
        if (word == 0x5402 || word == 0x5403)
            return 4;
        return 2;
    case kGroupForex:
        return 4;
    case kGroupHongKong:
        return 3;
    default:
        return 2;
    }
}

int GetEntryPriceDecimals(const StockEntry* entry)
{
    if (!entry)
        return 2;
    const MarketType word = entry->key.type;
    if (const int decimals = CategoryDecimals(word))
        return decimals;
    switch (MarketGroupOf(word)) {
    case kGroupForex:
        return ForexDecimals(entry->previousClose, GetPriceUnit(&entry->key));
    case kGroupShSz:
        return ShSzDecimals(&entry->key);
    case kGroupFutures:
        return 2;
    default:
        return GetMarketPriceDecimals(word);
    }
}

int GetPriceDecimals(const StockKey* key)
{
    if (!key)
        return 2;
    const MarketType word = key->type;
    if (const int decimals = CategoryDecimals(word))
        return decimals;
    switch (MarketGroupOf(word)) {
    case kGroupForex: {
        // The entry of the code, or the fallback entry, read by the forex rule: a code not in
        // the tables (fallback close 0) gives 4 digits.
        const StockEntry* entry = FindStockByCode(key->GetCode(), word, kSearchCode, true);
        if (const int decimals = CategoryDecimals(entry->key.type); decimals && IsSameMarket(entry->key.type, word))
            return decimals;
        return ForexDecimals(entry->previousClose, GetPriceUnit(key));
    }
    case kGroupShSz:
        return ShSzDecimals(key);
    case kGroupFutures:
        return 2;
    default:
        return MarketOf(word) == 0x5900 ? 2 : GetMarketPriceDecimals(word);
    }
}

int GetSharesPerHand(MarketType word, int configured)
{
    const int16_t fromSettings = static_cast<int16_t>(configured);
    if (fromSettings > 0)
        return fromSettings;
    const MarketType group = MarketGroupOf(word);
    if (group == kGroupFutures || group == kGroupOuter || group == kGroupForex)
        return 1;
    if (group == kGroupShSz && GetMarketCategoryIndex(word) == kCategoryBond)
        return 1;
    if (IsIndexMarketType(word))
        return 1;
    return 100;
}

int GetVolumeUnit(const StockKey* key, int configured)
{
    if (!key)
        return 1;
    const MarketType word = key->type;
    const MarketType group = MarketGroupOf(word);
    if (IsShanghaiWarrant(word) || group == kGroupHongKong || group == kGroupQuotes7)
        return 1;
    return GetSharesPerHand(word, configured);
}

int GetConfiguredVolumeUnit(const StockKey* key, const VolumeUnitSettings* settings)
{
    if (!key)
        return 1;
    if (!settings)
        return GetVolumeUnit(key, 0);
    const MarketType word = key->type;
    switch (MarketGroupOf(word)) {
    case kGroupShSz:
        if (IsShanghaiWarrant(word))
            return 1;
        return GetSharesPerHand(word, IsIndexMarketType(word) ? settings->indexUnit : settings->stockUnit);
    case kGroupHongKong:
    case kGroupForex:
        return GetSharesPerHand(word, 1);
    case kGroupFutures:
    case kGroupOuter:
        return GetSharesPerHand(word, settings->futuresUnit);
    default:
        return GetSharesPerHand(word, 0);
    }
}
