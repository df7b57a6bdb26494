/*
 * Fills ten rows with a foreign-exchange quote. The instrument's type decides where bid, ask and
 * the reference price lie in the market block, and MarketBytesRead reports how many bytes
 * FillQuote will then read. The row numbers in FillQuote follow the label order in BuildRows.
 */
#include "chartlib/quotepanels/DrawRForexInfo.h"
#include <vector>
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/QuoteFormat.h"
#include "shared/market/StockEntry.h"

namespace {

bool IsQuotes7(MarketType word) { return word >= 0x7000 && word <= 0x7FFF; }

}  // namespace

CDrawRForexInfo::CDrawRForexInfo(CCutBase* pOwnerPane) : CDrawRStockInfo(pOwnerPane, 0)
{
    ClearStyle(0x0F00);
    AddStyle(GetPublicData()->TestStyleFlags(1) != 0 ? 0x0C00 : 0x0400);
}

int CDrawRForexInfo::MarketBytesRead() const
{
    const StockEntry* mine = GetStockRecord();
    // Matches the furthest field FillQuote reads: four bytes at 44 for this group, at 20 for the
    // others.
    return mine != nullptr && IsQuotes7(mine->key.type) ? 48 : 24;
}

int CDrawRForexInfo::BuildRows(CZqView* pHost, int16_t layout)
{
    layoutFlag = layout;
    std::vector<RTableLineDef> rows;
    for (const char* label : {"现价", "涨跌", "涨幅", "震幅", "买入", "卖出", "昨收", "开盘", "最高", "最低"})
        rows.push_back(Row(label));
    const int result = SetupOneColumn("12345", DT_RIGHT, layout != 0 ? 5 : 1, rows, pHost);
    filledRows = static_cast<int32_t>(rows.size());
    return result;
}

void CDrawRForexInfo::FillQuote(const QuoteFill& fill)
{
    if (GetMainDataObject(host) == nullptr)
        return;
    const QuoteMarketBlock& q = fill.market;
    const MarketType word = fill.stock.key.type;
    const bool quotes7 = IsQuotes7(word);
    const int32_t open = q.At(0), high = q.At(4), low = q.At(8), latest = q.At(12);
    const int32_t bid = q.At(quotes7 ? 24 : 16);
    const int32_t ask = q.At(quotes7 ? 32 : 20);
    // Leaving here keeps the rows as they were. It also guarantees a low of at least 1, which
    // divides the amplitude below; latest is not tested, so rows 1 and 2 handle its absence
    // themselves.
    if (open < 1 || high < 1 || low < 1 || bid < 1 || ask < 1)
        return;
    const int64_t P = fill.unit;
    const int16_t D = fill.decimals;
    // The previous close is the fallback; for group 0x7000 a positive value at 44 overrides both.
    int64_t R = fill.reference >= 1 ? fill.reference : fill.stock.previousClose;
    if (quotes7 && q.At(44) >= 1)
        R = q.At(44);
    PutNumber(0, latest, R, P, D);
    PutNumber(1, latest > 0 ? static_cast<int64_t>(latest) - R : 0, 0, P, D);
    // The reference acts as divisor: 10200 against 10000 gives 200 * 100 / 10000 = 2.00 percent.
    if (latest >= 1 && R >= 1)
        PutNumber(2, (static_cast<int64_t>(latest) - R) * 100, 1, R, 2, kSignPercent);
    else
        PutNumber(2, 0, 0, P, 2);
    PutNumber(3, (static_cast<int64_t>(high) - low) * 100, 0, low, 2, kSignPercent);
    PutNumber(4, bid, R, P, D);
    PutNumber(5, ask, R, P, D);
    PutNumber(6, R, R, P, D);
    PutNumber(7, open, R, P, D);
    PutNumber(8, high, R, P, D);
    PutNumber(9, low, R, P, D);
}
