// Painting of the grid: sections, heading, fixed and data cells, and the text conventions by
// which a cell's text chooses its colour.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "chartlib/settings/MarkSymbol.h"
#include "chartlib/settings/NoValueText.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/BufferDC.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
// Colours of the display settings by id.
constexpr int16_t kBackgroundColour = 4;       // "背景"
constexpr int16_t kUpColour = 9;               // "上涨"
constexpr int16_t kDownColour = 10;            // "下跌"
constexpr int16_t kLevelColour = 11;           // "平盘"
constexpr int16_t kHorizontalLineColour = 78;  // "报表横线"
constexpr int16_t kVerticalLineColour = 79;    // "报表竖线"
constexpr int16_t kHighlightBackColour = 89;   // "加亮背景颜色"
constexpr int16_t kHighlightTextColour = 90;   // "加亮前景颜色"
constexpr int16_t kDescendingColour = 95;      // "报表降序加亮"
constexpr int16_t kAscendingColour = 96;       // "报表升序加亮"
// COLORREF keeps blue in the high byte, so this is red 255, green 255, blue 153: a pale yellow.
constexpr COLORREF kHeadingTextColour = 0x99FFFF;
constexpr int kCellMargin = 1;
constexpr int kMarkCutSection = 5;
constexpr int kMarkDragHeading = 3;
constexpr int kMarkSectionEdge = 2;
constexpr int32_t kStyleArrows = 0x200;
// Holds back the sign dropping that underlined decimals bring; it has no say over the dropping
// that kColumnStyleAuto brings.
constexpr int32_t kStyleKeepSign = 0x800;
// Lets ColumnColour use the column's own text colour even when its record names no colour id.
constexpr int32_t kStyleOwnColour = 0x1000;
constexpr int32_t kStyleVerticalDrawing = 0x4000000;
constexpr int32_t kStylePictureText = 0x8000000;
// Any one of these bits in the record's style word sends DrawCell to DrawBarCell instead of
// DrawCellText.
constexpr int32_t kDrawingBits = kColumnStyleHorizontalDrawing | kStyleVerticalDrawing | kStylePictureText;
constexpr uint32_t kFixedNoLineStyles = 0xC000;

// An id without a colour item gives 0, which is black.
COLORREF SettingsColour(int16_t id)
{
    ColorItem* item = GetPublicData()->GetColorMember(id);
    return item != nullptr ? item->color : 0;
}

// A pen of a line item of the display settings, selected for the life of the object.
class LinePen {
public:
    LinePen(HDC dc, int16_t id, bool dotted) : m_dc(dc)
    {
        ColorItem* item = GetPublicData()->GetColorMember(id);
        const COLORREF colour = item != nullptr ? item->color : 0;
        const int width = item != nullptr && item->penWidth > 0 ? item->penWidth : 1;
        // GDI draws PS_DOT as dots only at width 1, so a dotted pen ignores the width set for the
        // item. A missing item gives a solid black pen one pixel wide.
        m_pen = ::CreatePen(dotted ? PS_DOT : (item != nullptr && item->penStyle >= 0 ? item->penStyle : PS_SOLID),
                            dotted ? 1 : width, colour);
        m_old = ::SelectObject(dc, m_pen);
    }
    // The old pen goes back first, because GDI must not delete a pen that is still selected into a
    // device context.
    ~LinePen()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_pen);
    }
    // A copy would restore and delete the same pen a second time.
    LinePen(const LinePen&) = delete;
    LinePen& operator=(const LinePen&) = delete;

private:
    HDC m_dc;
    HPEN m_pen;
    HGDIOBJ m_old;
};

// Selects a font for the life of the object (nothing for a null font).
class FontScope {
public:
    FontScope(HDC dc, CFont* font) : m_dc(dc)
    {
        // Selecting a font is dear: a row of cells in one font selects it once.
        if (font != nullptr && font->m_hObject != NULL && ::GetCurrentObject(dc, OBJ_FONT) != font->m_hObject)
            m_old = ::SelectObject(dc, font->m_hObject);
    }
    ~FontScope()
    {
        // m_old stays NULL when the constructor selected nothing, either for want of a font or
        // because the font was already current; then there is nothing to put back.
        if (m_old != NULL)
            ::SelectObject(m_dc, m_old);
    }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old = NULL;
};

// LineTo leaves out the end point, which is why callers pass one pixel more, such as right + 1,
// where the last pixel must be drawn.
void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

