/*
 * Fills a ten-row table of slower-moving figures from two kinds of answer. The real-time fill
 * writes rows 0, 4 and 9 and the static fill the other seven, so the answers may arrive in either
 * order without overwriting each other. Both address rows by their position in BuildRows, so
 * reordering that list means renumbering the fills.
 */
#include "chartlib/quotepanels/DrawRHKStaticData.h"
#include <vector>

CDrawRHKStaticData::CDrawRHKStaticData(const RECT& rect, int newFlavour) : CDrawRHKTable(rect), flavour(newFlavour)
{
    AddStyle(0x4009000);
    SetName("[港股-静态数据页]");
}

int CDrawRHKStaticData::BuildRows(CZqView* pHost)
{
    const std::vector<RTableLineDef> rows = {
        Row("振幅（%）", 0x8A00),   Row("历史波幅（%）", 0x8A00), Row("一个月最高", 0x4A00),
        Row("一个月最低", 0x4A00),  Row("股数/宗数", 0x4A00),     Row("  20天均值", 0x4A00),
        Row("  50天均值", 0x4A00),  Row("  52周最高", 0x4A00),    Row("  52周最低", 0x4A00),
        Row("  金额/宗数", 0x4A00),
    };
    return SetupHKRows(DT_CENTER, 2, rows, pHost);
}

uint8_t* CDrawRHKStaticData::BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length,
                                          DispatchArgs* lists)
{
    return BuildListedRequest(kHKStaticType, outStock, sequence, length, lists);
}

void CDrawRHKStaticData::FillHKQuote(const HKQuoteBlock& b, const QuoteCommonBlock& c)
{
    if (!HasMainData())
        return;
    // Widened to 64 bits before the subtraction and the factor of 100. A high of 10500 and a low
    // of 10000 give 50000 over 10000, an amplitude of 5 percent.
    PutNumber(0, (static_cast<int64_t>(b.high) - b.low) * 100, 0, b.low, 3);
    PutUnsigned(4, b.volume, 0, HKTradeCount(c), 0);
    PutDouble(9, b.turnover, 0, HKTradeCount(c), 0);
}

void CDrawRHKStaticData::FillHKStatic(const HKStaticAnswer& a)
{
    const int64_t R = a.reference;
    const int64_t P = PriceUnit();
    const int16_t D = static_cast<int16_t>(PriceDecimals());
    PutNumber(1, a.volatility, 0, 1000, 3);
    // The rows show the 20- and 50-day averages, which are entries 1 and 2; entry 0 has no row
    // here.
    PutNumber(5, a.averages[1], R, P, D);
    PutNumber(6, a.averages[2], R, P, D);
    PutNumber(2, a.monthHigh, R, P, D);
    PutNumber(3, a.monthLow, R, P, D);
    PutNumber(7, a.yearHigh, R, P, D);
    PutNumber(8, a.yearLow, R, P, D);
}
