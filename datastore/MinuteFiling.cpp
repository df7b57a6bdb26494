#include "datastore/MinuteFiling.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "datastore/IntradayStore.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/QuoteSize.h"
#include "datastore/ReceivedDataFiling.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr int kIndexPartSize = 80;
constexpr int kDefaultMinuteRecords = 241;
constexpr int kMaxDayMinutes = 1440;

// Where the items of an answer type lie and which words of a minute record each fills.
struct MinuteLayout {
    uint16_t type;
    size_t countAt;
    size_t itemsAt;
    size_t itemSize;
    // (byte offset in the minute record, bytes) of each field of an item, in item order.
    struct Field {
        uint8_t offset;
        uint8_t size;
    } fields[5];
    int fieldCount;
    bool indexPart;  // 80 bytes from +16 go to the quote record first
};

const MinuteLayout kLayouts[] = {
    {0x0301, 16, 312, 8, {{0, 4}, {4, 4}}, 2, false},
    {0x0302, 16, 312, 8, {{0, 4}, {4, 4}}, 2, false},
    {0x0303, 16, 20, 8, {{12, 4}, {16, 4}}, 2, false},
    {0x060B, 16, 20, 4, {{20, 4}}, 1, false},
    {0x0702, 96, 100, 16, {{0, 4}, {4, 4}, {24, 2}, {26, 2}, {28, 2}}, 5, true},
    {0x0705, 96, 100, 16, {{0, 4}, {4, 4}, {24, 2}, {26, 2}, {28, 2}}, 5, true},
    {0x0703, 96, 100, 8, {{0, 4}, {4, 4}}, 2, true},
    {0x0704, 96, 100, 12, {{0, 4}, {4, 4}, {32, 4}}, 3, true},
    {0x0706, 96, 100, 16, {{0, 4}, {4, 4}, {12, 4}, {16, 4}}, 4, true},
};

const MinuteLayout* LayoutOf(uint16_t type)
{
    for (const MinuteLayout& layout : kLayouts)
        if (layout.type == type)
            return &layout;
    return nullptr;
}

const uint8_t* Bytes(const void* packet)
{
    return static_cast<const uint8_t*>(packet);
}

void FileTickHead(const StockKey& key, const void* packet, int length)
{
    if (!FitsIn(length, 16, 4))
        return;
    const int32_t count = ValueAt<int32_t>(packet, 16);
    if (count >= 1 && RecordsFit(length, 20, count, kTickRecordSize))
        WriteMinuteArea(key, nullptr, nullptr, Bytes(packet) + 20, count, nullptr, 0);
}

}  // namespace

int MinuteAreaRecords(MarketType word)
{
    const MarketCategory* category = GetMarketCategory(word);
    const int minutes = category ? std::min<int>(category->totalTradeMinutes, kMaxDayMinutes) : 0;
    return minutes > kDefaultMinuteRecords ? minutes + 1 : kDefaultMinuteRecords;
}

void FileMinuteAnswer(const void* packet, int length)
{
    StockEntry* stock = FindAnswerStock(packet, length);
    if (stock == nullptr)
        return;
    const StockKey key = stock->key;
    const uint16_t type = ValueAt<uint16_t>(packet, 0);
    if (type == 0x0603) {
        FileTickHead(key, packet, length);
        return;
    }
    const MinuteLayout* layout = LayoutOf(type);
    if (layout == nullptr || !FitsIn(length, layout->countAt, 2))
        return;
    const int count = ValueAt<uint16_t>(packet, layout->countAt);
    if (count < 1 || !RecordsFit(length, layout->itemsAt, count, layout->itemSize))
        return;
    const uint8_t* marketPart = nullptr;
    const uint8_t* commonPart = nullptr;
    if (layout->indexPart) {
        WriteIntradayRecord(key, Bytes(packet) + 16, 24, kIndexPartSize);
    } else if (type == 0x0301 || type == 0x0302) {
        if (!FitsIn(length, 200, static_cast<size_t>(QuoteSizeOf(key.type))))
            return;
        commonPart = Bytes(packet) + 176;
        marketPart = Bytes(packet) + 200;
    }
    std::vector<uint8_t> block;
    int stored = 0;
    const uint8_t* storedMinutes = ReadMinuteData(key, block, stored);
    std::vector<uint8_t> records(static_cast<size_t>(count) * kMinuteRecordSize, 0);
    for (int j = 0; j < count; ++j) {
        uint8_t* record = records.data() + static_cast<size_t>(j) * kMinuteRecordSize;
        if (storedMinutes != nullptr && j < stored)
            std::memcpy(record, storedMinutes + static_cast<size_t>(j) * kMinuteRecordSize, kMinuteRecordSize);
        const uint8_t* item = Bytes(packet) + layout->itemsAt + static_cast<size_t>(j) * layout->itemSize;
        for (int f = 0; f < layout->fieldCount; ++f) {
            std::memcpy(record + layout->fields[f].offset, item, layout->fields[f].size);
            item += layout->fields[f].size;
        }
    }
    WriteMinuteArea(key, marketPart, commonPart, nullptr, 0, records.data(), count);
}

int WriteMinuteArea(const StockKey& key, const void* marketPart, const void* commonPart, const void* ticks,
                    int tickCount, const void* minutes, int minuteCount)
{
    IntradayStore* store = GetMarketIntradayStore(key);
    if (store == nullptr || store->FindIndexEntry(key) == nullptr)
        return 0;
    if (marketPart != nullptr) {
        const int part = QuoteSizeOf(key.type);
        uint8_t record[24 + 270] = {};
        if (commonPart != nullptr) {
            // Side by side in the record: one write.
            std::memcpy(record, commonPart, 24);
            std::memcpy(record + 24, marketPart, static_cast<size_t>(part));
            WriteIntradayRecord(key, record, 0, 24 + part);
        } else if (part > 0) {
            WriteIntradayRecord(key, marketPart, 24, part);
        }
    }
    const bool withTicks = ticks != nullptr && tickCount > 0;
    if (!withTicks && (minutes == nullptr || minuteCount < 1))
        return 0;
    const int areaRecords = MinuteAreaRecords(key.type);
    const int blockSize = kTickHeadSize + areaRecords * kMinuteRecordSize;
    std::vector<uint8_t> area(static_cast<size_t>(blockSize), 0);
    int used = kTickHeadSize;
    if (withTicks) {
        const int kept = std::min(tickCount, kMaxTicksKept);
        const auto* from = static_cast<const uint8_t*>(ticks) + static_cast<size_t>(tickCount - kept) * kTickRecordSize;
        std::memcpy(area.data(), from, static_cast<size_t>(kept) * kTickRecordSize);
    } else {
        const int kept = std::min(minuteCount, areaRecords);
        std::memcpy(area.data() + kTickHeadSize, minutes, static_cast<size_t>(kept) * kMinuteRecordSize);
        used += kept * kMinuteRecordSize;
    }
    return store->WriteDataBlock(key, area.data(), used, blockSize);
}
