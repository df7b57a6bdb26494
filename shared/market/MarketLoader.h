// Applying the market records of an initialisation answer to the stock tables. A record is
// built aside into a MarketInfo of its own (any thread) and swapped into the tables on the
// application thread, so that lookups never see a half-built market.
#pragma once
#include <cstddef>
#include <memory>
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketRecord.h"

// Copies the record's name, word, date, check word and category count (capped at 60) into
// the block, then each category into its slot and its name into the name-table slot.
// Returns 32 + 80c (c as sent).
int CopyMarketHeader(MarketInfo* market, const MarketRecordView& record);

// A market record built aside, ready to be applied.
struct BuiltMarket {
    std::unique_ptr<MarketInfo> market;  // null when the record was refused
    bool headerOnly = false;             // no stocks: only the block changes
};

// Validates the record and builds the market it describes: its registered word and the
// parts of the block the record does not carry are those of the market in the tables, its
// stock list is the smaller of stockCount, the records sent and the categories' total.
BuiltMarket BuildMarketRecord(const MarketRecordView& record, int stockCount, bool withAverageVolume);
// Puts a built market into the tables (application thread): the stock list by
// SwapInMarket, or only the block. Returns the market in the tables, null for none.
MarketInfo* ApplyBuiltMarket(BuiltMarket built);

// Builds and applies one record found at record (at most available bytes are read).
// 1 when applied (*out = the market), 0 when refused.
int LoadMarketRecord(const void* record, size_t available, int stockCount, MarketInfo** out, void* ignored,
                     bool withAverageVolume);

// With 0x1140: names the six all-securities categories in slots 30 to 35 of market 0x1100
// (else 0x1000). 1 on success, 0 when that market or its stock list is missing.
int AddVirtualCategories(MarketType word);
