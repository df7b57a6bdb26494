// The fields the Hong Kong panels read of a security's record in hkstatic.dat, copied out of
// the store's shared read buffer at once. A field the record is too short for reads as none.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "shared/market/StockKey.h"

struct HKStaticRecord {
    std::string note;  // up to 40 characters
    float strikePrice = 0;
    float impliedVolatility = 0;  // shown divided by 1000
    std::vector<StockKey> related;
    std::vector<StockKey> calls;
    std::vector<StockKey> puts;
};

// Parses length bytes of a record; false for no record.
bool ParseHKStaticRecord(const uint8_t* record, int length, HKStaticRecord* out);
// The security's record of the Hong Kong static store; false when it has none.
bool GetHKStaticRecord(const StockKey* key, HKStaticRecord* out);
