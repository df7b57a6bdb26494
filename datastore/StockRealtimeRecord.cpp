#include "datastore/StockRealtimeRecord.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "datastore/StockSnapshot.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RealTimeQuote.h"
#include "shared/market/StockUnits.h"

static_assert(kSnapshotQuoteAt + sizeof(RealTimeQuote) <= kSnapshotEarningsAt);
static_assert(kSnapshotPointsAt + 2 <= kStockSnapshotSize);

namespace {

int32_t AmountOf(float amount)
{
    // The record keeps whole yuan in 32 bits: a turnover beyond that range is cut to it.
    if (!std::isfinite(amount))
        return 0;
    return static_cast<int32_t>(std::clamp<double>(amount, INT32_MIN, INT32_MAX));
}

}  // namespace

const StockSummary* GetStockRealtimeRecord(const StockKey* key)
{
    static StockSummary record;
    const uint8_t* snapshot = GetStockSnapshot(key);
    const StockEntry* entry = snapshot != nullptr ? FindStock(key, true) : nullptr;
    if (entry == nullptr)
        return nullptr;
    record = StockSummary();
    record.key = entry->key;
    std::memcpy(record.name, entry->name, sizeof(record.name));
    std::memcpy(record.pinyin, entry->pinyin, sizeof(record.pinyin));
    record.previousClose = entry->previousClose;
    record.averageVolume = entry->averageVolume;
    record.elapsedMinutes = ValueAt<uint16_t>(snapshot, kSnapshotStateAt);
    record.currentVolume = ValueAt<int32_t>(snapshot, kSnapshotStateAt + 4);
    record.outerVolume = ValueAt<int32_t>(snapshot, kSnapshotStateAt + 8);
    record.innerVolume = ValueAt<int32_t>(snapshot, kSnapshotStateAt + 12);
    RealTimeQuote quote;
    std::memcpy(&quote, snapshot + kSnapshotQuoteAt, sizeof(quote));
    record.open = quote.open;
    record.high = quote.high;
    record.low = quote.low;
    record.last = quote.newPrice;
    record.totalVolume = quote.totalVolume;
    record.amount = AmountOf(quote.amount);
    std::memcpy(record.bid, quote.bid, sizeof(record.bid));
    std::memcpy(record.ask, quote.ask, sizeof(record.ask));
    record.handSize = GetVolumeUnit(&record.key, static_cast<int16_t>(quote.lotWord));
    record.ownFinance.flag = 1;
    record.ownFinance.earningsPerShare = ValueAt<double>(snapshot, kSnapshotEarningsAt);
    record.ownFinance.circulatingCapital = ValueAt<double>(snapshot, kSnapshotLotsAt);
    record.finance = &record.ownFinance;
    record.totalMinutes = ValueAt<int16_t>(snapshot, kSnapshotPointsAt);
    return &record;
}
