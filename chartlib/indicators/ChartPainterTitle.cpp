// The title strip of an indicator figure, the title buttons and icons at value pairs.
#include <algorithm>
#include <cmath>
#include "chartlib/indicators/ChartIcons.h"
#include "chartlib/indicators/ChartPainter.h"
#include "chartlib/indicators/ChartPainterOwner.h"
#include "chartlib/indicators/ChartValues.h"
#include "chartlib/indicators/FormulaValueText.h"
#include "chartlib/settings/FormulaRef.h"
#include "chartlib/settings/PrintColorDC.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/Value.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/Pen.h"
#include "shared/skin/SkinPictures.h"

namespace {

constexpr uint32_t kTitleArrows = 1;
constexpr uint32_t kTitleFrame = 0x800;
constexpr uint32_t kLineDrawnFlag = 0x200000;
constexpr uint32_t kLineHiddenFlag = 0x20000;
constexpr uint32_t kFigureNoTitleButtons = 0x4000;
constexpr uint32_t kTitleParamFlag = 0x1000000;
constexpr uint32_t kDisplayTitleFrameRight = 0x100000;
constexpr int kTitleSkin = 1;
constexpr int kTitleLineGap = 8;
constexpr int16_t kTitleFrameColourId = 21;  // the 3-D frame colour

// "%f" writes six decimals, so 5 becomes "5.000000" and then "5", while anything that rounds to
// zero at six decimals loses its value.
CString TrimmedNumber(double x)
{
    CString text;
    text.Format("%f", x);
    return StripTrailingZeros(text);
}

// The line name with a titled parameter's name at its end replaced by the parameter's value.
CString TitledLineName(const CString& name, CExpression* expression)
{
    CExpressionMap* params = expression != nullptr ? expression->GetParamMap() : nullptr;
    // The first flagged parameter whose key ends the name wins, in the map's order. A line "MAN"
    // with a parameter "N" of value 5 becomes "MA5"; with no fitting parameter the name stays as
    // it is.
    for (int i = 0; params != nullptr && i < params->GetOrderCount(); ++i) {
        auto* param = dynamic_cast<CValue*>(params->GetOrderAt(i));
        if (param == nullptr || !param->TestFlags(kTitleParamFlag))
            continue;
        const CString key = params->GetKeyOf(param);
        if (key.IsEmpty() || key.GetLength() > name.GetLength() || name.Right(key.GetLength()) != key)
            continue;
        return name.Left(name.GetLength() - key.GetLength()) + TrimmedNumber(param->GetNumber(nullptr));
    }
    return name;
}

}  // namespace

// One value shared by all painters, handed out by reference so that callers can set it. It shifts
// both the start of the title text and the title buttons.
int& CChartPainter::SideStripWidth()
{
    static int width = 0;
    return width;
}

// Shared like the strip width: each title drawn with its buttons overwrites it, so it holds the
// position of the last pair drawn.
POINT& CChartPainter::TitleButtonOrigin()
{
    static POINT origin{0, 0};
    return origin;
}

