// Column widths and row heights fitted to the texts of the cells.
#include <algorithm>
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
// Measures texts with a memory DC and stores the results in m_colWidths and m_rowHeights.
// AutoSizeColumn and AutoSizeRow take the largest extent that GetCellExtent reports along one
// column or row, while AutoSizeColumnsToText fits each column to its heading and the rows in view.
// The redraw flag decides only whether ResetScrollBars follows; with it off the new sizes are
// stored all the same.
constexpr int kCellMargin = 1;

// A screen-compatible memory DC for measuring.
class MeasuringDC {
public:
    MeasuringDC() { dc.Attach(::CreateCompatibleDC(NULL)); }
    CDC dc;
};

int TextWidth(HDC dc, CFont* font, const CString& text)
{
    // With no usable font the text is measured in whatever font the DC already holds. The old font
    // goes back afterwards, so the DC never keeps hold of the caller's font.
    HGDIOBJ old = font != nullptr && font->m_hObject != NULL ? ::SelectObject(dc, font->m_hObject) : NULL;
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
    if (old != NULL)
        ::SelectObject(dc, old);
    return size.cx;
}
}  // namespace

BOOL CZqGridCtrl::AutoSizeColumn(int col, BOOL redraw)
{
    if (col < 0 || col >= m_colCount)
        return FALSE;
    MeasuringDC measure;
    // Starting at 0 means that a grid without rows gets a column width of 0.
    int widest = 0;
    for (int row = 0; row < m_rowCount; ++row)
        widest = std::max(widest, static_cast<int>(GetCellExtent(row, col, &measure.dc).cx));
    m_colWidths[static_cast<size_t>(col)] = widest;
    if (redraw)
        ResetScrollBars();
    return TRUE;
}

BOOL CZqGridCtrl::AutoSizeRow(int row, BOOL redraw)
{
    if (row < 0 || row >= m_rowCount)
        return FALSE;
    MeasuringDC measure;
    int tallest = 0;
    for (int col = 0; col < m_colCount; ++col)
        tallest = std::max(tallest, static_cast<int>(GetCellExtent(row, col, &measure.dc).cy));
    m_rowHeights[static_cast<size_t>(row)] = tallest;
    if (redraw)
        ResetScrollBars();
    return TRUE;
}

void CZqGridCtrl::AutoSizeColumnsToText(BOOL redraw)
{
    MeasuringDC measure;
    HDC dc = measure.dc.GetSafeHdc();
    RECT range;
    GetVisibleNonFixedCellRange(&range, nullptr);
    CFont* headingFont = GetRowFont(kGridHeadingFont);
    CFont* dataFont = GetRowFont(kGridDataFont);
    for (int col = 0; col < m_colCount; ++col) {
        ColumnDescriptor* column = GetColumnObject(col);
        const CString heading = column != nullptr ? column->GetHeadingText() : GetItemText(0, col);
        // The default width is a lower bound. With a default of 50, a heading 40 wide gives
        // max(50, 44) = 50, and a text 60 wide then raises it to 60 + 4 * 1 = 64.
        int width = std::max(GetDefaultColumnWidth(col), TextWidth(dc, headingFont, heading) + 4);
        for (int row = range.top; row <= range.bottom; ++row) {
            CString text = GetItemText(row, col);
            // The tags are cut from a local copy, so they add nothing to the width and the cell
            // keeps its text.
            text.Replace("<sub>", "");
            text.Replace("</sub>", "");
            width = std::max(width, TextWidth(dc, dataFont, text) + 4 * kCellMargin);
        }
        m_colWidths[static_cast<size_t>(col)] = width;
    }
    if (redraw)
        ResetScrollBars();
}