// An opaque ExtTextOut without text paints the rectangle in the background colour, with no brush
// to create. The right and bottom edges are excluded, and the device context keeps the new
// background colour afterwards.
void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    ::SetBkColor(dc, colour);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// Draws a border one pixel wide just inside the rectangle, whose right and bottom edges are
// excluded.
void Frame(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FrameRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

// The text without its "<sub>" and "</sub>" marks.
CString WithoutSubscript(const CString& text)
{
    CString plain = text;
    plain.Replace("<sub>", "");
    plain.Replace("</sub>", "");
    return plain;
}

bool HasSubscript(const CString& text)
{
    // The opening mark alone decides. A stray closing mark is still removed by WithoutSubscript
    // but does not lead to subscript drawing.
    return text.Find("<sub>") >= 0;
}

bool IsSignChar(char c)
{
    // A space counts as a sign: it is the leading character of a value that has neither plus nor
    // minus, and it is dropped in the same way.
    return c == '-' || c == '+' || c == ' ';
}

// Measures in the font now selected into dc, so the FontScope of the cell must already be in
// place.
int TextWidthIn(HDC dc, const CString& text)
{
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
    return size.cx;
}

// The colour a data cell's text takes by its first character.
COLORREF SignColour(char first, const COLORREF* own)
{
    // Needs the first character from before the sign is dropped. The own colour is read for '?'
    // alone; DrawSignedText passes none and therefore does not come here with a '?'.
    switch (first) {
    case '+': return SettingsColour(kUpColour);
    case '-': return SettingsColour(kDownColour);
    case '?': return !IsDefaultColour(own) ? *own : SettingsColour(kLevelColour);
    default: return SettingsColour(kLevelColour);
    }
}

// The column's own colour: its item colour or the colour item of its record.
bool ColumnColour(ColumnDescriptor* column, COLORREF* colour)
{
    if (column == nullptr)
        return false;
    ColumnProperty* record = column->GetRecord();
    // A text colour set on the column is not enough: either the style bit or a colour id in the
    // record must ask for it. The column's colour then goes before the record's, and on false
    // *colour is left untouched.
    const bool wants = (column->StyleWord() & kStyleOwnColour) || (record != nullptr && record->colourId != -1);
    if (!wants)
        return false;
    if (!IsDefaultColour(column->textColour)) {
        *colour = *column->textColour;
        return true;
    }
    if (record != nullptr && record->colourId != -1)
        if (ColorItem* item = GetPublicData()->GetColorMember(static_cast<int16_t>(record->colourId))) {
            *colour = item->color;
            return true;
        }
    return false;
}

UINT ItemFormat(const GridCellItem& item)
{
    return item.format != nullptr ? static_cast<UINT>(*item.format) : static_cast<UINT>(kColumnDefaultFormat);
}

// Where the text of a format starts in rect.
int TextStart(const RECT& rect, int width, UINT format)
{
    // In a rectangle from 0 to 100, text 40 wide starts at 60 for right, 30 for centre and 0 for
    // left. Text wider than the rectangle starts left of it when centred or right-aligned.
    if (format & DT_RIGHT)
        return rect.right - width;
    if (format & DT_CENTER)
        return rect.left + (rect.right - rect.left - width) / 2;
    return rect.left;
}

void DrawArrow(CDC* dc, int x, const RECT& rect, COLORREF colour, bool up)
{
    // Centres the 10-pixel mark vertically: in a rectangle 30 high it starts 10 below the top.
    const int top = rect.top + (rect.bottom - rect.top - 10) / 2;
    DrawMarkSymbol(dc, x, top, x + 10, top + 10, colour, MarkSymbolStyle(0, up));
}

bool IsGroupHeadingColumn(int id)
{
    return (id >= 10128 && id <= 10146) || (id >= 10204 && id <= 10249);
}
}  // namespace

bool IsFlashColumnId(int id)
{
    switch (id) {
    case 10049: case 10050: case 10052: case 10057: case 10170: case 10175: case 10177: case 10178:
        return true;
    default:
        return false;
    }
}

BOOL CZqGridCtrl::IsFlashColumn(const GridFlash* flash, ColumnDescriptor* column)
{
    // Three things must meet: the display setting, colours to flash with, and a column of the
    // listed ids. Painting through OnDraw passes no flash, so there the cells take their normal
    // colours.
    return (GetPublicData()->m_displayFlags[0] & kFlashDisplayStyle) != 0 && flash != nullptr && column != nullptr &&
           IsFlashColumnId(column->ColumnId());
}

COLORREF CZqGridCtrl::GetGridBackgroundColour()
{
    return SettingsColour(kBackgroundColour);
}

void CZqGridCtrl::OnPaint()
{
    PAINTSTRUCT paint;
    HDC hdc = ::BeginPaint(m_hWnd, &paint);
    CDC dc;
    dc.Attach(hdc);
    PaintThroughBuffer(&dc);
    // The handle is given up before EndPaint releases it, so that the CDC object does not act on
    // it in its destructor.
    dc.Detach();
    ::EndPaint(m_hWnd, &paint);
}

void CZqGridCtrl::PaintThroughBuffer(CDC* paintDC)
{
    // Drawn off-screen and copied once, so a repaint does not flicker.
    CBufferDC buffer(paintDC);
    OnDraw(&buffer);
}

void CZqGridCtrl::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_hWnd == NULL)
        return;
    HDC hdc = dc->GetSafeHdc();
    CRect client;
    GetClientRect(&client);
    // The background goes down first because cells without a colour of their own fill nothing when
    // drawn with erase FALSE.
    Fill(hdc, client, GetGridBackgroundColour());
    const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    RECT clip = {};
    RECT meet;
    if (::GetClipBox(hdc, &clip) == NULLREGION || ::IntersectRect(&meet, &clip, &client)) {
        const int width = GetSectionWidth();
        // A section count of 0 still draws one section; each further one starts a section width to
        // the right.
        for (int section = 0; section < std::max(1, m_sectionCount); ++section)
            DrawSection(dc, section * width, section);
    }
    ::SetBkMode(hdc, oldMode);
}

void CZqGridCtrl::DrawSection(CDC* dc, int xOffset, int section)
{
    if (dc == nullptr)
        return;
    HDC hdc = dc->GetSafeHdc();
    CRect sectionRect;
    GetSectionRect(&sectionRect);
    sectionRect.OffsetRect(xOffset, 0);
    sectionRect.bottom += ::GetSystemMetrics(SM_CYHSCROLL);
    ::SetBkMode(hdc, TRANSPARENT);
    // Headings and rows come first and the frame lines last, so that the fills of the cells cannot
    // cover the lines.
    DrawHeadingRows(dc, xOffset, section, sectionRect);
    RECT range;
    GetVisibleNonFixedCellRange(&range, nullptr);
    int bottomEdge = GetFixedRowHeight();
    // A range whose bottom lies above its top means there are no data rows to draw.
    if (range.bottom >= range.top)
        DrawDataRows(dc, xOffset, section, sectionRect, bottomEdge);
    const uint32_t lines = m_style & kGridLineBits;
    const int headingBottom = GetFixedRowHeight();
    // The section frame.
    if (!(lines & kGridNoLines)) {
        LinePen pen(hdc, kHorizontalLineColour, false);
        Line(hdc, sectionRect.left, 0, sectionRect.right, 0);
    }
    // The separator stands two pixels left of the section's own left edge, so the first section
    // has none.
    if (section > 0) {
        LinePen pen(hdc, kVerticalLineColour, false);
        Line(hdc, sectionRect.left - 2, 0, sectionRect.left - 2, sectionRect.bottom + 3);
    }
    if (!(lines & kGridVerticalLines)) {
        LinePen pen(hdc, kHorizontalLineColour, false);
        Line(hdc, sectionRect.left, headingBottom - 1, sectionRect.right, headingBottom - 1);
    }
}

