#include "datastore/ReceivedDataFiling.h"
#include <bit>
#include <cstring>
#include <vector>
#include "datastore/DownloadedFiles.h"
#include "datastore/HisDataBaseFile.h"
#include "datastore/IntradayStore.h"
#include "datastore/LocalDataFolders.h"
#include "datastore/LocalDataSource.h"
#include "datastore/MassDataFile.h"
#include "datastore/MinuteFiling.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MaskedFields.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"

namespace {

const char kModule[] = "ZqDiskLib";
const char kSource[] = "ZqDiskWriteData";
constexpr int kCommonPartSize = 24;
constexpr int kQuoteItemHead = 192;       // key, common part, 160 bytes not filed
constexpr int kMaskedQuoteSize = 112;
constexpr int kFinanceRecordSize = 160;
constexpr int kTrendHeadSize = 124;
constexpr int kTrendEntrySize = 16 + kTrendHeadSize;
constexpr int kTrendRecordSize = 20;
constexpr int kTickSize = 24;
constexpr int kTickRecordSize16 = 16;
constexpr int kDayHistoryRecordSize = 96;

const uint8_t* Bytes(const void* packet)
{
    return static_cast<const uint8_t*>(packet);
}

const MarketInfo* MarketOfStock(const StockKey& key)
{
    return key.type == 0 ? nullptr : GetMarketInfo(key.type);
}

CString StockFile(const StockKey& key, int16_t kind)
{
    CString path;
    GetLocalDataFileName(path, &key, kind, 0, "", nullptr);
    return path;
}

// Writes count records of a day into the history file of the kind.
void WriteHistoryDay(const StockKey& key, int16_t kind, int32_t type, const uint8_t* records, int count,
                     const void* entry, int32_t day)
{
    CHisDataBaseFile file(StockFile(key, kind), type);
    if (file.Load())
        file.WriteBlock(records, count, entry, day);
}

}  // namespace

void FileInformationAnswer(const void* packet, int length)
{
    if (FitsIn(length, 0, 2) && ValueAt<uint16_t>(packet, 0) == 0x0A08)
        FileCommentaryAnswer(packet, length);
    else
        FileDownloadedFile(packet, length);
}

StockEntry* FindAnswerStock(const void* packet, int length)
{
    if (packet == nullptr || !FitsIn(length, 8, sizeof(StockKey)))
        return nullptr;
    const StockKey key = ValueAt<StockKey>(packet, 8);
    if (key.type == 0)
        return nullptr;
    return FindStock(&key, false);
}

IntradayStore* GetMarketIntradayStore(const StockKey& key)
{
    if (key.type == 0)
        return nullptr;
    MarketInfo* market = FindMarketInfo(static_cast<MarketType>(key.type & 0xFFF0));
    IntradayStore* store = GetIntradayStore(market);
    return IsStoreOpen(store) ? store : nullptr;
}

int WriteIntradayRecord(const StockKey& key, const void* data, int offset, int length)
{
    if (data == nullptr || key.type == 0 || FindStock(&key, false) == nullptr)
        return 0;
    IntradayStore* store = GetMarketIntradayStore(key);
    return store ? store->WriteRecordPart(key, data, offset, length) : 0;
}

void FileQuoteList(const void* packet, int length)
{
    if (!FitsIn(length, 16, 2))
        return;
    const int count = ValueAt<uint16_t>(packet, 16);
    // The whole walk must lie in the packet before any item is filed.
    std::vector<size_t> items;
    size_t at = 20;
    for (int i = 0; i < count; ++i) {
        if (!FitsIn(length, at, kQuoteItemHead))
            return;
        const size_t part = static_cast<size_t>(GetMarketSpecificPart(Bytes(packet) + at, 0));
        if (!FitsIn(length, at, kQuoteItemHead + part))
            return;
        items.push_back(at);
        at += kQuoteItemHead + part;
    }
    for (size_t item : items) {
        const uint8_t* p = Bytes(packet) + item;
        const StockKey key = ValueAt<StockKey>(p, 0);
        const int part = GetMarketSpecificPart(p, 0);
        // The common part and the market part lie side by side in the record: one write.
        uint8_t record[kCommonPartSize + 270];
        std::memcpy(record, p + 8, kCommonPartSize);
        std::memcpy(record + kCommonPartSize, p + kQuoteItemHead, static_cast<size_t>(part));
        WriteIntradayRecord(key, record, 0, kCommonPartSize + part);
    }
}