int CChartPainter::DrawIndicatorTitle(const IndicatorTitle& title)
{
    // Emptied before any early return, so that the hit test cannot find texts of an earlier title
    // when nothing is drawn now.
    m_titleItems.clear();
    if (m_dc == nullptr || title.formula == nullptr)
        return 0;
    try {
        CPrintColorDC* dc = m_dc.get();
        const HGDIOBJ oldFont = ::SelectObject(dc->GetSafeHdc(), GetFont(11));
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        const COLORREF oldColour = dc->GetTextColor();
        const int row = (m_subArea.top + m_plotTop) / 2;
        const int start = m_plotLeft + 1 + SideStripWidth();
        // In a very narrow plot end can lie left of start. The std::max(start, end) below then
        // keeps the clamp's bounds in order, which std::clamp requires.
        const int end = m_plotLeft + m_plotWidth + 1;
        // A figure overlaid on another writes its title after the other's, as far from it as
        // one title line from the next.
        int x = std::clamp(m_titleStart, start, std::max(start, end));
        if (m_titleStart > start)
            x = std::min(x + kTitleLineGap, std::max(start, end));
        // One text item at x when it fits (room for the gap after it); false when it does not.
        auto textItem = [&](const CString& text, COLORREF colour, int room) {
            SIZE size{};
            ::GetTextExtentPoint32A(dc->GetSafeHdc(), text, text.GetLength(), &size);
            // The room is only tested, not used up: x moves by the text's width alone. With x =
            // 100, a width of 40 and room 10, end must be at least 150, but the next item starts
            // from 140.
            if (x + size.cx + room > end)
                return false;
            dc->SetTextColor(colour);
            const int top = row - size.cy / 2;
            dc->TextOut(x, top, text);
            // HitTestTitleItem and GetTitleItemText work on this list, so an item's index is its
            // place in drawing order. Texts that did not fit are not in it.
            m_titleItems.push_back(TitleItem{RECT{x, top, x + size.cx, top + size.cy}, text});
            x += size.cx;
            return true;
        };
        const FormulaRef& ref = *title.formula;
        ChartIcons* icons = m_icons != nullptr ? m_icons : GetDefaultChartIcons();
        if (m_owner != nullptr && m_owner->GetTitleMarkKind() != 0 && icons != nullptr && icons->HasImageList()) {
            const bool blended = (m_owner->GetTitleMarkKind() & 0x80000000) != 0;
            // The mark takes 16 pixels before the text but is not entered in m_titleItems, so it
            // does not shift the indices of the texts.
            icons->DrawIcon(dc, m_owner->GetTitleMarkIndex(), x, row - 8, blended ? 3 : 1);
            x += 16;
        }
        const COLORREF titleColour = ref.style.color;
        const CString name = (ref.typeFlags & kFormulaRefDisplayName) && !ref.displayName.IsEmpty()
                                 ? ref.displayName
                                 : ref.name;
        // An empty name counts as fitting, so the parameters and lines still follow it. After the
        // first text that does not fit, no later text is tried, which avoids a title with a gap in
        // its middle.
        bool fits = name.IsEmpty() || textItem(name, titleColour, 10);
        if (fits && !ref.paramText.IsEmpty())
            fits = textItem(ref.paramText, titleColour, 10);
        const uint32_t figureStyle = m_owner != nullptr ? m_owner->GetFigureStyle() : 0;
        if (!title.ownFirstSeries && (figureStyle & kFigureNoTitleButtons) == 0) {
            // Measured from the right edge, independent of how far the text came. With m_plotRight
            // 600 and both the strip width and extra 0, origin.x is 558 and the buttons start at
            // 568 and 586.
            POINT origin{m_plotRight - (50 + SideStripWidth()) + title.extra + 8, m_subArea.top};
            TitleButtonOrigin() = origin;
            // The skin library's stretching helper: each button fitted into 15 x 15.
            ::DrawSkinBitmap(dc, origin.x + 10, origin.y, 15, 15, "jia1.bmp", kTitleSkin);
            ::DrawSkinBitmap(dc, origin.x + 28, origin.y, 15, 15, "TechCancle1.bmp", kTitleSkin);
        }
        for (const IndicatorLine* line : title.lines) {
            if (!fits)
                break;
            if (line == nullptr || !line->TestFlags(kLineDrawnFlag) || line->TestFlags(kLineHiddenFlag))
                continue;
            x += kTitleLineGap;
            const COLORREF colour = line->color;
            CString label;
            label.Format("%s:", (LPCSTR)TitledLineName(line->name, title.expression));
            // The assignment is intended: fits carries the failure out of the lambda, and the loop
            // ends with the lines drawn so far.
            if (!(fits = textItem(label, colour, 10)))
                break;
            // A bar outside the line leaves the label without a value and goes on to the next
            // line, as does an invalid or non-finite value below. barIndex is compared with this
            // line's own count, since lines may differ in length.
            if (title.barIndex < 0 || title.barIndex >= line->count || line->elements == nullptr)
                continue;
            const double v = line->elements[title.barIndex].value;
            if (IsInvalidValue(v) || !std::isfinite(v))
                continue;
            const CString value = FormulaValueText(v, title.decimals);
            if (title.flags & kTitleArrows) {
                SIZE size{};
                ::GetTextExtentPoint32A(dc->GetSafeHdc(), value, value.GetLength(), &size);
                // Arrow, value and gap are measured together before anything is drawn, so an arrow
                // never stands without its value. The 16 must match the room passed to textItem
                // below. With x = 500 and a value 40 wide, end must be at least 564.
                if (x + 8 + size.cx + 16 > end) {
                    fits = false;
                    break;
                }
                // The direction comes from the formatted text, not from v: a leading minus points
                // down, and everything else, zero included, points up.
                const bool down = value[0] == '-';
                CPen pen(PS_SOLID, 1, colour);
                CBrush brush(colour);
                CPen* oldPen = dc->SelectObject(&pen);
                CBrush* oldBrush = dc->SelectObject(&brush);
                // The arrow is centred in its 8-pixel cell: the base is 6 wide and lies 2 pixels
                // from the row, and the tip lies 3 pixels beyond the row on the other side.
                const int cx = x + 4;
                POINT arrow[3] = {{cx - 3, down ? row - 2 : row + 2}, {cx + 3, down ? row - 2 : row + 2},
                                  {cx, down ? row + 3 : row - 3}};
                dc->Polygon(arrow, 3);
                // The old pen and brush go back before the local ones are destroyed, because GDI
                // objects must not be deleted while selected into a DC.
                dc->SelectObject(oldPen);
                dc->SelectObject(oldBrush);
                x += 8;
            }
            if (!(fits = textItem(value, colour, 16)))
                break;
        }
        if (title.flags & kTitleFrame) {
            const ColorItem* frame = GetPublicData()->GetColorMember(kTitleFrameColourId);
            const COLORREF c = frame != nullptr ? frame->color : RGB(128, 128, 128);
            // The flag moves the frame to the plot's right edge but keeps its width tied to the
            // text. For start 10, x 110 and m_plotRight 500 it spans 398 to 500 instead of 9 to
            // 112.
            const bool right = (GetPublicData()->m_displayFlags[0] & kDisplayTitleFrameRight) != 0;
            RECT r = right ? RECT{m_plotRight - (x - start) - 2, m_subArea.top, m_plotRight, m_plotTop}
                           : RECT{start - 1, m_subArea.top, x + 2, m_plotTop};
            dc->Draw3dRect(&r, c, c);
        }
        // An empty m_sideRect stays empty; only one that already has an area is moved to the
        // extent of this title.
        if (!::IsRectEmpty(&m_sideRect))
            m_sideRect = RECT{start, m_subArea.top, x, m_plotTop};
        // The DC belongs to the painter and is used again after this call, so the colour, mode and
        // font changed above are restored.
        dc->SetTextColor(oldColour);
        dc->SetBkMode(oldMode);
        ::SelectObject(dc->GetSafeHdc(), oldFont);
        // The right end of the last text drawn, without a gap after it; 0 is kept for the cases
        // where no title could be drawn.
        return x;
    } catch (...) {
        return 0;
    }
}

