// The per-market intraday file FenshiDat\<market word>.fen: for every stock of the market
// its latest quote record and its data block (recent ticks, one record per trading minute),
// keyed by the trading date and the stock list.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "platform/classlib/File.h"
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

class MarketInfo;

constexpr int32_t kFenMarker = 12344321;
constexpr int32_t kFenVersion = 4000;
constexpr int kFenHeaderSize = 16;
constexpr int kFenRecordSize = 310;
constexpr int kFenEntrySize = 8 + kFenRecordSize;
constexpr int kFenMaxEntries = 10000;
constexpr int kTickHeadSize = 432;   // up to 18 ticks of 24 bytes
constexpr int kTickRecordSize = 24;
constexpr int kMinuteRecordSize = 36;
constexpr int kMinuteStateOffset = 16;  // in the stock record: six 32-bit values
constexpr int kQuoteOffset = 40;        // in the stock record: the latest quote record

#pragma pack(push, 1)
struct FenHeader {
    int32_t marker;
    int32_t tradingDate;
    int32_t version;
    int32_t count;
};
// The first 16 bytes of a stock record, kept in memory per code. The file holds zero in the
// first word; in memory it holds the size of the stock's data block.
struct FenIndexEntry {
    int32_t blockSize;     // bytes of the data block, fixed at its first write (0 before)
    int32_t recordOffset;
    int32_t blockOffset;   // 0 while the stock has no block
    int32_t usedLength;    // 432 + 36 x minutes filled
};
#pragma pack(pop)
static_assert(sizeof(FenHeader) == 16 && sizeof(FenIndexEntry) == 16);

class IntradayStore {
public:
    IntradayStore() = default;
    virtual ~IntradayStore() { Close(); }
    IntradayStore(const IntradayStore&) = delete;
    IntradayStore& operator=(const IntradayStore&) = delete;

    // Opens (or creates) the file, emptied with truncate; 0 when it cannot be opened, else
    // whether the store is ready.
    int Open(const CString& path, bool truncate);
    void Close();
    bool HasFile() const { return file_ != nullptr; }
    bool IsReady() const { return !entries_.empty(); }

    // Indexes the file for the stock list (at most 10000 entries). The file is kept when its
    // header and keys are those the list gives (whatever rebuild says), else a fresh one is
    // written beside it and moved over it, so an interrupted build leaves the old file.
    // 1 on success.
    int BuildIndex(FenHeader expected, const std::vector<StockKey>& list, bool rebuild);
    // Byte comparison of two headers: 0 equal, -1 or 1; 1 when either is missing.
    static int CompareHeaders(const void* a, const void* b);

    // The entry of the key's code, when the stock is in the stock tables; else null.
    const FenIndexEntry* FindIndexEntry(const StockKey& key) const;
    // Writes the stock's data block: appended with blockSize bytes the first time, then only
    // the minutes (used above 432) or the tick head (432 or less) in place; never past the
    // block. The record's first 16 bytes are written after the data. 1 on success.
    int WriteDataBlock(const StockKey& key, const void* buffer, int usedLength, int blockSize);
    // The valid part of the stock's block (its used length), and its record into record;
    // empty when it has none or the record's values do not fit the file.
    std::vector<uint8_t> ReadDataBlock(const StockKey& key, void* record, int recordLength);
    // Writes the bytes at record offset + 16 + offset, inside the record.
    int WriteRecordPart(const StockKey& key, const void* bytes, int offset, int length);
    int ReadRecord(const StockKey& key, void* record, int length);
    // Every entry (key and record) of the file, count of them; empty for a file with another
    // marker or one shorter than its count says.
    std::vector<uint8_t> ReadAllEntries(int& count);

    // Tests: the hook is asked before every write in place with a running step number from 0
    // (since it was set); when it answers true that write fails as though the process had
    // stopped there. A rebuild's steps are those of FileWriteAside.
    using FailureHook = std::function<bool(int step)>;
    static void SetFailureHook(FailureHook hook);

private:
    FenIndexEntry* Entry(const StockKey& key);
    bool WriteAt(uint64_t offset, const void* bytes, size_t size);
    bool ReadAt(uint64_t offset, void* bytes, size_t size);
    uint64_t Length() const;
    int Rebuild(const FenHeader& header, const std::vector<StockKey>& keys);
    bool Matches(const FenHeader& header, const std::vector<StockKey>& keys);
    // Sizes the indexed blocks from where every record's block starts.
    void SizeBlocks(uint64_t tableEnd, std::vector<uint64_t> starts);

    std::unique_ptr<CFile> file_;
    CString path_;
    std::map<std::string, FenIndexEntry> entries_;  // by the six-character code
};

// The store of the market (created on first use, kept to the end of the run); null for none.
IntradayStore* GetIntradayStore(MarketInfo* market);
// Indexes the market's file for its stock list; 1 on success.
int BuildMarketCodeIndex(MarketInfo* market, bool rebuild);
void BuildAllMarketIndexes();
// Whether the store exists, has its file and is ready.
bool IsStoreOpen(const IntradayStore* store);
// The stock's minute records (count of them) in block, through its market's store; null
// when there are none.
const uint8_t* ReadMinuteData(const StockKey& key, std::vector<uint8_t>& block, int& count);
// Closes and forgets every store (at exit, and for tests).
void FreeIntradayStores();
