/*
 * Arranges text items in a grid and draws them with a keyboard cursor and, in multiple mode, a set
 * of picked items. SetItems measures the texts in the list's font and fixes cell size, bounds and
 * offsets; Relayout repeats the sizing for another area from those cached measurements, so it
 * depends on SetItems having run. Drawing, hit testing and repainting take their geometry from
 * GetCellRect and GetTextRect, which keeps them in agreement. Arrow keys and clicks both end in
 * MoveCursor, directly or through Select. The selection holds item indexes, not cells, so it
 * survives a new layout.
 */
#include "chartlib/objects/DrawList.h"

#include <algorithm>
#include <cstring>
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/TextListColors.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"

IMPLEMENT_SERIAL(CDrawList, CZqDrawObj, 0)

namespace {

constexpr COLORREF kCursorFrame = RGB(255, 0, 0);

// The absolute value is needed because a LOGFONT height is negative when it states character
// height: -16 gives 16. Without a usable font the height is 12.
int FontHeight(const FontItem* item)
{
    LOGFONTA logFont{};
    if (item == nullptr || item->font == nullptr || item->font->GetLogFont(&logFont) == 0)
        return 12;
    return std::abs(static_cast<int>(logFont.lfHeight));
}

COLORREF ColourOf(const ColorItem* item, COLORREF fallback) { return item != nullptr ? item->color : fallback; }

// GetKeyState returns a negative value while the key is down, which covers messages whose flags
// lack the Alt bit.
bool AltHeld(UINT flags) { return (flags & KF_ALTDOWN) != 0 || ::GetKeyState(VK_MENU) < 0; }

}  // namespace

uint32_t ListFlagOfKeyword(LPCSTR keyword)
{
    static const struct {
        const char* text;
        uint32_t flag;
    } kKeywords[] = {{"CUR", kListCursorIcon}, {"INV", kListCheckerboard}, {"CDF", kListFitText},
                     {"MUL", kListMultiple},   {"COL", kListByColumns},    {"CEN", kListCentred},
                     {"VCE", kListMiddle},     {"RHF", kListRowFits}};
    // The match is exact and case-sensitive, so "cur" gives 0, which changes nothing when combined
    // into a style word.
    if (keyword == nullptr)
        return 0;
    for (const auto& entry : kKeywords)
        if (std::strcmp(keyword, entry.text) == 0)
            return entry.flag;
    return 0;
}

CDrawList::CDrawList(const CRect& rect, int columnCount, int rowCount, FontItem* pFont, ColorItem* pTextColour,
                     uint32_t flags)
    : CZqDrawObj(rect), columns(columnCount), rows(rowCount), font(pFont), textColour(pTextColour)
{
    AddStyle(flags);
    // At most one count may stay open, because each is derived from the other. With neither given,
    // the list becomes one column that grows downwards.
    if (columns < 1 && rows < 1)
        columns = 1;
    // The sizes set here are provisional, taken from the nominal font height; SetItems replaces
    // them with measured ones.
    cellWidth = columns < 1 ? rect.Width() : rect.Width() / columns;
    const int fontHeight = FontHeight(font);
    textHeight = fontHeight + 2;
    rowHeight = std::max(rows < 1 ? textHeight : rect.Height() / rows, textHeight);
    if (TestStyle(kListRowFits))
        rowHeight = fontHeight + 6;
    if (TestStyle(kListMiddle))
        yOffset = (rowHeight - textHeight) / 2;
    altTextColour = GetTextListColor(kTextListAltText);
    selTextColour = GetTextListColor(kTextListSelText);
    selBackColour = GetTextListColor(kTextListSelBack);
    if (TestStyle(kListCursorIcon)) {
        // If the icon fails to load, its width still indents the text, and Draw falls back to the
        // red frame because cursorIcon is NULL.
        cursorIcon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kListCursorIconId));
        iconWidth = ::GetSystemMetrics(SM_CXICON);
        xOffset += iconWidth;
    }
}

