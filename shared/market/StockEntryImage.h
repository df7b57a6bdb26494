// The memory-image form of stock entries in the market files: 52 bytes, 84 for a long entry.
#pragma once
#include <cstddef>
#include <cstdint>
#include "shared/market/StockEntry.h"

#pragma pack(push, 1)
struct StockEntryImage {
    uint32_t objectHeader;  // written as it is, ignored on reading
    StockKey key;
    char name[kStockNameSize];
    char pinyin[kStockPinyinSize];
    int32_t previousClose;
    int32_t averageVolume;
};
struct LongStockEntryImage {
    StockEntryImage base;
    char longName[kLongStockNameSize];
};
#pragma pack(pop)
static_assert(sizeof(StockEntryImage) == 52, "stock entry image is 52 bytes");
static_assert(sizeof(LongStockEntryImage) == 84, "long stock entry image is 84 bytes");

// Bytes one entry of market word takes in a market file.
size_t StockEntryImageSize(MarketType word);
// Writes the entry's image (52 or 84 bytes by its kind) to out; returns the bytes written.
size_t WriteStockEntryImage(const StockEntry& entry, uint8_t* out, size_t capacity);
// A fresh entry for market word filled from an image of StockEntryImageSize(word) bytes;
// null when fewer bytes are given.
StockEntry* ReadStockEntryImage(MarketType word, const uint8_t* bytes, size_t length);
