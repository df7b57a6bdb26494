#include "shared/market/LongStockEntry.h"
#include <cstring>
#include "platform/classlib/Archive.h"
#include "shared/market/FixedText.h"

LongStockEntry::LongStockEntry()
{
    std::memset(longName, 0, sizeof(longName));
}

CString LongStockEntry::GetName() const
{
    return FixedFieldText(longName, sizeof(longName));
}

void LongStockEntry::CopyFrom(const StockEntry* other)
{
    if (!other || other == this)
        return;
    StockEntry::CopyFrom(other);
    if (const auto* longOther = dynamic_cast<const LongStockEntry*>(other))
        std::memcpy(longName, longOther->longName, sizeof(longName));
}

void LongStockEntry::Serialize(CArchive& ar)
{
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar << GetName();
        return;
    }
    CString text;
    ar >> text;
    SetFixedField(longName, sizeof(longName), text);
}

StockEntry* NewStockEntry(MarketType word)
{
    if (MarketOf(word) == kMarketLongNames)
        return new LongStockEntry;
    return new StockEntry;
}

bool IsLongStockEntry(const StockEntry* entry)
{
    return dynamic_cast<const LongStockEntry*>(entry) != nullptr;
}
