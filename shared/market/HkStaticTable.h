// The Hong Kong static data, hkstatic.dat in the Setting folder: magic 12344321, n index
// entries (StockKey, offset, length) and the records at their offsets. The file stays open
// for record reads; one int32 of each record (byte 124) is cached per code.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

constexpr int32_t kHkStaticMagic = 12344321;
constexpr int kHkStaticValueOffset = 124;

#pragma pack(push, 1)
struct HkStaticHead {
    int32_t magic;
    int32_t unused1;
    int32_t unused2;
    int32_t count;  // n
};
struct HkStaticIndexEntry {
    StockKey key;
    int32_t offset;
    int32_t length;
};
#pragma pack(pop)
static_assert(sizeof(HkStaticHead) == 16);
static_assert(sizeof(HkStaticIndexEntry) == 16);

class HkStaticTable {
public:
    HkStaticTable() = default;
    ~HkStaticTable();
    HkStaticTable(const HkStaticTable&) = delete;
    HkStaticTable& operator=(const HkStaticTable&) = delete;

    // Loads the index once; -1 with a run-log line on failure, else the number of entries.
    int Load(const char* path);
    bool IsLoaded() const { return m_loaded; }
    // The record read into the shared buffer (overwritten by the next read), or null.
    const uint8_t* ReadRecord(const StockKey* key, int* length = nullptr);
    int GetValue(const StockKey* key);
    int SetValue(const StockKey* key, int value);
    // The value set for the code, else the record's; false when there is neither.
    bool FindValue(const StockKey* key, int* value);

private:
    void Close();

    std::vector<HkStaticIndexEntry> m_index;
    std::unordered_map<std::string, size_t> m_map;  // code to index entry
    bool m_loaded = false;
    bool m_tried = false;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    long long m_fileLength = 0;
    std::vector<uint8_t> m_buffer;
    std::unordered_map<std::string, int> m_values;
};

// The table, loaded from the Setting folder's hkstatic.dat at the first call.
HkStaticTable* GetHkStaticTable();
void FreeHkStaticTable();
const uint8_t* GetHkStaticRecord(const StockKey* key);
// The int32 at byte 124 of the stock's record, cached; 1 when the key is null, the record
// is missing or shorter than 128 bytes.
int GetHkStaticValue(const StockKey* key);
int SetHkStaticValue(const StockKey* key, int value);
// The set or recorded value without the fallback of 1; false when the code has none.
bool FindHkStaticValue(const StockKey* key, int* value);
