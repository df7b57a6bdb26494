// The grid over the plot, the plot border and the title strip of coloured items.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <vector>
#include "chartlib/indicators/ChartPainter.h"
#include "chartlib/indicators/ChartPainterOwner.h"
#include "chartlib/indicators/ChartValues.h"
#include "chartlib/indicators/ColoredText.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PrintColorDC.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/Pen.h"

namespace {

// Draws the dotted and solid lines dividing the plot, its border, and the strip of coloured labels
// and values above it. DrawGrid places the vertical lines itself, hands the horizontal ones to
// DrawHorizontalGrid and adds a zero line. The two share m_levels, which is filled for some scale
// types and emptied again before DrawGrid ends. The variadic DrawTitleItems only gathers its
// arguments into a null-terminated list for DrawTitleList, which lays the items out from left to
// right until space runs out.
constexpr int16_t kGridLineItemId = 31;  // the fixed grid line: colour, style and width
constexpr int16_t kHighlightId = 89;
constexpr uint32_t kDisplayGridAll = 2;
constexpr uint32_t kDisplayVerticalGrid = 8;
constexpr uint32_t kDisplayGridPlain = 0x10;

// The fallback is static so that the returned reference stays valid when the colour member is
// missing.
const ColorItem& GridLineItem()
{
    static const ColorItem fallback{};
    const ColorItem* item = GetPublicData()->GetColorMember(kGridLineItemId);
    return item != nullptr ? *item : fallback;
}

int GridLineWidth(const ColorItem& item) { return std::clamp(item.penWidth, 0, 20); }
int GridLineStyle(const ColorItem& item)
{
    // A style outside the range of pen styles from PS_SOLID to PS_INSIDEFRAME is drawn solid.
    return item.penStyle >= 0 && item.penStyle <= PS_INSIDEFRAME ? item.penStyle : PS_SOLID;
}

}  // namespace

void CChartPainter::DrawGrid()
{
    if (m_dc == nullptr || m_plotWidth <= 0 || m_plotHeight <= 0)
        return;
    const uint32_t display = GetPublicData()->m_displayFlags[0];
    const ColorItem& gridLine = GridLineItem();
    if ((display & kDisplayVerticalGrid) && m_xUnits > 0) {
        for (int i = 1; i < m_xUnits; ++i) {
            const int x = m_plotLeft + static_cast<int>(static_cast<int64_t>(m_plotWidth) * i / m_xUnits);
            if (i % 8 == 0) {
                DrawGridLine(x, m_plotTop + 1, x, m_plotBottom - 1, GridLineWidth(gridLine), GridLineStyle(gridLine));
                continue;
            }
            // Lines on multiples of 8 were handled above. Of the rest, only the even ones change
            // to step 1 with the dense grid flag.
            const int step = (i % 2 == 1) ? 3 : (m_flags & kPainterDenseGrid) ? 1 : 3;
            DrawDottedLine(x, m_plotTop + 1, x, m_plotBottom - 1, step, m_colours[1]);
        }
    }
    // Levels already present suppress the horizontal lines for this call; the clear below lets the
    // next call draw them again.
    if (m_yUnits > 0 && m_levels.empty())
        DrawHorizontalGrid(display);
    m_levels.clear();
    if ((m_flags & kPainterZeroLine) && m_min < 0 && m_max > 0) {
        // The strict tests above put zero inside the scale, so the divisor is positive. With
        // height 200 and a scale from -5 to 15, zero lies 200 * 5 / 20 = 50 rows above the bottom.
        const int y = m_plotBottom - ChartPixel(m_plotHeight * -m_min / (m_max - m_min) + 0.5);
        DrawGridLine(m_plotLeft, y, m_plotRight, y, 1, PS_SOLID);
    }
}

