/*
 * Spreads one item's per-stock values over equal classes and counts them twice, for the whole
 * category and for one block. Build goes over the universe two times: the first pass finds the
 * range, the second sorts the values through ClassOf, which reads that range, so it must be final
 * before anything is counted. The block's stocks are then looked up in the code map, listed and
 * counted in the same classes. The divisor follows from the range alone.
 */
#include "formulaui/screening/BlockChartHistogram.h"
#include <algorithm>
#include <cmath>
#include "formula/engine/BlockGroup.h"
#include "formulaui/screening/BlockCodeMap.h"
#include "shared/market/StockEntry.h"

namespace {

double ItemValue(const BlockGroup& group, int k, int item, bool* has)
{
    const std::vector<double>* values = group.ValuesOf(k);
    *has = values != nullptr;
    return values != nullptr && item >= 0 && static_cast<size_t>(item) < values->size() ? (*values)[static_cast<size_t>(item)]
                                                                                          : 0.0;
}

// How often the value must be multiplied by 0.1 until its integer part is at most 99.
int ReductionsOf(double value)
{
    // 12345 takes three steps, 1234.5, 123.45 and 12.345, so the result is 3. An infinite value
    // never shrinks; the limit of 400 ends the loop for it.
    int e = 0;
    while (std::fabs(std::trunc(value)) > 99 && e < 400) {
        value *= 0.1;
        ++e;
    }
    return e;
}

// The caption's multiplier, bounded for values of any size.
int AsCount(double d) { return d < 2e9 ? static_cast<int>(d) : 2000000000; }

}  // namespace

void BlockChartHistogram::Build(const BlockGroup& group, const BlockCodeMap& codes, int block, int item)
{
    m_min = 99999.0;
    m_max = -99999.0;
    m_block.fill(0);
    m_category.fill(0);
    m_lines.clear();
    for (int k = 0; k < group.StockCount(); ++k) {
        bool has = false;
        const double v = ItemValue(group, k, item, &has);
        if (!has)
            continue;
        m_min = std::min(m_min, v);
        m_max = std::max(m_max, v);
    }
    // A class excludes its upper edge, so a positive maximum needs headroom to be counted: with
    // values from 0 to 100 the end becomes 101, a class is 1.01 wide and 100 falls into class 99.
    m_max *= 1.01;
    for (int k = 0; k < group.StockCount(); ++k) {
        bool has = false;
        const double v = ItemValue(group, k, item, &has);
        if (has)
            Count(v, m_category);
    }
    if (const BlockGroupBlock* members = group.Block(block)) {
        for (INT_PTR s = 0; s < members->stocks.GetSize(); ++s) {
            const auto* stock = static_cast<const StockEntry*>(members->stocks.GetAt(s));
            // The index found here is used on the group, so the map must have been built from this
            // same group.
            const int k = stock != nullptr ? codes.Find(stock->key) : -1;
            if (k < 0)
                continue;
            bool has = false;
            const double v = ItemValue(group, k, item, &has);
            CString text;
            text.Format("%s (%.3f)", stock->GetName().GetString(), v);
            m_lines.push_back({k, text, v});
            Count(v, m_block);
        }
    }
    m_blockScale = ScaleOf(m_block);
    m_categoryScale = ScaleOf(m_category);
}

int BlockChartHistogram::ScaleOf(const std::array<int, kClasses>& counts)
{
    const int c = *std::max_element(counts.begin(), counts.end());
    // A largest count of 25 gives 2 + 25 + 1 = 28; without any counts the result is 1, never 0.
    return c / 10 + c + 1;
}

int BlockChartHistogram::ClassOf(double value) const
{
    const double s = (m_max - m_min) * 0.01;
    // Without values, or when all of them are 0, there is no positive width and nothing is
    // counted. A NaN width fails this test too.
    if (!(s > 0)) return -1;
    for (int j = 0; j < kClasses; ++j)
        if (m_min + j * s <= value && value < m_min + (j + 1) * s)
            return j;
    return -1;
}

void BlockChartHistogram::Count(double value, std::array<int, kClasses>& counts) const
{
    const int j = ClassOf(value);
    if (j >= 0)
        ++counts[static_cast<size_t>(j)];
}

// The end that needs more reductions decides: for -50000 and 300 the exponents are 3 and 1, so the
// divisor is 1000.
int BlockChartHistogram::DivisorExponent() const { return std::max(ReductionsOf(m_max), ReductionsOf(m_min)); }

double BlockChartHistogram::Divisor() const { return std::pow(10.0, DivisorExponent()); }

CString BlockChartHistogram::DivisorCaption() const
{
    const double d = Divisor();
    CString text;
    // An exponent of 5 gives 100000, which the 万 branch writes as X10万.
    if (d >= 100000000)
        text.Format("X%d亿", AsCount(d / 100000000));
    else if (d >= 1000000)
        text.Format("X%d百万", AsCount(d / 1000000));
    else if (d >= 10000)
        text.Format("X%d万", AsCount(d / 10000));
    else if (d >= 1000)
        text.Format("X%d千", AsCount(d / 1000));
    else if (d >= 100)
        text.Format("X%d百", AsCount(d / 100));
    else
        text.Format("X%d", AsCount(d));
    return text;
}
