#include "shared/market/ExRightFile.h"
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "shared/market/Dates.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/FixedText.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProfileDates.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/ReferenceFileBytes.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {
using ExRightMap = std::map<std::string, ExRightList>;
std::unique_ptr<ExRightMap>& Map()
{
    static auto* map = new std::unique_ptr<ExRightMap>;
    return *map;
}

std::string CodeOf(const StockKey& key)
{
    const CString code = key.GetCode();
    return std::string(code.GetString(), code.GetLength());
}

ExRightItem ItemOf(const ExRightFileItem& stored)
{
    ExRightItem item{};
    item.kind = kExRightKind;
    item.date = TimeToDate(stored.time);
    item.bonusShares = stored.bonusShares;
    item.rightsShares = stored.rightsShares;
    item.rightsPrice = stored.rightsPrice;
    item.dividend = stored.dividend;
    item.ComputeTerms();
    return item;
}

// Reads the stock blocks; returns the newest item date (0 when no item was read).
int ParseExRights(const std::vector<uint8_t>& bytes, ExRightMap& map)
{
    int newest = 0;
    size_t at = kExRightFileHeadSize;
    int32_t mark = 0;
    while (ReadValueInside(bytes.data(), bytes.size(), at, mark) && mark != kExRightEndMark) {
        ExRightFileKeyBlock block;
        if (!ReadValueInside(bytes.data(), bytes.size(), at, block))
            break;
        at += sizeof(block);
        const CString code = FixedFieldText(block.code, sizeof(block.code));
        ExRightList items;
        bool ended = false;
        while (ReadValueInside(bytes.data(), bytes.size(), at, mark)) {
            if (mark == kExRightEndMark) {
                at += sizeof(mark);
                ended = true;
                break;
            }
            ExRightFileItem stored;
            if (!ReadValueInside(bytes.data(), bytes.size(), at, stored))
                break;
            at += sizeof(stored);
            items.push_back(ItemOf(stored));
        }
        const auto [kept, inserted] = map.emplace(std::string(code.GetString(), code.GetLength()), std::move(items));
        for (const ExRightItem& item : kept->second)  // a later list of a code is discarded
            newest = inserted && item.date > newest ? item.date : newest;
        if (!ended)
            break;
    }
    return newest;
}

int SaveExRightMap(const ExRightMap& map, const CString& path)
{
    if (map.empty())
        return 0;
    std::vector<uint8_t> bytes(kExRightFileHeadSize, 0);
    const auto append = [&bytes](const void* data, size_t size) {
        const auto* begin = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
    };
    for (const auto& [code, items] : map) {
        ExRightFileKeyBlock block{};
        SetFixedField(block.code, sizeof(block.code), code.c_str(), code.size());
        append(&block, sizeof(block));
        for (const ExRightItem& item : items) {
            const ExRightFileItem stored{static_cast<int32_t>(PackedDateToTime(item.date, 0)), item.bonusShares,
                                         item.rightsShares, item.rightsPrice, item.dividend};
            append(&stored, sizeof(stored));
        }
        append(&kExRightEndMark, sizeof(kExRightEndMark));
    }
    WriteFileAside(path, bytes.data(), bytes.size());
    return static_cast<int>(map.size());
}
}  // namespace

CString GetExRightFilePath()
{
    return GetFolderPath(kFolderSetting) + "default.PWR";
}

CString GetApplicationProfilePath()
{
    return GetModuleFolder() + "Pelto.UIstate";
}

int LoadExRightFile(CString path)
{
    if (!Map())
        Map() = std::make_unique<ExRightMap>();
    const CString own = GetExRightFilePath();
    if (!path.IsEmpty() && path.CompareNoCase(own) == 0)
        return SaveExRightMap(*Map(), own);  // saving keeps what the map holds
    FreeExRightMap(false);
    const bool import = !path.IsEmpty();
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(import ? path : own, bytes) || bytes.empty())
        return 0;
    if (import)
        WriteFileAside(own, bytes.data(), bytes.size());
    const int newest = ParseExRights(bytes, *Map());
    if (newest > 0) {
        CString text;
        text.Format("%04d%02d%02d", newest / 10000, newest / 100 % 100, newest % 100);
        WriteProfileString("LastUpdated", "exright.dat", text, GetApplicationProfilePath());
    }
    return static_cast<int>(Map()->size());
}

ExRightList* FindExRightList(const StockKey* key)
{
    if (!key || !Map())
        return nullptr;
    return &(*Map())[CodeOf(*key)];
}

int GetExRightRecords(const StockKey* key, CPtrArray& out)
{
    out.RemoveAll();
    ExRightList* list = FindExRightList(key);
    if (!list)
        return 0;
    for (ExRightItem& item : *list)
        out.Add(&item);
    return static_cast<int>(out.GetSize());
}

int FreeExRightMap(bool destroy)
{
    if (destroy)
        Map().reset();
    else if (Map())
        Map()->clear();
    return 0;
}

bool InsertExRightList(const CString& code, ExRightList items)
{
    if (!Map())
        Map() = std::make_unique<ExRightMap>();
    return Map()->emplace(std::string(code.GetString(), code.GetLength()), std::move(items)).second;
}
