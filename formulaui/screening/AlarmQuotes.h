// What the alert manager reads of the quotes: its own copy of the stock tables, read from the
// market files without touching them, the stock index file CodeList.css that maps each A-share
// to its slot of the shared quote area, and the latest price from that slot.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

struct AlarmStock {
    StockKey key{};
    char afterCode = 0;  // the entry's byte after the code, written into CodeList.css
    CString name;
    int32_t previousClose = 0;  // thousandths
};

// Every entry of the "*.int" files of the folder (the InitDat folder when empty), market by
// market in file order. A file of another version or a cut one gives what it holds whole.
std::vector<AlarmStock> ReadAlarmStockTables(const char* folder = nullptr);
// The library's copy, loaded once on first use (Reload reads again).
const std::vector<AlarmStock>& AlarmStockTables();
void ReloadAlarmStockTables(const char* folder = nullptr);
const AlarmStock* FindAlarmStock(const StockKey& key);

// Shanghai and Shenzhen stocks: market group 0x1, category not 9, no index, code 6/0/3.
bool IsCodeListStock(const StockKey& key);
// 11-byte records {int32 index, code[6], afterCode} for the stocks of the rule, indexes from
// 0 in table order; codes receives code → index.
std::vector<uint8_t> BuildCodeListBytes(const std::vector<AlarmStock>& stocks, std::map<std::string, int32_t>& codes);
// DownloadDataTemp\CodeList\CodeList.css written aside and moved; the library's code map
// replaced only when the file is written.
bool WriteAlarmCodeList(const std::vector<AlarmStock>& stocks);
std::map<std::string, int32_t>& AlarmCodeIndexes();

// The latest price of a code's slot.
enum class SlotPrice { Price, None, End };
// End: a record count above 150 or negative (the hit list stops there); None: no index, a
// count of 0 or 102 to 150, a slot past the data area or no area.
SlotPrice ReadSlotPrice(int32_t index, double& price);
SlotPrice LatestPrice(const StockKey& key, double& price);