int CChartPainter::HitTestTitleItem(POINT point) const
{
    // The rectangles are those of the last DrawIndicatorTitle. PtInRect leaves out the right and
    // bottom edges, so texts that touch do not both claim a pixel.
    for (size_t i = 0; i < m_titleItems.size(); ++i)
        if (::PtInRect(&m_titleItems[i].rect, point))
            return static_cast<int>(i);
    return -1;
}

CString CChartPainter::GetTitleItemText(int index) const
{
    // The -1 of a missed hit test may be passed straight in and gives an empty text.
    if (index < 0 || index >= static_cast<int>(m_titleItems.size()))
        return CString();
    return m_titleItems[static_cast<size_t>(index)].text;
}

RECT CChartPainter::GetButtonArea(int kind) const
{
    // The right margin wins when both flags are set. Its area has no width, only a left edge from
    // which the 16-pixel button cells are counted.
    if (m_flags & kPainterRightMargin)
        return RECT{m_plotRight, m_subArea.top, m_plotRight, m_subArea.top + m_marginTop};
    if (m_flags & kPainterLeftMargin) {
        // One origin for drawing and hit test: the sub-area's left + 1, so that figures away
        // from x = 0 hit what they draw.
        const RECT area{m_subArea.left + 1, m_subArea.top, m_plotLeft, m_subArea.top + m_marginTop};
        // Kind 2 is what the hit test asks for: it needs the origin and the height, and builds the
        // width from its own cells.
        if (kind == 2)
            return RECT{area.left, area.top, area.left, area.bottom};
        return area;
    }
    return RECT{};
}

namespace {

// The present buttons in drawing order: icon and hit result.
int TitleButtons(uint32_t flags, bool altSwitch, int (&icons)[3], int (&hits)[3])
{
    // Drawing and hit test both take their order from here, so the icon in a cell and the result
    // of clicking it agree. The three blocks add at most one button each, which is why arrays of
    // three suffice. Flags 0x20 | 0x80 give the close button in cell 0 and the switch in cell 1.
    int n = 0;
    if (flags & 0x20) {
        icons[n] = 12;
        hits[n++] = kTitleButtonClose;
    }
    // 0x100 hides the button of 0x200, and in the same way 0x80 below hides that of 0x40.
    if (flags & 0x100) {
        icons[n] = 9;
        hits[n++] = kTitleButtonParams;
    } else if (flags & 0x200) {
        icons[n] = 70;
        hits[n++] = kTitleButtonNotes;
    }
    if (flags & 0x80) {
        icons[n] = altSwitch ? 66 : 67;
        hits[n++] = kTitleButtonSwitch;
    } else if (flags & 0x40) {
        icons[n] = 49;
        hits[n++] = kTitleButtonMenu;
    }
    return n;
}

}  // namespace

