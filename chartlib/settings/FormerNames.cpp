/*
 * Builds a market whose entries are the former names of known stocks, read from an ini file with
 * one section per market. LoadFormerNames compares the file's time stamp with the one kept in the
 * market, gathers the codes, counts the names and sizes the list once. It then fills the list
 * section by section and indexes the result. Each section continues where the category's stock
 * count stands, so that count must be updated between sections.
 */
#include "chartlib/settings/FormerNames.h"
#include <cstring>
#include "platform/classlib/StringArray.h"
#include "shared/market/FixedText.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PinyinTable.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

struct FormerNameSection {
    const char* name;
    MarketType word;
};

const FormerNameSection kSections[] = {
    {"股票曾用名", 0}, {"期货曾用名", 0x4000}, {"外汇曾用名", 0x8000}, {"外盘曾用名", 0x5000}, {"港股曾用名", 0x2000},
};
constexpr int kSectionCount = sizeof kSections / sizeof kSections[0];
const char kCategoryName[] = "曾用名";
constexpr int kMaxEntries = 32767;  // the category counts in 16 bits
constexpr int kSearchFlags = 0x11;

// Separates a file without readable attributes from one whose time cannot be converted; only kRead
// fills the stamp.
enum class Stamp { kNone, kBadTime, kRead };

Stamp ReadModificationStamp(const CString& path, int32_t& stamp)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return Stamp::kNone;
    FILETIME local{};
    SYSTEMTIME time{};
    if (!::FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !::FileTimeToSystemTime(&local, &time)) {
        WriteErrorLog("DrawBaseLib", "PublicData", 418, "得到时间错误");
        return Stamp::kBadTime;
    }
    // 15 June, 09:30 becomes 6150930. The year is not part of it.
    stamp = ((time.wMonth * 100 + time.wDay) * 100 + time.wHour) * 100 + time.wMinute;
    return Stamp::kRead;
}

void SplitNames(const CString& value, CStringArray& out)
{
    // Empty pieces are kept: "A,,B" gives three names and an empty value gives one empty name.
    // Counting and filling both use this split, so their numbers agree.
    int start = 0;
    for (;;) {
        const int comma = value.Find(',', start);
        if (comma < 0) {
            out.Add(value.Mid(start));
            return;
        }
        out.Add(value.Mid(start, comma - start));
        start = comma + 1;
    }
}

// The number of names the section's listed, known codes carry.
int CountSectionNames(const CStringArray& codes, const char* section, const char* path)
{
    // Stocks are not looked up here, so the sum is an upper bound: codes that match no stock take
    // no entries later.
    int count = 0;
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
        CString value;
        if (!ReadProfileString(section, codes[i], value, path))
            continue;
        CStringArray names;
        SplitNames(value, names);
        count += static_cast<int>(names.GetSize());
    }
    return count;
}

void FillEntry(StockEntry* entry, const StockEntry* stock, CString name)
{
    // The copy comes first, so the entry keeps the stock's other data while its name and initials
    // are replaced below.
    entry->CopyFrom(stock);
    name.Trim();
    SetFixedField(entry->name, sizeof entry->name, name, static_cast<size_t>(name.GetLength()));
    std::memset(entry->pinyin, 0, sizeof entry->pinyin);
    BuildPinyinInitials(entry->name, entry->pinyin, static_cast<int>(sizeof entry->name));
}

void SetOnlyCategory(MarketInfo& market)
{
    market.block.categoryCount = 1;
    MarketCategory& category = market.block.categories[0];
    category.type = kFormerNameCategory;
    category.firstIndex = 0;
    category.stockCount = 0;
    SetFixedField(category.name, sizeof category.name, kCategoryName);
    SetFixedField(market.block.categoryNames[0], sizeof market.block.categoryNames[0], kCategoryName);
}

}  // namespace

int ReadFormerNameSection(const CStringArray& codes, const char* section, const char* path, MarketType word,
                          MarketInfo* market)
{
    if (market == nullptr || market->block.categoryCount < 1)
        return 0;
    // New entries go after those of the sections already read.
    const int first = market->block.categories[0].stockCount;
    int made = 0;
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
        CString value;
        if (!ReadProfileString(section, codes[i], value, path))
            continue;
        CString code = codes[i];
        code.Trim();
        const StockEntry* stock = FindStockByCode(code, word, kSearchFlags, false);
        if (stock == nullptr)
            continue;
        CStringArray names;
        SplitNames(value, names);
        // Names are stored last to first: "A,B,C" makes the entries C, B, A.
        for (INT_PTR k = names.GetSize() - 1; k >= 0; --k) {
            StockEntry* entry = market->GetStock(first + made);
            // Counted even when the market gives no entry for the position, so the result can
            // exceed the room available and the caller caps it.
            ++made;
            if (entry != nullptr)
                FillEntry(entry, stock, names[k]);
        }
    }
    return made;
}

int LoadFormerNames(int force)
{
    const CString path = GetFolderPath(kFolderSetting) + "oldname.ini";
    if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return 0;
    MarketInfo* market = FindMarketInfo(kFormerNameMarketWord);
    if (market == nullptr || market->marketWord != kFormerNameMarketWord)
        return 0;

    int32_t stamp = 0;
    const Stamp read = ReadModificationStamp(path, stamp);
    if (read == Stamp::kRead) {
        // An unchanged file keeps the loaded list and counts as success unless force is set.
        if (!force && stamp == market->dateStamp)
            return 1;
        market->dateStamp = stamp;
    } else if (!force) {
        return 1;
    }

    CStringArray codes[kSectionCount];
    int listed = 0;
    for (int s = 0; s < kSectionCount; ++s) {
        ReadProfileKeys(kSections[s].name, codes[s], path);
        listed += static_cast<int>(codes[s].GetSize());
    }
    // The old entries go even when no section lists a code; the market is then left empty and the
    // result is 0.
    market->ClearStocks();
    if (listed == 0)
        return 0;

    // Room for every name listed, so no name runs past the list.
    int names = 0;
    for (int s = 0; s < kSectionCount; ++s)
        names += CountSectionNames(codes[s], kSections[s].name, path);
    if (names > kMaxEntries)
        names = kMaxEntries;
    // The category must exist before the sections are read, since ReadFormerNameSection returns 0
    // without one.
    SetOnlyCategory(*market);
    if (names > 0 && market->ResizeStocks(names) == nullptr)
        return 0;

    int total = 0;
    for (int s = 0; s < kSectionCount; ++s) {
        total += ReadFormerNameSection(codes[s], kSections[s].name, path, kSections[s].word, market);
        if (total > names)
            total = names;
        // The next section takes its starting index from this count. The cap at kMaxEntries keeps
        // it within 16 bits.
        market->block.categories[0].stockCount = static_cast<int16_t>(total);
    }
    market->SetStockCount(total);
    // Indexing waits until the final count is set, so only entries that were filled in are
    // covered.
    for (int i = 0; i < total; ++i) {
        StockEntry* entry = market->GetStock(i);
        market->IndexStock(entry->GetCode(), entry->GetName(), FixedFieldText(entry->pinyin, sizeof entry->pinyin),
                           static_cast<int16_t>(i));
    }
    return 1;
}

CString GetHelpIdFileEntry(const char* key)
{
    return LoadContextHelpText(GetFolderPath(kFolderSetting) + "HelpID.cfg", key);
}
