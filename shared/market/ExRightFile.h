// The ex-rights records of all stocks, default.PWR in the Setting folder: a 12-byte head,
// then per stock a 16-byte key block, 20-byte items and the end mark -1.
#pragma once
#include <cstdint>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"
#include "shared/market/ExRightItem.h"
#include "shared/market/StockKey.h"

#pragma pack(push, 1)
struct ExRightFileKeyBlock {
    uint16_t reserved;   // zero
    char code[6];
    uint8_t tail[8];     // zero
};
struct ExRightFileItem {
    int32_t time;        // local midnight of the day, seconds since 1970
    float bonusShares;
    float rightsShares;
    float rightsPrice;
    float dividend;
};
#pragma pack(pop)
static_assert(sizeof(ExRightFileKeyBlock) == 16);
static_assert(sizeof(ExRightFileItem) == 20);
constexpr int kExRightFileHeadSize = 12;
constexpr int32_t kExRightEndMark = -1;

CString GetExRightFilePath();
// As LoadFinanceFile, for the ex-rights map; a load that read items also records the
// newest date under "LastUpdated", "exright.dat" in the application profile.
int LoadExRightFile(CString path);
// The stock's items (created empty when absent); null for a null key or without map.
ExRightList* FindExRightList(const StockKey* key);
// Empties out and fills it with pointers to the stock's items; out's size.
int GetExRightRecords(const StockKey* key, CPtrArray& out);
// Frees all items and lists; destroy also deletes the map. Returns 0.
int FreeExRightMap(bool destroy);
// Adds the list under the code unless the code is there already (the first list of a code
// stays); creates the map when missing. True when it was added.
bool InsertExRightList(const CString& code, ExRightList items);
// The application profile (Pelto.UIstate in the program folder).
CString GetApplicationProfilePath();
