// Trend history (0x0304), ticks (0x0305, 0x0601, 0x0604), the tick summary (0x0606), the
// day-history base (0x0602) and the tick records (0x0605), answered from history base
// files. Answers only read: a missing file is not created and a file of another kind under
// the same name is left as it is.
#include <algorithm>
#include <cstring>
#include <vector>
#include "datastore/AnswerHeader.h"
#include "datastore/HisDataBaseFile.h"
#include "datastore/IntradayStore.h"
#include "datastore/LocalDataFolders.h"
#include "datastore/LocalDataSource.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"

namespace {

// These are request types written in decimal: 772 is 0x0304, 773 is 0x0305 and 1538 is 0x0602. The
// kind goes into the file name, so a 0x0604 request, which also passes kKindTicks, reads the same
// file as 0x0305.
constexpr int16_t kKindTrendHistory = 772;
constexpr int16_t kKindTicks = 773;
constexpr int16_t kKindDayBase = 1538;
// The 16 standard bytes of a HisDayEntry plus the 124 bytes of caller data.
constexpr size_t kTrendEntrySize = 140;
constexpr size_t kCallerDataSize = 124;

// One read of a stock's history base file, for the market's trading date.
struct HistoryRead {
    std::vector<uint8_t> records;
    std::vector<uint8_t> entry;
    bool found = false;
};

// False when the key's market is not known; date is then left as it was.
bool TradingDateOf(const StockKey& key, int32_t& date)
{
    const MarketInfo* market = GetMarketInfo(key.type);
    if (market == nullptr)
        return false;
    date = market->block.tradingDate;
    return true;
}

// Opens the file anew for each request. found stays false for an unknown market, a file that fails
// Load and a day that cannot be read, so a caller can tell these from a stored day without
// records.
HistoryRead ReadHistory(const StockKey& key, int16_t kind, int32_t type, int32_t day, int16_t skip, int16_t wanted,
                        bool withEntry)
{
    HistoryRead read;
    int32_t tradingDate = 0;
    if (!TradingDateOf(key, tradingDate))
        return read;
    CString path;
    GetLocalDataFileName(path, &key, kind, 0, "", nullptr);
    CHisDataBaseFile file(path, type, CHisDataBaseFile::Access::ReadOnly);
    if (!file.Load())
        return read;
    // The entry size is known only from the loaded header, and ReadBlock gets a bare pointer, so
    // the buffer must have its full size before the call.
    if (withEntry)
        read.entry.assign(file.Header().entrySize, 0);
    read.found = file.ReadBlock(&read.records, withEntry ? read.entry.data() : nullptr, day, skip, wanted, tradingDate);
    return read;
}

// A positive count needs at least minCount keys' room, a negative one a magnitude of bytes.
bool CountAllows(const void* packet, int minCount, int minBytes)
{
    const int count = PacketCount(packet);
    // With minCount 2 and minBytes 12, the counts 0, 2 and -12 pass while 1 and -11 fail.
    return count >= 0 ? (count == 0 || count >= minCount) : -count >= minBytes;
}

}  // namespace

void LocalDataSource::AnswerTrendHistory(const void* packet, int length)
{
    // The 12 bytes from offset 20 are the 8-byte stock key and the day at 28.
    if (PacketType(packet) != 0x0304 || !CountAllows(packet, 2, 12) || !FitsIn(length, 20, 12))
        return;
    const StockKey key = ValueAt<StockKey>(packet, 20);
    // The day goes on unchanged, so 0 asks for the trading date and a negative value counts stored
    // days back. Skip -1 takes the whole day.
    const HistoryRead read = ReadHistory(key, kKindTrendHistory, kHisTrendType, ValueAt<int32_t>(packet, 28), -1, 0, true);
    // The copy below takes 124 bytes from offset 16 of the entry, so a file with a smaller entry
    // size would be read past its end.
    if (!read.found || read.entry.size() != kTrendEntrySize)
        return;
    const size_t n = read.records.size() / 20;
    std::vector<uint8_t> answer(140 + n * 20, 0);
    CopyAnswerHeader(answer.data(), packet);
    std::memcpy(answer.data() + 16, read.entry.data() + 16, kCallerDataSize);
    // Offset 136 lies within the caller data just copied to 16 through 139, so the count has to be
    // put after that copy or it would be overwritten.
    PutValue<int16_t>(answer.data(), 136, static_cast<int16_t>(n));
    std::memcpy(answer.data() + 140, read.records.data(), n * 20);
    PostAnswer(answer.data(), static_cast<int>(answer.size()));
}

