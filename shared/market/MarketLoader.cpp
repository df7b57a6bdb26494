/*
 * Turns a received market record into a market object and brings it into the market tables.
 * LoadMarketRecord runs the chain: a view over the bytes, a private market built from it, and then
 * the step that applies it. Building only reads the tables, under the read lock; changes happen
 * when the result is applied, either as a swap of the whole market or as a copy of the block
 * alone. AddVirtualCategories is separate and writes six fixed categories into the Shanghai
 * market's block.
 */
#include "shared/market/MarketLoader.h"
#include <cstring>
#include "shared/market/FixedText.h"
#include "shared/market/LongStockEntry.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketTablesLock.h"
#include "shared/market/PinyinTable.h"
#include "shared/market/RestrictedMarkets.h"
#include "shared/market/RunLog.h"

namespace {
constexpr int kNameTableTextLimit = 19;
constexpr int kNameTableKeep = 18;

// The slot's text (at most 19 bytes) trimmed on both sides, stored back cut to 18 bytes
// without splitting a double-byte character; an empty result leaves the slot.
void TrimNameSlot(char (&slot)[kCategoryNameSize])
{
    CString text = FixedFieldText(slot, kNameTableTextLimit);
    text.Trim();
    if (text.IsEmpty())
        return;
    int keep = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.GetString());
    while (keep < text.GetLength()) {
        // A byte with the high bit set starts a two-byte character unless it is the last byte.
        // After 17 single bytes such a character would end at 19, beyond 18, so the name is cut to
        // 17 bytes.
        const int width = (bytes[keep] & 0x80) && keep + 1 < text.GetLength() ? 2 : 1;
        if (keep + width > kNameTableKeep)
            break;
        keep += width;
    }
    std::memset(slot, 0, sizeof(slot));
    std::memcpy(slot, text.GetString(), static_cast<size_t>(keep));
}

void FillEntry(StockEntry& entry, const InitStockRecord& stock, bool withAverageVolume)
{
    entry.key = stock.key;
    std::memset(entry.name, 0, sizeof(entry.name));
    const void* zero = std::memchr(stock.name, 0, sizeof(stock.name));
    // A name that fills its whole field has no terminating zero, so the length is limited to the
    // field.
    const size_t length = zero ? static_cast<const char*>(zero) - stock.name : sizeof(stock.name);
    std::memcpy(entry.name, stock.name, length);
    // Works on entry.name, so the name has to be copied first.
    BuildPinyinInitials(entry.name, entry.pinyin, kStockNameSize);
    entry.previousClose = stock.previousClose;
    entry.averageVolume = withAverageVolume ? stock.averageVolume : 0;
    // The entry is blanked but stays in the list, because the categories address stocks by
    // position and removing one would shift all that follow.
    if (IsListedMarketType(entry.key.type)) {
        entry.key.Clear();
        std::memset(entry.name, 0, sizeof(entry.name));
    }
}

// The record carries no long name: a long entry keeps the one its stock has in the tables.
void KeepLongName(StockEntry* entry, const MarketInfo* current)
{
    // Null for a short entry, which has no long name to keep.
    auto* longEntry = dynamic_cast<LongStockEntry*>(entry);
    if (!longEntry || !current || entry->key.code[0] == 0)
        return;
    const int position = current->FindStockIndex(entry->GetCode(), 0, kSearchCode);
    // A code that is not found gives position -1, for which GetStock returns null, and the cast of
    // null is null again.
    const auto* old = dynamic_cast<const LongStockEntry*>(current->GetStock(position));
    // The search compares lower-cased codes only, so the full key decides whether it is the same
    // stock.
    if (old && old->key == entry->key)
        std::memcpy(longEntry->longName, old->longName, sizeof(longEntry->longName));
}

// The total the categories claim, or 0 when the block is not one to apply.
int ValidatedTotal(const MarketRecordView& record)
{
    // A throwaway market receives the header, so the checks see the values just as
    // CopyMarketHeader would store them.
    auto scratch = std::make_unique<MarketInfo>();
    CopyMarketHeader(scratch.get(), record);
    const MarketBlock& block = scratch->block;
    // CopyMarketHeader cuts the count to kMaxMarketCategories, so a record that sends too many
    // arrives here with exactly that number and is refused.
    if (block.tradingDate <= 0 || block.categoryCount <= 0 || block.categoryCount >= kMaxMarketCategories)
        return 0;
    const MarketCategory& last = block.categories[block.categoryCount - 1];
    // Takes the last category as the end of the stock list: first index 120 with 30 stocks gives
    // 150.
    const int total = last.firstIndex + last.stockCount;
    return total > 0 ? total : 0;
}
}  // namespace

int CopyMarketHeader(MarketInfo* market, const MarketRecordView& record)
{
    // The result is the header's size in the record, computed from the count as sent and not from
    // the limited one: 3 categories give 32 + 240 = 272. With a null market only this size is
    // returned.
    const int sent = record.categoryCount;
    if (!market)
        return 32 + 80 * sent;
    MarketBlock& block = market->block;
    std::memcpy(block.name, record.head.name, sizeof(block.name));
    block.type = record.head.type;
    block.tradingDate = record.head.tradingDate;
    block.checkWord = record.head.checkWord;
    const int c = sent < kMaxMarketCategories ? sent : kMaxMarketCategories;
    block.categoryCount = static_cast<int16_t>(c);
    for (int k = 0; k < c; ++k) {
        block.categories[k] = record.Category(k);
        // The names get a table of their own, so BuildMarketRecord can trim them there while the
        // name inside the category stays as sent.
        std::memcpy(block.categoryNames[k], block.categories[k].name, kCategoryNameSize);
    }
    return 32 + 80 * sent;
}

