// The answers of the tick list: pushed quotes and ticks append, the tick answers rebuild the
// list, the quote answers of an index refresh its rows of related indexes.
#include <algorithm>
#include "chartlib/objects/ZqView.h"
#include "chartlib/quotepanels/DrawRTickDetail.h"
#include "chartlib/quotepanels/PanelAnswer.h"
#include "chartlib/quotepanels/PanelGlobals.h"
#include "chartlib/settings/HKQuoteDelay.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"

namespace {

// Length of the fixed part of a quote entry, which the market's own block follows.
constexpr int kEntryBase = 192;
constexpr int kShownSnapshotTicks = 18;

TickRecord ReadTick(const uint8_t* at) { return ValueAt<TickRecord>(at, 0); }

// Sets out only when it returns true. Dropping the low four bits compares the markets: 0x1201 and
// 0x120A both give 0x1200 and match, 0x1101 does not. An index without a name is refused.
bool IsNamedIndex(const StockEntry& index, const StockKey& key, const StockEntry** out)
{
    if (!IsIndexMarketType(key.type) || (key.type & 0xFFF0) != (index.key.type & 0xFFF0))
        return false;
    const StockEntry* found = FindStock(&key, false);
    if (found == nullptr || found->name[0] == '\0')
        return false;
    *out = found;
    return true;
}

}  // namespace

// In the groups excluded here a total of 0 doesn't mark an empty tick; TakePushedQuote itself sets
// it to 0 for forex. The stock record must exist, which OnUpdate checks before calling.
bool CDrawRTickDetail::SkipsEmptyTicks() const
{
    const MarketType word = GetStockRecord()->key.type;
    const MarketType group = MarketGroupOf(word);
    return group != kGroupForex && group != kGroupOuter && group != kGroupQuotes7 && !(word >= 0x2300 && word <= 0x230F);
}

// Hands the records to AddTick in packet order, because a trade's volume depends on the one before
// it. The result is the number of rows written.
int CDrawRTickDetail::TakeTicks(const uint8_t* records, int64_t available, int count, int32_t reference,
                                bool skipEmpty, bool quotesOfFirst)
{
    // A negative available counts as 0, and the division leaves out a last record that arrived in
    // part.
    count = static_cast<int>(std::clamp<int64_t>(count, 0, std::max<int64_t>(available, 0) / sizeof(TickRecord)));
    if (count == 0)
        return 0;
    if (quotesOfFirst) {
        // Pushed ticks continue the list, so bid and ask are taken from the first record while
        // lastTotal stays as the base for its volume.
        const TickRecord first = ReadTick(records);
        lastBid = first.bid;
        lastAsk = first.ask;
    }
    int added = 0;
    for (int i = 0; i < count; ++i) {
        const TickRecord tick = ReadTick(records + static_cast<size_t>(i) * sizeof(TickRecord));
        if (skipEmpty && tick.total == 0)
            continue;
        added += AddTick(tick, -1, nullptr, reference, true);
    }
    return added;
}

int CDrawRTickDetail::TakeIndexEntries(const uint8_t* packet, int length, bool pushed)
{
    const StockEntry* mine = GetStockRecord();
    const int count = ValueAt<uint16_t>(packet, 16);
    int64_t at = kAnswerRecordsAt;
    int changed = 0;
    for (int i = 0; i < count; ++i) {
        if (at + static_cast<int64_t>(sizeof(StockKey)) > length)
            break;
        // Entries vary in length, so the size leads to the next one. Stopping below 192 also makes
        // sure that the walk moves forward.
        const int size = GetMarketSpecificPart(packet + at, kEntryBase);
        if (size < kEntryBase || at + size > length)
            break;
        const StockKey key = ValueAt<StockKey>(packet, static_cast<size_t>(at));
        const StockEntry* stock = nullptr;
        const uint8_t* block = packet + at + kEntryBase;
        // The size is tested before the price at 12 is read: an entry of 208 bytes has just the 16
        // needed. A requested answer must hold a price of at least 1, while a pushed one goes on
        // to UpdateIndexRow, which shows the placeholder as its change.
        if (IsNamedIndex(*mine, key, &stock) && size - kEntryBase >= 16 &&
            (pushed || ValueAt<int32_t>(block, 12) >= 1))
            changed |= UpdateIndexRow(block, size - kEntryBase, -1, nullptr, stock);
        at += size;
    }
    return changed;
}