void CZqGridCtrl::DrawHeadingRows(CDC* dc, int xOffset, int section, const CRect& sectionRect)
{
    HDC hdc = dc->GetSafeHdc();
    CFont* font = GetRowFont(kGridHeadingFont);
    RECT range;
    GetVisibleNonFixedCellRange(&range, nullptr);
    int y = 0;
    for (int row = 0; row < m_fixedRowCount; ++row) {
        const int height = GetRowHeight(row);
        if (IsTitleMode()) {
            FontScope scope(hdc, font);
            // The title font must be selected before the metrics are read. A text height of 16
            // makes the row 21 high; a title that was not drawn leaves the height alone.
            if (DrawTitleRow(dc, sectionRect.left, y, sectionRect.right, y + height, font)) {
                TEXTMETRICA metrics = {};
                ::GetTextMetricsA(hdc, &metrics);
                m_rowHeights[static_cast<size_t>(row)] = metrics.tmHeight + 5;
            }
            // Asks for the height again instead of using the one read above, since the title may
            // just have changed it.
            y += GetRowHeight(row);
            continue;
        }
        int x = xOffset;
        FontScope scope(hdc, font);
        for (int col = 0; col < m_fixedColCount; ++col) {
            // The right and bottom of a cell rectangle are the pixels of its grid lines, not one
            // past them. A column of width 60 at x = 100 gives 100 to 159, and the next cell
            // starts at 160. The drawing methods below rely on this.
            RECT rect = {x, y, x + GetColumnWidth(col) - 1, y + height - 1};
            DrawFixedCell(dc, row, col, &rect, FALSE, 0, font);
            x += GetColumnWidth(col);
        }
        for (int col = range.left; col <= range.right && x < sectionRect.right; ++col) {
            RECT rect = {x, y, x + GetColumnWidth(col) - 1, y + height - 1};
            int mark = 0;
            // With several sections the last heading cell is stretched or cut to end at the
            // section's right edge, so that no gap is left and nothing runs into the next section.
            if (m_sectionCount > 1 && (col == range.right || rect.right >= sectionRect.right)) {
                mark = kMarkSectionEdge;
                rect.right = sectionRect.right;
            }
            DrawFixedCell(dc, row, col, &rect, FALSE, mark, font);
            x += GetColumnWidth(col);
        }
        y += height;
    }
}

void CZqGridCtrl::DrawDataRows(CDC* dc, int xOffset, int section, const CRect& sectionRect, int bottomEdge)
{
    HDC hdc = dc->GetSafeHdc();
    RECT range;
    GetVisibleNonFixedCellRange(&range, nullptr);
    CFont* fixedFont = GetRowFont(kGridFixedFont);
    CFont* dataFont = GetRowFont(kGridDataFont);
    const uint32_t lines = m_style & kGridLineBits;
    const bool horizontal = (lines & (kGridHorizontalLines | kGridBothLines)) != 0;
    const bool vertical = (lines & (kGridVerticalLines | kGridBothLines)) != 0;
    const bool lastSection = section == std::max(1, m_sectionCount) - 1;
    const int rowsShown = range.bottom - range.top + 1;
    std::vector<int> verticalLines;
    int y = GetFixedRowHeight();
    for (int row = range.top; row <= range.bottom; ++row) {
        // Sections side by side show consecutive rows. With rows 1 to 20 in the first section, the
        // second starts at row 21 and the third at row 41. The loop ends at the first row past the
        // row count, which may leave a later section empty.
        const int drawn = row + (m_sectionCount > 1 ? section * rowsShown : 0);
        if (drawn >= m_rowCount)
            break;
        const int height = GetRowHeight(drawn);
        int x = xOffset;
        FontScope fixedScope(hdc, fixedFont);
        for (int col = 0; col < m_fixedColCount; ++col) {
            RECT rect = {x, y, x + GetColumnWidth(col) - 1, y + height - 1};
            DrawFixedCell(dc, drawn, col, &rect, FALSE, 0, fixedFont);
            x += GetColumnWidth(col);
        }
        FontScope dataScope(hdc, dataFont);
        for (int col = range.left; col <= range.right && x < sectionRect.right; ++col) {
            RECT rect = {x, y, x + GetColumnWidth(col) - 1, y + height - 1};
            int mark = 0;
            // Sections other than the last stop five pixels short of their edge. The last visible
            // column is set to end at this cut, and so is one that would pass it.
            const int cut = sectionRect.right - (lastSection ? 1 : 5);
            if (m_sectionCount > 1 && (col == range.right || rect.right > cut)) {
                rect.right = cut;
                mark = kMarkCutSection;
            }
            DrawCell(dc, drawn, col, &rect, FALSE, mark, dataFont);
            x += GetColumnWidth(col);
            // The first row alone supplies the positions, since the column widths are the same for
            // every row. A section without rows therefore gets no vertical lines.
            if (row == range.top)
                verticalLines.push_back(rect.right);
        }
        // Drawn after the cells of the row, whose fills could otherwise lie over the line.
        if (horizontal) {
            LinePen pen(hdc, kHorizontalLineColour, false);
            Line(hdc, sectionRect.left, y + height - 1, sectionRect.right, y + height - 1);
        }
        y += height;
    }
    // From here on this is the y just below the last row drawn, which lies higher than the full
    // range when the rows ran out.
    bottomEdge = y;
    if (vertical) {
        LinePen pen(hdc, kVerticalLineColour, false);
        for (int x : verticalLines)
            Line(hdc, x, GetFixedRowHeight(), x, bottomEdge);
        // Below the last row the lines run on to the section bottom, dotted over a wide gap.
        const bool dotted = sectionRect.bottom - bottomEdge > 19;
        // Two pens are alive here. They are destroyed in reverse order, so this one puts back the
        // first pen and that one then restores the original.
        LinePen rest(hdc, kVerticalLineColour, dotted);
        for (int x : verticalLines)
            Line(hdc, x, bottomEdge, x, sectionRect.bottom);
    }
}

