// Row heights and column widths of the grid; column widths are kept in characters in the
// column dictionary and turned into pixels with the width of "0" of the cell fonts.
#include <algorithm>
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/GridRow.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
size_t Index(int value)
{
    return static_cast<size_t>(value);
}

// A memory DC with the font (or the system font) selected, for measuring.
class MeasureDC {
public:
    explicit MeasureDC(CFont* font) : m_dc(::CreateCompatibleDC(NULL))
    {
        HFONT handle = font != nullptr && font->m_hObject != NULL ? static_cast<HFONT>(font->m_hObject)
                                                                   : static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
        m_old = ::SelectObject(m_dc, handle);
    }
    ~MeasureDC()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
    }
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

int TextWidth(CFont* font, LPCSTR text)
{
    MeasureDC dc(font);
    SIZE size = {};
    ::GetTextExtentPoint32A(dc.Get(), text, lstrlenA(text), &size);
    return size.cx;
}

int TextHeight(CFont* font, LPCSTR text)
{
    MeasureDC dc(font);
    SIZE size = {};
    ::GetTextExtentPoint32A(dc.Get(), text, lstrlenA(text), &size);
    return size.cy;
}
}  // namespace

int CZqGridCtrl::ZeroWidth(CFont* font)
{
    return std::max(1, TextWidth(font, "0"));
}

int CZqGridCtrl::GetRowHeight(int row) const
{
    return row >= 0 && row < m_rowCount ? m_rowHeights[Index(row)] : 0;
}

int CZqGridCtrl::GetColumnWidth(int col) const
{
    return col >= 0 && col < m_colCount ? m_colWidths[Index(col)] : -1;
}

BOOL CZqGridCtrl::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= m_rowCount || height <= 0)
        return FALSE;
    m_rowHeights[Index(row)] = height;
    return TRUE;
}

BOOL CZqGridCtrl::SetRowHeights(int height, int from, int to)
{
    if (from == -1)
        from = 0;
    if (to == -1)
        to = m_rowCount;
    if (from < 0 || from >= to || to > m_rowCount)
        return FALSE;
    if (height > 0)
        for (int row = from; row < to; ++row)
            m_rowHeights[Index(row)] = height;
    return TRUE;
}

BOOL CZqGridCtrl::SetColumnWidth(int col, int width)
{
    if (col < 0 || col >= m_colCount || width < 0)
        return FALSE;
    m_colWidths[Index(col)] = width;
    SetColumnWidthPixels(col, width);
    return TRUE;
}

int CZqGridCtrl::GetFixedRowHeight() const
{
    int sum = 0;
    for (int row = 0; row < m_fixedRowCount; ++row)
        sum += GetRowHeight(row);
    return sum;
}

int CZqGridCtrl::GetFixedColumnWidth() const
{
    int sum = 0;
    for (int col = 0; col < m_fixedColCount; ++col)
        sum += GetColumnWidth(col);
    return sum;
}

int CZqGridCtrl::GetVirtualWidth() const
{
    int sum = 0;
    for (int col = 0; col < m_colCount; ++col)
        sum += GetColumnWidth(col);
    return sum;
}

int CZqGridCtrl::GetVirtualHeight() const
{
    int sum = 0;
    for (int row = 0; row < m_rowCount; ++row)
        sum += GetRowHeight(row);
    return sum;
}

int CZqGridCtrl::GetHeaderHeight()
{
    const int fixed = GetFixedRowHeight();
    return fixed > 0 ? fixed : GetFixedRowDefaultHeight(0);
}

int CZqGridCtrl::GetColumnWidthForId(int id)
{
    ColumnDescriptor descriptor(static_cast<uint16_t>(id));
    if (descriptor.GetRecord() == nullptr)
        return kColumnUnknownWidth * ZeroWidth(GetRowFont(kGridFixedFont));
    const int zero = std::max(ZeroWidth(GetRowFont(kGridFixedFont)), ZeroWidth(GetRowFont(kGridDataFont)));
    return GetColumnWidthById(&descriptor) * zero;
}

void CZqGridCtrl::ApplyColumnWidth(int id)
{
    int col = -1;
    ColumnDescriptor* column = GetColumnObjectById(id, &col);
    if (col < 0 || col >= m_colCount)
        return;
    if (column == nullptr) {
        m_colWidths[Index(col)] = kColumnUnknownWidth * ZeroWidth(GetRowFont(kGridFixedFont));
        return;
    }
    CFont* font = GetRowFont(IsFixedCol(col) ? kGridFixedFont : kGridDataFont);
    m_colWidths[Index(col)] = GetColumnWidthById(column) * ZeroWidth(font);
}