// 0x0604 names its own day and range, while the other types get the whole trading date. 0x0305
// also carries the stock's intraday record in its answer; the rest send a count and the ticks.
void LocalDataSource::AnswerTicks(const void* packet, int length)
{
    const uint16_t type = PacketType(packet);
    if (!FitsIn(length, 20, sizeof(StockKey)))
        return;
    const StockKey key = ValueAt<StockKey>(packet, 20);
    int32_t tradingDate = 0;
    if (!TradingDateOf(key, tradingDate))
        return;
    int32_t day = tradingDate;
    int16_t skip = -1;
    int16_t wanted = 0;
    if (type == 0x0604) {
        if (!RequestHasData(packet, 16, 0) || !FitsIn(length, 28, 8))
            return;
        skip = ValueAt<int16_t>(packet, 28);
        wanted = ValueAt<int16_t>(packet, 30);
        day = ValueAt<int32_t>(packet, 32);
        // Unlike in the trend history, a negative day does not count back here: 0 and below both
        // mean the trading date.
        if (day <= 0)
            day = tradingDate;
    }
    const HistoryRead read = ReadHistory(key, kKindTicks, kHisTickType, day, skip, wanted, false);
    const size_t t = read.records.size() / kTickRecordSize;
    if (type == 0x0305) {
        // read.found is not asked on this path: without a stored day t is 0, and the intraday
        // record alone can still make an answer.
        IntradayStore* store = GetIntradayStore(GetMarketInfo(key.type));
        uint8_t record[kFenRecordSize];
        if (!IsStoreOpen(store) || !store->ReadRecord(key, record, sizeof(record)))
            return;
        const bool trading = ValueAt<int32_t>(record, 52) > 0 || ValueAt<int32_t>(record, 56) != 0 ||
                             ValueAt<float>(record, 60) > 0.0005f;
        // A stock without ticks is answered only if one of the three record fields shows activity.
        if (t == 0 && !trading)
            return;
        // The parts adjoin: 24 bytes at 16 end at 40, 112 bytes at 40 end at 152, then come the
        // 4-byte count and the ticks from 156. Three ticks give 156 + 3 * kTickRecordSize bytes.
        std::vector<uint8_t> answer(156 + t * kTickRecordSize, 0);
        CopyAnswerHeader(answer.data(), packet);
        std::memcpy(answer.data() + 16, record + kMinuteStateOffset, 24);
        std::memcpy(answer.data() + 40, record + kQuoteOffset, 112);
        PutValue<int32_t>(answer.data(), 152, static_cast<int32_t>(t));
        if (t > 0)
            std::memcpy(answer.data() + 156, read.records.data(), t * kTickRecordSize);
        PostAnswer(answer.data(), static_cast<int>(answer.size()));
        return;
    }
    // A stored day with no ticks still gets an answer with count 0; a missing day gets none.
    if (!read.found)
        return;
    std::vector<uint8_t> answer(20 + t * kTickRecordSize, 0);
    CopyAnswerHeader(answer.data(), packet);
    PutValue<int16_t>(answer.data(), 16, static_cast<int16_t>(t));
    if (t > 0)
        std::memcpy(answer.data() + 20, read.records.data(), t * kTickRecordSize);
    PostAnswer(answer.data(), static_cast<int>(answer.size()));
}

void LocalDataSource::AnswerTickSummary(const void* packet)
{
    std::vector<uint8_t> answer(68, 0);
    CopyAnswerHeader(answer.data(), packet);
    PostAnswer(answer.data(), static_cast<int>(answer.size()));
}

void LocalDataSource::AnswerDayHistory(const void* packet, int length)
{
    if (PacketType(packet) != 0x0602 || !CountAllows(packet, 2, 16) || !FitsIn(length, 20, 16))
        return;
    const StockKey key = ValueAt<StockKey>(packet, 20);
    const int16_t skip = ValueAt<int16_t>(packet, 28);
    const int16_t wanted = ValueAt<int16_t>(packet, 30);
    const HistoryRead read =
        ReadHistory(key, kKindDayBase, kHisDayBaseType, ValueAt<int32_t>(packet, 32), skip, wanted, true);
    const size_t r = read.records.size() / 96;
    // Here a day without records is not answered either. The entry size is checked because the key
    // is read from the entry below.
    if (!read.found || r == 0 || read.entry.size() < sizeof(HisDayEntry))
        return;
    std::vector<uint8_t> answer(28 + r * 96, 0);
    CopyAnswerHeader(answer.data(), packet);
    PutValue(answer.data(), 16, skip);
    PutValue(answer.data(), 18, wanted);
    // This is the date of the day found, not the value asked for, so a request with day 0 or a
    // negative day learns which date it got.
    PutValue(answer.data(), 20, ValueAt<HisDayEntry>(read.entry.data(), 0).key);
    PutValue<int32_t>(answer.data(), 24, static_cast<int32_t>(r));
    std::memcpy(answer.data() + 28, read.records.data(), r * 96);
    PostAnswer(answer.data(), static_cast<int>(answer.size()));
}

void LocalDataSource::AnswerTickRecords(const void* packet, int length)
{
    const int count = PacketCount(packet);
    if (PacketType(packet) != 0x0605 || (count < 0 && -count < 8) || !FitsIn(length, 20, sizeof(StockKey)))
        return;
    const StockKey key = ValueAt<StockKey>(packet, 20);
    int32_t tradingDate = 0;
    if (!TradingDateOf(key, tradingDate))
        return;
    // The same file name as for ticks but another header type: a file of type 20031003 fails Load
    // here, so the two layouts are not mistaken for each other.
    const HistoryRead read = ReadHistory(key, kKindTicks, kHisTickRecordType, tradingDate, -1, 0, false);
    if (!read.found)
        return;
    const size_t q = read.records.size() / 16;
    std::vector<uint8_t> answer(20 + q * 16, 0);
    CopyAnswerHeader(answer.data(), packet);
    PutValue<int16_t>(answer.data(), 16, static_cast<int16_t>(q));
    std::memcpy(answer.data() + 20, read.records.data(), q * 16);
    PostAnswer(answer.data(), static_cast<int>(answer.size()));
}