void CChartPainter::DrawHorizontalGrid(uint32_t display)
{
    const double range = m_max - m_min;
    const int type = m_scaleType;
    // Levels are offsets from the top of the scale, not values on it. For type 5 they only set the
    // number of lines, because the logarithmic row replaces the one worked out from them.
    if (type == 5)
        for (int i = 1; i < m_yUnits; ++i)
            m_levels.push_back(range / m_yUnits * i);
    else if (type == 8)
        for (int i = 1; i <= 3; ++i)
            m_levels.push_back(range * 0.25 * i);
    else if (type == 7)
        for (double f : {0.191, 0.382, 0.5, 0.618, 0.809})
            m_levels.push_back(range * f);
    const bool perLevel = type == 5 || type == 7 || type == 8;
    const bool logarithmic = type == 4 || type == 5;
    double step = 0;
    if (logarithmic) {
        // No step without a positive range: no line then rather than one at a made-up row.
        if (!(m_min > 0) || !(m_max > 0))
            return;
        step = type == 4 ? std::pow(10.0, (std::log10(m_max) - std::log10(m_min)) / m_yUnits)
                         : std::exp((std::log(m_max) - std::log(m_min)) / m_yUnits);
        // Written as a negation so that a NaN is rejected as well.
        if (!(step > 0) || !std::isfinite(step))
            return;
    }
    // The rows of the levels are divided by the range.
    if (perLevel && range == 0)
        return;
    // A painter without an owner is treated as a plain figure, which also decides the display flag
    // that switches the ordinary lines on.
    const bool plainFigure = m_owner == nullptr || m_owner->IsModeBit1Set();
    const bool drawOthers = (display & (plainFigure ? kDisplayGridPlain : kDisplayGridAll)) != 0;
    // An index from 0 into the levels: the half is second of three for type 8 and third of five
    // for type 7.
    const int middle = type == 8 ? 1 : type == 7 ? 2 : m_yUnits / 2;
    const ColorItem& gridLine = GridLineItem();
    const int count = perLevel ? static_cast<int>(m_levels.size()) : m_yUnits - 1;
    for (int n = 0; n < count; ++n) {
        // i counts the lines from 1, as the scales count their major rows.
        const int i = n + 1;
        int y = perLevel ? ChartPixel(m_plotTop + m_plotHeight * m_levels[static_cast<size_t>(n)] / range)
                         : m_plotTop + static_cast<int>(static_cast<int64_t>(m_plotHeight) * i / m_yUnits);
        if (logarithmic)
            y = LogRow(m_max / RaiseToPower(step, m_yUnits - i));
        const bool isMiddle = perLevel && type != 5 ? n == middle : i == m_yUnits / 2;
        // Tested before drawOthers, so with minute scales the middle line appears even when the
        // other lines are switched off.
        if ((m_flags & kPainterMinuteScales) && isMiddle) {
            DrawGridLine(m_plotLeft, y, m_plotRight - 1, y, GridLineWidth(gridLine), GridLineStyle(gridLine));
            continue;
        }
        if (!drawOthers)
            continue;
        const bool solid = plainFigure && perLevel;
        DrawDottedLine(m_plotLeft + 1, y, m_plotRight - 1, y, solid ? 0 : 3, m_colours[2]);
    }
}

void CChartPainter::DrawPlotBorder()
{
    if (m_dc == nullptr || m_owner == nullptr)
        return;
    CPen pen;
    // The pen object takes over the handle and deletes it at the end, so the old pen must be
    // selected back first.
    pen.Attach(CreateColorItemPen(m_colours[3]));
    CPen* old = SelectPen(&pen);
    if (m_owner->IsModeBit1Set()) {
        if (m_flags & kPainterMinuteScales) {
            DrawRectLines(m_plotLeft, m_plotTop, m_plotRight, m_plotBottom);
        } else {
            // Starts at the top of the sub-area, so the line also runs along the title strip above
            // the plot.
            DrawLine(m_plotLeft, m_subArea.top, m_plotLeft, m_plotBottom);
            DrawLine(m_plotLeft, m_plotTop, m_plotRight, m_plotTop);
        }
    } else if (m_flags & kPainterRightMargin) {
        DrawDottedLine(m_plotLeft, m_plotTop, m_plotRight, m_plotTop, 3, m_colours[3]);
        DrawLine(m_plotRight, m_subArea.top, m_plotRight, m_plotBottom);
        DrawLine(m_plotLeft, m_plotBottom, m_subArea.right + 2, m_plotBottom);
    } else {
        DrawDottedLine(m_plotLeft, m_plotTop, m_plotRight, m_plotTop, 0, m_colours[1]);
        DrawLine(m_plotLeft, m_subArea.top, m_plotLeft, m_plotBottom);
        DrawLine(m_subArea.left, m_plotBottom, m_subArea.right + 2, m_plotBottom);
    }
    m_dc->SelectObject(old);
}