BOOL CZqGridCtrl::DrawFixedCell(CDC* dc, int row, int col, RECT* rect, BOOL erase, int mark, CFont* font)
{
    // Title rows are drawn whole by DrawTitleRow in DrawHeadingRows, so their single cells are
    // refused here.
    if (dc == nullptr || rect == nullptr || !CanDraw() || (IsFixedRow(row) && IsTitleMode()))
        return FALSE;
    HDC hdc = dc->GetSafeHdc();
    ColumnDescriptor* column = GetColumnObject(col);
    GridCellItem item;
    int32_t mask = 0x79;
    item.row = row;
    item.col = col;
    // The item holds a pointer to the local mask, which must therefore live as long as the item is
    // used.
    item.mask = &mask;
    // With a column the text comes formatted by the column's data format; without one the stored
    // item is taken as it is.
    if (column != nullptr ? !GetDisplayItem(&item, column, column->GetDataFormatPtr()) : !GetItem(&item))
        return FALSE;
    const bool heading = IsFixedRow(row);
    const bool hadSubscript = HasSubscript(item.text);
    CString text = WithoutSubscript(item.text);
    // Kept from before the text is altered, because the direction of the arrow further down still
    // depends on the sign.
    const char first = text.IsEmpty() ? ' ' : text[0];
    // A leading '!' blanks the cell's text; its background and lines are still drawn.
    if (!text.IsEmpty() && text[0] == '!')
        text = " ";
    const int32_t style = column != nullptr ? column->StyleWord() : 0;
    // For the arrow style alone only a lone sign is dropped here: "+" becomes blank while "+5"
    // keeps its sign. DrawCellText drops the sign for arrow columns at any length.
    if (!heading && !text.IsEmpty() && IsSignChar(text[0]) &&
        (((style & kColumnStyleUnderlinedDecimals) && !(style & kStyleKeepSign)) || (style & kColumnStyleAuto) ||
         ((style & kStyleArrows) && text.GetLength() < 2)))
        text = text.Mid(1);
    if (text.IsEmpty())
        text = " ";

    COLORREF textColour = kHeadingTextColour;
    const bool sortHeading = heading && col == m_sortColumn && (m_style & kGridHeadingSort);
    if (sortHeading) {
        textColour = SettingsColour(m_sortAscending == 1 ? kAscendingColour : kDescendingColour);
        // A sort colour that the heading's background hides (both default to black) would
        // blank the heading: it keeps the heading colour then.
        if (textColour == (!IsDefaultColour(item.backColour) ? *item.backColour : GetGridBackgroundColour()))
            textColour = kHeadingTextColour;
    }
    // Printing turns the text black, sort headings included. The selected state below is handled
    // later and sets its own text colour again.
    if (m_printing)
        textColour = 0;

    RECT cell = *rect;
    // Fill excludes the right and bottom edges, so one more pixel each way covers the line pixels
    // too.
    RECT fill = {cell.left, cell.top, cell.right + 1, cell.bottom + 1};
    if (!heading && (item.state & kCellSelected)) {
        // The first fill puts the background under the line pixels as well; the highlight then
        // stops one pixel short and leaves them free.
        Fill(hdc, fill, GetGridBackgroundColour());
        RECT inner = {fill.left, fill.top, fill.right - 1, fill.bottom - 1};
        Fill(hdc, inner, SettingsColour(kHighlightBackColour));
        textColour = SettingsColour(kHighlightTextColour);
    } else if (erase || !IsDefaultColour(item.backColour)) {
        // Without erase and without a colour of its own the cell fills nothing and shows what is
        // already there, which in OnDraw is the background painted at the start.
        COLORREF back = !IsDefaultColour(item.backColour) ? *item.backColour : GetGridBackgroundColour();
        Fill(hdc, fill, mark == kMarkDragHeading ? RGB(255, 0, 0) : back);
    }
    if ((m_style & kGridFixed3D) && row != m_focusCell.row) {
        HPEN light = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        HPEN dark = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW));
        // The first selection hands back the original pen. It must be put back before the two pens
        // are deleted.
        HGDIOBJ old = ::SelectObject(hdc, light);
        Line(hdc, cell.left, cell.bottom, cell.left, cell.top);
        Line(hdc, cell.left, cell.top, cell.right, cell.top);
        ::SelectObject(hdc, dark);
        Line(hdc, cell.right, cell.top, cell.right, cell.bottom);
        // Ends at left - 1 because the line going left also omits its end point.
        Line(hdc, cell.right, cell.bottom, cell.left - 1, cell.bottom);
        ::SelectObject(hdc, old);
        ::DeleteObject(light);
        ::DeleteObject(dark);
    }
    const uint32_t lines = m_style & kGridLineBits;
    if (!(m_style & kFixedNoLineStyles) && !(lines & kGridNoLines) && mark != kMarkDragHeading) {
        if (lines & (kGridHorizontalLines | kGridBothLines)) {
            LinePen pen(hdc, kHorizontalLineColour, false);
            Line(hdc, cell.left, cell.bottom, cell.right + 1, cell.bottom);
        }
        if (lines & (kGridVerticalLines | kGridBothLines)) {
            LinePen pen(hdc, kVerticalLineColour, false);
            Line(hdc, cell.right, cell.top, cell.right, cell.bottom + 1);
        }
    }

    // One font passed in for the whole row saves a lookup and a selection per cell; GetCellFont is
    // asked only when none was given.
    FontScope scope(hdc, font != nullptr ? font : GetCellFont(row, col));
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, textColour);
    RECT textRect = {cell.left + kCellMargin, cell.top, cell.right - kCellMargin, cell.bottom};
    UINT format = ItemFormat(item);
    // A group heading draws both of its text lines itself. The sort mark and the ordinary text are
    // then left out, while the fills and lines above stay.
    if (heading && DrawGroupHeading(dc, col, &textRect))
        return TRUE;
    // Sort mark: 12 pixels at the right for it when the text leaves room.
    const bool arrow = !heading && (style & kStyleArrows) && text != GetNoValueText() && text != " ";
    // Measured only when a mark needs it, in the font selected above and after the sign was
    // dropped.
    const int width = sortHeading || arrow ? TextWidthIn(hdc, text) : 0;
    // For a cell from 100 to 159 the text may be up to 39 wide. The mark then runs from 147 to 157
    // and the text must end at 146. A wider text keeps the space and the mark is left out; the
    // sort colour still shows.
    if (sortHeading && width + 20 <= cell.right - cell.left && cell.right - cell.left > 18) {
        const int markX = cell.right - 12;
        const int top = cell.top + (cell.bottom - cell.top - 10) / 2;
        DrawMarkSymbol(dc, markX, top, markX + 10, top + 10, textColour, MarkSymbolStyle(0, m_sortAscending == 1));
        textRect.right = markX - 1;
    }
    // DrawText centres vertically for single-line text only, so a wrapped heading is measured and
    // moved down by hand. Text 26 high in a rectangle 40 high starts 7 lower; text taller than the
    // rectangle starts at the top. The width was already narrowed for a sort mark, so the wrapping
    // is measured as it will be drawn.
    if (heading && !(format & DT_SINGLELINE)) {
        RECT measure = textRect;
        const int textHeight = ::DrawTextA(hdc, text, text.GetLength(), &measure, DT_CALCRECT | DT_WORDBREAK);
        textRect.top += std::max(0L, (textRect.bottom - textRect.top - textHeight) / 2);
        format &= ~static_cast<UINT>(DT_VCENTER | DT_BOTTOM);
    }
    // Hiding concerns the text alone: the background, lines and sort mark are already drawn, and
    // the cell counts as drawn.
    if (IsCellTextHidden(row, col, item.text))
        return TRUE;
    // The subscript drawing needs the marks to split the text, so it gets the item's text and not
    // the copy without them.
    if (hadSubscript)
        DrawTextWithSubscript(dc, item.text, &textRect, format);
    else
        ::DrawTextA(hdc, text, text.GetLength(), &textRect, format | DT_NOPREFIX);
    if (arrow) {
        // The arrow takes the 10 pixels left of where the text starts. For column 10076 the start
        // is worked out from the width of "B" instead of the whole text.
        const int start = TextStart(textRect, column != nullptr && column->ColumnId() == 10076 ? TextWidthIn(hdc, "B") : width, format);
        DrawArrow(dc, start - 10, textRect, textColour, first != '-');
    }
    return TRUE;
}

