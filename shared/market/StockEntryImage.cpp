#include "shared/market/StockEntryImage.h"
#include <cstring>
#include "shared/market/LongStockEntry.h"

size_t StockEntryImageSize(MarketType word)
{
    return MarketOf(word) == kMarketLongNames ? sizeof(LongStockEntryImage) : sizeof(StockEntryImage);
}

size_t WriteStockEntryImage(const StockEntry& entry, uint8_t* out, size_t capacity)
{
    const auto* longEntry = dynamic_cast<const LongStockEntry*>(&entry);
    const size_t size = longEntry ? sizeof(LongStockEntryImage) : sizeof(StockEntryImage);
    if (!out || capacity < size)
        return 0;
    LongStockEntryImage image{};
    image.base.objectHeader = 0;  // no 32-bit object header exists in this build
    image.base.key = entry.key;
    std::memcpy(image.base.name, entry.name, sizeof(image.base.name));
    std::memcpy(image.base.pinyin, entry.pinyin, sizeof(image.base.pinyin));
    image.base.previousClose = entry.previousClose;
    image.base.averageVolume = entry.averageVolume;
    if (longEntry)
        std::memcpy(image.longName, longEntry->longName, sizeof(image.longName));
    std::memcpy(out, &image, size);
    return size;
}

StockEntry* ReadStockEntryImage(MarketType word, const uint8_t* bytes, size_t length)
{
    const size_t size = StockEntryImageSize(word);
    if (!bytes || length < size)
        return nullptr;
    LongStockEntryImage image{};
    std::memcpy(&image, bytes, size);
    // The header is never taken from the file: a fresh entry is filled field by field.
    StockEntry* entry = NewStockEntry(word);
    entry->key = image.base.key;
    std::memcpy(entry->name, image.base.name, sizeof(entry->name));
    std::memcpy(entry->pinyin, image.base.pinyin, sizeof(entry->pinyin));
    entry->previousClose = image.base.previousClose;
    entry->averageVolume = image.base.averageVolume;
    if (auto* longEntry = dynamic_cast<LongStockEntry*>(entry))
        std::memcpy(longEntry->longName, image.longName, sizeof(longEntry->longName));
    return entry;
}
