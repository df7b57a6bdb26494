/*
 * Paints the table in layers. DrawGrid lays down background, borders, header and row labels; Draw
 * then adds the values with their hover fill, marks and arrows, and the focus frame last. The
 * first character of a cell text picks colour and arrow and is normally cut off before painting.
 * GetCellTextRect places the text for painting and for hit testing alike, so a change there moves
 * the clickable areas too.
 */
#include <algorithm>
#include "chartlib/quotepanels/DrawRTable.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/MarkSymbol.h"
#include "chartlib/settings/NoValueText.h"
#include "chartlib/settings/PrintColorDC.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/Pen.h"

namespace {

constexpr int16_t kBackgroundColor = 4;  // "背景"
constexpr int16_t kRiseColor = 9;        // "上涨"
constexpr int16_t kFallColor = 10;       // "下跌"
constexpr int16_t kFlatColor = 11;       // "平盘"
constexpr int16_t kBrokerColor1 = 136;   // "经纪名色一"
constexpr int16_t kBrokerColor2 = 137;   // "经纪名色二"
constexpr int16_t kBrokerColor3 = 138;   // "经纪名色三"
constexpr COLORREF kHoverFill = RGB(0, 0, 255);
constexpr COLORREF kFocusFrame = RGB(255, 0, 0);
constexpr int kArrowRoom = 10;
constexpr int kMarkGap = 10;

COLORREF SettingColor(int16_t id, COLORREF fallback)
{
    // Looked up at each call, so a changed setting shows at the next paint; the fallback serves
    // when the setting does not exist.
    const ColorItem* item = GetPublicData()->FindColorItem(id);
    return item != nullptr ? item->color : fallback;
}

COLORREF ColorOfSign(char sign)
{
    switch (sign) {
    case '+': return SettingColor(kRiseColor, RGB(255, 60, 60));
    case '-': return SettingColor(kFallColor, RGB(0, 255, 230));
    case '~': return SettingColor(kBrokerColor1, RGB(0, 0, 0));
    case '`': return SettingColor(kBrokerColor2, RGB(0, 0, 255));
    case '^': return SettingColor(kBrokerColor3, RGB(255, 0, 0));
    default: return SettingColor(kFlatColor, RGB(255, 255, 255));
    }
}

bool KeepsSign(const RTableLineDef& def) { return def.Has(kLineKeepSign); }

// The text as painted: without its sign character unless the line keeps it ('+' never stays).
CString ShownText(const CString& text, const RTableLineDef& def)
{
    if (text.IsEmpty())
        return text;
    // The first character is dropped whatever it is, so a text needs a sign or a blank in front: "
    // 12.50" shows 12.50, but "12.50" would show 2.50. On a line that keeps signs "-0.35" stays
    // whole and "+0.35" becomes 0.35.
    if (!KeepsSign(def) || text[0] == '+')
        return text.Mid(1);
    return text;
}

void DrawSeparator(CDC* dc, const RTableLineDef& def, const COLORREF* color, int x1, int y1, int x2, int y2)
{
    // A line definition turns its separator off with either a null pen style or a missing colour.
    if (def.separatorPenStyle == PS_NULL || color == nullptr)
        return;
    CPen pen(def.separatorPenStyle, std::max(def.separatorPenWidthX, 1), *color);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
    // The old pen must be back in the DC before the local one is destroyed.
    dc->SelectObject(old);
}

void FillWithCurrentBrush(CDC* dc, int left, int top, int right, int bottom)
{
    // Uses whatever brush is selected in the DC at that moment, so the colour of the gaps is the
    // caller's choice.
    const RECT band{left, top, right, bottom};
    ::FillRect(dc->GetSafeHdc(), &band, static_cast<HBRUSH>(::GetCurrentObject(dc->GetSafeHdc(), OBJ_BRUSH)));
}

}  // namespace

void CDrawRTable::DrawCellText(CDC* pDC, const char* text, int length, RECT* rect, UINT format)
{
    pDC->DrawText(text, length, rect, format);
}