CDrawList::~CDrawList()
{
    // Icons loaded from a module's resources are shared and not destroyed.
    cursorIcon = NULL;
}

int CDrawList::ColumnCount() const
{
    // An open count is items divided by rows, rounded up: 7 items in 3 rows give 6 / 3 + 1 = 3
    // columns. The lower clamp keeps the result at 1 for an empty list, so callers can divide by
    // it.
    const int n = GetItemCount();
    int c = columns;
    if (c < 1)
        c = (n - 1) / std::max(rows, 1) + 1;
    // A layout text may ask for more columns than there are items: the rest stay empty.
    return std::clamp(c, 1, std::max(n, 1));
}

int CDrawList::RowCount() const
{
    const int n = GetItemCount();
    int r = rows;
    // This may call ColumnCount, which reads the rows field and never calls back, so the two
    // cannot recurse.
    if (r < 1)
        r = (n - 1) / ColumnCount() + 1;
    return std::clamp(r, 1, std::max(n, 1));
}

// Inverse of CellOf; change both together. With 3 columns and 3 rows, column 1 of row 0 is item 1
// by rows but item 3 by columns. The result may lie past the last item, so callers compare it with
// the item count.
int CDrawList::IndexOf(int column, int row) const
{
    return TestStyle(kListByColumns) ? column * RowCount() + row : row * ColumnCount() + column;
}

void CDrawList::CellOf(int index, int* column, int* row) const
{
    if (TestStyle(kListByColumns)) {
        *column = index / RowCount();
        *row = index % RowCount();
    } else {
        *column = index % ColumnCount();
        *row = index / ColumnCount();
    }
}

CRect CDrawList::GetCellRect(int column, int row) const
{
    CRect cell(bounds.left + column * cellWidth, bounds.top + kListTopMargin + row * rowHeight, 0, 0);
    cell.right = cell.left + cellWidth;
    cell.bottom = cell.top + rowHeight;
    if (TestStyle(kListCursorIcon) && xOffset < iconWidth)
        cell.left -= iconWidth - xOffset;
    return cell;
}

CRect CDrawList::GetTextRect(int index) const
{
    int column = 0, row = 0;
    CellOf(index, &column, &row);
    const CRect cell = GetCellRect(column, row);
    // The indent never falls below the icon width, so the icon drawn left of the text has room.
    const int indent = std::max(xOffset, TestStyle(kListCursorIcon) ? iconWidth : 0);
    // An index without a measured width yields an empty rectangle, which no click can hit.
    const int width = index >= 0 && static_cast<size_t>(index) < textWidths_.size() ? textWidths_[index] : 0;
    const int left = cell.left + indent;
    const int top = cell.top + yOffset;
    return CRect(left, top, left + width, top + textHeight);
}

// Needs the final cell size and text measurements, so it runs after they are set. Both offsets are
// computed afresh; adding to the old values would push the text further right at each layout.
void CDrawList::ApplyOffsets()
{
    yOffset = TestStyle(kListMiddle) ? (rowHeight - textHeight) / 2 : 0;
    // The block is centred, not each text: with a cell of 120 and a widest text of 80, every text
    // starts 20 pixels in.
    xOffset = TestStyle(kListCentred) ? (cellWidth - maxTextWidth) / 2 : 0;
    if (TestStyle(kListCursorIcon))
        xOffset += iconWidth;
}

