// The market record of the initialisation answer (type 0x0101): one per market, back to
// back after the 20-byte packet head. Head, categories, stock count, stock records.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "shared/market/MarketBlock.h"
#include "shared/market/StockEntry.h"

#pragma pack(push, 1)
struct MarketRecordHead {
    char name[kMarketNameSize];  // GB2312
    MarketType type;
    int16_t categoryCount;       // c
    int32_t tradingDate;         // yyyymmdd (the block has the check word first)
    int32_t checkWord;           // "CRC" in the initialisation log
};
struct MarketRecordStockCount {
    int16_t stockCount;          // s
    int16_t reserved;
};
struct InitStockRecord {
    char name[kStockNameSize];
    StockKey key;
    int32_t previousClose;       // price units
    int32_t averageVolume;       // 5-day average
};
#pragma pack(pop)
static_assert(sizeof(MarketRecordHead) == 32, "market record head is 32 bytes");
static_assert(offsetof(MarketRecordHead, type) == 20);
static_assert(offsetof(MarketRecordHead, categoryCount) == 22);
static_assert(offsetof(MarketRecordHead, tradingDate) == 24);
static_assert(offsetof(MarketRecordHead, checkWord) == 28);
static_assert(sizeof(MarketRecordStockCount) == 4);
static_assert(sizeof(InitStockRecord) == 32, "stock record is 32 bytes");
static_assert(offsetof(InitStockRecord, key) == 16);
static_assert(offsetof(InitStockRecord, previousClose) == 24);

constexpr uint16_t kInitAnswerType = 0x0101;

// One market record located in received bytes; every pointer lies inside them.
struct MarketRecordView {
    const uint8_t* bytes = nullptr;
    size_t size = 0;                              // 32 + 80c + 4 + 32s
    MarketRecordHead head{};                      // copied: the bytes may sit at any address
    int categoryCount = 0;                        // c as sent
    const uint8_t* categories = nullptr;          // c x 80 bytes
    int stockCount = 0;                           // s
    const uint8_t* stocks = nullptr;              // s x 32 bytes

    MarketCategory Category(int k) const;         // copy of category k (0 <= k < c)
    InitStockRecord Stock(int i) const;           // copy of stock record i (0 <= i < s)
};

// Locates the record at bytes: false when a count is negative or the record does not fit
// in the available bytes (nothing past them is read).
bool ReadMarketRecordView(const void* bytes, size_t available, MarketRecordView& out);
// Bytes a record of c categories and s stocks takes.
constexpr size_t MarketRecordSize(int c, int s)
{
    return sizeof(MarketRecordHead) + 80u * static_cast<size_t>(c) + sizeof(MarketRecordStockCount) +
           sizeof(InitStockRecord) * static_cast<size_t>(s);
}
// Appends one record to out (for the demo data and tests, which play the server).
void AppendMarketRecord(std::vector<uint8_t>& out, const MarketRecordHead& head, const MarketCategory* categories,
                        int categoryCount, const InitStockRecord* stocks, int stockCount);
