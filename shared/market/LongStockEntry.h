// A stock entry of market 0x1400, which carries a 32-byte long name as well.
#pragma once
#include "shared/market/StockEntry.h"

class LongStockEntry : public StockEntry {
public:
    LongStockEntry();

    // At most 32 bytes of the long name, untrimmed.
    CString GetName() const override;
    // The base fields, then the 32 bytes of the long name when other is a long entry.
    void CopyFrom(const StockEntry* other) override;
    // The base form (its name slot holds GetName, the long name), then the long name.
    void Serialize(CArchive& ar) override;

    char longName[kLongStockNameSize];
};

// A new zeroed entry of the kind the market word needs (long for market 0x1400).
StockEntry* NewStockEntry(MarketType word);
bool IsLongStockEntry(const StockEntry* entry);
