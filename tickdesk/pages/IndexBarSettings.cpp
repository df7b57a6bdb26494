#include "tickdesk/pages/IndexBarSettings.h"
#include <cstring>
#include "platform/classlib/Archive.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/MarketTables.h"
#include "tickdesk/pages/ObjectFiles.h"
#include "tickdesk/pages/StatusTickerTexts.h"

namespace {

constexpr char kFlagSection[] = "指数状态条";
constexpr char kThirdEntry[] = "是否显示第三个指数";
constexpr char kFourthEntry[] = "是否显示第四个指数";

struct DefaultIndex {
    MarketType word;
    const char* code;
};
const DefaultIndex kDefaultIndices[kTickerCount] = {
    {0x1100, "1A0001"}, {0x1200, "2A01"}, {0x1100, "1B0007"}, {0x1200, "2A01"}};

void ReadShowFlags(IndexBarSettings& settings)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    settings.showThird = app->GetProfileInt(kFlagSection, kThirdEntry, 0) != 0 ? 1 : 0;
    settings.showFourth = app->GetProfileInt(kFlagSection, kFourthEntry, 0) != 0 ? 1 : 0;
}

}  // namespace

void IndexSlot::Clear()
{
    entry.ClearFields();
    std::memset(values, 0, sizeof values);
}

void IndexSlot::CopyFrom(const IndexSlot& other)
{
    entry.CopyFrom(&other.entry);
    std::memcpy(values, other.values, sizeof values);
}

void GetDefaultIndexKey(int ticker, StockKey& key)
{
    key.Clear();
    if (ticker < 0 || ticker >= kTickerCount)
        return;
    key.type = kDefaultIndices[ticker].word;
    key.SetCode(kDefaultIndices[ticker].code);
}

IndexBarSettings::IndexBarSettings()
{
    for (auto& page : slots)
        for (IndexSlot& slot : page)
            slot.Clear();
}

void IndexBarSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(rotationMs);
        for (auto& page : slots)
            for (IndexSlot& slot : page)
                slot.entry.Serialize(ar);
        return;
    }
    LONG interval = 0;
    ar >> interval;
    rotationMs = interval;
    for (auto& page : slots)
        for (IndexSlot& slot : page) {
            slot.Clear();
            slot.entry.Serialize(ar);
        }
}

void IndexBarSettings::CopyFrom(const IndexBarSettings& other)
{
    for (int p = 0; p < kTickerPages; ++p)
        for (int t = 0; t < kTickerCount; ++t)
            slots[p][t].CopyFrom(other.slots[p][t]);
    currentPage = other.currentPage;
    rotationMs = other.rotationMs;
    showThird = other.showThird;
    showFourth = other.showFourth;
}

bool IndexBarSettings::Load(const char* path)
{
    ReadShowFlags(*this);
    // Read into a record of its own: a file that breaks off half-way changes nothing here.
    IndexBarSettings read;
    if (SaveObjectFile(&read, path, TRUE) == 0)
        return false;
    read.showThird = showThird;
    read.showFourth = showFourth;
    read.currentPage = 0;
    CopyFrom(read);
    return true;
}

bool IndexBarSettings::Save(const char* path) const
{
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileInt(kFlagSection, kThirdEntry, showThird);
        app->WriteProfileInt(kFlagSection, kFourthEntry, showFourth);
    }
    return SaveObjectFile(const_cast<IndexBarSettings*>(this), path, FALSE) != 0;
}

void IndexBarSettings::FillDefaultsWhenEmpty()
{
    if (slots[0][0].IsSet())
        return;
    for (int t = 0; t < kTickerCount; ++t) {
        IndexSlot& slot = slots[0][t];
        slot.Clear();
        StockKey key;
        GetDefaultIndexKey(t, key);
        if (const StockEntry* known = FindStock(&key, false))
            slot.entry.CopyFrom(known);
        slot.entry.key = key;
    }
}

std::vector<StockKey> IndexBarSettings::CollectStocks() const
{
    std::vector<StockKey> keys;
    for (const auto& page : slots)
        for (const IndexSlot& slot : page)
            if (slot.IsSet())
                keys.push_back(slot.entry.key);
    return keys;
}

IndexSlot* IndexBarSettings::FindSlot(const StockKey& key, int* pTicker)
{
    for (auto& page : slots)
        for (int t = 0; t < kTickerCount; ++t)
            if (page[t].IsSet() && IsSameStock(page[t].entry.key, key)) {
                if (pTicker != nullptr)
                    *pTicker = t;
                return &page[t];
            }
    return nullptr;
}
