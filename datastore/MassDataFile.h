// The per-market files of a market's OTHER folder: the mass-trade file 901.MSS (the big
// trades of the market's trading day) and the base name of the ranking ("81") files.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/MarketType.h"

constexpr int16_t kMassRankingKind = 517;   // 0x0205: "<market word>.GEN" + file number
constexpr int16_t kMassTradeKind = 2305;    // 0x0901: "901.MSS"
constexpr int32_t kMassTradeMagic = 20031005;
constexpr int32_t kMassTradeVersion = 2003;
constexpr int kMassHeaderSize = 16;
constexpr int kMassRecordSize = 24;
constexpr int kMassRecordMarketOffset = 4;  // the record's StockKey

#pragma pack(push, 1)
struct MassTradeHeader {
    int32_t magic;
    int32_t tradingDate;  // yyyymmdd of the market when written
    int32_t version;
    int32_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(MassTradeHeader) == kMassHeaderSize);

class CMassDataFile {
public:
    // Root + market name (trailing blanks and slashes dropped) + "\OTHER\" (created), then
    // "%X.GEN" for kind 517 or "901.MSS" for kind 2305; the folder alone for other kinds.
    CString GetMassDataFilePath(MarketType market, int16_t kind) const;
    // Every record byte of the market's file of its current day. A file of another day
    // (known date), version or magic is replaced by an empty one; while the market's date is
    // 0 nothing is changed. False without data or without the market.
    bool ReadMassRecords(std::vector<uint8_t>& out, MarketType market) const;
    // Files the records of one answer: each market's file is replaced once, holding a fresh
    // header and all of the answer's records of that market in their order. False only for
    // no records; a market that is not known is skipped.
    bool WriteMassRecords(const void* records, int16_t count) const;
};