namespace {

bool IsFiledStockKind(MarketType word)
{
    if ((word & 0xF000) != 0x1000)
        return false;
    const int low = word & 0xF;
    return (word & 0x0F00) == 0 || (low != 0 && low != 0xE);
}

}  // namespace

void FileMaskedQuoteList(const void* packet, int length)
{
    if (!FitsIn(length, 16, 12))
        return;
    const uint32_t fieldMask = ValueAt<uint32_t>(packet, 16);
    const uint32_t extraMask = ValueAt<uint32_t>(packet, 20);
    const uint32_t itemBytes = ValueAt<uint32_t>(packet, 24);
    if (!FitsIn(length, 28, itemBytes))
        return;
    const uint8_t* begin = Bytes(packet) + 28;
    const uint8_t* end = begin + itemBytes;
    int32_t fields[kMaskedFieldCount];
    int32_t extras[kMaskedExtraCount];
    std::vector<const uint8_t*> items;
    for (const uint8_t* p = begin; p < end;) {
        const uint8_t* next = UnpackMaskedFields(p, static_cast<size_t>(end - p), fieldMask, extraMask, fields, extras);
        if (next == nullptr)
            return;  // an item cut short: the list is not ours to trust
        items.push_back(p);
        p = next;
    }
    for (const uint8_t* p : items) {
        StockKey key;
        std::memcpy(&key, p, sizeof(key));
        if (!IsFiledStockKind(key.type) || FindStock(&key, false) == nullptr)
            continue;
        IntradayStore* store = GetMarketIntradayStore(key);
        uint8_t record[kFenRecordSize];
        if (store == nullptr || !store->ReadRecord(key, record, sizeof(record)))
            continue;
        // Fields absent from the masks keep their stored values.
        uint8_t part[kCommonPartSize + kMaskedQuoteSize];
        std::memcpy(part, record + kMinuteStateOffset, sizeof(part));
        std::memcpy(fields, part + kCommonPartSize, sizeof(fields));
        std::memcpy(extras, part, sizeof(extras));
        UnpackMaskedFields(p, static_cast<size_t>(end - p), fieldMask, extraMask, fields, extras);
        std::memcpy(part, extras, sizeof(extras));
        std::memcpy(part + kCommonPartSize, fields, sizeof(fields));
        store->WriteRecordPart(key, part, 0, sizeof(part));
    }
}

void FileRankingFile(const void* packet, int length)
{
    if (!FitsIn(length, 0, 24))
        return;
    const int16_t mask = ValueAt<int16_t>(packet, 16);
    const int16_t rows = ValueAt<int16_t>(packet, 18);
    if (rows < 1 || mask < 1)
        return;
    const size_t data = static_cast<size_t>(rows) * std::popcount(static_cast<uint16_t>(mask)) * 16;
    if (!FitsIn(length, 24, data))
        return;
    CString path;
    path.Format("%s%d", static_cast<const char*>(CMassDataFile().GetMassDataFilePath(ValueAt<MarketType>(packet, 8),
                                                                                       kMassRankingKind)),
                static_cast<int>(ValueAt<int16_t>(packet, 22)));
    if (!WriteFileAside(path, packet, 24 + data))
        WriteErrorLog(kModule, kSource, __LINE__, "打开81文件失败");
}

void FileTrendHistory(const void* packet, int length)
{
    StockEntry* stock = FindAnswerStock(packet, length);
    if (stock == nullptr || !FitsIn(length, 16, kTrendHeadSize))  // the count at +136 ends the head
        return;
    const int count = ValueAt<uint16_t>(packet, 136);
    if (count < 1 || !RecordsFit(length, 140, count, kTrendRecordSize))
        return;
    uint8_t entry[kTrendEntrySize] = {};
    std::memcpy(entry + 16, Bytes(packet) + 16, kTrendHeadSize);
    WriteHistoryDay(stock->key, kDataTrendHistory, kHisTrendType, Bytes(packet) + 140, count, entry,
                    ValueAt<int32_t>(packet, 16));
}