BOOL CZqGridCtrl::DrawCell(CDC* dc, int row, int col, RECT* rect, BOOL erase, int mark, CFont* font,
                           const GridFlash* flash)
{
    if (dc == nullptr || rect == nullptr || !CanDraw() || (IsFixedRow(row) && IsTitleMode()))
        return FALSE;
    // When the grid has no column object here, the item data of the cell in row 0 is taken as the
    // column's descriptor.
    ColumnDescriptor* column = GetColumnObject(col);
    if (column == nullptr)
        column = static_cast<ColumnDescriptor*>(GetItemData(0, col));
    GridCellItem item;
    int32_t mask = 0x7B;
    item.row = row;
    item.col = col;
    item.mask = &mask;
    if (column != nullptr ? !GetDisplayItem(&item, column, column->GetDataFormatPtr()) : !GetItem(&item))
        return FALSE;
    ColumnProperty* record = column != nullptr ? column->GetRecord() : nullptr;
    // A style word of -1 stands for none set. It must be ruled out first, because -1 has every bit
    // set and would pass any mask test.
    if (record != nullptr && record->styleWord != -1 && (record->styleWord & kDrawingBits))
        return DrawBarCell(dc, item, column, rect, erase, font) != 0;
    return DrawCellText(dc, item, column, rect, erase, mark, font, flash) != 0;
}