void CChartPainter::DrawTitleButtons(uint32_t flags)
{
    ChartIcons* icons = m_icons != nullptr ? m_icons : GetDefaultChartIcons();
    const RECT area = GetButtonArea(1);
    // An all-zero area is how GetButtonArea says that the painter has neither margin.
    if (m_dc == nullptr || icons == nullptr || !icons->HasImageList() ||
        (area.left == 0 && area.top == 0 && area.right == 0 && area.bottom == 0))
        return;
    if (flags & 0x800) {
        const COLORREF back = m_colours[0] != nullptr ? m_colours[0]->color : 0;
        // The frame takes the inverse of the background to stand out from it; a missing background
        // item counts as black and gives a white frame.
        const COLORREF inverse = RGB(255 - GetRValue(back), 255 - GetGValue(back), 255 - GetBValue(back));
        m_dc->Draw3dRect(&area, inverse, inverse);
    }
    int ids[3], hits[3];
    const int n = TitleButtons(flags, (GetPublicData()->m_displayFlags[0] & 0x80) != 0, ids, hits);
    for (int i = 0; i < n; ++i)
        icons->DrawIcon(m_dc.get(), ids[i], area.left + 16 * i, area.top - 1, 1);
}

int CChartPainter::HitTestTitleButtons(int x, int y, uint32_t flags) const
{
    const RECT area = GetButtonArea(2);
    // No margin, or a margin without height, has no buttons to hit.
    if (area.top == area.bottom)
        return -1;
    int ids[3], hits[3];
    // The switch state changes only the icon, not the hit result, so a fixed false is enough here.
    const int n = TitleButtons(flags, false, ids, hits);
    for (int i = 0; i < n; ++i) {
        // The same 16-pixel pitch as in DrawTitleButtons, with the right edge left to the next
        // cell: x = left + 20 falls in cell 1. The flags must be those used for drawing, or the
        // cells no longer match the icons.
        const RECT cell{area.left + 16 * i, area.top, area.left + 16 * (i + 1), area.bottom};
        if (x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom)
            return hits[i];
    }
    return -1;
}

void CChartPainter::DrawPointIcons(const PointIconItem* items, int count, const ColorItem*)
{
    ChartIcons* icons = m_icons != nullptr ? m_icons : GetDefaultChartIcons();
    if (m_dc == nullptr || items == nullptr || icons == nullptr || !icons->HasImageList())
        return;
    // A span of practically zero becomes 1, so that a flat or single-point axis does not divide by
    // zero; a value equal to the minimum then lands on the axis start.
    auto range = [](double lo, double hi) {
        const double r = hi - lo;
        return r > -0.000005 && r < 0.00005 ? 1.0 : r;
    };
    const double hrange = range(m_hMin, m_hMax), vrange = range(m_min, m_max);
    for (int i = 0; i < count; ++i) {
        const PointIconItem& item = items[i];
        const double* values[] = {&item.horizontal, item.vertical, nullptr};
        // The null test has to come first: a null pointer would end the list early, and the item
        // would pass as valid.
        if (item.vertical == nullptr || !AreValidChartDoubles(values))
            continue;
        // The scale is inset by 8 pixels at both ends, half an icon's cell. With m_plotLeft 100,
        // m_plotWidth 216 and a range of 0 to 10, the value 5 gives x = 208, and the icon's corner
        // is at 200.
        int x = ChartPixel(m_plotLeft + 8 + (item.horizontal - m_hMin) / hrange * (m_plotWidth - 16));
        int y = ChartPixel(m_plotBottom - 8 - (*item.vertical - m_min) / vrange * (m_plotHeight - 16));
        // Points outside the range are pulled to the plot's edge rather than dropped. The centre
        // is limited first and the 8 taken off after, so an icon at the edge may reach half over
        // it.
        x = std::max(x, m_plotLeft);
        y = std::max(y, m_plotTop);
        icons->DrawIcon(m_dc.get(), item.icon, std::min(x, m_plotRight) - 8, std::min(y, m_plotBottom) - 8, 1);
    }
}
