// The market files of the InitDat folder, one per market ("<word>.int"): version 1000, the
// 6272-byte market block, the stock count n and n entry images (52 bytes, 84 for 0x1400).
// Also the date check of a market's minute-index file in the FenshiDat folder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/MarketBlock.h"

class MarketInfo;

constexpr int32_t kMarketFileVersion = 1000;

#pragma pack(push, 1)
struct MarketFileHead {
    int32_t version;  // kMarketFileVersion
    MarketBlock block;
    int32_t stockCount;
};
// The head of a minute-index file (owned by the local data store).
struct MinuteIndexFileHead {
    int32_t marker;
    int32_t tradingDate;  // yyyymmdd
    int32_t slotCount;
    int32_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(MarketFileHead) == 6280, "market file head is 6280 bytes");
static_assert(offsetof(MarketFileHead, stockCount) == 6276);
static_assert(sizeof(MinuteIndexFileHead) == 16);

// "<InitDat folder><word>.int" and "<FenshiDat folder><word>.fen".
CString GetMarketFilePath(MarketType word);
CString GetMinuteIndexFilePath(MarketType word);

// The file's bytes for a market (its entries written as the registered word asks). Takes
// the tables' read lock.
std::vector<uint8_t> EncodeMarketFile(const MarketInfo& market);
// Writes the market's file aside and replaces the old one. 1 when the market has a stock
// list, 0 for null, no list (the file is then written with n = 0) or a failed write.
int WriteMarketFile(MarketInfo* market);
int WriteMarketFileTo(MarketInfo* market, const char* path);
// WriteMarketFile(GetMarketInfo(word)).
int SaveMarketFile(MarketType word);

// Loads the market's file (path: its own by registered word when null). 1 on success; 0
// when it cannot be opened, holds 8 bytes or less, or has another version (the file is
// then truncated to 0 bytes and the market left unchanged). A count beyond the records
// the file holds reads the whole records only.
int ReadMarketFile(MarketInfo* market, const char* path = nullptr);
// Loads every "*.int" file of folder (the InitDat folder when empty) into the tables,
// registering a market for each new word, then adds the virtual categories. Returns 0.
int ReadStockFiles(CString folder);
// Deletes the market's minute-index file when its date differs from the market's trading
// date (a file under 16 bytes has date 0). Returns 1.
int CheckFenFileDate(MarketInfo* market);