int CZqGridCtrl::DrawCellText(CDC* dc, const GridCellItem& item, ColumnDescriptor* column, RECT* rect, BOOL erase,
                              int mark, CFont* font, const GridFlash* flash)
{
    HDC hdc = dc->GetSafeHdc();
    const bool flashing = IsFlashColumn(flash, column) != FALSE;
    const bool hadSubscript = HasSubscript(item.text);
    CString text = WithoutSubscript(item.text);
    if (text.IsEmpty())
        text = " ";
    const char first = text[0];
    // The order of precedence is the flash colour, the item's own colour, the column's colour and
    // last the colour by sign. The sign is read from the first character, so this comes before the
    // sign is dropped.
    COLORREF colour = flashing ? flash->text : SignColour(first, item.textColour);
    COLORREF own = 0;
    if (!flashing) {
        if (!IsDefaultColour(item.textColour))
            colour = *item.textColour;
        else if (ColumnColour(column, &own))
            colour = own;
    }
    // White text would vanish on white paper.
    if (m_printing && colour == RGB(255, 255, 255))
        colour = 0;

    const RECT cell = *rect;
    // Fills stop one pixel short of the cell's right and bottom lines.
    const RECT inner = {cell.left, cell.top, cell.right, cell.bottom};
    // The highlight goes before a flash for the background, yet the text keeps the flash colour
    // and the box further down is still filled with the flash background.
    if ((item.state & kCellHighlighted) && !m_printing) {
        if (!IsDefaultColour(item.backColour))
            Fill(hdc, inner, *item.backColour);
        Fill(hdc, inner, SettingsColour(kHighlightBackColour));
    } else if (flashing) {
        Fill(hdc, inner, flash->back);
    } else if (erase || !IsDefaultColour(item.backColour)) {
        Fill(hdc, inner, !IsDefaultColour(item.backColour) ? *item.backColour : GetGridBackgroundColour());
    }
    // One pixel more each way puts the black frame on the cell's line pixels.
    if ((item.state & kCellFramed) && !m_printing)
        Frame(hdc, RECT{cell.left, cell.top, cell.right + 1, cell.bottom + 1}, 0);

    FontScope scope(hdc, flashing && flash->font != nullptr ? flash->font
                         : font != nullptr                 ? font
                                                           : GetCellFont(item.row, item.col));
    RECT textRect = {cell.left + kCellMargin, cell.top, cell.right - kCellMargin, cell.bottom};
    const UINT format = ItemFormat(item);
    const int32_t style = column != nullptr ? column->StyleWord() : 0;
    // Compared before the sign is dropped: a no-value text that starts with a sign character would
    // no longer match afterwards.
    const bool noValue = text == GetNoValueText();
    const bool arrow = (style & kStyleArrows) && !noValue && text != " ";
    // Left alignment has no bit of its own, so it shows in the absence of the other two. The 10
    // pixels make room for the arrow: in a cell starting at 100 the arrow is at 101 and the text
    // at 111.
    if (arrow && !(format & (DT_CENTER | DT_RIGHT)))
        textRect.left += 10;
    // kStyleKeepSign protects the sign only from the underlined-decimals rule; auto and arrow
    // columns drop it regardless.
    if (IsSignChar(first) && text.GetLength() > 0 &&
        (((style & kColumnStyleUnderlinedDecimals) && !(style & kStyleKeepSign)) ||
         (style & (kColumnStyleAuto | kStyleArrows))))
        text = text.Mid(1);
    if (text.IsEmpty())
        text = " ";
    // A cell cut at the section edge gets no box, as its text may not fit in what is left.
    const bool boxed = mark != kMarkCutSection && (flashing || (item.state & kCellMarked));
    const int width = boxed || arrow ? TextWidthIn(hdc, text) : 0;
    // The box hugs the text, with the whole cell as the fallback for centred text. With the text
    // area ending at 158 and a width of 30, right-aligned text is boxed from 124 to 160.
    if (boxed) {
        RECT box = {cell.left, cell.top, cell.right, cell.bottom};
        if (format & DT_RIGHT)
            box = RECT{textRect.right - width - 4, cell.top, textRect.right + 2, cell.bottom};
        else if (!(format & DT_CENTER))
            box = RECT{textRect.left - 2, cell.top, textRect.left + width + 2, cell.bottom};
        if (flashing) {
            Fill(hdc, box, flash->back);
            Frame(hdc, box, flash->back);
        } else {
            // One pixel less keeps the white frame off the right edge of the highlight.
            if (item.state & kCellHighlighted)
                box.right -= 1;
            Frame(hdc, box, RGB(255, 255, 255));
        }
    }
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, colour);
    // Underlined decimals: the digits after the point in the underlined copy of the font.
    // The display settings keep one underline font, made anew on each call; while it is still
    // the copy made for this cell's font, it is used again instead of making it per cell.
    CFont* underline = nullptr;
    if (!hadSubscript && (style & kColumnStyleUnderlinedDecimals) && !noValue) {
        static LOGFONTA madeFrom = {};
        static LOGFONTA made = {};
        LOGFONTA source = {}, current = {};
        // Read from the device context, so it is whichever font the FontScope above settled on;
        // this name hides the parameter.
        const HFONT font = static_cast<HFONT>(::GetCurrentObject(hdc, OBJ_FONT));
        CFont* cached = GetPublicData()->m_pUnderlineFont;
        // Both descriptions must match. The first shows that this cell's font is the one last
        // copied; the second that the shared underline font has not been remade from another font
        // since. The two statics belong to all grids together, not to one.
        const bool same = cached != nullptr && ::GetObjectA(font, sizeof(source), &source) != 0 &&
                          ::GetObjectA(cached->m_hObject, sizeof(current), &current) != 0 &&
                          std::memcmp(&source, &madeFrom, sizeof(source)) == 0 &&
                          std::memcmp(&current, &made, sizeof(current)) == 0;
        underline = same ? cached : GetPublicData()->GetUnderlineFont(font);
        // The pair is recorded only for a newly made copy, with both halves updated together so
        // that they keep describing the same font.
        if (!same && underline != nullptr && ::GetObjectA(underline->m_hObject, sizeof(made), &made) != 0)
            madeFrom = source;
    }
    if (hadSubscript)
        DrawTextWithSubscript(dc, item.text, &textRect, format);
    else if (underline != nullptr)
        GetPublicData()->DrawAlignedText(hdc, text, text.GetLength(), &textRect,
                                         format | DT_SINGLELINE | DT_NOPREFIX, underline, FALSE);
    else
        ::DrawTextA(hdc, text, text.GetLength(), &textRect, format | DT_SINGLELINE | DT_NOPREFIX);
    // Uses the width of the text without its sign, while the direction still comes from the sign
    // read at the start.
    if (arrow)
        DrawArrow(dc, TextStart(textRect, width, format) - 10, textRect, colour, first != '-');
    return 1;
}

int CZqGridCtrl::DrawBarCell(CDC* dc, const GridCellItem& item, ColumnDescriptor* column, RECT* rect, BOOL erase,
                             CFont* font)
{
    HDC hdc = dc->GetSafeHdc();
    const CString text = WithoutSubscript(item.text);
    // An empty text counts as a space and so takes the level colour.
    const char first = text.IsEmpty() ? ' ' : text[0];
    COLORREF colour = SignColour(first, item.textColour);
    COLORREF own = 0;
    if (!IsDefaultColour(item.textColour))
        colour = *item.textColour;
    else if (ColumnColour(column, &own))
        colour = own;
    const RECT cell = *rect;
    if ((item.state & kCellHighlighted) && !m_printing)
        Fill(hdc, cell, SettingsColour(kHighlightBackColour));
    else if (erase || !IsDefaultColour(item.backColour))
        Fill(hdc, cell, !IsDefaultColour(item.backColour) ? *item.backColour : GetGridBackgroundColour());
    if ((item.state & kCellFramed) && !m_printing)
        Frame(hdc, RECT{cell.left, cell.top, cell.right + 1, cell.bottom + 1}, 0);

    const double low = column != nullptr ? column->barMin : 0.0;
    const double high = column != nullptr ? column->barMax : 0.0;
    // A value outside the column's range is drawn at its edge; an empty range draws the
    // 1-pixel bar of the minimum.
    const double value = std::max(low, std::min(high, std::atof(text)));
    // The test keeps an empty or reversed range from dividing by zero or going negative.
    const double share = high > low ? (value - low) / (high - low) : 0.0;
    const ColumnProperty* record = column != nullptr ? column->GetRecord() : nullptr;
    const int32_t drawing = record != nullptr ? record->styleWord : 0;
    const UINT format = ItemFormat(item);
    // Leaves three pixels free on each side; a cell narrower than that gives 0, not a negative
    // size.
    const int innerWidth = std::max(0L, cell.right - cell.left - 6);
    const int innerHeight = std::max(0L, cell.bottom - cell.top - 6);
    RECT bar = {};
    if (drawing & kStyleVerticalDrawing) {
        // At least one pixel, so that the minimum still shows. An inner height of 20 with a share
        // of 0.25 gives 5, measured up from the bottom margin.
        const int height = std::max(1, std::min(innerHeight, static_cast<int>(share * innerHeight)));
        int left = cell.left + 3;
        int right = cell.left + 3 + innerWidth / 4;
        // Right and left alignment use a quarter of the inner width at their side; centring uses
        // the middle half.
        if (format & DT_RIGHT) {
            left = cell.right - 3 - innerWidth / 4;
            right = cell.right - 3;
        } else if (format & DT_CENTER) {
            left = cell.left + 3 + innerWidth / 4;
            right = left + innerWidth / 2;
        }
        bar = RECT{left, cell.bottom - 3 - height, right, cell.bottom - 3};
    } else {
        int length = std::max(1, std::min(innerWidth, static_cast<int>(share * innerWidth)));
        // With DT_RIGHT the bar starts at the left margin and grows to the right; with neither
        // alignment bit it starts at the right margin and grows to the left.
        if (format & DT_RIGHT) {
            bar = RECT{cell.left + 3, cell.top + 3, cell.left + 3 + length, cell.bottom - 3};
        } else if (format & DT_CENTER) {
            // A centred bar reaches at most 80 percent of the inner width and grows both ways.
            // With an inner width of 100 and a share of 0.5 it is 40 long and starts 30 in from
            // the margin.
            length = std::max(1, static_cast<int>(0.8 * share * innerWidth));
            const int left = cell.left + 3 + (innerWidth - length) / 2;
            bar = RECT{left, cell.top + 3, left + length, cell.bottom - 3};
        } else {
            bar = RECT{cell.right - 3 - length, cell.top + 3, cell.right - 3, cell.bottom - 3};
        }
    }
    if (drawing & kStyleVerticalDrawing) {
        // The column's top and side faces go up and right of its front by a quarter of its
        // width: the front is narrowed and lowered so that the whole column stays in the bar.
        const int depth = (bar.right - bar.left + 4) / 5;
        // The colour travels as a float. A COLORREF uses 24 bits, which a float holds exactly.
        GetPublicData()->Draw3DColumn(dc, bar.left, std::min(bar.top + depth, bar.bottom), bar.right - depth,
                                      bar.bottom, 1, static_cast<float>(colour), 0);
    } else {
        // Shaded from the bar colour at the top toward black at the bottom.
        GetPublicData()->DrawGradientFill(dc, bar.left, bar.top, bar.right, bar.bottom, 0, 0.0f, colour);
    }
    // The value is written over the bar only when the picture-text bit stands alone, without
    // either drawing direction.
    if ((drawing & kStylePictureText) && !(drawing & (kColumnStyleHorizontalDrawing | kStyleVerticalDrawing))) {
        FontScope scope(hdc, font != nullptr ? font : GetCellFont(item.row, item.col));
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, colour);
        RECT textRect = cell;
        ::DrawTextA(hdc, text, text.GetLength(), &textRect, format | DT_SINGLELINE | DT_NOPREFIX);
    }
    return 1;
}

