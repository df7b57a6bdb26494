// The index overview (0x0101), trends (0x0301 to 0x0303), minute volumes (0x060B), minute
// detail (0x0702 to 0x0706) and the tick head (0x0603), answered from the intraday stores.
#include <algorithm>
#include <cstring>
#include <vector>
#include "datastore/AnswerHeader.h"
#include "datastore/IntradayStore.h"
#include "datastore/LocalDataSource.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/MarketTables.h"

namespace {

constexpr int kMaxTickHead = kTickHeadSize / kTickRecordSize;  // 18

// A stock's valid data block and its record, through its market's store.
struct StoredDay {
    std::vector<uint8_t> block;
    uint8_t record[kFenRecordSize] = {};
    int minutes = 0;
    const uint8_t* Minute(int i) const { return block.data() + kTickHeadSize + static_cast<size_t>(i) * kMinuteRecordSize; }
    const uint8_t* State() const { return record + kMinuteStateOffset; }
    const uint8_t* Quote() const { return record + kQuoteOffset; }
};

// Fills both the block and the record in one store call. A block holding just the tick area
// succeeds with zero minutes, and a shorter one fails.
bool ReadStoredDay(const StockKey& key, StoredDay& day)
{
    IntradayStore* store = GetIntradayStore(GetMarketInfo(key.type));
    if (!IsStoreOpen(store))
        return false;
    day.block = store->ReadDataBlock(key, day.record, sizeof(day.record));
    if (day.block.size() < static_cast<size_t>(kTickHeadSize))
        return false;
    // The division drops an incomplete minute record at the end, so each counted minute can be
    // read in full.
    day.minutes = static_cast<int>((day.block.size() - kTickHeadSize) / kMinuteRecordSize);
    return true;
}

// The stock of a one-key request (at offset 20), when the request holds it.
bool RequestedStock(const void* packet, int length, StockKey& key)
{
    const int count = PacketCount(packet);
    // A negative count must have a magnitude of at least 8: -8 passes and -7 is refused. Counts
    // from zero up pass, and the length check then makes sure that the key lies inside the packet.
    if ((count < 0 && -count < 8) || !FitsIn(length, 20, sizeof(StockKey)))
        return false;
    key = ValueAt<StockKey>(packet, 20);
    return true;
}

// Packs 4-byte words from scattered offsets one after another: {12, 16} puts the word at 12 into
// bytes 0 to 3 and the word at 16 into bytes 4 to 7. The target needs four bytes per offset.
void CopyWords(uint8_t* to, const uint8_t* from, std::initializer_list<size_t> offsets)
{
    for (const size_t offset : offsets) {
        std::memcpy(to, from + offset, 4);
        to += 4;
    }
}

}  // namespace

void LocalDataSource::AnswerIndexOverview(const void* packet)
{
    if (PacketType(packet) != 0x0101)
        return;
    struct Index {
        const char* code;
        MarketType market;
    };
    static const Index kIndexes[] = {{"1A0001", 0x1100}, {"2A01", 0x1200}};
    // A head of 20 bytes and two entries of 32 make 84. The buffer starts zeroed, so an entry that
    // is not filled goes out as zeros.
    std::vector<uint8_t> answer(84, 0);
    PutValue<uint16_t>(answer.data(), 0, 0x0A02);
    PutValue<int16_t>(answer.data(), 16, 2);
    size_t position = 20;
    uint8_t record[kFenRecordSize];
    for (const Index& index : kIndexes) {
        MarketInfo* market = GetMarketInfo(index.market);
        // A missing market ends the request without an answer, while a missing stock, closed store
        // or unread record below merely skips that index.
        if (market == nullptr)
            return;
        const StockEntry* stock = FindStockByCode(index.code, index.market, kSearchCode | kSearchNoFallback, false);
        if (stock == nullptr)
            continue;
        IntradayStore* store = GetIntradayStore(market);
        if (!IsStoreOpen(store) || !store->ReadRecord(stock->key, record, sizeof(record)))
            continue;
        uint8_t* entry = answer.data() + position;
        std::memcpy(entry, &stock->key, sizeof(StockKey));
        CopyWords(entry + 8, record, {52, 56, 60});
        // The key and three words fill the entry up to byte 20; six 2-byte values then go to 20,
        // 22 and so on to 30, which ends it at 32.
        size_t at = 20;
        for (const size_t offset : {64, 66, 82, 84, 86, 98}) {
            std::memcpy(entry + at, record + offset, 2);
            at += 2;
        }
        // Advances after a filled entry, so when the first index is skipped the second takes its
        // place. The count at offset 16 stays 2.
        position += 32;
    }
    PostAnswer(answer.data(), static_cast<int>(answer.size()));
}

