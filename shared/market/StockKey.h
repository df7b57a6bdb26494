// A security: market word and six-character code, 8 bytes in memory, files and on the wire.
#pragma once
#include <cstdint>
#include <cstring>
#include "platform/classlib/String.h"
#include "shared/market/MarketType.h"

class StockEntry;

#pragma pack(push, 1)
struct StockKey {
    MarketType type;  // little-endian on every medium
    char code[6];     // not terminated; padded with blanks or zeros

    // The six bytes read as text, cut at a zero byte.
    CString GetCode() const;
    // Copies at most six bytes of text and fills the rest with zeros.
    void SetCode(const char* text);
    void Clear() { std::memset(this, 0, sizeof(*this)); }
    // All eight bytes.
    bool operator==(const StockKey& other) const { return std::memcmp(this, &other, sizeof(*this)) == 0; }
    bool operator!=(const StockKey& other) const { return !(*this == other); }

    // The eight bytes against an entry's key, as unsigned bytes: -1, 0 or 1.
    int CompareWithEntry(const StockEntry& entry) const;
    // The same; 0 for a null entry.
    int CompareWithEntryOrNull(const StockEntry* entry) const;
    // The entry's key; a zero key for null.
    void SetFromEntry(const StockEntry* entry);
};
#pragma pack(pop)
static_assert(sizeof(StockKey) == 8, "StockKey is 8 bytes");

// The code text of a key; empty for null.
CString GetStockCodeText(const StockKey* key);
// Length of the code text (at most 6) without building a string.
int GetStockCodeLength(const StockKey* key);
