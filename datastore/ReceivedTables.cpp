#include "datastore/ReceivedTables.h"
#include <cstring>
#include "shared/market/PacketBytes.h"
#include "platform/classlib/String.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/FixedText.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockKey.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

constexpr int kFinanceTableHead = 16;
constexpr int kFinanceTableRecord = 168;
constexpr int kFinanceValuesAt = 12;
constexpr int kExRightBlockHead = 16;
constexpr int kExRightEvent = 20;
constexpr int32_t kEndMark = -1;

CString CodeOfKeyAt(const uint8_t* bytes)
{
    const StockKey key = ValueAt<StockKey>(bytes, 0);
    return FixedFieldText(key.code, sizeof(key.code));
}

void InstallFinanceTable(const uint8_t* data, int length)
{
    FreeFinanceMap(false);
    const int count = length < kFinanceTableHead ? 0 : (length - kFinanceTableHead) / kFinanceTableRecord;
    for (int i = 0; i < count; ++i) {
        const uint8_t* record = data + kFinanceTableHead + static_cast<size_t>(i) * kFinanceTableRecord;
        FinanceRecord entry{};
        entry.loaded = 1;
        std::memcpy(entry.items, record + kFinanceValuesAt, sizeof(entry.items));
        InsertFinanceRecord(CodeOfKeyAt(record), entry);
    }
    LoadFinanceFile(GetFolderPath(kFolderSetting) + "curfinance.fin");
}

int32_t UnpackDate(uint32_t packed)
{
    const int32_t year = static_cast<int32_t>(packed >> 20);
    const int32_t month = static_cast<int32_t>((packed >> 16) & 0xF);
    const int32_t day = static_cast<int32_t>((packed >> 11) & 0x1F);
    return year * 10000 + month * 100 + day;
}

ExRightItem EventItem(const uint8_t* event)
{
    ExRightItem item{};
    item.kind = kExRightKind;
    item.date = UnpackDate(ValueAt<uint32_t>(event, 0));
    item.bonusShares = ValueAt<float>(event, 4);
    item.rightsShares = ValueAt<float>(event, 8);
    item.rightsPrice = ValueAt<float>(event, 12);
    item.dividend = ValueAt<float>(event, 16);
    // The received table's own rule: the ratio is 1 when bonus + rights + 1 comes to 0.
    const float ratio = item.bonusShares + item.rightsShares + 1.0f;
    item.ratio = ratio == 0.0f ? 1.0f : ratio;
    item.cashTerm = item.rightsPrice * item.rightsShares - item.dividend;
    return item;
}

void InstallExRightTable(uint8_t* data, int length)
{
    FreeExRightMap(false);
    size_t at = 0;
    bool more = true;
    while (more && FitsIn(length, at, 4) && ValueAt<int32_t>(data, at) != kEndMark) {
        if (!FitsIn(length, at, kExRightBlockHead))
            break;
        const CString code = CodeOfKeyAt(data + at);
        at += kExRightBlockHead;
        ExRightList items;
        more = false;
        while (FitsIn(length, at, 4)) {
            if (ValueAt<int32_t>(data, at) == kEndMark) {
                at += 4;
                more = true;
                break;
            }
            if (!FitsIn(length, at, kExRightEvent))
                break;
            items.push_back(EventItem(data + at));
            PutValue<int32_t>(data, at, items.back().date);
            at += kExRightEvent;
        }
        InsertExRightList(code, std::move(items));
    }
    LoadExRightFile(GetFolderPath(kFolderSetting) + "default.PWR");
}

void RecordUpdateDate(const char* key)
{
    const MarketInfo* market = FindMarketInfo(0x1100);
    if (market == nullptr || market->block.tradingDate == 0)
        return;
    WriteProfileInt("LastUpdated", key, market->block.tradingDate, GetFolderPath(kFolderSetting) + "Peltomark.ini");
}

}  // namespace

int InstallReceivedTable(void* data, int length, const char* fileName)
{
    if (fileName == nullptr || (data == nullptr && length > 0))
        return 0;
    const CString name(fileName);
    if (name.CompareNoCase("curfinance.fin") == 0) {
        InstallFinanceTable(static_cast<const uint8_t*>(data), length);
        RecordUpdateDate("curfinance.fin");
        return 1;
    }
    if (name.CompareNoCase("exright.dat") == 0) {
        InstallExRightTable(static_cast<uint8_t*>(data), length);
        RecordUpdateDate("exright.dat");
        return 1;
    }
    return 0;
}
