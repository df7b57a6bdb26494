// The K-line chart as a tab-separated text file: the bars the first figure shows with the
// values of every indicator figure, then a section for each overlaid security.
#include <algorithm>
#include "chartlib/objects/ChartPrompt.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

namespace {
// Builds the text of the chart and writes it to a path. BuildExportText writes the stock's header,
// the titles and the visible bars of the main set with the indicator values, then repeats header,
// titles and bars for the overlaid sets. Export leaves kind 2 to the base class and otherwise
// writes the file only once the whole text has been built.
constexpr char kColumnTitles[] = "日期\t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t";

CString Header(const StockEntry& entry, bool leadingBreak)
{
    CString text;
    text.Format(leadingBreak ? "\r\n股票名:%s\t股票代码:%s\r\n" : "股票名:%s\t股票代码:%s\r\n",
                (LPCSTR)entry.GetName(), (LPCSTR)entry.key.GetCode());
    return text;
}

// Prices are whole numbers scaled by unit; dividing by a double keeps the decimals, so 12345 with
// unit 1000 prints as 12.345. The closing tab lets the indicator values follow directly.
CString BarColumns(const BarRecord& bar, int unit)
{
    const double u = unit;
    CString text;
    text.Format("%d\t%-.3f\t%-.3f\t%-.3f\t%-.3f\t%-d\t%-.3f\t", bar.date, bar.open / u, bar.high / u, bar.low / u,
                bar.close / u, static_cast<int>(bar.volume), bar.amount * 0.0001);
    return text;
}
}  // namespace

// On false the text may already hold the header and titles, so the caller must drop it.
bool CCutTechAnalysis::BuildExportText(CString* text) const
{
    if (stock == nullptr || text == nullptr)
        return false;
    *text = Header(*stock, false);
    *text += kColumnTitles;
    // The range of the first figure; the series of every figure give their columns.
    const CDrawTechKLine* first = nullptr;
    // Borrowed from the figures. Titles are written in the order of this list and the values
    // follow the same order, which keeps the columns under their titles.
    std::vector<const FigureSeriesPort*> series;
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        const auto* figure = dynamic_cast<const CDrawTechKLine*>(static_cast<CZqBase*>(children.GetAt(i)));
        if (figure == nullptr)
            continue;
        if (first == nullptr)
            first = figure;
        if (figure->GetSeriesPort() != nullptr) {
            series.push_back(figure->GetSeriesPort());
            *text += figure->GetSeriesPort()->GetExportTitles();
        }
    }
    *text += "\r\n";
    if (mainDataSet == nullptr)
        return false;
    // Without a K-line figure both ends are 0 and no bar lines are written.
    const int begin = first != nullptr ? std::max(0, first->firstVisible) : 0;
    const int end = first != nullptr ? GetVisibleEnd(first) : 0;
    auto lines = [&](const KLineDataSet& set, bool withSeries) {
        // At least 1, as BarColumns divides by it.
        const int unit = std::max(1, GetPriceUnit(&set.stockKey));
        // An overlaid set may be shorter than the visible range: with end 300 and 250 bars its
        // lines stop after index 249.
        const int last = std::min(end, set.barCount);
        for (int i = begin; i < last; ++i) {
            *text += BarColumns(set.bars[static_cast<size_t>(i)], unit);
            if (withSeries)
                for (const FigureSeriesPort* one : series)
                    *text += one->GetExportValues(i);
            *text += "\r\n";
        }
    };
    lines(*mainDataSet, true);
    if (dataSets.GetSize() > 1)
        *text += "\r\n以下为叠加股票行情数据";
    // Entry 0 is passed over, the main set having its lines above.
    for (INT_PTR i = 1; i < dataSets.GetSize(); ++i) {
        const KLineDataSet& set = *dataSets.GetAt(i);
        const StockEntry* entry = FindStockOrDefault(&set.stockKey, false);
        // The lookup can answer with an entry for another key; such a set is left out rather than
        // exported under a wrong name.
        if (entry == nullptr || !(entry->key == set.stockKey))
            continue;
        *text += Header(*entry, true);
        *text += kColumnTitles;
        *text += "\r\n";
        lines(set, false);
    }
    return true;
}

// Returns 1 once the file is written and -1 on failure. A missing main data object fails without a
// prompt, the other failures here show one.
int CCutTechAnalysis::Export(LPCSTR path, int kind, CWnd* pWindow)
{
    if (kind == 2)
        return CCutBase::Export(path, kind, pWindow);
    if (stock == nullptr) {
        ShowChartPrompt("保存失败");
        return -1;
    }
    if (GetMainDataObject(host) == nullptr)
        return -1;
    CString text;
    if (!BuildExportText(&text) || path == nullptr) {
        ShowChartPrompt("保存失败");
        return -1;
    }
    // Written beside the old file and moved over it: a failed write leaves the old one whole.
    if (!WriteFileAside(path, (LPCSTR)text, static_cast<size_t>(text.GetLength()))) {
        ShowChartPrompt("保存失败");
        return -1;
    }
    return 1;
}