// The arguments must end with a null ColoredText pointer, as nothing else stops the reading. A
// null first argument gives an empty list.
int CChartPainter::DrawTitleItems(ColoredText* item, ...)
{
    std::vector<ColoredText*> items;
    va_list args;
    va_start(args, item);
    for (ColoredText* next = item; next != nullptr; next = va_arg(args, ColoredText*))
        items.push_back(next);
    va_end(args);
    items.push_back(nullptr);
    return DrawTitleList(items.data());
}

// Returns the x position after the last item drawn, or 0 when there is no device or list or an
// exception was thrown.
int CChartPainter::DrawTitleList(ColoredText* const* items)
{
    if (m_dc == nullptr || items == nullptr)
        return 0;
    try {
        CFont font;
        HGDIOBJ oldFont = SelectKindFont(11, font);
        const COLORREF oldColour = m_dc->GetTextColor();
        // The alignment is the painter's own state, kept here and put back after the loop.
        const int h = m_alignH, v = m_alignV;
        SetTextAlign(0, 4);
        const int row = (m_subArea.top + m_plotTop) / 2 + 1;
        const int end = m_plotLeft + m_plotWidth + 1;
        int x = m_plotLeft + 1;
        for (ColoredText* const* p = items; *p != nullptr; ++p) {
            const ColoredText& item = **p;
            const CString text = item.text != nullptr ? item.text : "";
            SIZE size{};
            ::GetTextExtentPoint32A(m_dc->GetSafeHdc(), text, text.GetLength(), &size);
            // A label needs its own width, the gap of 4 and 16 pixels more. The first one that
            // doesn't fit ends the whole strip, so no later, shorter item takes its place.
            if (x + size.cx + 4 + 16 > end)
                break;
            if (item.flags & kColoredTextHighlight) {
                // Filled before the text is written, or it would cover the label.
                RECT cell{x, m_subArea.top + 1, x + size.cx, m_subArea.top + m_marginTop - 1};
                m_dc->FillSolidRect(&cell, GetMemberColour(kHighlightId));
            }
            m_dc->SetTextColor(item.colour);
            DrawTextAt(x, row, 0, text, 0);
            x += size.cx + 4;
            // A value of 0 means a label alone, without arrow or number.
            if (item.value == 0)
                continue;
            const CString value = FormatScaleValue(item.decimals, item.value);
            if (item.flags & kColoredTextArrow) {
                // A minus sign in the formatted text turns the arrow down even without the flag.
                const bool down = (item.flags & kColoredTextArrowDown) != 0 || (value.GetLength() > 0 && value[0] == '-');
                DrawTitleArrow(x + 4, row, !down, item.colour);
                x += 12;
            }
            ::GetTextExtentPoint32A(m_dc->GetSafeHdc(), value, value.GetLength(), &size);
            // The label, and the arrow if there is one, are already drawn at this point; only the
            // number is dropped, and the strip ends.
            if (x + size.cx > end - 20)
                break;
            DrawTextAt(x, row, 0, value, 0);
            x += size.cx + 4;
        }
        SetTextAlign(h, v);
        m_dc->SetTextColor(oldColour);
        ::SelectObject(m_dc->GetSafeHdc(), oldFont);
        return x;
    } catch (...) {
        return 0;
    }
}

void CChartPainter::DrawTitleArrow(int x, int y, bool up, COLORREF colour)
{
    constexpr int kSize = 6;
    const int half = kSize / 2;
    // Rows grow downwards, so the tip of the upward arrow has the smaller y. For x 10 and y 20 the
    // tip is at (13, 17) and the base runs from (10, 23) to (16, 23).
    const POINT upward[3] = {{x + half, y - half}, {x, y + half}, {x + kSize, y + half}};
    const POINT downward[3] = {{x + half, y + half}, {x, y - half}, {x + kSize, y - half}};
    CPen pen(PS_SOLID, 1, colour);
    CBrush brush(colour);
    CPen* oldPen = SelectPen(&pen);
    CBrush* oldBrush = SelectBrush(&brush);
    m_dc->Polygon(up ? upward : downward, 3);
    // Brush and pen are locals, so both are deselected before they are destroyed.
    m_dc->SelectObject(oldBrush);
    m_dc->SelectObject(oldPen);
}