// Makes a tick out of a quote and appends it through the same filters as a trade. The reference of
// 0 makes AddTick choose one itself.
int CDrawRTickDetail::TakePushedQuote(const uint8_t* entry, int entryLength)
{
    const MarketType word = GetStockRecord()->key.type;
    const MarketType group = MarketGroupOf(word);
    const int64_t blockLength = static_cast<int64_t>(entryLength) - kEntryBase;
    const uint8_t* block = entry + kEntryBase;
    TickRecord tick{};
    tick.minute = ValueAt<int16_t>(entry, 8);
    tick.seconds = entry[10];
    int needed = 28;  // through the bid
    // The end of the furthest field read below: the ask at 32 makes 36, at 20 for forex 24, and at
    // 64 for the remaining groups 68.
    if (group == kGroupFutures || group == kGroupOuter || group == kGroupQuotes7)
        needed = 36;
    else if (group == kGroupForex)
        needed = 24;
    else
        needed = 68;
    if (blockLength < needed)
        return 0;
    tick.price = ValueAt<int32_t>(block, 12);
    if (group == kGroupForex) {
        tick.bid = ValueAt<int32_t>(block, 16);
        tick.ask = ValueAt<int32_t>(block, 20);
        tick.total = 0;
    } else {
        tick.total = ValueAt<uint32_t>(block, 16);
        tick.bid = ValueAt<int32_t>(block, 24);
        if (group == kGroupFutures || group == kGroupOuter) {
            tick.ask = ValueAt<int32_t>(block, 32);
            tick.extra = ValueAt<int32_t>(block, 20);
        } else if (group == kGroupQuotes7) {
            tick.ask = ValueAt<int32_t>(block, 32);
        } else {
            tick.ask = ValueAt<int32_t>(block, 64);
            // Read from the fixed part of the entry, unlike the futures value, which comes from
            // the block.
            tick.extra = ValueAt<int32_t>(entry, 8 + 16);
        }
    }
    return AddTick(tick, -1, nullptr, 0, false);
}

void CDrawRTickDetail::AfterAdding(CZqView* pHost, int)
{
    // With first row 10 and 12 in view, a 23rd row lies below the view and the list jumps to its
    // end, even if it had been scrolled up. Otherwise a repaint is enough.
    if (filledRows > firstRow + std::max(rowsPerGroup, 1))
        ScrollToEnd(pHost);
    else
        RepaintTable(pHost);
}

