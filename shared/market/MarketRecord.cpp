/*
 * Reads and writes market records as packed bytes. ReadMarketRecordView checks both counts against
 * the bytes at hand and stores pointers into them, after which Category and Stock copy single
 * items out on request. The view owns nothing, so the received buffer must outlive it.
 * AppendMarketRecord writes the same layout in the same order, so a change to one side needs the
 * other changed too.
 */
#include "shared/market/MarketRecord.h"
#include <cstring>

MarketCategory MarketRecordView::Category(int k) const
{
    // An index out of range gives an all-zero category. memcpy is used because the bytes may be
    // unaligned for the struct.
    MarketCategory category{};
    if (categories && k >= 0 && k < categoryCount)
        std::memcpy(&category, categories + 80u * static_cast<size_t>(k), sizeof(category));
    return category;
}

InitStockRecord MarketRecordView::Stock(int i) const
{
    InitStockRecord stock{};
    if (stocks && i >= 0 && i < stockCount)
        std::memcpy(&stock, stocks + sizeof(InitStockRecord) * static_cast<size_t>(i), sizeof(stock));
    return stock;
}

bool ReadMarketRecordView(const void* bytes, size_t available, MarketRecordView& out)
{
    // Reset first, so a refused record leaves an empty view and no pointers from an earlier use.
    out = MarketRecordView{};
    const auto* at = static_cast<const uint8_t*>(bytes);
    if (!at || available < sizeof(MarketRecordHead))
        return false;
    MarketRecordHead head{};
    std::memcpy(&head, at, sizeof(head));
    const int c = head.categoryCount;
    if (c < 0)
        return false;
    // The stock count sits behind the variable-length categories, so its own bytes are checked
    // before it is read. With c = 2 it is at 32 + 160 = 192 and the stocks start at 196; with s =
    // 3 the record takes 292 bytes.
    const size_t countAt = sizeof(MarketRecordHead) + 80u * static_cast<size_t>(c);
    if (available < countAt + sizeof(MarketRecordStockCount))
        return false;
    MarketRecordStockCount count{};
    std::memcpy(&count, at + countAt, sizeof(count));
    const int s = count.stockCount;
    if (s < 0 || available < MarketRecordSize(c, s))
        return false;
    out.bytes = at;
    out.size = MarketRecordSize(c, s);
    out.head = head;
    out.categoryCount = c;
    out.categories = at + sizeof(MarketRecordHead);
    out.stockCount = s;
    out.stocks = at + countAt + sizeof(MarketRecordStockCount);
    return true;
}

void AppendMarketRecord(std::vector<uint8_t>& out, const MarketRecordHead& head, const MarketCategory* categories,
                        int categoryCount, const InitStockRecord* stocks, int stockCount)
{
    const auto append = [&out](const void* data, size_t size) {
        const auto* begin = static_cast<const uint8_t*>(data);
        out.insert(out.end(), begin, begin + size);
    };
    // The categoryCount argument replaces the one in head, so the count written matches the
    // categories that follow. Both counts must fit in 16 bits.
    MarketRecordHead written = head;
    written.categoryCount = static_cast<int16_t>(categoryCount);
    append(&written, sizeof(written));
    for (int k = 0; k < categoryCount; ++k)
        append(&categories[k], sizeof(MarketCategory));
    const MarketRecordStockCount count{static_cast<int16_t>(stockCount), 0};
    append(&count, sizeof(count));
    for (int i = 0; i < stockCount; ++i)
        append(&stocks[i], sizeof(InitStockRecord));
}
