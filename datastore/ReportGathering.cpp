#include "datastore/ReportGathering.h"
#include "shared/market/SeamRegistry.h"
#include <atomic>
#include <bit>
#include <cstring>
#include "datastore/IntradayStore.h"
#include "shared/market/MarketTables.h"

namespace {

MinuteState StateOf(const uint8_t* record)
{
    MinuteState state;
    std::memcpy(state.data(), record + kMinuteStateOffset, sizeof(state));
    return state;
}

bool Selected(uint16_t selector, MarketType word)
{
    if (selector < kSelectExactBelow)
        return word == selector;
    return (word & 0x000F) == (selector & 0x000F) &&
           ((word & 0x0100) == (selector & 0x0100) || (word & 0x0200) == (selector & 0x0200));
}

bool IsEmptyKey(const StockKey& key)
{
    static const StockKey zero{};
    return std::memcmp(&key, &zero, sizeof(key)) == 0;
}

void Add(GatheredRows& out, const StockKey& key, const uint8_t* record, int columnId)
{
    out.rows.push_back(FillReportRow(key, record, columnId));
    out.states.push_back(StateOf(record));
}

void GatherList(GatheredRows& out, int columnId, const StockKey* keys, int keyCount, size_t maxRows)
{
    uint8_t record[kFenRecordSize];
    for (int i = 0; i < keyCount && out.size() < maxRows; ++i) {
        IntradayStore* store = GetIntradayStore(GetMarketInfo(keys[i].type));
        if (IsStoreOpen(store) && store->ReadRecord(keys[i], record, sizeof(record)))
            Add(out, keys[i], record, columnId);
    }
}

void GatherMarket(GatheredRows& out, uint16_t selector, int columnId, size_t maxRows)
{
    IntradayStore* store = GetIntradayStore(GetMarketInfo(selector));
    if (!IsStoreOpen(store))
        return;
    int count = 0;
    const std::vector<uint8_t> entries = store->ReadAllEntries(count);
    for (int i = 0; i < count && out.size() < maxRows; ++i) {
        const uint8_t* entry = entries.data() + static_cast<size_t>(i) * kFenEntrySize;
        StockKey key;
        std::memcpy(&key, entry, sizeof(key));
        // Only stocks the store still indexes: a stale entry is not reported.
        if (IsEmptyKey(key) || !Selected(selector, key.type) || store->FindIndexEntry(key) == nullptr)
            continue;
        Add(out, key, entry + sizeof(StockKey), columnId);
    }
}

}  // namespace

ReportRow FillReportRow(const StockKey& key, const uint8_t* record, int columnId)
{
    ReportRow row{};
    row.key = key;
    std::memcpy(row.quote, record + kQuoteOffset, sizeof(row.quote));
    switch (columnId) {
    case 10049:
    case 10050:
    case 10057:
    case 10059:
    case 10070:
        if (const StockEntry* stock = FindStock(&key, true))
            row.reference = stock->previousClose;
        break;
    case 10052:
        std::memcpy(&row.reference, record + 20, sizeof(row.reference));
        break;
    case 10060:
    case 10123:
        if (const StockEntry* stock = FindStock(&key, true))
            row.reference = stock->averageVolume;
        break;
    default:
        break;
    }
    return row;
}

GatheredRows GatherReportRows(uint16_t selector, int columnId, const StockKey* keys, int keyCount,
                              size_t maxRows)
{
    GatheredRows out;
    if (selector == kSelectExplicitList) {
        if (keys != nullptr && keyCount > 0)
            GatherList(out, columnId, keys, keyCount, maxRows);
    } else if (selector != kSelectBlock) {
        // A block's members come as an explicit list (ReadBlockStocks).
        GatherMarket(out, selector, columnId, maxRows);
    }
    return out;
}

int MaskedStockSize(uint32_t maskA, uint32_t maskB)
{
    return static_cast<int>(sizeof(StockKey)) + 4 * std::popcount(maskA) + 4 * std::popcount(maskB);
}

int SelectQuoteFields(uint8_t* destination, const ReportRow& row, const MinuteState& state, uint32_t maskA,
                      uint32_t maskB)
{
    if ((maskA == 0 && maskB == 0) || (row.key.type & 0xF000) == 0x4000)
        return 0;
    int position = 0;
    for (int bit = 0; bit < 28; ++bit) {
        if ((maskA & (1u << bit)) == 0)
            continue;
        const bool copied = bit <= 11 || (bit >= 16 && bit <= 21) || bit == 26;
        if (copied)
            std::memcpy(destination + position, &row.quote[bit], 4);
        position += 4;
    }
    for (int bit = 0; bit < 6; ++bit) {
        if ((maskB & (1u << bit)) == 0)
            continue;
        int32_t value = state[static_cast<size_t>(bit)];
        if (bit == 0)
            value = static_cast<uint16_t>(value);  // the first state word goes as 16 bits
        std::memcpy(destination + position, &value, 4);
        position += 4;
    }
    return position;
}

namespace {
std::atomic<BlockStockReader> g_blockReader{nullptr};
}  // namespace

ZQ_SEAM(BlockStockReader);
void SetBlockStockReader(BlockStockReader reader)
{
    ZQ_SEAM_SET(BlockStockReader, reader);
    g_blockReader = reader;
}

std::vector<StockKey> ReadBlockStocks(const char* blockName)
{
    const BlockStockReader reader = g_blockReader;
    if (reader == nullptr || blockName == nullptr || blockName[0] == '\0')
        return {};
    return reader(blockName);
}