int CDrawList::SetItems(const CStringArray& strings, CZqView* pHost)
{
    pHost = HostOr(pHost);
    // New texts go behind the existing ones, so indexes already selected keep their meaning. All
    // items are then measured again.
    for (INT_PTR i = 0; i < strings.GetSize(); ++i)
        items.Add(strings.GetAt(i));

    HWND window = pHost != nullptr ? pHost->GetHostWindow() : NULL;
    HDC dc = ::GetDC(window);
    // The measurement must use the font that Draw selects, or the text rectangles would not fit
    // the drawn text.
    HGDIOBJ saved = nullptr;
    if (font != nullptr && font->font != nullptr)
        saved = ::SelectObject(dc, font->font->GetSafeHandle());
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc, &metrics);
    textHeight = metrics.tmHeight + metrics.tmExternalLeading;
    textWidths_.clear();
    maxTextWidth = 0;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        const CString& text = items.GetAt(i);
        SIZE size{0, 0};
        ::GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
        textWidths_.push_back(size.cx);
        maxTextWidth = std::max(maxTextWidth, static_cast<int32_t>(size.cx));
    }
    if (saved != nullptr)
        ::SelectObject(dc, saved);
    ::ReleaseDC(window, dc);

    const int c = ColumnCount();
    const int r = RowCount();
    rowHeight = bounds.Height() / r;
    // Columns are never narrower than the widest text, so the list can outgrow its rectangle: 300
    // pixels for 3 columns with a 120 pixel text makes cells of 120 and a width of 360.
    cellWidth = TestStyle(kListFitText) ? maxTextWidth : std::max(bounds.Width() / c, maxTextWidth);
    bounds.right = bounds.left + c * cellWidth;
    rowHeight = TestStyle(kListRowFits) ? textHeight + 4 : std::max(rowHeight, textHeight);
    // The top margin belongs to the list: the last row stays inside the bounds.
    bounds.bottom = bounds.top + kListTopMargin + r * rowHeight;
    ApplyOffsets();
    cursorColumn = 0;
    cursorRow = 0;
    repaintRect = bounds;
    if (pHost != nullptr)
        pHost->InvalidateObject(this);

    if (window != NULL) {
        RECT client{};
        ::GetClientRect(window, &client);
        // A list larger than the window is laid out once more in the area left beside the scroll
        // bars. A horizontal bar costs height, a vertical one costs width.
        SIZE visible{client.right - client.left, client.bottom - client.top};
        const bool wide = bounds.Width() > visible.cx;
        const bool high = bounds.Height() > visible.cy;
        if (wide)
            visible.cy -= ::GetSystemMetrics(SM_CYHSCROLL);
        if (high)
            visible.cx -= ::GetSystemMetrics(SM_CXVSCROLL);
        if (wide || high)
            Relayout(visible, pHost);
    }
    return GetItemCount();
}

// Cursor and selection stay as they are; only geometry changes. The size is a wish, since the text
// measurements set the minimum for each cell.
void CDrawList::Relayout(SIZE size, CZqView* pHost)
{
    pHost = HostOr(pHost);
    const int c = ColumnCount();
    const int r = RowCount();
    cellWidth = TestStyle(kListFitText) ? maxTextWidth : std::max(static_cast<int32_t>(size.cx / c), maxTextWidth);
    rowHeight = TestStyle(kListRowFits) ? textHeight + 4 : std::max(static_cast<int32_t>(size.cy / r), textHeight);
    bounds.right = bounds.left + c * cellWidth;
    bounds.bottom = bounds.top + kListTopMargin + r * rowHeight;
    ApplyOffsets();
    repaintRect = bounds;
    if (pHost != nullptr) {
        // The host is told the size after bounds are final, because the list may be larger than
        // the size asked for.
        pHost->SetTotalSize(bounds.Width(), bounds.Height(), 2);
        pHost->InvalidateObject(this);
    }
}

void CDrawList::MoveBy(const POINT* size, CZqView* pHost)
{
    if (size != nullptr)
        Relayout(SIZE{size->x, size->y}, pHost);
}

bool CDrawList::IsSelected(int index) const
{
    return std::find(selection.begin(), selection.end(), index) != selection.end();
}