void CZqGridCtrl::ApplyColumnWidthAt(int col)
{
    if (col < 0 || col >= m_colCount)
        return;
    ColumnDescriptor* column = GetColumnObject(col);
    if (column == nullptr) {
        m_colWidths[Index(col)] = kColumnUnknownWidth * ZeroWidth(GetRowFont(kGridFixedFont));
        return;
    }
    CFont* font = GetRowFont(IsFixedCol(col) ? kGridFixedFont : kGridDataFont);
    m_colWidths[Index(col)] = GetColumnWidthById(column) * ZeroWidth(font) + 1;
}

void CZqGridCtrl::ResetColumnWidths()
{
    for (int col = 0; col < m_colCount; ++col) {
        ColumnDescriptor* column = GetColumnObject(col);
        if (column == nullptr) {
            m_colWidths[Index(col)] = kColumnUnknownWidth * ZeroWidth(GetRowFont(kGridFixedFont));
            continue;
        }
        CFont* font = GetRowFont(IsFixedCol(col) ? kGridFixedFont : kGridDataFont);
        m_colWidths[Index(col)] = GetColumnWidthById(column) * ZeroWidth(font);
    }
    if (m_rowCount > 0 && GetRowHeight(0) != m_headerHeight)
        for (int row = 0; row < m_fixedRowCount; ++row)
            m_rowHeights[Index(row)] = m_headerHeight;
    const int heading = MeasureHeadingHeight(0);
    if (heading > 0 && m_rowCount > 0)
        m_rowHeights[0] = heading;
}

void CZqGridCtrl::SetColumnWidthPixels(int col, int pixels)
{
    ColumnDescriptor* column = GetColumnObject(col);
    if (column == nullptr)
        return;
    const int heading = MeasureHeadingHeight(0);
    if (heading > 0 && m_rowCount > 0)
        m_rowHeights[0] = heading;
    const int zero = ZeroWidth(GetRowFont(IsFixedCol(col) ? kGridFixedFont : kGridDataFont));
    const int chars = pixels <= 0 ? 0 : (pixels + zero - 1) / zero;
    SetColumnWidthById(column, chars);
}

int CZqGridCtrl::MeasureHeadingHeight(int)
{
    CFont* font = GetRowFont(kGridHeadingFont);
    MeasureDC dc(font);
    int highest = 0;
    bool measured = false;
    for (int col = 0; col < m_colCount; ++col) {
        ColumnDescriptor* column = GetColumnObject(col);
        const int width = GetColumnWidth(col);
        if (column == nullptr || width <= 0)
            continue;
        const CString text = column->GetHeadingText();
        RECT rect = {0, 0, width, 0};
        int height = ::DrawTextA(dc.Get(), text, text.GetLength(), &rect, DT_CALCRECT | DT_WORDBREAK);
        if (column->StyleWord() & kColumnStyleTwoRowHeading)
            height = height * 2 + 4;
        highest = std::max(highest, height);
        measured = true;
    }
    return measured ? highest + 4 : 0;
}

void CZqGridCtrl::MeasureTextMetrics(CDC* dc, TEXTMETRICA* metrics)
{
    if (dc == nullptr || metrics == nullptr)
        return;
    ::GetTextMetricsA(dc->GetSafeHdc(), metrics);
    SIZE size = {};
    ::GetTextExtentPoint32A(dc->GetSafeHdc(), "0", 1, &size);
    metrics->tmAveCharWidth = size.cx;
}

void CZqGridCtrl::ToggleBigFont()
{
    m_style ^= kGridBigFont;
    GetBigFontSetting(m_style);
    m_defaultRowHeight = TextHeight(GetRowFont(kGridDataFont), "A") + 4;
    for (int row = 0; row < m_rowCount; ++row)
        m_rowHeights[Index(row)] = m_defaultRowHeight;
    ResetColumnWidths();
    OnVisibleRowsChanged(0, 0);
    ResetScrollBars();
}

int CZqGridCtrl::CalcRowTextHeight(int row, int, HDC dc)
{
    if (row < 0 || row >= m_rowCount || dc == NULL)
        return 0;
    CFont* font = GetRowFont(row < m_fixedRowCount ? kGridHeadingFont : kGridDataFont);
    HGDIOBJ old = font != nullptr && font->m_hObject != NULL ? ::SelectObject(dc, font->m_hObject) : NULL;
    int tallest = 0;
    for (int col = 0; col < m_colCount; ++col) {
        const CString text = GetItemText(row, col);
        if (text.IsEmpty())
            continue;
        RECT r = {0, 0, std::max(1, GetColumnWidth(col)), 0};
        int height = ::DrawTextA(dc, text, text.GetLength(), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        const ColumnDescriptor* column = GetColumnObject(col);
        if (column != nullptr && column->mask != nullptr && (*column->mask & kColumnStyleTwoRowHeading) != 0)
            height = 2 * height + 4;
        tallest = std::max(tallest, height);
    }
    if (old != NULL)
        ::SelectObject(dc, old);
    return tallest + 4;
}
