// The rows of the local report answers: one ReportRow and minute state per selected stock
// of the intraday stores, and the masked fields of the quote list.
#pragma once
#include <array>
#include <cstdint>
#include <vector>
#include "datastore/ReportRow.h"
#include "shared/market/StockKey.h"

using MinuteState = std::array<int32_t, 6>;

// Stock selectors of the report requests.
constexpr uint16_t kSelectExplicitList = 2048;
constexpr uint16_t kSelectBlock = 1024;
constexpr uint16_t kSelectExactBelow = 0x1300;

struct GatheredRows {
    std::vector<ReportRow> rows;
    std::vector<MinuteState> states;
    size_t size() const { return rows.size(); }
};

// The row of a stock from its stored record (310 bytes): key, the reference value of the
// column (previous close, volume word or average volume; 0 for other columns) and the first
// 112 bytes of the quote.
ReportRow FillReportRow(const StockKey& key, const uint8_t* record, int columnId);
// Rows of the selected stocks whose record is in their store. keys: the explicit list
// (selector 2048), keyCount of them; each key is read from its own market's store. A market
// selector takes the stocks of the store of selector & 0xFFF0: those of that word below
// 0x1300, else those of the same low nibble and the same 0x0100 or 0x0200 bit. At most
// maxRows rows.
GatheredRows GatherReportRows(uint16_t selector, int columnId, const StockKey* keys, int keyCount,
                              size_t maxRows);
// Writes the quote words chosen by mask A and the minute-state words chosen by mask B of
// the row from destination on; the bytes the fields take (nothing for both masks 0 or a
// futures row).
int SelectQuoteFields(uint8_t* destination, const ReportRow& row, const MinuteState& state, uint32_t maskA,
                      uint32_t maskB);
// Bytes one stock takes in the masked quote list: its key and 4 per set bit of each mask.
int MaskedStockSize(uint32_t maskA, uint32_t maskB);

// The members of a named block, read by the display settings side, which installs its
// reader at start-up; without one a block selects nothing.
using BlockStockReader = std::vector<StockKey> (*)(const char* blockName);
void SetBlockStockReader(BlockStockReader reader);
std::vector<StockKey> ReadBlockStocks(const char* blockName);