void CDrawList::RepaintCell(int column, int row, CZqView* pHost)
{
    // A cursor column of -1, the state before SetItems, means there is no old cell to repaint.
    if (pHost == nullptr || column < 0 || row < 0)
        return;
    CRect cell = GetCellRect(column, row);
    // The cursor frame reaches one pixel past the text, the icon left of it.
    cell.left -= iconWidth + 1;
    cell.InflateRect(1, 1);
    // There is one repaintRect for the whole list, so each cell gets its own InvalidateObject call
    // before the next cell overwrites it.
    repaintRect = cell;
    pHost->InvalidateObject(this);
}

void CDrawList::MoveCursor(int column, int row, CZqView* pHost)
{
    pHost = HostOr(pHost);
    const int oldColumn = cursorColumn;
    const int oldRow = cursorRow;
    // The new position is stored before repainting, so a draw of the old cell no longer shows the
    // cursor there.
    cursorColumn = column;
    cursorRow = row;
    RepaintCell(oldColumn, oldRow, pHost);
    RepaintCell(column, row, pHost);
    if (pHost != nullptr)
        pHost->ScrollToRect(GetCellRect(column, row));
}

int CDrawList::Select(int index, CZqView* pHost)
{
    if (index < 0 || index >= GetItemCount())
        return -1;
    // Picking an item a second time removes it. In single mode the selection stays untouched and
    // the cursor itself is the choice.
    if (TestStyle(kListMultiple)) {
        auto found = std::find(selection.begin(), selection.end(), index);
        if (found != selection.end())
            selection.erase(found);
        else
            selection.push_back(index);
    }
    int column = 0, row = 0;
    CellOf(index, &column, &row);
    MoveCursor(column, row, pHost);
    return index;
}

void CDrawList::ClearSelection(CZqView* pHost)
{
    pHost = HostOr(pHost);
    selection.clear();
    repaintRect = bounds;
    if (pHost != nullptr)
        pHost->InvalidateObject(this);
}

int CDrawList::GetCurrentIndex() const
{
    if (TestStyle(kListMultiple) || cursorColumn < 0 || cursorRow < 0)
        return -1;
    const int index = IndexOf(cursorColumn, cursorRow);
    // After SetItems with no texts the cursor is at cell 0,0 although item 0 does not exist; the
    // check turns that into -1.
    return index < GetItemCount() ? index : -1;
}

int CDrawList::FindItem(UINT key) const
{
    if (TestStyle(kListMultiple)) {
        // One byte against one byte: half of a double-byte text never matches.
        for (int i = 0; i < GetItemCount(); ++i) {
            const CString& text = items.GetAt(i);
            // Without the cast, a signed char such as 0xE9 would widen to a huge value and never
            // equal the key.
            if (text.GetLength() == 1 && static_cast<uint8_t>(text[0]) == key)
                return i;
        }
        return -1;
    }
    const int current = GetCurrentIndex();
    return current >= 0 && static_cast<UINT>(current) == key ? current : -1;
}

