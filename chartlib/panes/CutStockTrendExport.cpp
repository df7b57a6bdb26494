/*
 * Writes the minute chart as tab-separated text and saves it to a path. Export passes kind 2 to
 * the base class; for other kinds it checks the stock, the host's data object and the path, then
 * lets BuildExportText produce one row per filled slot and hands the text to the file writer.
 * Points, averages and volumes are read by the same slot number, so these arrays must stay
 * aligned.
 */
#include <algorithm>
#include "chartlib/objects/ChartPrompt.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/MarketType.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

namespace {
// A formatted value without the characters the export leaves out; keepMinus keeps a fall's
// sign, so that a falling price is not written as a rise.
CString Cleaned(int32_t value, int32_t reference, int32_t scale, int16_t digits, bool keepMinus)
{
    char text[64] = {};
    CZqDrawObj::FormatNumber(value, reference, scale, digits, text, sizeof text, 0);
    CString out;
    for (const char* p = text; *p != '\0'; ++p)
        if (*p != '+' && *p != ' ' && (*p != '-' || keepMinus))
            out += *p;
    return out;
}
}  // namespace

CString CCutStockTrend::BuildExportText(int kind) const
{
    if (stock == nullptr)
        return CString();
    const int32_t previous = stock->previousClose;
    const int unit = std::max(1, GetPriceUnit(&stock->key));
    const auto digits = static_cast<int16_t>(GetPriceDecimals(&stock->key));
    // Index volumes are written as held; others go through whole-number division, so 12345 with a
    // unit of 100 gives 123. The floor of 1 keeps a zero unit from dividing by zero.
    const int divisor = IsIndexMarketType(stock->key.type) ? 1 : std::max(1, volumeUnit);
    CString text;
    text.Format(kind == 0 ? "股票名称:%s\t股票代码:%s\r\n\r\n" : "股票名称:\t%s\t股票代码:\t%s\r\n\r\n",
                (LPCSTR)stock->GetName(), (LPCSTR)stock->key.GetCode());
    text += "时间\t最新价\t涨跌幅\t均价\t量\t\r\n";
    const int filled = std::min(pointCount, pointCapacity);
    for (int slot = 0; slot < filled; ++slot) {
        const int32_t price = PointPrice(Points(), slot);
        text += TimeText(slot, 0) + "\t";
        text += Cleaned(price, previous, unit, digits, false) + "\t";
        // A slot without a price gets a plain 0; the subtraction would otherwise show a fall of
        // the whole previous close.
        text += (price > 0 ? Cleaned(price - previous, 0, unit, digits, true) : CString("0")) + "\t";
        text += Cleaned(averages[static_cast<size_t>(slot)], previous, unit, digits, false) + "\t";
        text += Cleaned(volumes[static_cast<size_t>(slot)] / divisor, 0, 1, 0, false) + "\t";
        text += "\r\n";
    }
    return text;
}

int CCutStockTrend::Export(LPCSTR path, int kind, CWnd* pWindow)
{
    if (kind == 2)
        return CCutBase::Export(path, kind, pWindow);
    if (stock == nullptr || GetMainDataObject(host) == nullptr || path == nullptr) {
        ShowChartPrompt("保存失败");
        return 0;
    }
    const CString text = BuildExportText(kind);
    // Written beside the old file and moved over it: a failed write leaves the old one whole.
    if (!WriteFileAside(path, (LPCSTR)text, static_cast<size_t>(text.GetLength()))) {
        ShowChartPrompt("保存失败");
        return 0;
    }
    return 1;
}
