// One trade of a back-test, as it is kept and as it is stored (30 bytes).
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/classlib/String.h"

class CArchive;
class CListCtrl;

enum ExchTradeType : int16_t {
    kExchTradeTargetClose = 1,
    kExchTradeSell = 3,
    kExchTradeStopLoss = 4,
    kExchTradeTakeProfit = 5,
    kExchTradeRetreat = 6,
    kExchTradeSideways = 7,
    kExchTradeForcedClose = 8,
    kExchTradeBuy = 100,
};

// "买入", "卖出", ...; "其它" for a code without a name.
const char* GetExchTradeTypeName(int type);

#pragma pack(push, 1)
struct ExchTrade {
    int16_t type;
    int32_t date;     // yyyymmdd of the bar
    double price;
    int32_t volume;
    double profit;    // of a close, net of the fees of both sides; 0 for a buy
    int32_t periods;

    const char* GetTypeName() const { return GetExchTradeTypeName(type); }
    bool IsBuy() const { return type == kExchTradeBuy; }
    // The trade list's cell of a column (0 the date to 5 the profit, empty for a buy) into a
    // buffer of size bytes, cut to it; an empty text for a column outside the six.
    void FormatCell(int column, LPCSTR nameText, char* out, size_t size) const;
    // The row's image in the trade list: 1 for a buy, 0 for a close.
    int GetImage() const { return IsBuy() ? 1 : 0; }
    // Appends its row to a trade list: image 1 for a buy, the date as item data.
    void FillRow(CListCtrl& list, LPCSTR nameText) const;
    void Serialize(CArchive& ar);
};
#pragma pack(pop)
static_assert(sizeof(ExchTrade) == 30);
