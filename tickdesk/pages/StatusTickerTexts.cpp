#include "tickdesk/pages/StatusTickerTexts.h"
#include <cmath>
#include <cstring>

namespace {

bool InRange(MarketType word, unsigned low, unsigned high) { return word >= low && word <= high; }

// Decimals of a foreign-exchange price by its size.
int ForexDecimals(double value)
{
    const double size = std::fabs(value);
    if (size >= 10000)
        return 0;
    if (size >= 1000)
        return 1;
    if (size >= 100)
        return 2;
    if (size >= 10)
        return 3;
    return 4;
}

CString TurnoverText(MarketType word, float turnover)
{
    CString text;
    if (!InRange(word, 0x1000, 0x2FFF))
        return CString(" ");
    const unsigned low = word & 0xF;
    if ((word & 0xF000) == 0x1000 && (word & 0x0F00) != 0 && (low == 0 || low == 14))
        text.Format(" %.2lf亿", static_cast<double>(turnover) * 0.000001);
    else
        text.Format(" %.2lf万", static_cast<double>(turnover) * 0.0001);
    return text;
}

void SetSign(CString& text, char sign)
{
    if (!text.IsEmpty())
        text.SetAt(0, sign);
}

int CodeLength(const StockKey& key)
{
    int n = 0;
    while (n < 6 && key.code[n] != '\0')
        ++n;
    while (n > 0 && key.code[n - 1] == ' ')
        --n;
    return n;
}

}  // namespace

const char* TickerPlaceholder(int kind)
{
    switch (kind) {
    case kItemPrice:
        return "     —";
    case kItemPercent:
        return "   —%";
    case kItemName:
        return " ";
    default:
        return "    —";
    }
}

void FormatTickerTexts(const StockEntry& entry, int32_t price, float turnover, int unit, TickerTexts& out)
{
    if (unit < 1)
        unit = 1000;
    const MarketType word = entry.key.type;
    const CString name = entry.GetName();
    out.items[kItemName] = " " + (name.IsEmpty() ? entry.GetCode() : name);

    const double p = static_cast<double>(price) / unit;
    const int32_t close = entry.previousClose;
    if (InRange(word, 0x8000, 0x8FFF)) {
        CString format;
        format.Format("+%%.%dlf ", ForexDecimals(p));
        out.items[kItemPrice].Format(format, p);
    } else {
        out.items[kItemPrice].Format("+%.2lf ", p);
    }
    const double d = price < 1 || close < 1 ? 0.0 : (static_cast<double>(price) - close) / unit;
    const char sign = d < 0 ? '-' : (d == 0 ? '=' : '+');
    SetSign(out.items[kItemPrice], sign);
    out.items[kItemChange].Format("+%.2lf", std::fabs(d));
    SetSign(out.items[kItemChange], sign);
    out.items[kItemTurnover] = TurnoverText(word, turnover);
    // The percentage divides by the previous close: none without one.
    if (close < 1) {
        out.items[kItemPercent].Empty();
    } else {
        const double percent = (static_cast<double>(price) - close) * 100.0 / close;
        out.items[kItemPercent].Format("+%.2lf%%", std::fabs(price < 1 ? 0.0 : percent));
        SetSign(out.items[kItemPercent], sign);
    }
}

int BreadthTrendCode(int a, int b, int c, int bPrev, int cPrev)
{
    if (a >= b) {
        if (bPrev < b)
            return 1;
        return bPrev == b ? 3 : 2;
    }
    if (cPrev < c)
        return 5;
    return cPrev > c ? 4 : 6;
}

bool IsSameStock(const StockKey& a, const StockKey& b)
{
    const int n = CodeLength(a);
    return a.type == b.type && n == CodeLength(b) && std::memcmp(a.code, b.code, static_cast<size_t>(n)) == 0;
}
