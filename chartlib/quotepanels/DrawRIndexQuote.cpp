/*
 * Fills nine cells from the 48-byte market block, reading its fields by byte offset. FillQuote
 * writes by row number, so its order must follow the labels in BuildRows.
 */
#include "chartlib/quotepanels/DrawRIndexQuote.h"
#include <cmath>
#include <cstring>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/QuoteFormat.h"
#include "shared/market/StockEntry.h"

CDrawRIndexQuote::CDrawRIndexQuote(const RECT& rect) : CDrawRQuoteTable(nullptr)
{
    bounds = rect;
    ApplyOptionStyle();
    SetName("[期货-右小图基本信息]");
}

int CDrawRIndexQuote::BuildRows(CZqView* pHost, const StockEntry*)
{
    const std::vector<RTableLineDef> rows = {
        Row("最新指数"), Row("指数涨跌", 0x0A20), Row("指数涨幅", 0x0A20), Row("总成交量"), Row("总成交额"),
        Row("昨日收盘"), Row("今日开盘"), Row("最高指数"), Row("最低指数"),
    };
    const int result = SetupOneColumn("1234.7899", DT_CENTER, 1, rows, pHost);
    filledRows = static_cast<int32_t>(rows.size());
    return result;
}

void CDrawRIndexQuote::FillQuote(const QuoteFill& fill)
{
    const QuoteMarketBlock& q = fill.market;
    const int64_t P = fill.unit;
    const int16_t D = fill.decimals;
    // The stock's previous close is used directly here; a reference in the fill is not consulted.
    const int64_t R = fill.stock.previousClose;
    const int32_t open = q.At(0), high = q.At(4), low = q.At(8), latest = q.At(12);
    PutNumber(0, latest, R, P, D);
    PutNumber(1, static_cast<int64_t>(latest) - R, 0, P, D);
    // Both must be positive, since R is the divisor: 3060 against 3000 gives 60 * 100 / 3000 =
    // 2.00%.
    if (latest >= 1 && R >= 1)
        PutNumber(2, (static_cast<int64_t>(latest) - R) * 100, 0, R, 2, kSignPercent);
    else
        PutNumber(2, 0, R, P, D);
    PutUnsigned(3, q.At(16), static_cast<int32_t>(R), 1, 0);
    char text[48];
    const float amount = ValueAt<float>(q.bytes, 20);
    // A NaN or infinite amount is shown as 0. The divisor of 10000 matches the 万 added next.
    FormatSignedDouble(std::isfinite(amount) ? amount : 0.0, R, 10000, 0, text, sizeof text, 0);
    // The bound leaves room for the terminating zero, so a long number cuts the suffix instead of
    // overrunning the buffer.
    std::strncat(text, "万", sizeof text - std::strlen(text) - 1);
    SetCellText(0, 4, text, nullptr);
    PutNumber(5, R, R, P, D);
    PutNumber(6, open, R, P, D);
    PutNumber(7, high, R, P, D);
    PutNumber(8, low, R, P, D);
}
