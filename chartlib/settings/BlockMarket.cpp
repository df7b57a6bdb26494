/*
 * Fills the block market's stock table with one entry per block and answers category names for
 * markets in general. BuildBlockMarket chooses between a full refill from the block files and a
 * top-up with user-defined blocks, depending on force, the date of block.def and whether the table
 * is empty. Both routes number and index their entries through FillBlockEntry, so an entry's
 * position determines its code. Table changes run under the write guard and the category lookup
 * under the read guard.
 */
#include "chartlib/settings/BlockMarket.h"
#include <windows.h>
#include <cstdio>
#include <cstring>
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/FixedText.h"
#include "shared/market/LongStockEntry.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketTablesLock.h"
#include "shared/market/PinyinTable.h"
#include "shared/market/RunLog.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

const char kUserGroup[] = "自定义板块";
const char kSelfBlock[] = "自选板块";
const char kCategoryName[] = "热门板块报价表";
constexpr int kCodeModulus = 10000;

enum class Stamp { kNone, kBadTime, kRead };

// yyyymmdd of block.def's last modification (local time).
Stamp ReadDefinitionStamp(int32_t& stamp)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(GetBlockFolder() + "block.def", GetFileExInfoStandard, &data))
        return Stamp::kNone;
    FILETIME local{};
    SYSTEMTIME time{};
    if (!::FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !::FileTimeToSystemTime(&local, &time))
        return Stamp::kBadTime;
    // The date becomes one decimal number: 7 March 2024 gives 20240307. The time of day is
    // dropped, so two changes on the same day give the same stamp.
    stamp = time.wYear * 10000 + time.wMonth * 100 + time.wDay;
    return Stamp::kRead;
}

// Entry position takes block name; indexed by code, name and initials.
void FillBlockEntry(MarketInfo& market, int position, const CString& name)
{
    // The cast gives null when the slot holds no LongStockEntry, and such a slot is left
    // untouched.
    auto* entry = dynamic_cast<LongStockEntry*>(market.GetStock(position));
    if (entry == nullptr)
        return;
    char code[16];
    // Codes start at one: position 0 gives BK0001 and position 9998 gives BK9999. The modulus
    // keeps the number to four digits, so position 9999 gives BK0000.
    std::snprintf(code, sizeof code, "BK%04d", (position + 1) % kCodeModulus);
    entry->key.type = kBlockMarketCategory;
    entry->key.SetCode(code);
    SetFixedField(entry->longName, sizeof entry->longName, name);
    std::memset(entry->pinyin, 0, sizeof entry->pinyin);
    // The name is read back from the entry, so initials and index are built from what the entry
    // reports rather than from the argument.
    CString longName = entry->GetName();
    BuildPinyinInitials(longName, entry->pinyin, longName.GetLength());
    entry->previousClose = 0;
    entry->averageVolume = 0;
    market.IndexStock(code, longName, FixedFieldText(entry->pinyin, sizeof entry->pinyin),
                      static_cast<int16_t>(position));
}

void SetOnlyCategory(MarketInfo& market, int count)
{
    market.block.categoryCount = 1;
    MarketCategory& category = market.block.categories[0];
    category.type = kBlockMarketCategory;
    category.firstIndex = 0;
    category.stockCount = static_cast<int16_t>(count);
    SetFixedField(category.name, sizeof category.name, kCategoryName);
    SetFixedField(market.block.categoryNames[0], sizeof market.block.categoryNames[0], kCategoryName);
}

// Discards the old entries and numbers the blocks in listing order. GetBlockNames puts 自选板块 first
// for this kind, so it takes position 0 and code BK0001.
int FillMarket(MarketInfo& market)
{
    market.ClearStocks();
    CStringArray names;
    GetPublicData()->GetBlockNames(kBlockKindFiles, &names, nullptr, nullptr);
    const int count = static_cast<int>(names.GetSize());
    if (count == 0 || market.ResizeStocks(count) == nullptr)
        return 0;
    SetOnlyCategory(market, count);
    for (int i = 0; i < count; ++i)
        FillBlockEntry(market, i, names[i]);
    return 1;
}

}  // namespace

