#include "formulaui/screening/AlarmQuotes.h"
#include <cstring>
#include <memory>
#include "datastore/SharedQuoteArea.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/MarketFile.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/ReferenceFileBytes.h"
#include "shared/market/StockEntryImage.h"

namespace {

constexpr size_t kMaxMarketFileBytes = 64u * 1024u * 1024u;
constexpr int32_t kSlotRecords = 101;
constexpr int32_t kCountEnd = 150;
constexpr int32_t kRecordSize = 40;
constexpr int32_t kPriceAt = 16;

MarketType TitleWord(const char* name) {
    uint32_t value = 0;
    for (const char* at = name; *at >= '0' && *at <= '9'; ++at) value = value * 10u + static_cast<uint32_t>(*at - '0');
    return static_cast<MarketType>(value);
}

void ReadMarketBytes(const std::vector<uint8_t>& bytes, MarketType word, std::vector<AlarmStock>& out) {
    if (bytes.size() < sizeof(MarketFileHead)) return;
    int32_t version = 0, count = 0;
    std::memcpy(&version, bytes.data(), 4);
    std::memcpy(&count, bytes.data() + offsetof(MarketFileHead, stockCount), 4);
    if (version != kMarketFileVersion || count <= 0) return;
    const size_t imageSize = StockEntryImageSize(word);
    const size_t held = (bytes.size() - sizeof(MarketFileHead)) / imageSize;
    const size_t n = std::min(held, static_cast<size_t>(count));
    for (size_t i = 0; i < n; ++i) {
        StockEntryImage image;
        std::memcpy(&image, bytes.data() + sizeof(MarketFileHead) + i * imageSize, sizeof(image));
        AlarmStock stock;
        stock.key = image.key;
        stock.afterCode = image.name[0];
        stock.name = CString(image.name, static_cast<int>(strnlen(image.name, kStockNameSize)));
        stock.name.Trim();
        stock.previousClose = image.previousClose;
        out.push_back(stock);
    }
}

std::vector<AlarmStock>& Tables() {
    static auto* tables = new std::vector<AlarmStock>;
    return *tables;
}
bool& TablesLoaded() {
    static bool loaded = false;
    return loaded;
}

}  // namespace

std::vector<AlarmStock> ReadAlarmStockTables(const char* folder) {
    CString path = folder != nullptr && *folder != '\0' ? CString(folder) : GetFolderPath(kFolderInitDat);
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\') path += "\\";
    std::vector<AlarmStock> stocks;
    WIN32_FIND_DATAA data;
    const HANDLE find = ::FindFirstFileA(path + "*.int", &data);
    if (find == INVALID_HANDLE_VALUE) return stocks;
    std::vector<std::pair<MarketType, CString>> files;
    do {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
        const MarketType word = TitleWord(data.cFileName);
        if (word != 0) files.emplace_back(word, path + data.cFileName);
    } while (::FindNextFileA(find, &data));
    ::FindClose(find);
    for (const auto& [word, file] : files) {
        std::vector<uint8_t> bytes;
        // Read only: a file of another version is the main program's to mend.
        if (ReadWholeFile(file, bytes) && bytes.size() <= kMaxMarketFileBytes) ReadMarketBytes(bytes, word, stocks);
    }
    return stocks;
}

const std::vector<AlarmStock>& AlarmStockTables() {
    if (!TablesLoaded()) ReloadAlarmStockTables();
    return Tables();
}

void ReloadAlarmStockTables(const char* folder) {
    Tables() = ReadAlarmStockTables(folder);
    TablesLoaded() = true;
}

const AlarmStock* FindAlarmStock(const StockKey& key) {
    for (const AlarmStock& stock : AlarmStockTables())
        if (stock.key == key) return &stock;
    return nullptr;
}

bool IsCodeListStock(const StockKey& key) {
    const MarketType word = key.type;
    if ((word >> 12) != 0x1 || (word & 0xF) == 9 || IsIndexMarketType(word)) return false;
    return key.code[0] == '6' || key.code[0] == '0' || key.code[0] == '3';
}

std::vector<uint8_t> BuildCodeListBytes(const std::vector<AlarmStock>& stocks, std::map<std::string, int32_t>& codes) {
    std::vector<uint8_t> bytes;
    codes.clear();
    int32_t index = 0;
    for (const AlarmStock& stock : stocks) {
        if (!IsCodeListStock(stock.key)) continue;
        uint8_t record[11];
        std::memcpy(record, &index, 4);
        std::memcpy(record + 4, stock.key.code, 6);
        record[10] = static_cast<uint8_t>(stock.afterCode);
        bytes.insert(bytes.end(), record, record + sizeof record);
        codes[std::string(stock.key.code, strnlen(stock.key.code, 6))] = index;
        ++index;
    }
    return bytes;
}

std::map<std::string, int32_t>& AlarmCodeIndexes() {
    static auto* codes = new std::map<std::string, int32_t>;
    return *codes;
}

bool WriteAlarmCodeList(const std::vector<AlarmStock>& stocks) {
    const CString folder = GetFolderPath(kFolderDownloadDataTemp) + "CodeList\\";
    if (!CreateFolderPath(folder, true)) return false;
    std::map<std::string, int32_t> codes;
    const std::vector<uint8_t> bytes = BuildCodeListBytes(stocks, codes);
    if (!WriteFileAside(folder + "CodeList.css", bytes.data(), bytes.size())) return false;
    AlarmCodeIndexes().swap(codes);
    return true;
}

SlotPrice ReadSlotPrice(int32_t index, double& price) {
    price = 0;
    if (index < 0 || static_cast<int64_t>(index + 1) * kSharedSlotSize > kSharedDataSize) return SlotPrice::None;
    const int32_t slot = index * kSharedSlotSize;
    int32_t count = 0;
    if (!SharedQuoteArea::Read(slot, &count, sizeof count)) return SlotPrice::None;
    if (count < 0 || count > kCountEnd) return SlotPrice::End;
    if (count == 0 || count > kSlotRecords) return SlotPrice::None;
    int32_t value = 0;
    if (!SharedQuoteArea::Read(slot + 4 + (count - 1) * kRecordSize + kPriceAt, &value, sizeof value)) return SlotPrice::None;
    price = value / 1000.0;
    return SlotPrice::Price;
}

SlotPrice LatestPrice(const StockKey& key, double& price) {
    price = 0;
    const auto found = AlarmCodeIndexes().find(std::string(key.code, strnlen(key.code, 6)));
    if (found == AlarmCodeIndexes().end()) return SlotPrice::None;
    return ReadSlotPrice(found->second, price);
}
