/*
 * Fills a 21-row table from static and real-time answers, whose rows overlap. The static fill
 * writes each row, while the quote fill rewrites rows 0, 2, 3 and 8 to 13, so in those the later
 * answer wins. BuildRows stores the flavour that FillHKStatic consults afterwards, and the flavour
 * changes titles but not row numbers, so both fills can use fixed positions.
 */
#include "chartlib/quotepanels/DrawRHKStaticList.h"
#include <vector>
#include "chartlib/quotepanels/HKStaticRecord.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/HkStaticTable.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr int16_t kTurnoverColor = 14;  // "成交额"

}  // namespace

CDrawRHKStaticList::CDrawRHKStaticList(const RECT& rect) : CDrawRHKTable(rect)
{
    AddStyle(0x4000000);
}

int CDrawRHKStaticList::BuildRows(CZqView* pHost, int flavour)
{
    // Kept because the source of row 5 in FillHKStatic has to agree with the title chosen here.
    stockFlavour = flavour;
    const bool stock = flavour != 0;
    const std::vector<RTableLineDef> rows = {
        Row("交易单位", 0x4A00),
        Row("交易币种", 0x8A00),
        Row("买卖差价", 0x4A00),
        Row("振幅(%)", 0x8A00),
        Row("历史波幅(%)", 0x8A00),
        stock ? Row("预期市盈率", 0x4A00) : Row("引申波幅(%)", 0x8A00),
        Row(stock ? "预期周息率" : "控股比率", 0x4A00),
        Row(stock ? "股价拆让率" : "有效控股比率", 0x4A00),
        Row("成交金额", 0x0A00, DisplayColor(kTurnoverColor)),
        Row("交易宗数", 0x0A00),
        Row("分钟均量", 0x0A00),
        Row("分钟均额", 0x4A00),
        Row("股数/宗数", 0x4A00),
        Row("金额/宗数", 0x4A00),
        Row("10天均价", 0x4A00),
        Row("20天均价", 0x4A00),
        Row("50天均价", 0x4A00),
        Row("月最高", 0x4A00),
        Row("月最低", 0x4A00),
        Row("52周最高", 0x4A00),
        Row("52周最低", 0x4A00),
    };
    return SetupHKRows(DT_RIGHT, GetPublicData()->TestStyleFlags(0x84) != 0 ? 2 : 1, rows, pHost);
}

uint8_t* CDrawRHKStaticList::BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length,
                                          DispatchArgs* lists)
{
    return BuildListedRequest(kHKStaticType, outStock, sequence, length, lists);
}

int CDrawRHKStaticList::OnKey(UINT key, UINT, UINT, CZqView* pHost)
{
    return ScrollByKey(key, pHost);
}

int CDrawRHKStaticList::OnMouseWheel(UINT, short delta, int x, int y)
{
    return ScrollByWheel(delta, x, y);
}

void CDrawRHKStaticList::FillHKQuote(const HKQuoteBlock& b, const QuoteCommonBlock& c)
{
    if (!HasMainData())
        return;
    const int64_t P = PriceUnit();
    const int16_t D = static_cast<int16_t>(PriceDecimals());
    const int32_t trades = HKTradeCount(c);
    PutWhole(0, CacheLotSize(b));
    PutSpread(2, b.bid, b.ask);
    // Converted to double before the subtraction, so that it cannot overflow. A high of 10500 and
    // a low of 10000 give 50000 over 10000, shown as 5 percent.
    PutDouble(3, (static_cast<double>(b.high) - b.low) * 100.0, 0, b.low, 2);
    PutDouble(8, b.turnover, 0, P, D);
    PutUnsigned(9, trades, 0, 1, 0);
    PutUnsigned(10, b.volume, 0, c.minute, 0);
    // The divisor combines the minutes with the price unit and is widened first, since their
    // product could exceed 32 bits: 330 minutes at a unit of 1000 make 330000.
    PutDouble(11, b.turnover, 0, static_cast<int64_t>(c.minute) * P, D);
    PutUnsigned(12, b.volume, 0, trades, 0);
    PutDouble(13, b.turnover, 0, trades, 0);
}

void CDrawRHKStaticList::FillHKStatic(const HKStaticAnswer& a)
{
    const StockEntry* mine = GetStockRecord();
    if (mine == nullptr)
        return;
    const int64_t R = a.reference;
    const int64_t P = PriceUnit();
    const int16_t D = static_cast<int16_t>(PriceDecimals());
    PutWhole(0, GetHkStaticValue(&mine->key));
    PutText(1, " HKD()");
    // The reference stands for both bid and ask here; a quote fill writes the row from the actual
    // pair.
    PutSpread(2, a.reference, a.reference);
    // Blanked, so that an amplitude from an earlier quote does not stay beside the new static
    // figures.
    PutText(3, "");
    PutNumber(4, a.volatility, 0, 1000, 3);
    if (stockFlavour != 0) {
        PutNumber(5, a.earningsRatio, 0, 1000, 3);
    } else {
        HKStaticRecord record;
        // The warrant's volatility comes from the local static record, not from the answer.
        // Without a record 0 is put, which replaces any earlier value.
        PutDouble(5, GetHKStaticRecord(&mine->key, &record) ? record.impliedVolatility : 0.0f, 0, 1000, 3);
    }
    PutNumber(6, a.yieldOrGearing, 0, 1000, 3);
    PutNumber(7, a.discountOrEffective, 0, 1000, 3);
    PutDouble(8, a.turnover, 0, P, D);
    PutNumber(9, a.trades, 0, 1, 0);
    PutUnsigned(10, a.volume, 0, a.minutes, 0);
    PutDouble(11, a.turnover, 0, static_cast<int64_t>(a.minutes) * P, 0);
    PutUnsigned(12, a.volume, 0, a.trades, 0);
    PutDouble(13, a.turnover, 0, a.trades, 0);
    // The order must match rows 14 to 20: the 10-, 20- and 50-day averages, then the month's and
    // the 52 weeks' high and low.
    const int32_t figures[] = {a.averages[0], a.averages[1], a.averages[2], a.monthHigh,
                               a.monthLow,    a.yearHigh,    a.yearLow};
    for (int i = 0; i < 7; ++i)
        PutNumber(14 + i, figures[i], R, P, D);
}
