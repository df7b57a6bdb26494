#include "shared/market/FinanceFile.h"
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "shared/market/FileWriteAside.h"
#include "shared/market/FixedText.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/ReferenceFileBytes.h"

namespace {
using FinanceMap = std::map<std::string, FinanceRecord>;
std::unique_ptr<FinanceMap>& Map()
{
    static auto* map = new std::unique_ptr<FinanceMap>;
    return *map;
}

// Held by every change of the map and by the copies other threads take; the owning thread's
// own lookups go without it.
std::recursive_mutex& MapLock()
{
    static auto* lock = new std::recursive_mutex;
    return *lock;
}

int SaveFinanceMap(const FinanceMap& map, const CString& path)
{
    if (map.empty())
        return static_cast<int>(map.size());
    std::vector<uint8_t> bytes(kFinanceFileHeadSize + sizeof(FinanceFileRecord) * map.size(), 0);
    uint8_t* at = bytes.data() + kFinanceFileHeadSize;
    for (const auto& [code, record] : map) {
        FinanceFileRecord stored{};
        SetFixedField(stored.code, sizeof(stored.code), code.c_str(), code.size());
        std::memcpy(stored.items, record.items, sizeof(stored.items));
        std::memcpy(at, &stored, sizeof(stored));
        at += sizeof(stored);
    }
    WriteFileAside(path, bytes.data(), bytes.size());
    return static_cast<int>(map.size());
}
}  // namespace

CString GetFinanceFilePath()
{
    return GetFolderPath(kFolderSetting) + "curfinance.fin";
}

int LoadFinanceFile(CString path)
{
    std::lock_guard<std::recursive_mutex> hold(MapLock());
    if (!Map())
        Map() = std::make_unique<FinanceMap>();
    const CString own = GetFinanceFilePath();
    if (!path.IsEmpty() && path.CompareNoCase(own) == 0)
        return SaveFinanceMap(*Map(), own);  // saving keeps what the map holds
    FreeFinanceMap(false);
    const bool import = !path.IsEmpty();
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(import ? path : own, bytes) || bytes.empty())
        return 0;
    if (import)
        WriteFileAside(own, bytes.data(), bytes.size());
    const size_t count = bytes.size() < kFinanceFileHeadSize
                             ? 0
                             : (bytes.size() - kFinanceFileHeadSize) / sizeof(FinanceFileRecord);
    for (size_t i = 0; i < count; ++i) {
        FinanceFileRecord stored;
        std::memcpy(&stored, bytes.data() + kFinanceFileHeadSize + i * sizeof(stored), sizeof(stored));
        const CString code = FixedFieldText(stored.code, sizeof(stored.code));
        FinanceRecord record{};
        record.loaded = 1;
        std::memcpy(record.items, stored.items, sizeof(record.items));
        Map()->emplace(std::string(code.GetString(), code.GetLength()), record);  // the first record stays
    }
    return static_cast<int>(Map()->size());
}

const FinanceRecord* FindFinanceData(const StockKey* key)
{
    if (!key || !Map())
        return nullptr;
    const CString code = key->GetCode();
    const auto found = Map()->find(std::string(code.GetString(), code.GetLength()));
    return found == Map()->end() ? nullptr : &found->second;
}

bool CopyFinanceData(const StockKey* key, FinanceRecord* out)
{
    if (!key || !out)
        return false;
    std::lock_guard<std::recursive_mutex> hold(MapLock());
    const FinanceRecord* found = FindFinanceData(key);
    if (!found)
        return false;
    *out = *found;
    return true;
}

int FreeFinanceMap(bool destroy)
{
    std::lock_guard<std::recursive_mutex> hold(MapLock());
    try {
        if (destroy)
            Map().reset();
        else if (Map())
            Map()->clear();
    } catch (...) {
    }
    return 0;
}

bool InsertFinanceRecord(const CString& code, const FinanceRecord& record)
{
    std::lock_guard<std::recursive_mutex> hold(MapLock());
    if (!Map())
        Map() = std::make_unique<FinanceMap>();
    return Map()->emplace(std::string(code.GetString(), code.GetLength()), record).second;
}

bool HasFinanceMap()
{
    return Map() != nullptr;
}

bool UpdateFinanceRecord(const StockKey* key, const FinanceRecord& record)
{
    std::lock_guard<std::recursive_mutex> hold(MapLock());
    if (!key || !Map())
        return false;
    const CString code = key->GetCode();
    const auto found = Map()->find(std::string(code.GetString(), code.GetLength()));
    if (found == Map()->end())
        return false;
    found->second = record;
    return true;
}