void LocalDataSource::AnswerTrend(const void* packet, int length)
{
    const uint16_t type = PacketType(packet);
    StockKey key;
    StoredDay day;
    if (!RequestedStock(packet, length, key) || !ReadStoredDay(key, day))
        return;
    const int minutes = day.minutes;
    const size_t entrySize = type == 0x060B ? 4 : 8;
    // Types 0x0301 and 0x0302 carry a longer head: 24 bytes of state at 176 reach 200, and 112
    // bytes of quote reach 312, where the entries begin. The others begin right after 20 bytes.
    // With 240 minutes, 0x0303 takes 20 + 8 * 240 = 1940 bytes and 0x060B takes 980.
    const size_t first = (type == 0x0301 || type == 0x0302) ? 312 : 20;
    std::vector<uint8_t> answer(first + entrySize * static_cast<size_t>(minutes), 0);
    CopyAnswerHeader(answer.data(), packet);
    // Written after the header copy, so the stored number of minutes stands whatever the copy put
    // there.
    PutValue<int16_t>(answer.data(), 16, static_cast<int16_t>(minutes));
    if (first == 312) {
        std::memcpy(answer.data() + 176, day.State(), sizeof(int32_t) * 6);
        std::memcpy(answer.data() + 200, day.Quote(), 112);
    }
    for (int i = 0; i < minutes; ++i) {
        uint8_t* entry = answer.data() + first + entrySize * static_cast<size_t>(i);
        if (type == 0x060B)
            CopyWords(entry, day.Minute(i), {20});
        else if (type == 0x0303)
            CopyWords(entry, day.Minute(i), {12, 16});
        else
            CopyWords(entry, day.Minute(i), {0, 4});
    }
    PostAnswer(answer.data(), static_cast<int>(answer.size()));
}

void LocalDataSource::AnswerMinuteDetail(const void* packet, int length)
{
    const uint16_t type = PacketType(packet);
    StockKey key;
    StoredDay day;
    // The type is tested first, so a request of another type does not reach the store.
    if (type < 0x0702 || type > 0x0706 || !RequestedStock(packet, length, key) || !ReadStoredDay(key, day))
        return;
    const size_t entrySize = type == 0x0703 ? 8 : (type == 0x0704 ? 12 : 16);
    // Sized for the widest entry, 16 bytes, while the post below uses the real entry size. For
    // 0x0703 with 240 minutes, 3940 bytes are reserved and 100 + 8 * 240 = 2020 are sent.
    std::vector<uint8_t> answer(100 + 16 * static_cast<size_t>(day.minutes), 0);
    CopyAnswerHeader(answer.data(), packet);
    // The quote's 80 bytes end at 96, where the count goes; the entries begin at 100.
    std::memcpy(answer.data() + 16, day.Quote(), 80);
    PutValue<int16_t>(answer.data(), 96, static_cast<int16_t>(day.minutes));
    for (int i = 0; i < day.minutes; ++i) {
        uint8_t* entry = answer.data() + 100 + entrySize * static_cast<size_t>(i);
        const uint8_t* minute = day.Minute(i);
        switch (type) {
        case 0x0703:
            CopyWords(entry, minute, {0, 4});
            break;
        case 0x0704:
            CopyWords(entry, minute, {0, 4, 32});
            break;
        case 0x0706:
            CopyWords(entry, minute, {0, 4, 12, 16});
            break;
        default:  // 0x0702, 0x0705
            CopyWords(entry, minute, {0, 4});
            // Three 2-byte values fill bytes 8 to 13; the last two bytes of the 16-byte entry stay
            // zero.
            std::memcpy(entry + 8, minute + 24, 2);
            std::memcpy(entry + 10, minute + 26, 2);
            std::memcpy(entry + 12, minute + 28, 2);
            break;
        }
    }
    PostAnswer(answer.data(), static_cast<int>(100 + entrySize * static_cast<size_t>(day.minutes)));
}

void LocalDataSource::AnswerTickHead(const void* packet, int length)
{
    StockKey key;
    StoredDay day;
    if (!RequestedStock(packet, length, key) || !FitsIn(length, 28, 2))
        return;
    const int wanted = ValueAt<int16_t>(packet, 28);
    if (!ReadStoredDay(key, day))
        return;
    // The kMaxTickHead bound keeps the copy inside the tick area, so minute records are not sent
    // as ticks. A request for 50 gets 18, and one for zero or fewer gets no answer.
    const int count = std::min({wanted, kMaxTickHead, static_cast<int>(day.block.size()) / kTickRecordSize});
    if (count <= 0)
        return;
    std::vector<uint8_t> answer(20 + static_cast<size_t>(count) * kTickRecordSize, 0);
    CopyAnswerHeader(answer.data(), packet);
    // The count is 32 bits wide here, unlike the 16-bit minute counts of the other answers.
    PutValue<int32_t>(answer.data(), 16, count);
    std::memcpy(answer.data() + 20, day.block.data(), static_cast<size_t>(count) * kTickRecordSize);
    PostAnswer(answer.data(), static_cast<int>(answer.size()));
}
