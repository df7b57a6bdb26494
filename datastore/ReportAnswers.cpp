// The quote list (0x0201), the masked quote list (0x0202) and the sorted report (0x0203),
// answered from the intraday stores.
#include <algorithm>
#include <cstring>
#include <vector>
#include "datastore/AnswerHeader.h"
#include "datastore/IntradayStore.h"
#include "datastore/LocalDataSource.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/QuoteSize.h"
#include "datastore/ReportGathering.h"
#include "datastore/ReportSort.h"
#include "shared/market/FixedText.h"
#include "shared/market/MarketTables.h"

namespace {

constexpr size_t kListEntryRoom = 456;     // the room one quote-list entry is given
constexpr size_t kEntryStateOffset = 8;    // minute state in an entry
constexpr size_t kEntryQuoteOffset = 192;  // quote in an entry
constexpr size_t kMaxReportRows = 65535;   // rows are ordered by 16-bit indexes

// The keys of an explicit list: at most those whose 8 bytes lie inside the request.
std::vector<StockKey> ListKeys(const uint8_t* packet, int length, size_t listOffset, int64_t declared)
{
    std::vector<StockKey> keys;
    if (declared <= 0 || !FitsIn(length, listOffset, 0))
        return keys;
    const int64_t room = (length - static_cast<int64_t>(listOffset)) / static_cast<int64_t>(sizeof(StockKey));
    keys.resize(static_cast<size_t>(std::min(declared, room)));
    if (!keys.empty())
        std::memcpy(keys.data(), packet + listOffset, keys.size() * sizeof(StockKey));
    return keys;
}

constexpr size_t kBlockNameRoom = 64;

// The keys a request selects: its explicit list, or for the block selector the block's
// members (named 4 bytes into the list area), which are then taken as an explicit list.
std::vector<StockKey> SelectedKeys(const uint8_t* packet, int length, size_t listOffset, int64_t declared,
                                   uint16_t& selector)
{
    if (selector != kSelectBlock)
        return ListKeys(packet, length, listOffset, declared);
    selector = kSelectExplicitList;
    const size_t nameAt = listOffset + 4;
    if (!FitsIn(length, nameAt, 1))
        return {};
    const size_t room = std::min(static_cast<size_t>(length) - nameAt, kBlockNameRoom);
    return ReadBlockStocks(FixedFieldText(reinterpret_cast<const char*>(packet) + nameAt, room));
}

// Writes the entry of a stock found in its store: key, minute state, quote part.
void PutListEntry(uint8_t* entry, const StockKey& key, const void* state, const void* quote, size_t quoteSize)
{
    std::memcpy(entry, &key, sizeof(key));
    std::memcpy(entry + kEntryStateOffset, state, sizeof(MinuteState));
    std::memcpy(entry + kEntryQuoteOffset, quote, quoteSize);
}

}  // namespace

void LocalDataSource::AnswerQuoteList(const void* packet, int length)
{
    const auto* bytes = static_cast<const uint8_t*>(packet);
    const int count = PacketCount(packet);
    if (count <= 0 || !FitsIn(length, 20, static_cast<size_t>(count) * sizeof(StockKey)))
        return;
    std::vector<uint8_t> answer((static_cast<size_t>(count) + 1) * kListEntryRoom + 20, 0);
    CopyAnswerHeader(answer.data(), packet);
    PutValue<int16_t>(answer.data(), 16, static_cast<int16_t>(count));
    size_t position = 20;
    uint8_t record[kFenRecordSize];
    for (int i = 0; i < count; ++i) {
        const StockKey key = ValueAt<StockKey>(bytes, 20 + static_cast<size_t>(i) * sizeof(StockKey));
        uint8_t* entry = answer.data() + position;
        std::memcpy(entry, &key, sizeof(key));
        IntradayStore* store = GetIntradayStore(GetMarketInfo(key.type));
        if (!IsStoreOpen(store))
            continue;  // the next stock takes this place
        const size_t quoteSize = static_cast<size_t>(QuoteSizeOf(key.type));
        if (store->ReadRecord(key, record, sizeof(record)))
            PutListEntry(entry, key, record + kMinuteStateOffset, record + kQuoteOffset, quoteSize);
        if (quoteSize > 0)
            position += quoteSize + kEntryQuoteOffset;
    }
    PostAnswer(answer.data(), static_cast<int>(answer.size()));
}