// The pushed types 0x0A01 and 0x0A06 are handled straight from the notice, the others must first
// pass TakePanelAnswer. In history mode 0x0604 is the one type accepted, and outside it that type
// is refused.
int CDrawRTickDetail::OnUpdate(void* pNewData, CZqView* pView)
{
    CZqView* known = pView != nullptr ? pView : host;
    const StockEntry* mine = GetStockRecord();
    PanelAnswer answer;
    if (mine == nullptr || GetMainDataObject(known) == nullptr || ReadPanelNotice(pNewData, &answer) == 0)
        return 0;
    const uint8_t* p = answer.packet;
    const int length = answer.length;
    const bool hongKong = MarketGroupOf(mine->key.type) == kGroupHongKong;
    const bool index = IsIndexMarketType(mine->key.type);
    const bool delayed = hongKong && HKQuoteDelay != 0;
    int changed = 0;
    // Empties the texts but keeps the cells for PrepareRow to reuse. Without one whole record the
    // starting bid and ask are 0. Setting changed makes an answer without ticks still repaint the
    // emptied list.
    auto restart = [&](const uint8_t* records, int64_t available) {
        for (INT_PTR i = 0; i < cellTexts.GetSize(); ++i)
            cellTexts[i].Empty();
        filledRows = 0;
        firstRow = 0;
        indexRowKeys.clear();
        TickRecord first{};
        if (available >= static_cast<int64_t>(sizeof(TickRecord)))
            first = ReadTick(records);
        ResetLast(&first);
        changed = 1;
    };

    if (answer.type == 0x0A01) {
        // Hong Kong is refused here whether delayed or not, while 0x0A06 below refuses it only
        // when delayed.
        if (IsHistoryMode() || hongKong)
            return 0;
        if (index) {
            changed = TakeIndexEntries(p, length, true);
        } else {
            const void* entry = nullptr;
            if (FindOwnRecordRT(p, length, &entry, nullptr, nullptr, nullptr) < 0 || entry == nullptr)
                return 0;
            const auto* at = static_cast<const uint8_t*>(entry);
            changed = TakePushedQuote(at, GetMarketSpecificPart(at, kEntryBase));
        }
        // A hidden list still takes the rows, but is neither scrolled nor repainted.
        if (changed != 0 && IsVisible() != 0)
            AfterAdding(known, 0);
        return changed;
    }
    if (answer.type == 0x0A06) {
        if (IsHistoryMode() || delayed)
            return 0;
        // The scan has checked that the entry's count of records lies inside the packet.
        const int offset = FindOwnRecordD(p, length, nullptr);
        if (offset < 0)
            return 0;
        // The records start right behind the four-byte count at 28.
        const int64_t recordsAt = static_cast<int64_t>(offset) + 32;
        const int count = ValueAt<int32_t>(p, static_cast<size_t>(offset) + 28);
        changed = TakeTicks(p + recordsAt, length - recordsAt, count, 0, SkipsEmptyTicks(), true);
    } else {
        if (TakePanelAnswer(*this, pNewData, known, &answer) == 0)
            return 0;
        switch (answer.type) {
        case 0x0201:
            if (IsHistoryMode() || !index)
                return 0;
            changed = TakeIndexEntries(p, length, false);
            break;
        case 0x0305:
        case 0x0601:
        case 0x0603: {
            if (IsHistoryMode() || delayed)
                return 0;
            // 0x0305 has its count at 152 and its records at 156; for the other two types these
            // are 16 and 20.
            const size_t countAt = answer.type == 0x0305 ? 152 : 16;
            const int64_t recordsAt = static_cast<int64_t>(countAt) + 4;
            if (length < recordsAt)
                return 0;
            const int64_t available = length - recordsAt;
            int count = std::min<int64_t>(ValueAt<uint16_t>(p, countAt), available / sizeof(TickRecord));
            const uint8_t* records = p + recordsAt;
            if (answer.type == 0x0305 && count > kShownSnapshotTicks) {
                // Keeps the last 18: of 30 ticks the first 12 are passed over. The moved pointer
                // also goes to restart, so bid and ask come from the first tick shown.
                records += static_cast<size_t>(count - kShownSnapshotTicks) * sizeof(TickRecord);
                count = kShownSnapshotTicks;
            }
            restart(records, static_cast<int64_t>(count) * sizeof(TickRecord));
            // The last argument is false because restart has already set the quotes.
            TakeTicks(records, static_cast<int64_t>(count) * sizeof(TickRecord), count, 0, SkipsEmptyTicks(), false);
            // A rebuilt list goes straight to its newest row, and the return bypasses AfterAdding.
            ScrollToEnd(known);
            return 1;
        }
        case 0x0604: {
            if (!IsHistoryMode() || length < kAnswerRecordsAt)
                return 0;
            const int64_t available = length - kAnswerRecordsAt;
            const int count = ValueAt<uint16_t>(p, 16);
            restart(p + kAnswerRecordsAt, available);
            // Past days are measured against HistoryPrevClose. The result can be ignored, since
            // restart has set changed.
            TakeTicks(p + kAnswerRecordsAt, available, count, HistoryPrevClose, false, false);
            break;
        }
        default: return 0;
        }
    }
    if (changed != 0)
        AfterAdding(known, 0);
    return changed;
}
