// The current financial data of all stocks, curfinance.fin in the Setting folder: an 8-byte
// head, then 166-byte records (4 bytes, code[6], 39 float items). Kept in one map by code.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

constexpr int kFinanceItemCount = 39;

#pragma pack(push, 1)
struct FinanceRecord {
    int32_t loaded;                     // 1
    float items[kFinanceItemCount];     // items 1 to 39 in file order
};
struct FinanceFileRecord {
    uint32_t reserved;                  // zero on writing, not read
    char code[6];
    float items[kFinanceItemCount];
};
#pragma pack(pop)
static_assert(sizeof(FinanceRecord) == 160, "finance record is 160 bytes");
static_assert(sizeof(FinanceFileRecord) == 166, "finance file record is 166 bytes");
constexpr int kFinanceFileHeadSize = 8;

CString GetFinanceFilePath();
// Empty path: loads the default file. Another path: loads it and replaces the default file
// with its bytes. The default path itself (any case): saves the map to it. Returns the
// number of stocks in the map, 0 on a failed load.
int LoadFinanceFile(CString path);
// The stock's record (flag, then the items), or null. For the thread that changes the map.
const FinanceRecord* FindFinanceData(const StockKey* key);
// A copy of the stock's record, safe on any thread while the map changes; false without one.
bool CopyFinanceData(const StockKey* key, FinanceRecord* out);
// Frees every record; destroy also deletes the map. Returns 0.
int FreeFinanceMap(bool destroy);
// Adds the record under the code unless the code is there already (the first record of a
// code stays); creates the map when missing. True when it was added.
bool InsertFinanceRecord(const CString& code, const FinanceRecord& record);
// Whether the map exists (loaded or made once).
bool HasFinanceMap();
// Overwrites the stock's record when the map holds its code; false otherwise.
bool UpdateFinanceRecord(const StockKey* key, const FinanceRecord& record);
