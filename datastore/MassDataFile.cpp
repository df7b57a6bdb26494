#include "datastore/MassDataFile.h"
#include <cstring>
#include <map>
#include "datastore/LocalDataFolders.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketTypeName.h"
#include "shared/market/ReferenceFileBytes.h"
#include "shared/market/RunLog.h"

namespace {

const char kModule[] = "ZqDiskLib";
const char kSource[] = "MassDataFile";
// A mass-trade file past this is no file of ours; it is read as empty.
constexpr size_t kMaxMassFileSize = 64u << 20;

void LogFailure(int line, const CString& file)
{
    CString text;
    text.Format("File:%s, cause:%d, Oserror:%d", static_cast<const char*>(file), 0,
                static_cast<int>(::GetLastError()));
    WriteErrorLog(kModule, kSource, line, text);
}

MassTradeHeader FreshHeader(const MarketInfo& market)
{
    return {kMassTradeMagic, market.block.tradingDate, kMassTradeVersion, 0};
}

bool ReplaceFile(const CString& path, const MassTradeHeader& header, const uint8_t* records, size_t size)
{
    FileWriteAside file(path);
    return file.Write(&header, sizeof(header)) && (size == 0 || file.Write(records, size)) && file.Commit();
}

}  // namespace

CString CMassDataFile::GetMassDataFilePath(MarketType market, int16_t kind) const
{
    InitDataFolders();  // never a path relative to the working folder
    char name[260];
    GetMarketTypeName(market, name, sizeof(name));
    CString path = GetAfterHoursRoot() + name + "\\";
    if (!path.IsEmpty()) {
        path.TrimRight(" \\/");
        path += "\\OTHER\\";
        CreateFolderPath(path, true);
    }
    CString file;
    if (kind == kMassRankingKind)
        file.Format("%X.GEN", static_cast<unsigned>(market));
    else if (kind == kMassTradeKind)
        file.Format("%X.MSS", static_cast<unsigned>(kind));
    return path + file;
}

bool CMassDataFile::ReadMassRecords(std::vector<uint8_t>& out, MarketType market) const
{
    out.clear();
    const CString path = GetMassDataFilePath(market, kMassTradeKind);
    const MarketInfo* info = GetMarketInfo(market);
    if (info == nullptr)
        return false;
    std::vector<uint8_t> bytes;
    const bool exists = GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
    if (exists && (GetLocalFileSize(path) > kMaxMassFileSize || !ReadWholeFile(path, bytes))) {
        LogFailure(__LINE__, path);
        return false;
    }
    MassTradeHeader header{};
    if (bytes.size() >= sizeof(header))
        std::memcpy(&header, bytes.data(), sizeof(header));
    const int32_t date = info->block.tradingDate;
    const bool current = header.magic == kMassTradeMagic && header.version == kMassTradeVersion &&
                         (date == 0 || header.tradingDate == date);
    if (!current) {
        // A new day (or a new file) starts empty; without a known date the file is left as
        // it is, for the date it holds may well be today's.
        if (date != 0 && !ReplaceFile(path, FreshHeader(*info), nullptr, 0))
            LogFailure(__LINE__, path);
        return false;
    }
    out.assign(bytes.begin() + kMassHeaderSize, bytes.end());
    return !out.empty();
}

bool CMassDataFile::WriteMassRecords(const void* records, int16_t count) const
{
    if (records == nullptr || count < 1)
        return false;
    // The records of each market in the order received: one file replacement per market, so
    // that records of a market that come in several runs are all kept.
    std::map<MarketType, std::vector<uint8_t>> byMarket;
    std::vector<MarketType> order;
    const auto* bytes = static_cast<const uint8_t*>(records);
    for (int i = 0; i < count; ++i) {
        const uint8_t* record = bytes + static_cast<size_t>(i) * kMassRecordSize;
        MarketType market;
        std::memcpy(&market, record + kMassRecordMarketOffset, sizeof(market));
        market = static_cast<MarketType>(market & 0xFFF0);  // categories of a market share its file
        auto found = byMarket.find(market);
        if (found == byMarket.end()) {
            order.push_back(market);
            found = byMarket.emplace(market, std::vector<uint8_t>()).first;
        }
        found->second.insert(found->second.end(), record, record + kMassRecordSize);
    }
    for (MarketType market : order) {
        const MarketInfo* info = GetMarketInfo(market);
        if (info == nullptr)
            continue;
        const CString path = GetMassDataFilePath(market, kMassTradeKind);
        const std::vector<uint8_t>& run = byMarket[market];
        if (!ReplaceFile(path, FreshHeader(*info), run.data(), run.size()))
            LogFailure(__LINE__, path);
    }
    return true;
}