void CDrawList::Draw(CDC* pDC, const CRect&)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    HDC dc = pDC->GetSafeHdc();
    HGDIOBJ savedFont = font != nullptr && font->font != nullptr ? ::SelectObject(dc, font->font->GetSafeHandle()) : nullptr;
    const int savedMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF savedText = ::GetTextColor(dc);
    RECT clip{};
    const int clipKind = ::GetClipBox(dc, &clip);
    // When the clip box is empty or cannot be read, no item is skipped.
    const bool clipped = clipKind == SIMPLEREGION || clipKind == COMPLEXREGION;
    const bool multiple = TestStyle(kListMultiple) != 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        int column = 0, row = 0;
        CellOf(i, &column, &row);
        const CRect cell = GetCellRect(column, row);
        CRect text = GetTextRect(i);
        RECT overlap{};
        if (clipped && !::IntersectRect(&overlap, &cell, &clip))
            continue;
        COLORREF colour = ColourOf(textColour, 0xFFFFFF);
        // Cells whose column and row differ in parity take the second colour: column 1 of row 0
        // does, column 1 of row 1 does not.
        if (TestStyle(kListCheckerboard) && column % 2 != row % 2)
            colour = ColourOf(altTextColour, colour);
        // Comes after the checkerboard choice so that the selection colour wins. The background is
        // filled first because the text is drawn transparently.
        if (multiple && IsSelected(i)) {
            HBRUSH back = ::CreateSolidBrush(ColourOf(selBackColour, 0x800000));
            ::FillRect(dc, &text, back);
            ::DeleteObject(back);
            colour = ColourOf(selTextColour, 0xFFFFFF);
        }
        ::SetTextColor(dc, colour);
        const CString& label = items.GetAt(i);
        ::DrawTextA(dc, label, label.GetLength(), &text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        if (column == cursorColumn && row == cursorRow) {
            if (cursorIcon != NULL) {
                ::DrawIcon(dc, text.left - iconWidth, text.top, cursorIcon);
            } else {
                // The frame sits one pixel outside the text so that it does not cover the letters.
                CRect frame(text);
                frame.InflateRect(1, 1);
                HBRUSH red = ::CreateSolidBrush(kCursorFrame);
                ::FrameRect(dc, &frame, red);
                ::DeleteObject(red);
            }
        }
    }
    ::SetTextColor(dc, savedText);
    ::SetBkMode(dc, savedMode);
    if (savedFont != nullptr)
        ::SelectObject(dc, savedFont);
}

int CDrawList::OnKeyDown(UINT key, UINT, UINT flags, CZqView* pHost)
{
    const int n = GetItemCount();
    if (n == 0)
        return 0;
    const bool multiple = TestStyle(kListMultiple) != 0;
    const int c = ColumnCount();
    const int r = RowCount();
    // Before SetItems the cursor column is -1; the arrows then start from column 0.
    int column = std::max(cursorColumn, 0);
    int row = std::max(cursorRow, 0);
    auto exists = [&](int col, int rw) { return IndexOf(col, rw) < n; };
    switch (key) {
    case VK_RETURN:
        if (!multiple)
            return 0;
        Select(IndexOf(column, row), pHost);
        return 1;
    case 'C':
        if (!multiple || !AltHeld(flags))
            return 0;
        ClearSelection(pHost);
        return 1;
    case VK_LEFT:
        // Wrapping may land in a gap of the last, partly filled row, so the loop steps back to a
        // real item. With 7 items in 3 columns, Left from item 6 tries cells 8 and 7 and ends on 6
        // again.
        column = column > 0 ? column - 1 : c - 1;
        while (column > 0 && !exists(column, row))
            --column;
        break;
    case VK_UP:
        row = row > 0 ? row - 1 : r - 1;
        while (row > 0 && !exists(column, row))
            --row;
        break;
    case VK_RIGHT:
        ++column;
        // Going forward, a gap counts as the end of the row, so the cursor returns to column 0.
        if (column >= c || !exists(column, row))
            column = 0;
        break;
    case VK_DOWN:
        ++row;
        if (row >= r || !exists(column, row))
            row = 0;
        break;
    default:
        return 0;
    }
    MoveCursor(column, row, pHost);
    return 1;
}

int CDrawList::HitTestHandles(int x, int y, CZqView* pHost, int select, int)
{
    const POINT point{x, y};
    for (int i = 0; i < GetItemCount(); ++i) {
        // The target is the measured text, not the cell; a click on the empty space beside it
        // finds nothing.
        if (!GetTextRect(i).PtInRect(point))
            continue;
        if (select != 0) {
            Select(i, pHost);
        } else {
            int column = 0, row = 0;
            CellOf(i, &column, &row);
            // A repeated hit on the cursor item causes no repaint and no scrolling.
            if (column != cursorColumn || row != cursorRow)
                MoveCursor(column, row, pHost);
        }
        return i + 1;
    }
    return 0;
}