CRect CDrawRTable::GetCellTextRect(const RECT& cell, int index, CDC* pDC)
{
    CRect rect(cell);
    if (!IsValidCell(index))
        return rect;
    // Stored in the cell, not just measured: afterwards the cell is no longer empty, and Draw
    // recognises the missing value by comparing with this text.
    if (cellTexts[index].IsEmpty())
        cellTexts[index] = GetNoValueText();
    const RTableLineDef* def = GoverningDef(index);
    if (def == nullptr)
        return rect;
    const CString& text = cellTexts[index];
    // Measured without the sign character, because that is normally not painted.
    const CString measured = KeepsSign(*def) ? text : text.Mid(1);
    const CSize size = pDC->GetTextExtent(measured);
    // Right-aligned text is narrowed to its own width. In a cell ending at 200, a text 30 wide
    // covers 170 to 200, or 160 to 190 when an arrow needs room. Text that is neither
    // right-aligned nor centred keeps the full cell width.
    if ((def->textFormat & DT_RIGHT) != 0) {
        rect.left = rect.right - size.cx;
        if (def->Has(kLineArrow)) {
            rect.left -= kArrowRoom;
            rect.right -= kArrowRoom;
        }
    } else if ((def->textFormat & DT_CENTER) != 0) {
        const int free = rect.Width() - size.cx;
        rect.left += free / 2;
        rect.right -= free / 2;
    }
    // Centred vertically, then lowered by 1: a text 16 high in a cell from 0 to 22 lies from 4 to
    // 20.
    const int freeHeight = rect.Height() - size.cy;
    rect.top += freeHeight / 2;
    rect.bottom = rect.top + size.cy;
    rect.OffsetRect(0, 1);
    return rect;
}