BuiltMarket BuildMarketRecord(const MarketRecordView& record, int stockCount, bool withAverageVolume)
{
    // Returned without a market, this signals failure, and ApplyBuiltMarket answers it with null.
    BuiltMarket built;
    if (!record.bytes)
        return built;
    auto market = std::make_unique<MarketInfo>();
    MarketTablesLock::ReadGuard guard;  // the current market is read, never changed
    const MarketInfo* current = FindMarketInfo(MarketOf(record.head.type));
    if (current) {
        market->marketWord = current->marketWord;
        // Starts from the current block so that fields CopyMarketHeader does not write, such as
        // the command numbers, carry over.
        std::memcpy(&market->block, &current->block, sizeof(market->block));
    } else {
        market->marketWord = record.head.type;
    }
    if (market->marketWord == 0) {
        CString text;
        text.Format("服务器端无效的市场类别%s！", "");
        WriteErrorLog("ReDadov", ".\\StockManager", __LINE__, text);
        return built;
    }
    const int total = ValidatedTotal(record);
    if (total <= 0)
        return built;
    CopyMarketHeader(market.get(), record);
    for (auto& slot : market->block.categoryNames)
        TrimNameSlot(slot);

    // The smallest of three counts wins: 100 asked for, 80 by the categories and 60 in the record
    // give 60, so no stock beyond the record's own count is read.
    int n = stockCount < total ? stockCount : total;
    n = n < record.stockCount ? n : record.stockCount;
    if (n <= 0) {
        // Without stocks only the block is to be applied, and a market already in the tables keeps
        // its list.
        built.headerOnly = true;
        built.market = std::move(market);
        return built;
    }
    if (!market->ResizeStocks(n))
        return built;
    for (int i = 0; i < n; ++i) {
        StockEntry* entry = market->GetStock(i);
        // The order matters: KeepLongName looks for the key that FillEntry sets, and the index
        // takes the finished name and pinyin.
        FillEntry(*entry, record.Stock(i), withAverageVolume);
        KeepLongName(entry, current);
        market->IndexStock(entry->GetCode(), entry->GetName(), FixedFieldText(entry->pinyin, kStockPinyinSize),
                           static_cast<int16_t>(i));
    }
    built.market = std::move(market);
    return built;
}

MarketInfo* ApplyBuiltMarket(BuiltMarket built)
{
    if (!built.market)
        return nullptr;
    if (!built.headerOnly)
        return SwapInMarket(built.market.release());
    MarketTablesLock::WriteGuard guard;
    MarketInfo* target = FindMarketInfo(built.market->marketWord);
    // The words are compared exactly, so a market found under a different word is not overwritten.
    // Copying only the block leaves the object, its list and its indexes in place.
    if (target && target->marketWord == built.market->marketWord) {
        std::memcpy(&target->block, &built.market->block, sizeof(target->block));
        NoteMarketTablesChanged();  // the categories' ranges may have moved
        return target;
    }
    return SwapInMarket(built.market.release());  // a new market, without stocks
}

int LoadMarketRecord(const void* record, size_t available, int stockCount, MarketInfo** out, void* /*ignored*/,
                     bool withAverageVolume)
{
    MarketRecordView view;
    if (!ReadMarketRecordView(record, available, view))
        return 0;
    // The read guard of the build step is gone before the apply step begins, so the write lock is
    // not requested while this call still holds the read lock.
    MarketInfo* applied = ApplyBuiltMarket(BuildMarketRecord(view, stockCount, withAverageVolume));
    if (!applied)
        return 0;
    // On failure the caller's pointer is left as it was.
    if (out)
        *out = applied;
    return 1;
}

int AddVirtualCategories(MarketType word)
{
    static const MarketType kWords[] = {0x1140, 0x1141, 0x1142, 0x1143, 0x1144, 0x114A};
    static const char* const kNames[] = {"所有指数", "所有A股", "所有B股", "所有债券", "所有基金 ", "所有权证 "};
    // The six entries take slots 30 to 35. categoryCount is not raised for them, so a walk limited
    // by that count reaches them only if it is itself above 30.
    constexpr int kFirstSlot = 30;
    if (word != kVirtualCategoryFirst)
        return 0;
    MarketTablesLock::WriteGuard guard;
    MarketInfo* market = FindMarketInfo(kMarketShanghai);
    if (!market || !market->stocks)
        return 0;
    const int base = GetGroupCommandBase(kGroupShSz);
    for (int k = 0; k < 6; ++k) {
        MarketBlock& block = market->block;
        block.categories[kFirstSlot + k].type = kWords[k];
        SetFixedField(block.categoryNames[kFirstSlot + k], kCategoryNameSize, kNames[k], std::strlen(kNames[k]));
        // Commands run from base + 70 to base + 75 in slot order: k = 2 fills slot 32 with type
        // 0x1142 and command base + 72.
        block.commandNumbers[kFirstSlot + k] = base + 70 + k;
    }
    return 1;
}
