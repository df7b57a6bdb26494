#include "datastore/StockSnapshot.h"
#include <cstring>
#include "datastore/IntradayStore.h"
#include "datastore/ReportSort.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntryImage.h"

const uint8_t* GetStockSnapshot(const StockKey* key)
{
    static uint8_t snapshot[kStockSnapshotSize];
    if (key == nullptr)
        return nullptr;
    std::memset(snapshot, 0, sizeof(snapshot));
    const double earnings = StockFinanceValue(*key, false);
    const double lots = StockFinanceValue(*key, true);
    std::memcpy(snapshot + 188, &earnings, sizeof(earnings));
    std::memcpy(snapshot + 196, &lots, sizeof(lots));
    const int16_t points = static_cast<int16_t>(GetMinutePointCount(key->type));
    std::memcpy(snapshot + 204, &points, sizeof(points));
    IntradayStore* store = GetIntradayStore(GetMarketInfo(key->type));
    uint8_t record[kFenRecordSize];
    if (!IsStoreOpen(store) || !store->ReadRecord(*key, record, sizeof(record)))
        return nullptr;
    if (const StockEntry* entry = FindStock(key, true))
        WriteStockEntryImage(*entry, snapshot, 52);
    std::memcpy(snapshot + 52, record + kMinuteStateOffset, 24);
    std::memcpy(snapshot + 76, record + kQuoteOffset, 112);
    return snapshot;
}
