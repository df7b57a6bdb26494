/*
 * Gathers the widest text each column has asked for, then works out final widths in characters.
 * Request and Pending work on the stored map, while Plan is static and sees only the pending
 * values its caller copies into the columns. UpdateColumnRange is separate and derives a column's
 * drawing range from its texts.
 */
#include "tickdesk/grid/ReportColumnWidths.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include "tickdesk/grid/ColumnDescriptor.h"

void ReportColumnWidths::Request(const ColumnDescriptor* column, int headingLength, int length, bool sortColumn)
{
    if (column == nullptr)
        return;
    // An existing entry is kept, so widths only grow: a 4-character heading starts at 5, a
    // 7-character text raises it to 8.
    auto [entry, added] = m_pending.try_emplace(column, headingLength + 1);
    (void)added;
    entry->second = std::max(entry->second, length + 1);
    if (sortColumn)
        entry->second = std::max(entry->second, headingLength + 2);
}

int ReportColumnWidths::Pending(const ColumnDescriptor* column) const
{
    const auto entry = m_pending.find(column);
    return entry != m_pending.end() ? entry->second : 0;
}

std::vector<int> ReportColumnWidths::Plan(const std::vector<Column>& columns, int clientWidth, int charWidth,
                                          bool mineDisplay)
{
    std::vector<int> widths(columns.size(), -1);
    if (columns.empty())
        return widths;
    int64_t sum = 0;
    // Columns without a pending width still use up room here, although their result stays -1.
    for (const Column& c : columns)
        sum += c.pending > 0 ? c.pending : c.dictionary;
    const int64_t count = static_cast<int64_t>(columns.size());
    int64_t spare = 0;
    // With 800 pixels and 8 per character, (800 - 12) / 8 leaves 98 characters before the sum is
    // taken off.
    if (charWidth > 0)
        spare = static_cast<int64_t>((clientWidth - 1.5 * charWidth) / charWidth) - sum;
    int64_t left = spare;  // one more character each for the first columns while it lasts
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        if (c.pending <= 0)
            continue;
        if (c.id == 10075 || c.id == 10076) {
            widths[i] = c.id == 10076 && mineDisplay ? 6 : 1;
        } else if (c.id == 10058) {
            widths[i] = 9;
        } else {
            int64_t width = c.pending;
            // With 3 columns, a spare of 7 adds 2 to each and the remainder is not handed out; a
            // spare of 2 adds 1 to each of the first two columns that reach this branch.
            if (spare >= count) {
                width += spare / count;
            } else if (spare > 0 && left > 0) {
                ++width;
                --left;
            }
            widths[i] = static_cast<int>(std::min<int64_t>(width, 255));
        }
    }
    return widths;
}

void UpdateColumnRange(ColumnDescriptor& column, const std::vector<CString>& texts)
{
    if (!(column.StyleWord() & kColumnRangeStyles))
        return;
    double low = INT_MAX, high = INT_MIN;
    for (const CString& text : texts) {
        // Text without a leading number counts as 0 and so can pull the range to 0.
        const double value = std::atof(text);
        if (!std::isfinite(value))
            continue;
        low = std::min(low, value);
        high = std::max(high, value);
    }
    column.barMin = static_cast<float>(low);
    column.barMax = static_cast<float>(high);
}