// Returns 0 when the column is no two-row group heading, which tells DrawFixedCell to go on with
// the ordinary heading text.
int CZqGridCtrl::DrawGroupHeading(CDC* dc, int col, RECT* rect)
{
    ColumnDescriptor* column = GetColumnObject(col);
    if (dc == nullptr || rect == nullptr || column == nullptr || !IsGroupHeadingColumn(column->ColumnId()) ||
        !(column->StyleWord() & kColumnStyleTwoRowHeading))
        return 0;
    HDC hdc = dc->GetSafeHdc();
    ColumnProperty* record = column->GetRecord();
    if (record != nullptr && !record->spanningCaption.IsEmpty()) {
        // The shared caption belongs to the rightmost column of its group and reaches back over
        // the columns to its left. With two spanned columns of 60 it starts 120 further left.
        // Cells are drawn from left to right, so the backgrounds there are already painted and do
        // not cover it. The walk stops at column 0.
        RECT caption = *rect;
        for (size_t i = 0; i < record->spanned.size() && col - 1 - static_cast<int>(i) >= 0; ++i)
            caption.left -= GetColumnWidth(col - 1 - static_cast<int>(i));
        ::DrawTextA(hdc, record->spanningCaption, record->spanningCaption.GetLength(), &caption,
                    DT_SINGLELINE | DT_CENTER | DT_TOP | DT_NOPREFIX);
    }
    CString name = column->GetHeadingText();
    // The part of the heading before '&' is this column's own name and goes to the bottom line,
    // under the caption.
    const int amp = name.Find('&');
    if (amp >= 0)
        name = name.Left(amp);
    RECT own = *rect;
    ::DrawTextA(hdc, name, name.GetLength(), &own, DT_SINGLELINE | DT_CENTER | DT_BOTTOM | DT_NOPREFIX);
    return 1;
}

void CZqGridCtrl::DrawTextWithSubscript(CDC* dc, LPCSTR text, const RECT* rect, UINT format)
{
    if (dc == nullptr || text == nullptr || rect == nullptr)
        return;
    HDC hdc = dc->GetSafeHdc();
    const CString whole = text;
    // The text is placed by its width without marks, measured wholly in the full-size font.
    const CString plain = WithoutSubscript(whole);
    SIZE size = {};
    ::GetTextExtentPoint32A(hdc, plain, plain.GetLength(), &size);
    const int height = rect->bottom - rect->top;
    // Text too wide for the rectangle starts at its left edge, so the beginning stays visible and
    // the end is clipped.
    int x = std::max(rect->left, static_cast<LONG>(TextStart(*rect, size.cx, format)));
    int y = rect->top;
    if (format & DT_BOTTOM)
        y = std::max(rect->top, rect->bottom - size.cy);
    else if (format & DT_VCENTER)
        y = std::max(rect->top, rect->top + (height - size.cy) / 2);

    // The small font: the current one at two thirds of its height.
    LOGFONTA logFont = {};
    ::GetObjectA(::GetCurrentObject(hdc, OBJ_FONT), sizeof(logFont), &logFont);
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(hdc, &metrics);
    // A negative height asks GDI for a character height rather than a cell height: a tmHeight of
    // 15 gives -10. The width of 0 lets GDI choose one that suits the new height.
    logFont.lfHeight = -std::max(1L, metrics.tmHeight * 2 / 3);
    logFont.lfWidth = 0;
    HFONT small = ::CreateFontIndirectA(&logFont);

    int position = 0;
    bool sub = false;
    // Pieces alternate between normal and small. "H<sub>2</sub>O" gives "H", a small "2" and "O".
    // A mark that is not closed makes the rest of the text small, and the loop also stops once x
    // reaches the right edge.
    while (position < whole.GetLength() && x < rect->right) {
        const char* mark = sub ? "</sub>" : "<sub>";
        int end = whole.Find(mark, position);
        if (end < 0)
            end = whole.GetLength();
        const CString piece = whole.Mid(position, end - position);
        if (!piece.IsEmpty()) {
            // If the small font could not be made, the piece is drawn lowered in the current font.
            HGDIOBJ old = sub && small != NULL ? ::SelectObject(hdc, small) : NULL;
            const int top = sub ? rect->top + height / 3 : y;
            RECT clip = {x, rect->top, rect->right, rect->bottom};
            ::ExtTextOutA(hdc, x, top, ETO_CLIPPED, &clip, piece, piece.GetLength(), nullptr);
            // Measured before the old font returns, so the step matches the size in which the
            // piece was drawn.
            x += TextWidthIn(hdc, piece);
            if (old != NULL)
                ::SelectObject(hdc, old);
        }
        // Without a further mark, end is the text length, so this goes past it and ends the loop.
        position = end + static_cast<int>(std::strlen(mark));
        sub = !sub;
    }
    if (small != NULL)
        ::DeleteObject(small);
}

