#include "formulaui/screening/BlockAnalysisTable.h"
#include <mbstring.h>
#include <cmath>
#include "formula/engine/BlockGroup.h"
#include "formulaui/screening/BlockCodeMap.h"
#include "shared/market/StockEntry.h"

std::vector<BlockAnalysisColumn> FixedBlockAnalysisColumns()
{
    std::vector<BlockAnalysisColumn> columns(2);
    columns[0].name = "板块名";
    columns[1].name = "股票数";
    return columns;
}

void BlockAnalysisTable::Load(const BlockGroup& group, int columnCount)
{
    rows.clear();
    rows.resize(static_cast<size_t>(group.BlockCount()));
    for (int b = 0; b < group.BlockCount(); ++b) {
        const BlockGroupBlock* block = group.Block(b);
        rows[static_cast<size_t>(b)].name = block->name;
    }
    Reset(columnCount);
    for (int b = 0; b < group.BlockCount(); ++b)
        rows[static_cast<size_t>(b)].values[0] = static_cast<double>(group.Block(b)->stocks.GetSize());
}

void BlockAnalysisTable::Reset(int columnCount)
{
    state = kLoaded;
    const size_t n = columnCount > 1 ? static_cast<size_t>(columnCount - 1) : 1;
    for (BlockAnalysisRow& row : rows)
        row.values.resize(n, 0.0);
}

void AggregateBlockTable(const BlockGroup& group, const BlockCodeMap& codes,
                         const std::vector<BlockAnalysisColumn>& columns, BlockAnalysisTable& table,
                         const std::function<void(int block)>& progress)
{
    const int n = static_cast<int>(columns.size());
    if (table.rows.size() != static_cast<size_t>(group.BlockCount()))
        table.Load(group, n);
    table.state = n;
    std::vector<double> sums(static_cast<size_t>(n > 1 ? n - 1 : 1));
    for (int b = 0; b < group.BlockCount(); ++b) {
        const BlockGroupBlock* block = group.Block(b);
        BlockAnalysisRow& row = table.rows[static_cast<size_t>(b)];
        row.values.assign(sums.size(), 0.0);
        std::fill(sums.begin(), sums.end(), 0.0);
        const INT_PTR count = block->stocks.GetSize();
        row.values[0] = static_cast<double>(count);
        double weightSum = 0;
        for (INT_PTR s = 0; s < count; ++s) {
            const auto* stock = static_cast<const StockEntry*>(block->stocks.GetAt(s));
            const int k = stock != nullptr ? codes.Find(stock->key) : -1;
            if (k < 0)
                continue;
            const double weight = group.WeightOf(k);
            if (const std::vector<double>* values = group.ValuesOf(k)) {
                for (int i = kFirstItemColumn; i < n; ++i) {
                    const size_t at = static_cast<size_t>(i - kFirstItemColumn);
                    const double v = at < values->size() ? (*values)[at] : 0.0;
                    sums[static_cast<size_t>(i - 1)] += columns[static_cast<size_t>(i)].method == kMethodWeightedMean ? v * weight : v;
                }
            }
            weightSum += weight;
        }
        if (count > 0) {
            for (int i = kFirstItemColumn; i < n; ++i) {
                double& sum = sums[static_cast<size_t>(i - 1)];
                switch (columns[static_cast<size_t>(i)].method) {
                case kMethodMean: sum /= static_cast<double>(count); break;
                // Found stocks without any capital have no weighted mean: it shows 0.
                case kMethodWeightedMean: sum = weightSum != 0 ? sum / weightSum : 0.0; break;
                default: break;
                }
                row.values[static_cast<size_t>(i - 1)] = sum;
            }
        }
        if (progress)
            progress(b);
    }
}

CString FormatBlockValue(double value, int format)
{
    CString text;
    const bool zero = value == 0;
    switch (format) {
    case 0:
        if (zero) return "0";
        text.Format("%d", static_cast<int>(std::trunc(value)));
        return text;
    case 1: text.Format("%.2f", value); return text;
    case 2: text.Format("%.3f", value); return text;
    case 3:
        if (zero) return "0";
        text.Format("%e", value);
        return text;
    case 4:
        if (zero) return "0";
        text.Format("%.3f", value);
        return text;
    default:
        if (zero) return "0";
        text.Format("%.2f", value);
        return text;
    }
}

int CompareBlockRows(const BlockAnalysisRow& a, const BlockAnalysisRow& b, int column)
{
    if (column <= 0)
        return _mbscmp(reinterpret_cast<const unsigned char*>(a.name.GetString()),
                       reinterpret_cast<const unsigned char*>(b.name.GetString()));
    const size_t at = static_cast<size_t>(column - 1);
    const double x = at < a.values.size() ? a.values[at] : 0.0;
    const double y = at < b.values.size() ? b.values[at] : 0.0;
    return x > y ? -1 : (x < y ? 1 : 0);
}