void LocalDataSource::AnswerMaskedQuotes(const void* packet, int length)
{
    const auto* bytes = static_cast<const uint8_t*>(packet);
    if (!RequestHasData(packet, 20, 0) || !FitsIn(length, 20, 12))
        return;
    const uint32_t maskA = ValueAt<uint32_t>(bytes, 20);
    const uint32_t maskB = ValueAt<uint32_t>(bytes, 24);
    uint16_t selector = ValueAt<uint16_t>(bytes, 28);
    const std::vector<StockKey> keys = SelectedKeys(bytes, length, 32, ValueAt<int16_t>(bytes, 30), selector);
    const GatheredRows gathered =
        GatherReportRows(selector, -1, keys.data(), static_cast<int>(keys.size()), kFenMaxEntries * 2);
    if (gathered.size() == 0)
        return;
    const size_t stride = static_cast<size_t>(MaskedStockSize(maskA, maskB));
    const size_t dataLength = stride * gathered.size();
    std::vector<uint8_t> answer(28 + dataLength, 0);
    CopyAnswerHeader(answer.data(), packet);
    PutValue(answer.data(), 16, maskA);
    PutValue(answer.data(), 20, maskB);
    PutValue(answer.data(), 24, static_cast<int32_t>(dataLength));
    for (size_t i = 0; i < gathered.size(); ++i) {
        uint8_t* entry = answer.data() + 28 + i * stride;
        std::memcpy(entry, &gathered.rows[i].key, sizeof(StockKey));
        SelectQuoteFields(entry + sizeof(StockKey), gathered.rows[i], gathered.states[i], maskA, maskB);
    }
    PostAnswer(answer.data(), static_cast<int>(answer.size()));
}

void LocalDataSource::AnswerSortedReport(const void* packet, int length)
{
    const auto* bytes = static_cast<const uint8_t*>(packet);
    if (!RequestHasData(packet, 24, 0) || !FitsIn(length, 20, 16))
        return;
    uint16_t selector = ValueAt<uint16_t>(bytes, 20);
    const int firstRow = ValueAt<int16_t>(bytes, 22);
    const int rowCount = ValueAt<int16_t>(bytes, 24);
    const bool descending = bytes[26] != 0;
    const int columnId = ValueAt<int32_t>(bytes, 28);
    if (firstRow < 0 || rowCount <= 0)
        return;
    const std::vector<StockKey> keys = SelectedKeys(bytes, length, 36, ValueAt<int32_t>(bytes, 32), selector);
    const GatheredRows gathered =
        GatherReportRows(selector, columnId, keys.data(), static_cast<int>(keys.size()), kMaxReportRows);
    const int rows = static_cast<int>(gathered.size());
    if (rows == 0)
        return;
    const int end = std::min(firstRow + rowCount, rows);
    const int n = end - firstRow;
    // The requester reads the number of rows sent back from its own request.
    PutValue<int16_t>(const_cast<void*>(packet), 24, static_cast<int16_t>(n));
    if (n <= 0)
        return;

    const int32_t defaultValue = descending ? kSortDefaultDescending : kSortDefaultAscending;
    std::vector<int32_t> values(static_cast<size_t>(rows));
    if (!GetReportSortValues(columnId, 0, rows, selector, gathered.rows.data(), values.data(), keys.data(),
                             defaultValue))
        return;
    std::vector<uint16_t> order(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        order[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
    if (descending)
        SortRowsDescending(0, rows - 1, order.data(), values.data());
    else
        SortRowsAscending(0, rows - 1, order.data(), values.data());
    const int valued = static_cast<int>(std::count_if(values.begin(), values.end(),
                                                      [&](int32_t v) { return v != defaultValue; }));

    std::vector<uint8_t> answer(static_cast<size_t>(n) * kListEntryRoom + 476, 0);
    CopyAnswerHeader(answer.data(), packet);
    PutValue<int16_t>(answer.data(), 16, static_cast<int16_t>(n));
    std::memcpy(answer.data() + 8, &gathered.rows[0].key, sizeof(StockKey));
    size_t position = 20;
    uint8_t record[kFenRecordSize];
    for (int p = firstRow; p < end; ++p) {
        const ReportRow& row = gathered.rows[order[static_cast<size_t>(p)]];
        uint8_t* entry = answer.data() + position;
        std::memcpy(entry, &row.key, sizeof(StockKey));
        const size_t quoteSize = std::min<size_t>(static_cast<size_t>(QuoteSizeOf(row.key.type)), sizeof(row.quote));
        if (p < valued) {
            IntradayStore* store = GetIntradayStore(GetMarketInfo(row.key.type));
            MinuteState state{};
            if (IsStoreOpen(store) && store->ReadRecord(row.key, record, sizeof(record)))
                std::memcpy(state.data(), record + kMinuteStateOffset, sizeof(state));
            PutListEntry(entry, row.key, state.data(), row.quote, quoteSize);
        }
        position += quoteSize + kEntryQuoteOffset;
    }
    PostAnswer(answer.data(), static_cast<int>(answer.size()));
}