int CZqGridCtrl::DrawSignedText(CDC* dc, LPCSTR text, int columnId, RECT* rect, UINT format)
{
    if (dc == nullptr || rect == nullptr)
        return 0;
    ColumnProperty* record = GetColProperty(columnId);
    if (record == nullptr)
        return 0;
    HDC hdc = dc->GetSafeHdc();
    // A null or empty text is shown as the no-value text, which then goes through the same colour
    // and sign rules.
    CString value = text != nullptr && text[0] != '\0' ? CString(text) : GetNoValueText();
    const char first = value.IsEmpty() ? ' ' : value[0];
    // For '?' the text colour already set in the device context stays, unless the record names a
    // colour below. The colour set here is not restored on return.
    if (first != '?')
        ::SetTextColor(hdc, SignColour(first, nullptr));
    if (record->colourId != -1)
        if (ColorItem* item = GetPublicData()->GetColorMember(static_cast<int16_t>(record->colourId)))
            ::SetTextColor(hdc, item->color);
    if (!value.IsEmpty() && IsSignChar(value[0]))
        value = value.Mid(1);
    RECT textRect = *rect;
    ::DrawTextA(hdc, value, value.GetLength(), &textRect, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // Gives the rectangle's right edge, not the end of the text; 0 means that nothing was drawn.
    return rect->right;
}

BOOL CZqGridCtrl::RedrawCell(int row, int col, CDC* dc, int)
{
    if (!CanDraw() || !IsCellVisible(row, col))
        return FALSE;
    // The direct drawing below handles a single section only; with several the cell goes through
    // RedrawCellRect.
    if (m_sectionCount > 1)
        return RedrawCellRect(GridCellId{row, col});
    RECT rect;
    if (!GetCellRect(row, col, &rect))
        return FALSE;
    // A title is drawn as a whole row, so the area is left to the next paint, and FALSE says that
    // nothing was drawn now.
    if (IsFixedRow(row) && IsTitleMode()) {
        InvalidateCellRect(&rect, FALSE);
        return FALSE;
    }
    HDC own = NULL;
    CDC windowDC;
    // A device context passed in stays the caller's; only one fetched here is released below.
    if (dc == nullptr) {
        own = ::GetDC(m_hWnd);
        windowDC.Attach(own);
        dc = &windowDC;
    }
    // Erase is TRUE because no background was painted beforehand as in OnDraw: without it the new
    // text would lie over the old.
    BOOL drawn = IsFixedRow(row) || IsFixedCol(col) ? DrawFixedCell(dc, row, col, &rect, TRUE)
                                                    : DrawCell(dc, row, col, &rect, TRUE);
    HDC hdc = dc->GetSafeHdc();
    const uint32_t lines = m_style & kGridLineBits;
    // DrawCell leaves the grid lines to its caller, so they are put back here along the right and
    // bottom pixels of the cell.
    if (lines & (kGridHorizontalLines | kGridBothLines)) {
        LinePen pen(hdc, kHorizontalLineColour, false);
        Line(hdc, rect.left, rect.bottom, rect.right + 1, rect.bottom);
    }
    if (lines & (kGridVerticalLines | kGridBothLines)) {
        LinePen pen(hdc, kVerticalLineColour, false);
        Line(hdc, rect.right, rect.top, rect.right, rect.bottom + 1);
    }
    if (own != NULL) {
        // Detached first, so that the CDC object no longer holds the handle when it is released.
        windowDC.Detach();
        ::ReleaseDC(m_hWnd, own);
    }
    return drawn;
}

BOOL CZqGridCtrl::RedrawRow(int row)
{
    BOOL all = TRUE;
    // RedrawCell stands before && so that every column is redrawn even after one fails. A column
    // scrolled out of view fails too and makes the result FALSE.
    for (int col = 0; col < m_colCount; ++col)
        all = RedrawCell(row, col) && all;
    return all;
}

void CZqGridCtrl::RedrawVisibleCells()
{
    RECT range;
    GetVisibleNonFixedCellRange(&range, nullptr);
    // Columns start at 0 to take in the fixed ones. Those scrolled out between them and the
    // visible range are turned away by RedrawCell.
    for (int row = range.top; row <= range.bottom; ++row)
        for (int col = 0; col <= range.right; ++col)
            RedrawCell(row, col);
}

void CZqGridCtrl::RedrawFixedRows()
{
    RECT range;
    GetVisibleNonFixedCellRange(&range, nullptr);
    for (int row = 0; row < m_fixedRowCount; ++row)
        for (int col = 0; col <= range.right; ++col)
            RedrawCell(row, col);
}

// The mark is the state that DrawCellText shows as a box round the text. A clear of TRUE removes
// it. The result tells whether the cell exists, not whether it could be redrawn, so a cell out of
// view keeps the mark for later painting.
BOOL CZqGridCtrl::SetCellMark(int row, int col, BOOL clear)
{
    GridCell* cell = GetCell(row, col);
    if (cell == nullptr)
        return FALSE;
    cell->state = clear ? (cell->state & ~kCellMarked) : (cell->state | kCellMarked);
    RedrawCell(row, col);
    return TRUE;
}
