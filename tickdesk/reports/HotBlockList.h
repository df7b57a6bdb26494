// The hot blocks of the block report with their members, and the latest quotes of those
// members: built by the refresh on the side, swapped in on the user-interface thread, read by
// the table and the block calculation.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/CalcBlockList.h"
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

class StockEntry;

// One member's quote as the 0x0202 answer gives it; bytes not listed stay zero.
struct BlockNowQuote {
    StockKey key;             // 0
    uint8_t unused1[24];
    int32_t openPrice;        // 32, price units
    uint8_t unused2[8];
    int32_t latestPrice;      // 44
    int32_t volume;           // 48
    float amount;             // 52
    uint8_t unused3[88];
};
static_assert(offsetof(BlockNowQuote, openPrice) == 32 && offsetof(BlockNowQuote, latestPrice) == 44 &&
              offsetof(BlockNowQuote, volume) == 48 && offsetof(BlockNowQuote, amount) == 52 &&
              sizeof(BlockNowQuote) == 144);

// All eight bytes of the key, so that equal codes of two markets stay apart.
struct StockKeyOrder {
    bool operator()(const StockKey& a, const StockKey& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

// Whole key -> quote.
using BlockQuoteMap = std::map<StockKey, std::unique_ptr<BlockNowQuote>, StockKeyOrder>;

struct HotBlockRecord {
    CString name;
    std::vector<CString> codes;             // the six-character codes of the block file
    std::vector<const StockEntry*> stocks;  // the members found in the stock tables
};

// The block calculation reads it as its block list and code map.
struct HotBlockList : CalcBlockList, CalcMemberMap {
    std::vector<std::unique_ptr<HotBlockRecord>> blocks;
    BlockQuoteMap quotes;

    int GetBlockCount() const override { return static_cast<int>(blocks.size()); }
    // A block's index code is its name.
    bool GetBlock(int index, CString& indexCode, std::vector<StockKey>& members) const override;
    // The member's latest quote with its previous close from the stock tables.
    bool FindMember(const StockKey& key, BlockMemberQuote& quote) const override;

    // The first block of that name (letter case aside); -1 for none.
    int Find(const CString& name) const;
    // The members of every block, each stock once (by its whole key), in block order.
    std::vector<const StockEntry*> CollectExclusiveStocks() const;
};

// The program's one list; released among the global releases at exit.
HotBlockList& GetHotBlockList();
void ReleaseHotBlockList();
