// What a block report request hands the calculation: its blocks, each with the code of its
// index entry in market 0x1400 and its member entries, and the members' quotes by whole key.
// The report keeps both; the calculation only reads them while it runs.
#pragma once
#include <vector>
#include "formula/engine/BlockMembers.h"
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

class CalcBlockList {
public:
    virtual ~CalcBlockList() = default;
    virtual int GetBlockCount() const = 0;
    // The block's index code and member keys; false for a missing block.
    virtual bool GetBlock(int index, CString& indexCode, std::vector<StockKey>& members) const = 0;
};

// The code map of the block report: a member counts only when it has a quote.
class CalcMemberMap {
public:
    virtual ~CalcMemberMap() = default;
    virtual bool FindMember(const StockKey& key, BlockMemberQuote& quote) const = 0;
};