void CDrawRTable::DrawGrid(CDC* pDC)
{
    CRect outer(bounds);
    if (TestStyle(kTableFillBackground) != 0) {
        CPrintColorDC print(pDC);
        print.FillSolidRect(&outer, SettingColor(kBackgroundColor, RGB(0, 0, 0)));
    }
    if (TestStyle(kTableBorders) != 0) {
        // The pen is as wide as the margin, so the line takes up the space that DeflateMargins
        // sets aside; a margin of 0 still draws a thin line.
        CPen vertical(borderPenStyle, std::max(marginX, 1), *verticalBorderColor);
        CPen* old = pDC->SelectObject(&vertical);
        if (TestStyle(kTableBorderLeft) != 0) {
            pDC->MoveTo(outer.left, outer.top);
            pDC->LineTo(outer.left, outer.bottom);
        }
        if (TestStyle(kTableBorderRight) != 0) {
            // The right edge of a rectangle lies outside it, so the last column of pixels is at
            // right - 1.
            pDC->MoveTo(outer.right - 1, outer.top);
            pDC->LineTo(outer.right - 1, outer.bottom);
        }
        // Shrunk between the two directions, so that the horizontal lines run between the vertical
        // ones.
        if (TestStyle(kTableBorderLeft) != 0)
            outer.left += marginX;
        if (TestStyle(kTableBorderRight) != 0)
            outer.right -= marginX;
        CPen horizontal(borderPenStyle, std::max(marginY, 1), *horizontalBorderColor);
        pDC->SelectObject(&horizontal);
        if (TestStyle(kTableBorderTop) != 0) {
            pDC->MoveTo(outer.left, outer.top);
            // LineTo leaves out its end point, hence the extra pixel.
            pDC->LineTo(outer.right + 1, outer.top);
        }
        if (TestStyle(kTableBorderBottom) != 0) {
            pDC->MoveTo(outer.left, outer.bottom - 1);
            pDC->LineTo(outer.right + 1, outer.bottom - 1);
        }
        if (TestStyle(kTableBorderTop) != 0)
            outer.top += marginY;
        if (TestStyle(kTableBorderBottom) != 0)
            outer.bottom -= marginY;
        // Both pens end with this block, so the DC must get its old pen back first.
        pDC->SelectObject(old);
    }

    // Taken after the borders were removed from outer, so the groups divide the inner width.
    const int groupWidth = outer.Width() / std::max(groups, 1);
    const bool labels = TestStyle(kTableLabelColumn) != 0;
    int rowsTop = outer.top;
    if (TestStyle(kTableHeader) != 0) {
        for (int g = 0; g < groups; ++g) {
            int left = outer.left + g * groupWidth;
            // The gap lies in the margin to the left of a group; the first group has none.
            if (g > 0 && TestStyle(kTableGroupGap) != 0)
                FillWithCurrentBrush(pDC, left - marginX, outer.top, left, outer.bottom);
            int x = left + (labels ? labelWidth + marginX : 0);
            const COLORREF saved = pDC->GetTextColor();
            for (size_t c = 0; c < columnDefs.size(); ++c) {
                const RTableLineDef& column = *columnDefs[c];
                RECT header{x, outer.top, x + column.size, outer.top + headerHeight};
                if (column.labelColor != nullptr)
                    pDC->SetTextColor(*column.labelColor);
                pDC->DrawText(column.label, -1, &header, column.textFormat | DT_VCENTER | DT_SINGLELINE);
                // Restored per column, so one label's colour does not pass to a next label that
                // has none of its own.
                pDC->SetTextColor(saved);
                x += column.size;
                // Separators stand between columns, none after the last, and run through the rows
                // down to the bottom.
                if (c + 1 < columnDefs.size())
                    DrawSeparator(pDC, column, column.columnSeparatorColor, x, outer.top, x, outer.bottom);
            }
        }
        rowsTop += headerHeight;
        if (TestStyle(kTableGapBands) != 0) {
            FillWithCurrentBrush(pDC, outer.left, rowsTop, outer.right, rowsTop + marginY);
            rowsTop += marginY;
        }
    }

    // Without a label column the grid is finished; the rest paints row labels.
    if (!labels)
        return;
    const int perGroup = std::max(rowsPerGroup, 1);
    for (int g = 0; g < groups; ++g) {
        const int left = outer.left + g * groupWidth;
        if (TestStyle(kTableGapBands) != 0)
            FillWithCurrentBrush(pDC, left + labelWidth, rowsTop, left + labelWidth + marginX, outer.bottom);
        int y = rowsTop;
        // Each group continues where the previous one ends: with firstRow = 5 and 10 rows per
        // group, the second group starts at row 15.
        const int start = firstRow + perGroup * g;
        for (int k = 0; k < perGroup; ++k) {
            const int row = start + k;
            const RTableLineDef* def = RowDef(row);
            // Labels end with the filled rows, as the values do.
            if (row >= filledRows || def == nullptr)
                break;
            RECT label{left + 2, y, left + labelWidth + 2, y + def->size};
            const COLORREF saved = pDC->GetTextColor();
            if (def->labelColor != nullptr)
                pDC->SetTextColor(*def->labelColor);
            pDC->DrawText(def->label, -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            pDC->SetTextColor(saved);
            y += def->size;
            // Drawn 2 above the lower edge of the row, and not below the last row of a group.
            if (k + 1 < perGroup)
                DrawSeparator(pDC, *def, def->rowSeparatorColor, left, y - 2, left + groupWidth + 4, y - 2);
        }
    }
}

void CDrawRTable::Draw(CDC* pDC, const CRect& update)
{
    if (pDC == nullptr)
        return;
    // Headers and row labels use the label font, so it is selected before DrawGrid; the value font
    // replaces it afterwards.
    CFont* font = labelFont != nullptr ? labelFont->font : nullptr;
    CFont* oldFont = font != nullptr ? pDC->SelectObject(font) : nullptr;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->GetTextColor();
    DrawGrid(pDC);

    // The first visible cell in row-major order; HitTest starts from the same one.
    const int first = firstRow * columns + firstColumn;
    if (IsValidCell(first) && filledRows > 0) {
        pDC->SetTextColor(RGB(0, 0, 0));
        FontItem* valueFont = GetPublicData()->GetTableValueFont();
        if (valueFont != nullptr && valueFont->font != nullptr)
            pDC->SelectObject(valueFont->font);
        const CString noValue = GetNoValueText();
        CRect clip(update);
        clip.NormalizeRect();
        for (int index = first; index < CellCount(); ++index) {
            const int column = index % columns;
            const int row = index / columns;
            RECT cell;
            // Rows come in ascending order, so the first cell that is unfilled or has no rectangle
            // ends the painting.
            if (row >= filledRows || GetCellRect(column, row, &cell) == 0 || ::IsRectEmpty(&cell))
                break;
            CRect textRect = GetCellTextRect(cell, index, pDC);
            CRect meet;
            // An empty update rectangle means that everything is painted; otherwise texts outside
            // it are skipped.
            if (!clip.IsRectEmpty() && !meet.IntersectRect(&textRect, &clip))
                continue;
            const RTableLineDef* def = GoverningDef(index);
            if (def == nullptr || !def->Has(kLineValue))
                continue;
            const CString& text = cellTexts[index];
            const char sign = text.IsEmpty() ? ' ' : text[0];
            // A fixed colour on the line outranks the colour chosen by the sign.
            const COLORREF color = def->valueColor != nullptr ? *def->valueColor : ColorOfSign(sign);
            const bool up = sign != '-';
            const int middle = (textRect.top + textRect.bottom) / 2;
            // The mark is 8 by 8, ends 2 before the text and is centred on its height. A cell
            // showing the no-value text gets none.
            if (def->Has(kLineMark) && text != noValue)
                DrawMarkSymbol(pDC, textRect.left - kMarkGap, middle - 4, textRect.left - kMarkGap + 8, middle + 4,
                               color, MarkSymbolStyle(0, up));
            const CString shown = ShownText(text, *def);
            // Filled before the text is drawn, or it would cover it. The width follows the shown
            // text and is measured back from its right edge.
            if (index == hoveredCell) {
                const int width = pDC->GetTextExtent(shown).cx;
                CPrintColorDC print(pDC);
                print.FillSolidRect(textRect.right - width - 1, cell.top + 2, width + 2, cell.bottom - cell.top - 1,
                                    kHoverFill);
            }
            pDC->SetTextColor(color);
            DrawCellText(pDC, shown, shown.GetLength(), &textRect, def->textFormat | DT_SINGLELINE);
            // A leading blank means no arrow. '+' and '-' use shape 0 pointing up or down in their
            // own colours; another sign uses shape 4 in the flat colour. The second-arrow style
            // changes the shape alone, not the colour or direction.
            if (def->Has(kLineArrow) && sign != ' ') {
                const bool second = TestStyle(kTableSecondArrows) != 0;
                const bool down = sign == '-';
                const int bottom = down ? textRect.top + 12 : textRect.bottom - 1;
                int shape = 0;
                COLORREF arrowColor = ColorOfSign('+');
                if (down)
                    arrowColor = ColorOfSign('-');
                else if (sign != '+') {
                    shape = 4;
                    arrowColor = ColorOfSign(' ');
                }
                if (second)
                    shape = 5;
                // Lies to the right of the text, in the space that GetCellTextRect frees for lines
                // with an arrow.
                DrawMarkSymbol(pDC, textRect.right + 2, textRect.top + 2, textRect.right + 12, bottom, arrowColor,
                               MarkSymbolStyle(shape, !down));
            }
        }
        const int focus = FocusIndex();
        RECT focusCell;
        // Comes after the values so that no cell paints over it. The frame sits 1 outside the
        // cell, which RepaintCell allows for.
        if (TestStyle(kTableSelectable) != 0 && focus >= 0 && focusRow < filledRows &&
            GetCellRect(focusColumn, focusRow, &focusCell) != 0) {
            ::InflateRect(&focusCell, 1, 1);
            CBrush red(kFocusFrame);
            pDC->FrameRect(&focusCell, &red);
        }
    }
    if (font != nullptr)
        pDC->SelectObject(oldFont);
    // The DC belongs to the caller, who gets back the background mode and text colour found on
    // entry.
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
}
