// Column widths that filled texts ask for, applied together after a fill.
#include <algorithm>
#include "tickdesk/grid/ZqGridTable.h"

// Gathers the widest text length each column asked for while cells are filled, then turns the
// lengths into column widths in one pass. Requests outside the columns are ignored, and for one
// column the largest wins: 6, 9, 4 leaves 9.
void CZqGridTable::RequestColumnWidth(int col, int length)
{
    if (col < 0 || col >= m_colCount)
        return;
    if (static_cast<int>(m_pendingWidths.size()) < m_colCount)
        m_pendingWidths.resize(static_cast<size_t>(m_colCount), 0);
    int& pending = m_pendingWidths[static_cast<size_t>(col)];
    pending = std::max(pending, length);
}

void CZqGridTable::CalcAllColumnWidths()
{
    const int zero = ZeroWidth(GetRowFont(kGridDataFont));
    for (int col = 0; col < m_colCount && col < static_cast<int>(m_pendingWidths.size()); ++col) {
        // Lengths count characters, so 9 with a zero 7 wide asks for 63. A column is only ever
        // widened here.
        const int wanted = m_pendingWidths[static_cast<size_t>(col)] * zero;
        if (wanted > GetColumnWidth(col))
            SetColumnWidth(col, wanted);
    }
    m_pendingWidths.assign(m_pendingWidths.size(), 0);
}
