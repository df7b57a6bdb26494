#include "shared/market/MajorIndex.h"
#include "shared/market/MarketTables.h"

namespace {
struct IndexKind {
    const char* code;
    int kind;
};
const IndexKind kIndexKinds[] = {
    {"1A0001", 18}, {"1A0002", 19}, {"1A0003", 20}, {"2C01", 25}, {"2A01", 27}, {"2A02", 28}, {"2A03", 29},
};
}  // namespace

int GetMajorIndexKind(const StockKey* key)
{
    if (!key || !IsIndexMarketType(key->type))
        return 96;
    CString code = key->GetCode();
    code.TrimRight(' ');
    for (const IndexKind& item : kIndexKinds) {
        if (code.CompareNoCase(item.code) == 0)
            return item.kind;
    }
    return 40;
}

void GetMajorIndexKey(int kind, CString& code, MarketType& word)
{
    word = 0xFFFF;
    code.Empty();
    switch (kind) {
    case 16: word = kMarketShanghai; code = "1B0007"; break;
    case 17: case 18: case 21: case 22: case 23: case 34: word = kMarketShanghai; code = "1A0001"; break;
    case 19: word = kMarketShanghai; code = "1A0002"; break;
    case 20: word = kMarketShanghai; code = "1A0003"; break;
    case 24: word = kMarketShanghai; code = "1B0001"; break;
    case 25: word = kMarketShenzhen; code = "2C01  "; break;
    case 28: word = kMarketShenzhen; code = "2A02  "; break;
    case 29: word = kMarketShenzhen; code = "2A03  "; break;
    case 26: case 27: case 30: case 31: case 32: case 33: word = kMarketShenzhen; code = "2A01  "; break;
    default: break;
    }
}

StockEntry* FindMajorIndexEntry(int kind)
{
    CString code;
    MarketType word = 0;
    GetMajorIndexKey(kind, code, word);
    if (code.IsEmpty())
        return nullptr;
    return FindStockByCode(code, word, kSearchCode, false);
}

StockEntry* FindIndexByKind(int kind) { return FindMajorIndexEntry(kind == 17 ? 17 : 26); }