void FileTicks(const void* packet, int length)
{
    StockEntry* stock = FindAnswerStock(packet, length);
    if (stock == nullptr)
        return;
    const StockKey key = stock->key;
    const uint16_t type = ValueAt<uint16_t>(packet, 0);
    size_t countAt = 16, recordsAt = 20, recordSize = kTickSize;
    int32_t fileType = kHisTickType;
    if (type == 0x0305) {
        countAt = 152, recordsAt = 156;
        const int part = QuoteSizeOf(key.type);
        if (!FitsIn(length, 16, 24 + static_cast<size_t>(part)) || !FitsIn(length, countAt, 2))
            return;
        uint8_t record[kCommonPartSize + 270];
        std::memcpy(record, Bytes(packet) + 16, kCommonPartSize);
        std::memcpy(record + kCommonPartSize, Bytes(packet) + 40, static_cast<size_t>(part));
        WriteIntradayRecord(key, record, 0, kCommonPartSize + part);
    } else if (type == 0x0605) {
        recordSize = kTickRecordSize16;
        fileType = kHisTickRecordType;
    }
    if (!FitsIn(length, countAt, 2))
        return;
    const int count = ValueAt<uint16_t>(packet, countAt);
    const MarketInfo* market = MarketOfStock(key);
    if (count < 1 || market == nullptr || !RecordsFit(length, recordsAt, count, recordSize))
        return;
    WriteHistoryDay(key, kDataTicks, fileType, Bytes(packet) + recordsAt, count, nullptr, market->block.tradingDate);
}

void FileDayHistory(const void* packet, int length)
{
    StockEntry* stock = FindAnswerStock(packet, length);
    const MarketInfo* market = stock ? MarketOfStock(stock->key) : nullptr;
    if (market == nullptr || !FitsIn(length, 16, 12))
        return;
    const int32_t today = market->block.tradingDate;
    int32_t day = ValueAt<int32_t>(packet, 20);
    if (day == 0)
        day = today;
    const int32_t count = ValueAt<int32_t>(packet, 24);
    if (count < 1 || !RecordsFit(length, 28, count, kDayHistoryRecordSize))
        return;
    CHisDataBaseFile file(StockFile(stock->key, kDataDayHistory), kHisDayBaseType);
    if (!file.Load())
        return;
    if (day == today) {
        // Today's records only grow: an answer with fewer than are stored is an old one.
        std::vector<uint8_t> stored;
        if (file.ReadBlock(&stored, nullptr, day, -1, 0, today) &&
            stored.size() / kDayHistoryRecordSize > static_cast<size_t>(count))
            return;
    }
    file.WriteBlock(Bytes(packet) + 28, count, nullptr, day);
}

void FileFinanceStatements(const void* packet, int length)
{
    StockEntry* stock = FindAnswerStock(packet, length);
    if (stock == nullptr || !FitsIn(length, 16, 2))
        return;
    const int count = ValueAt<uint16_t>(packet, 16);
    const size_t size = static_cast<size_t>(count) * kFinanceRecordSize;
    if (!RecordsFit(length, 20, count, kFinanceRecordSize))
        return;
    WriteFileAside(StockFile(stock->key, kDataFinance), Bytes(packet) + 20, size);
}

void FileMassTrades(const void* packet, int length)
{
    if (!FitsIn(length, 144, 2))
        return;
    const int count = ValueAt<uint16_t>(packet, 144);
    if (count < 1 || count > INT16_MAX || !RecordsFit(length, 148, count, kMassRecordSize))
        return;
    CMassDataFile().WriteMassRecords(Bytes(packet) + 148, static_cast<int16_t>(count));
}

void LocalDataSource::WriteReceivedData(const void* packet, int length, int32_t date)
{
    (void)date;
    if (packet == nullptr || length < 2)
        return;
    InitDataFolders();  // a windowless source has not read the roots yet: no path may start empty
    switch (ValueAt<uint16_t>(packet, 0)) {
    case 0x0201:
    case 0x0203:
        FileQuoteList(packet, length);
        break;
    case 0x0202:
        FileMaskedQuoteList(packet, length);
        break;
    case 0x0205:
        FileRankingFile(packet, length);
        break;
    case 0x0301: case 0x0302: case 0x0303: case 0x0603: case 0x060B:
    case 0x0702: case 0x0703: case 0x0704: case 0x0705: case 0x0706:
        FileMinuteAnswer(packet, length);
        break;
    case 0x0304:
    case 0x0309:
        FileTrendHistory(packet, length);
        break;
    case 0x0305:
    case 0x0601:
    case 0x0605:
        FileTicks(packet, length);
        break;
    case 0x0602:
        FileDayHistory(packet, length);
        break;
    case 0x0501: case 0x0502: case 0x0503: case 0x0504: case 0x0505:
    case 0x0A08:
        FileInformationAnswer(packet, length);
        break;
    case 0x0802:
        FileFinanceStatements(packet, length);
        break;
    case 0x0901:
        FileMassTrades(packet, length);
        break;
    default:
        break;
    }
}
