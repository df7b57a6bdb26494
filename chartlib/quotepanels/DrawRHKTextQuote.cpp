/*
 * Shows a Hong Kong security in one column of eighteen values, whose row numbers are shared
 * between BuildRows and FillHKQuote. The flavour changes rows 13 and 14 alone, but both methods
 * test it, so it must not change between them or labels and values disagree. The lot size can
 * appear before a quote: FillHKQuote caches it through CacheLotSize, and SetStocks reads it back
 * for the newly chosen stock.
 */
#include "chartlib/quotepanels/DrawRHKTextQuote.h"
#include <vector>
#include "chartlib/quotepanels/HKStaticRecord.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/QuoteFormat.h"
#include "shared/market/HkStaticTable.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr int16_t kTurnoverColor = 14;  // "成交额"
// Must match the position of the trading-unit label in BuildRows, since SetStocks and FillHKQuote
// both write through it.
constexpr int kLotRow = 10;

}  // namespace

CDrawRHKTextQuote::CDrawRHKTextQuote(const RECT& rect, int flavour) : CDrawRHKTable(rect), stockFlavour(flavour)
{
    // The two branches differ in the 0x400 bit, and the 0x0B00 bits are cleared in the second one
    // alone.
    if (GetPublicData()->TestStyleFlags(0x84) != 0) {
        AddStyle(0x4009000);
    } else {
        ClearStyle(0x0B00);
        AddStyle(0x4009400);
    }
    SetName("[港股-文本报价]");
}

int CDrawRHKTextQuote::BuildRows(CZqView* pHost)
{
    const bool stock = stockFlavour != 0;
    const std::vector<RTableLineDef> rows = {
        Row("开盘价", 0x4A00),
        Row("最高价", 0x4A00),
        Row("最低价", 0x4A00),
        Row("昨收价", 0x4A00),
        Row("按盘价", 0x4A00),
        Row("涨跌", 0x6A00),
        Row("幅度", 0x8A00),
        Row("成交股数", 0x8A00),
        Row("成交金额", 0x8A00, DisplayColor(kTurnoverColor)),
        Row("交易宗数", 0x8A00),
        Row("交易单位", 0x8A00),
        Row("平衡价格", 0x4A00),
        Row("平衡成交", 0x0A00),
        Row(stock ? "市盈率" : " 溢价 %", 0x8A00),
        Row(stock ? "周息率%" : "认股价", 0x8A00),
        Row("加权均价", 0x8A00),
        Row("买价差", 0x8A00),
        Row("卖价差", 0x8A00),
    };
    return SetupHKRows(DT_CENTER, 1, rows, pHost);
}

int CDrawRHKTextQuote::SetStocks(const StockEntry* stocks, int count, CZqView* pHost)
{
    // The base call comes first because GetStockRecord has to return the new stock before its lot
    // size is looked up.
    const int result = CDrawRHKTable::SetStocks(stocks, count, pHost);
    int lot = 0;
    // Only a lot size learnt from an answer or the static file: no guessed 1.
    if (const StockEntry* mine = GetStockRecord(); mine != nullptr && FindHkStaticValue(&mine->key, &lot) && lot >= 1)
        PutWhole(kLotRow, lot);
    return result;
}

void CDrawRHKTextQuote::FillHKQuote(const HKQuoteBlock& b, const QuoteCommonBlock& c)
{
    if (!HasMainData())
        return;
    const StockEntry* mine = GetStockRecord();
    if (mine == nullptr)
        return;
    // This filler receives no reference price, so passing 0 selects the previous close.
    const int64_t R = ReferenceOr(0);
    const int64_t P = PriceUnit();
    const int16_t D = static_cast<int16_t>(PriceDecimals());
    const int lot = CacheLotSize(b);

    PutNumber(0, b.open, R, P, D);
    PutNumber(1, b.high, R, P, D);
    PutNumber(2, b.low, R, P, D);
    PutNumber(3, R, R, P, D);
    PutNumber(4, b.nominal, R, P, D);
    // The close is the divisor of the percentage: 20500 against 20000 gives 500 * 100 / 20000 =
    // 2.50%. Without a nominal price or a close, both rows get 0.
    if (b.nominal > 0 && R > 0) {
        PutNumber(5, b.nominal - R, 0, P, D);
        PutNumber(6, (b.nominal - R) * 100, 0, R, 2, kSignPercent);
    } else {
        PutNumber(5, 0, R, P, D);
        PutNumber(6, 0, R, P, D);
    }
    PutScaled(7, b.volume);
    PutScaled(8, b.turnover);
    PutScaled(9, HKTradeCount(c));
    PutWhole(kLotRow, lot);
    PutNumber(11, b.equilibriumPrice, R, P, D);
    PutScaled(12, b.equilibriumVolume);
    if (stockFlavour != 0) {
        // The ratio is in hundredths, so 1234 is shown as 12.34.
        PutUnsigned(13, HKEarningsRatio(c), 0, 100, 2);
        PutNumber(14, b.yield, 0, P, D, kSignNoPlus | kSignNoMinus);
    } else {
        // The same block field serves both flavours: here it fills the premium row, above the
        // yield row.
        PutNumber(13, b.yield, R, P, D);
        HKStaticRecord record;
        // The strike comes from the static record, not the quote, and falls back to 0 when there
        // is no record. It is passed with a divisor of 1 because it is not in price units.
        const float strike = GetHKStaticRecord(&mine->key, &record) ? record.strikePrice : 0.0f;
        PutDouble(14, strike, 0, 1, D, kSignNoPlus | kSignNoMinus);
    }
    // Turnover per share.
    if (b.volume != 0)
        PutDouble(15, b.turnover, R, b.volume, D);
    else
        PutNumber(15, b.nominal, R, P, D);
    PutUnsigned(16, HKBidSpread(c), static_cast<int32_t>(R), static_cast<int32_t>(P), D);
    PutUnsigned(17, HKAskSpread(c), static_cast<int32_t>(R), static_cast<int32_t>(P), D);
}