int BuildBlockMarket(int force)
{
    CString userFile = GetBlockFolder() + "UsrDefblock.def";
    CString self;
    // Makes sure the user file has an entry for 自选板块; an existing one keeps its value.
    if (!ReadProfileString(kUserGroup, kSelfBlock, self, userFile))
        WriteProfileString(kUserGroup, kSelfBlock, "-", userFile);

    // Held until return, also across FillMarket. AddUserBlocksToMarket takes the same guard again,
    // so the lock must allow nesting within one thread.
    MarketTablesLock::WriteGuard guard;
    MarketInfo* market = FindMarketInfo(kBlockMarketWord);
    if (market == nullptr)
        return 0;
    int32_t stamp = 0;
    switch (ReadDefinitionStamp(stamp)) {
    case Stamp::kRead:
        if (!force && stamp == market->dateStamp)
            return AddUserBlocksToMarket(market);
        // Emptying the table is what leads to FillMarket below when block.def has a new date. A
        // forced build needs no clearing here, since FillMarket clears the table itself.
        if (!force)
            market->ClearStocks();
        market->dateStamp = stamp;
        break;
    case Stamp::kBadTime:
        WriteErrorLog("DrawBaseLib", "PublicData", 526, "得到时间错误");
        break;
    case Stamp::kNone:
        break;
    }
    // Without a readable date the old stamp stays, and only force or an empty table causes a
    // refill.
    if (force || market->GetStockCount() == 0)
        return FillMarket(*market);
    return 1;
}

int AddUserBlocksToMarket(MarketInfo* market)
{
    if (market == nullptr)
        return 0;
    CStringArray names;
    GetPublicData()->GetBlockNames(kBlockKindUser, &names, nullptr, nullptr);
    CStringArray added;
    // A negative index means that no entry has this name yet. Existing entries are not moved, so
    // their codes stay as they are.
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (market->FindStockIndex(names[i], kBlockMarketWord, kSearchName) < 0)
            added.Add(names[i]);
    if (added.GetSize() == 0)
        return 0;
    MarketTablesLock::WriteGuard guard;
    const int first = market->GetStockCount();
    const int total = first + static_cast<int>(added.GetSize());
    if (market->GrowStocks(total) == 0)
        return 0;
    // A market without a category gets its single one first; otherwise only the count has to
    // follow the larger table.
    if (market->block.categoryCount < 1)
        SetOnlyCategory(*market, total);
    market->block.categories[0].stockCount = static_cast<int16_t>(total);
    // With three entries present and two added, positions 3 and 4 take added[0] and added[1] and
    // get the codes BK0004 and BK0005.
    for (int i = first; i < total; ++i)
        FillBlockEntry(*market, i, added[i - first]);
    return 1;
}

CString GetMarketCategoryName(MarketType word, int category)
{
    if (GetMainDataObject() == nullptr)
        return CString();
    MarketTablesLock::ReadGuard guard;
    const MarketInfo* market = GetMarketInfo(word);
    if (market == nullptr)
        return CString();
    for (const MarketCategory& slot : market->block.categories) {
        // Unused slots must be passed over, or a request for category 0 would match the first of
        // them.
        if (slot.type == 0 && slot.stockCount == 0)
            continue;
        if ((slot.type & 0x0F) == (category & 0x0F)) {
            CString name = FixedFieldText(slot.name, sizeof slot.name);
            return name.Trim();
        }
    }
    return CString();
}

CString CPublicData::GetCategoryName(const MarketType* categoryWord) const
{
    if (categoryWord == nullptr)
        return CString();
    const MarketType word = *categoryWord;
    // Words in this range are answered from fixed names without looking at the tables; one without
    // a name here, such as 0x1145, gives an empty string.
    if (word >= 0x1140 && word <= 0x114F) {
        switch (word) {
        case 0x1140: return "所有指数";
        case 0x1141: return "所有A股";
        case 0x1142: return "所有B股";
        case 0x1143: return "所有债券";
        case 0x1144: return "所有基金";
        case 0x114A: return "所有权证";
        default: return CString();
        }
    }
    // The low four bits select the category and the rest the market: 0x1401 asks market 0x1400 for
    // category 1.
    return GetMarketCategoryName(static_cast<MarketType>(word & 0xFFF0), word & 0x0F);
}
