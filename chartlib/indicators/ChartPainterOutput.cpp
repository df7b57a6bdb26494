// The painter's drawing of formula output, markers and price bars.
#include <algorithm>
#include <cmath>
#include "chartlib/indicators/ChartIcons.h"
#include "chartlib/indicators/ChartPainter.h"
#include "chartlib/indicators/ChartPainterOwner.h"
#include "chartlib/indicators/ChartValues.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PrintColorDC.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/CalcValue.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/Pen.h"

namespace {

// Turns an arm's length into its horizontal and vertical parts at 45 degrees, so diagonal crosses
// get arms as long as upright ones: length 10 gives about 7.07 each way.
constexpr double kSqrt2Half = 0.70710678118654752;
// Gives the proportions of the 60-degree star and the equilateral triangles in DrawMarker.
constexpr double kSqrt3 = 1.7320508075688772;

// Colour ids of the display settings read here.
constexpr int16_t kRiseColourId = 9;
constexpr int16_t kFallColourId = 10;
constexpr int16_t kLevelColourId = 11;
constexpr int16_t kKLineRiseId = 41;
constexpr int16_t kKLineFallId = 42;
constexpr int16_t kHighlightId = 89;

// An id without a colour entry gives white, so callers can use the result without a null test.
COLORREF MemberColour(int16_t id)
{
    const ColorItem* item = GetPublicData()->GetColorMember(id);
    return item != nullptr ? item->color : RGB(255, 255, 255);
}

// While this bit is set, text takes the system highlight text colour instead of its own, and some
// callers also fill a highlight background behind it.
bool BlackAndWhiteText()
{
    return (GetPublicData()->m_displayFlags[0] & 1) != 0;
}

// Selects an object for the scope and puts the previous one back.
// The previous pen goes back by its handle: no wrapper object is made for it.
class ScopedPen {
public:
    // The pen has to outlive this object. Callers therefore declare the CPen first, so that the
    // reverse order of destruction deselects it before its GDI handle is deleted.
    ScopedPen(CPrintColorDC* dc, CPen* pen) : m_dc(dc), m_old(::GetCurrentObject(dc->GetSafeHdc(), OBJ_PEN))
    {
        dc->SelectPen(pen);
    }
    // Within a batch of bars the pen stays selected from bar to bar; the batch's end puts the
    // previous one back.
    ScopedPen(CPen** batch, CPrintColorDC* dc, CPen* pen) : m_dc(dc), m_old(nullptr)
    {
        // A null slot means the bar is drawn on its own, so the pen is saved and put back as in
        // the other constructor.
        if (batch == nullptr) {
            m_old = ::GetCurrentObject(dc->GetSafeHdc(), OBJ_PEN);
            dc->SelectPen(pen);
        } else if (*batch != pen) {
            // The slot holds the address of the pen selected last, so neighbouring bars with the
            // same pen skip the GDI call. m_old stays null here, which tells the destructor to
            // leave the pen selected.
            dc->SelectPen(pen);
            *batch = pen;
        }
    }
    ~ScopedPen()
    {
        // Null marks a pen used inside a batch; EndBarBatch restores the previous one then.
        if (m_old != nullptr)
            ::SelectObject(m_dc->GetSafeHdc(), m_old);
    }

private:
    CPrintColorDC* m_dc;
    HGDIOBJ m_old;
};

class ScopedBrush {
public:
    // As with the pens, the brush must be declared before this object so that it is deselected
    // before it is deleted.
    ScopedBrush(CPrintColorDC* dc, CBrush* brush) : m_dc(dc), m_old(dc->SelectBrush(brush)) {}
    ~ScopedBrush() { m_dc->SelectObject(m_old); }

private:
    CPrintColorDC* m_dc;
    CBrush* m_old;
};

// The first flag selects the drawing in DrawOutputItem. The other three are parameters whose
// meaning changes with that kind.
int RecordKind(const CalcAttachment* r) { return r->flags[0]; }
int RecordP1(const CalcAttachment* r) { return r->flags[1]; }
int RecordP2(const CalcAttachment* r) { return r->flags[2]; }
int RecordP3(const CalcAttachment* r) { return r->flags[3]; }
bool RecordHasText(const CalcAttachment* r) { return r->text != nullptr && !r->text->IsEmpty(); }
// The record's i-th extra value, or NaN when the record does not hold it.
double RecordValue(const CalcAttachment* r, int i)
{
    // Callers test the result with isfinite, so a record that is too short ends up drawing nothing
    // instead of reading past its elements.
    if (r->elements == nullptr || i < 0 || i >= r->count)
        return std::nan("");
    return r->elements[i].value;
}

}  // namespace

// Draws one symbol around the point (x, y) with whatever pen and brush are selected. The text
// matters only for kind 0x4000, and unknown kinds draw nothing.
void CChartPainter::DrawMarker(int x, int y, int kind, int size, const CString& text)
{
    if (m_dc == nullptr)
        return;
    // Printing multiplies the size by the printer scale, so size 4 at scale 5 becomes 20. The
    // limit keeps the corner arithmetic below within a moderate range.
    const int b = std::clamp(m_printPass ? size * m_printScale : size, -10000, 10000);
    const double db = b;
    switch (kind) {
    case 1:
        DrawLine(x - b, y, x + b, y);
        DrawLine(x, y - b, x, y + b);
        break;
    case 2: {
        int d = ChartPixel(db * kSqrt2Half);
        DrawLine(x + d, y - d, x - d, y + d);
        DrawLine(x - d, y - d, x + d, y + d);
        break;
    }
    case 4: {
        // Three lines cross at 60 degrees. An end at b/2 across and b * sqrt(3)/2 down is b away
        // from the centre, so the slanted arms match the horizontal one: for b = 10 they reach 5
        // and about 8.66.
        int half = b / 2;
        int c = ChartPixel(db * kSqrt3 / 2);
        DrawLine(x - b, y, x + b, y);
        DrawLine(x - half, y + c, x + half, y - c);
        DrawLine(x - half, y - c, x + half, y + c);
        break;
    }
    case 8: DrawCircle(x, y, 2); break;
    case 16:
    case 256: {
        // An equilateral triangle of side 2b with its centre of gravity on (x, y): the base lies a
        // third of the height below and the apex two thirds above. For b = 6 that is about 3.46
        // down and 6.93 up.
        POINT p[3] = {{x - b, ChartPixel(y + db * kSqrt3 / 3)}, {x + b, ChartPixel(y + db * kSqrt3 / 3)},
                      {x, ChartPixel(y - 2 * db * kSqrt3 / 3)}};
        if (kind == 256) {
            m_dc->Polygon(p, 3);
        } else {
            // The outline is traced with lines because Polygon would also fill it with the current
            // brush.
            m_dc->MoveTo(p[0]);
            m_dc->LineTo(p[1]);
            m_dc->LineTo(p[2]);
            m_dc->LineTo(p[0]);
        }
        break;
    }
    case 32:
    case 512: {
        POINT p[4] = {{x, y - b}, {x + b, y}, {x, y + b}, {x - b, y}};
        if (kind == 512) {
            m_dc->Polygon(p, 4);
        } else {
            m_dc->MoveTo(p[0]);
            // The remainder brings the last step back to p[0] and closes the diamond.
            for (int i = 1; i <= 4; ++i)
                m_dc->LineTo(p[i % 4]);
        }
        break;
    }
    case 64: DrawRectLines(x - b, y - b, x + b, y + b); break;
    // GDI leaves out the right and bottom edge of this box, so the extra pixel makes the shape
    // reach equally far on both sides of the centre.
    case 128: m_dc->Ellipse(x - b, y - b, x + b + 1, y + b + 1); break;
    case 1024: m_dc->Rectangle(x - b, y - b, x + b + 1, y + b + 1); break;
    // Inverts the pixels already there, so drawing the same square twice restores them. Here b is
    // the full side, not half of it.
    case 2048: m_dc->PatBlt(x - b / 2, y - b / 2, b, b, DSTINVERT); break;
    case 4096: {
        // The same triangle turned over, with the base above the point and the apex below.
        POINT p[3] = {{x - b, ChartPixel(y - 2 * db * kSqrt3 / 3)}, {x + b, ChartPixel(y - 2 * db * kSqrt3 / 3)},
                      {x, ChartPixel(y + db * kSqrt3 / 3)}};
        m_dc->Polygon(p, 3);
        break;
    }
    // This icon sits at the top of the plot, so both y and the size are ignored.
    case 8192: DrawIcon(56, x - 12, m_plotTop, 1); break;
    case 0x4000: m_dc->TextOut(x - b / 2, y - b / 2, text); break;
    default: break;
    }
}

void CChartPainter::DrawFormulaText(const CString& text, int x, int y, const ColorItem* colour, bool topLeft)
{
    // Without a colour item the text is black, unless the highlight setting takes precedence.
    COLORREF textColour = BlackAndWhiteText() ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : (colour ? colour->color : 0);
    COLORREF old = m_dc->SetTextColor(textColour);
    // The alignment is shared painter state. It is saved before topLeft changes it and put back
    // afterwards, so later text is not shifted.
    int h = m_alignH, v = m_alignV;
    if (topLeft)
        SetTextAlign(0, 0);
    DrawTextAt(x, y, 0, text, 0);
    SetTextAlign(h, v);
    m_dc->SetTextColor(old);
}

void CChartPainter::DrawLineThrough(POINT a, POINT b, int fromX, int toX)
{
    // The line through a and b between fromX and toX, cut at the plot's top and bottom.
    if (a.x == b.x)
        return;
    // The division relies on the two points having different x, which the return above ensures.
    double slope = (static_cast<double>(b.y) - a.y) / (static_cast<double>(b.x) - a.x);
    auto yAt = [&](double x) { return a.y + slope * (x - a.x); };
    double x1 = fromX, x2 = toX;
    // A plot turned upside down (negative height) keeps the same band.
    double top = std::min(m_plotTop, m_plotBottom), bottom = std::max(m_plotTop, m_plotBottom);
    // An end outside the band moves along the line to the edge it crosses. With a = (0, 100),
    // slope 1 and bottom 150, an end at x = 100 has y = 200 and moves to x = 50.
    for (double* x : {&x1, &x2}) {
        double y = yAt(*x);
        if (y < top && slope != 0)
            *x = a.x + (top - a.y) / slope;
        else if (y > bottom && slope != 0)
            *x = a.x + (bottom - a.y) / slope;
    }
    // The clamp absorbs rounding after the cut. It also handles a level line outside the band,
    // which has no crossing point and is therefore drawn along the nearer edge.
    DrawLine(ChartPixel(x1), ChartPixel(std::clamp(yAt(x1), top, bottom)), ChartPixel(x2),
             ChartPixel(std::clamp(yAt(x2), top, bottom)));
}

// Only the x of the end point counts; its height comes from the slope.
void CChartPainter::DrawRay(POINT from, POINT to, double slope)
{
    double endY = from.y + slope * (static_cast<double>(to.x) - from.x);
    // NaN would pass through the clamp unchanged and has no pixel position. An infinite height is
    // acceptable, since the clamp brings it to an edge.
    if (std::isnan(endY))
        return;
    endY = std::clamp(endY, static_cast<double>(std::min(m_plotTop, m_plotBottom)),
                      static_cast<double>(std::max(m_plotTop, m_plotBottom)));
    int y = ChartPixel(endY);
    DrawLine(from.x, from.y, to.x, y);
    // Handles of 5 by 5 pixels centred on the ends, as Rectangle leaves out the right and bottom
    // edge. The second one uses the clamped y so that it stays on the drawn end.
    m_dc->Rectangle(from.x - 2, from.y - 2, from.x + 3, from.y + 3);
    m_dc->Rectangle(to.x - 2, y - 2, to.x + 3, y + 3);
}

// Draws one item of formula output, with the record's first flag choosing the shape. The meaning
// of value depends on the kind: a slope for 8 and 10, the closing price for 11. The result is -1
// on every path, so it doesn't tell whether something was drawn.
int CChartPainter::DrawOutputItem(uint32_t lineFlags, const ColorItem* colour, POINT first, POINT second,
                                  double value, const CalcAttachment* record, int barIndex, float barSpacing,
                                  const POINT* further)
{
    if (m_dc == nullptr || record == nullptr)
        return -1;
    const COLORREF lineColour = colour != nullptr ? colour->color : RGB(255, 255, 255);
    const int kind = RecordKind(record), p1 = RecordP1(record), p2 = RecordP2(record), p3 = RecordP3(record);
    const double* valueList[] = {&value, nullptr};
    // These are the kinds that use value in their drawing, so a bad number in it doesn't stop the
    // others.
    if ((kind == 8 || kind == 10 || kind == 11) && !AreValidChartDoubles(valueList))
        return -1;
    // Polylines, lines and texts fill nothing: a brush per point would cost a long series dearly.
    const bool fills = kind != 4 && kind != 23 && kind != 3 && (kind < 25 || kind > 28);
    CBrush brush;
    CBrush* oldBrush = nullptr;
    if (fills) {
        brush.CreateSolidBrush(lineColour);
        oldBrush = SelectBrush(&brush);
    }
    // Declared after the brush and therefore destroyed before it, so the old brush is selected
    // again before the new one is deleted. As a destructor it covers every way out of the switch.
    struct RestoreBrush {
        CPrintColorDC* dc;
        CBrush* old;
        bool on;
        ~RestoreBrush()
        {
            if (on)
                dc->SelectObject(old);
        }
    } restoreBrush{m_dc.get(), oldBrush, fills};
    // A spacing that is not finite counts as 0, since NaN would otherwise go through the clamp
    // into the pixel arithmetic.
    const double spacing = std::isfinite(barSpacing) ? std::clamp<double>(barSpacing, -10000.0, 10000.0) : 0;
    switch (kind) {
    case 1: DrawOutputIcon(record, second, barIndex); break;
    case 2: {
        // The segment must run from left to right; equal or reversed x draws nothing.
        if (first.x >= second.x)
            break;
        DrawLine(first.x, first.y, second.x, second.y);
        // Half the side of the square handles at both ends, enlarged for the printer like the
        // marker sizes.
        int q = m_printPass ? 2 * m_printScale : 2;
        DrawRectLines(first.x - q, first.y - q, first.x + q, first.y + q);
        DrawRectLines(second.x - q, second.y - q, second.x + q, second.y + q);
        // p3 extends the line beyond its ends: 1 to the plot's left edge, 2 to the right edge, 3
        // across the whole plot.
        if (p3 == 1)
            DrawLineThrough(first, second, m_plotLeft, first.x);
        else if (p3 == 2)
            DrawLineThrough(first, second, second.x, m_plotRight);
        else if (p3 == 3)
            DrawLineThrough(first, second, m_plotLeft, m_plotRight);
        break;
    }
    case 3: {
        if (!RecordHasText(record))
            break;
        CFont font;
        font.CreateFontIndirect(&SetFontHeight(12));
        CFont* oldFont = m_dc->SelectObject(&font);
        CSize size = m_dc->GetTextExtent(*record->text);
        // Keeps the row inside the plot. The inner max is needed because clamp requires its upper
        // limit not to be below the lower: with top 10, bottom 30 and height 12 both limits become
        // 22 instead of 22 and 18.
        int y = std::clamp<int>(second.y, m_plotTop + size.cy, std::max<int>(m_plotTop + size.cy, m_plotBottom - size.cy));
        int x = second.x;
        int h = m_alignH, v = m_alignV;
        m_alignV = 4;
        // Where the text ends depends on the alignment: 0 starts at x, 1 is centred on it, and
        // other values end at it.
        int textRight = m_alignH == 0 ? x + size.cx : m_alignH == 1 ? x + size.cx / 2 : x;
        // Text that would pass the margin of 5 pixels is moved left and aligned from its start.
        // With the plot ending at 500, a width of 60 and x = 480, the end at 540 is too far and x
        // becomes 435.
        if (textRight > m_plotRight - 5) {
            x = m_plotRight - size.cx - 5;
            m_alignH = 0;
        }
        if (BlackAndWhiteText())
            m_dc->FillSolidRect(x + 5, y - size.cy / 2, size.cx, size.cy, MemberColour(kHighlightId));
        DrawFormulaText(*record->text, x, y, colour, false);
        SetTextAlign(h, v);
        m_dc->SelectObject(oldFont);
        break;
    }
    case 4:
        // A nonzero p1 starts a new run. Other points continue from the DC's current position, so
        // the points of a polyline must arrive in order with nothing moving that position in
        // between.
        if (p1 != 0)
            m_dc->MoveTo(first);
        else
            m_dc->LineTo(first);
        break;
    case 5: DrawOutputStick(lineFlags, colour, first, second, record, barSpacing); break;
    case 6: {
        CPen pen;
        // The pen takes over the created handle and deletes it when it goes out of scope. The
        // colour comes from the display settings here, not from the item's colour.
        pen.Attach(CreateColorItemPen(GetPublicData()->GetColorMember(p1 == 1 ? kRiseColourId : kLevelColourId)));
        ScopedPen scope(m_dc.get(), &pen);
        DrawLine(first.x, first.y, second.x, second.y);
        DrawCircle(first.x, first.y, 2);
        break;
    }
    case 7: {
        if (p1 != 1)
            break;
        CPen solid(PS_SOLID, 2, RGB(219, 219, 0));
        CPen dashed(PS_DASHDOT, 0, RGB(219, 219, 0));
        // Saves the pen that was selected before. The direct SelectPen calls below may then switch
        // between solid and dashed, because the scope's end puts the saved pen back.
        ScopedPen scope(m_dc.get(), &solid);
        if (p3 == 1) {
            // The letter stands one and a half bars to the left of the first point, so a spacing
            // of 8 moves it by 12 pixels.
            int bx = ChartPixel(first.x - 1.5 * spacing);
            COLORREF old = m_dc->SetTextColor(MemberColour(kRiseColourId));
            DrawMarker(bx, first.y, 0x4000, 4, "B");
            m_dc->SetTextColor(old);
            SelectPen(&dashed);
            DrawLine(bx, first.y, second.x, second.y);
            SelectPen(&solid);
            DrawMarker(second.x, second.y - 5, 16, 4, CString());
        } else if (p3 == 2) {
            COLORREF old = m_dc->SetTextColor(MemberColour(kFallColourId));
            DrawMarker(first.x, first.y, 0x4000, 4, "S");
            m_dc->SetTextColor(old);
            DrawMarker(first.x, first.y - 5, 16, 4, CString());
        } else {
            DrawLine(first.x, first.y, second.x, second.y);
        }
        break;
    }
    case 8: {
        if (!std::isfinite(value))
            break;
        // The second x reflected about the first: 100 and 140 give 60. With the same slope, the
        // ray to it continues the line on the other side.
        POINT mirrored{ChartPixel(2.0 * first.x - second.x), second.y};
        // p3 = 1 draws the reflected ray alone, 2 draws both, and other values only the ray
        // towards the second point.
        if (p3 == 1 || p3 == 2)
            DrawRay(first, mirrored, value);
        if (p3 != 1)
            DrawRay(first, second, value);
        break;
    }
    case 10: {
        // The end walks back from the second x until it lies inside the plot; it stops at the
        // first point's x, where there is none.
        if (barIndex != 0 || !std::isfinite(value))
            break;
        // With a start of (10, 50), slope 3 and a bottom of 200, the walk from x = 100 stops at x
        // = 60, the last column whose y is still inside.
        for (int x = second.x; x > first.x; --x) {
            double y = first.y + value * (static_cast<double>(x) - first.x);
            if (y >= m_plotTop && y <= m_plotBottom) {
                DrawLine(first.x, first.y, x, ChartPixel(y));
                break;
            }
        }
        break;
    }
    case 11: {
        // The record carries open, high and low in this order, and value is the close. If one of
        // them is missing or not finite, the candle is left out.
        double open = RecordValue(record, 0), high = RecordValue(record, 1), low = RecordValue(record, 2);
        if (!std::isfinite(open) || !std::isfinite(high) || !std::isfinite(low) || !std::isfinite(value))
            break;
        int half = ChartPixel(spacing / 2);
        // ValueToY gives a height above the plot's bottom, so it is subtracted to get a screen y.
        // A higher price thus has a smaller y, which is why the body takes min for its top.
        int openY = m_plotBottom - ValueToY(open), closeY = m_plotBottom - ValueToY(value);
        // An unchanged price counts as rising.
        bool rising = open <= value;
        RECT body{second.x - half, std::min(openY, closeY), second.x + half, std::max(openY, closeY)};
        CPen risePen, fallPen;
        CBrush riseBrush, fallBrush;
        // An explicit colour serves both directions, and the body then shows the difference: black
        // when rising, filled with the colour when falling.
        if (colour != nullptr) {
            risePen.Attach(CreateColorItemPen(colour));
            fallPen.Attach(CreateColorItemPen(colour));
            riseBrush.CreateSolidBrush(RGB(0, 0, 0));
            fallBrush.CreateSolidBrush(lineColour);
        } else {
            risePen.Attach(CreateColorItemPen(GetPublicData()->GetColorMember(kKLineRiseId)));
            fallPen.Attach(CreateColorItemPen(GetPublicData()->GetColorMember(kKLineFallId)));
            riseBrush.CreateSolidBrush(RGB(0, 0, 0));
            fallBrush.CreateSolidBrush(MemberColour(kKLineFallId));
        }
        DrawCandle(rising, second.x, m_plotBottom - ValueToY(high), m_plotBottom - ValueToY(low), body, &risePen,
                   &riseBrush, &fallPen, &fallBrush);
        break;
    }
    case 17: DrawOutputKind17(colour, first, second, record, barSpacing, further); break;
    case 21:
        // The style bits are tested in this order and the first one set wins. p1 counts only when
        // none of them is set.
        if (lineFlags & 0x10)
            DrawMarker(first.x, first.y, 1, 4, CString());
        else if (lineFlags & 0x20)
            DrawCircle(first.x, first.y, 2);
        else if (lineFlags & 0x40)
            DrawCircle(first.x, first.y, 1);
        else if (lineFlags & 0x8000) {
            // A column of equal ends has no height, so it is shown as a line one pixel higher.
            if (first.y == second.y)
                DrawLine(first.x, first.y - 1, second.x, second.y - 1);
            else
                DrawColumn(first.x, std::min(first.y, second.y), second.x, std::max(first.y, second.y), colour, 0);
        } else if (p1 == 1 && second.x > m_plotLeft) {
            // p1 = 1 joins the two points, while p1 = 2 leaves a one-pixel step at the first.
            // Points at or left of the plot's edge are skipped.
            DrawLine(first.x, first.y, second.x, second.y);
        } else if (p1 == 2 && first.x > m_plotLeft) {
            DrawLine(first.x, first.y, first.x + 1, first.y);
        }
        break;
    case 23: DrawLine(first.x, m_plotTop, first.x, m_plotBottom); break;
    case 24:
        if (first.x >= second.x)
            break;
        DrawLine(first.x, first.y, second.x, second.y);
        m_dc->Rectangle(first.x - 2, first.y - 2, first.x + 3, first.y + 3);
        m_dc->Rectangle(second.x - 2, second.y - 2, second.x + 3, second.y + 3);
        if (p3 != 0)
            DrawLine(m_plotLeft, first.y, second.x, second.y);
        break;
    case 25:
        // p2 and p3 count steps of 10 pixels from the plot's top left corner, so 3 and 2 mean 30
        // right and 20 down.
        if (RecordHasText(record) && m_plotHeight > 20)
            DrawFormulaText(*record->text, m_plotLeft + p2 * 10, m_plotTop + p3 * 10, colour, true);
        break;
    case 26:
        // Here p2 and p3 are percentages of the plot: p2 = 50 in a width of 800 gives 400. Taking
        // 15 off the height leaves room for the text row at 100 percent.
        if (RecordHasText(record) && m_plotHeight > 20)
            DrawFormulaText(*record->text, ChartPixel(m_plotLeft + m_plotWidth * p2 * 10.0 / 1000),
                            ChartPixel(m_plotTop + (m_plotHeight - 15) * p3 * 10.0 / 1000), colour, true);
        break;
    case 27:
        // The steps of 10 pixels start at the DC's origin, so neither the plot's position nor its
        // height matters.
        if (RecordHasText(record))
            DrawFormulaText(*record->text, p2 * 10, p3 * 10, colour, true);
        break;
    // The record's tag is passed on as the font size.
    case 28: DrawHotText(record, record->tag); break;
    default: break;
    }
    return -1;
}

void CChartPainter::DrawOutputIcon(const CalcAttachment* record, POINT second, int barIndex)
{
    // The painter's own icon set has priority over the shared default one.
    ChartIcons* icons = m_icons != nullptr ? m_icons : GetDefaultChartIcons();
    if (barIndex < 0)
        return;
    CString folder = m_programFolder.IsEmpty() ? GetChartProgramFolder() : m_programFolder;
    if (RecordHasText(record)) {
        // The figure's picture number goes after the name; the plain name is the fall-back.
        CString name = *record->text;
        // The plain name must resolve even if a numbered picture exists; otherwise nothing is
        // drawn.
        if (ResolveFormulaPicture(folder, name, true).IsEmpty())
            return;
        CString numbered = name;
        int dot = name.ReverseFind('.');
        int slash = name.ReverseFind('\\');
        CString number;
        number.Format("%i", m_owner != nullptr ? m_owner->GetPictureNumber() : -1);
        if (dot > slash)
            numbered = name.Left(dot) + number + name.Mid(dot);
        else
            numbered = name + number;
        for (const CString& candidate : {numbered, name}) {
            CString path = ResolveFormulaPicture(folder, candidate, true);
            // The first candidate that both resolves and draws ends the search, so a numbered file
            // that fails to draw still leads to the plain one.
            if (!path.IsEmpty() && icons->DrawPicture(m_dc.get(), path, second.x - 10, second.y, 0, 0))
                return;
        }
        return;
    }
    if (!icons->HasImageList())
        return;
    const int p1 = RecordP1(record);
    // Parameters 1 to 16 count down through the image list, from 133 to 118, and 17 to 100 share
    // 118. Zero and negative ones count up from 106, so -3 gives 109. Larger ones use picture
    // files.
    if (p1 >= 1 && p1 <= 16)
        icons->DrawIcon(m_dc.get(), 134 - p1, second.x - 7, second.y, 1);
    else if (p1 >= 17 && p1 <= 100)
        icons->DrawIcon(m_dc.get(), 118, second.x - 7, second.y, 1);
    else if (p1 <= 0)
        icons->DrawIcon(m_dc.get(), 106 - p1, second.x - 7, second.y, 1);
    else {
        static const char* const kPictures[] = {"B.png",    "s.png",    "yan.png",  "Big1.png", "Big2.png", "Small1.png",
                                                "Small2.png", "Mid1.png", "Mid2.png", "SP.png"};
        // 101 picks the first name and 110 the last; from 111 on the index would leave the table,
        // so one fixed file is used.
        const char* file = p1 - 101 < 10 ? kPictures[p1 - 101] : "SP2.png";
        icons->DrawPicture(m_dc.get(), ResolveFormulaPicture(folder, file, true), second.x - 10, second.y, 0, 0);
    }
}

void CChartPainter::DrawOutputStick(uint32_t lineFlags, const ColorItem* colour, POINT first, POINT second,
                                    const CalcAttachment* record, float barSpacing)
{
    const double spacing = std::isfinite(barSpacing) ? std::clamp<double>(barSpacing, -10000.0, 10000.0) : 0;
    // p1 widens the stick on each side in 160ths of the bar spacing: 80 at a spacing of 16 adds 8
    // pixels left and right.
    int widen = ChartPixel(spacing * RecordP1(record) / 160.0);
    int left = std::min(first.x, second.x) - widen, right = std::max(first.x, second.x) + widen;
    int top = std::min(first.y, second.y), bottom = std::max(first.y, second.y);
    // A stick without width or height is reduced to a single line and returns early, so the column
    // flags below have no effect on it.
    if (right == left) {
        DrawLine(left, top, left, bottom);
        return;
    }
    if (bottom == top) {
        DrawLine(left, top, right, top);
        return;
    }
    // The display settings' 3-D column in one of its modes, in the line's colour.
    auto column = [&](int mode) {
        // Without a colour item the column modes draw nothing, even where one replaces the body.
        if (colour != nullptr)
            GetPublicData()->Draw3DColumn(m_dc.get(), left, top, right, bottom, mode,
                                          static_cast<float>(colour->color), 0);
    };
    if (lineFlags & 0x400)
        column(3);  // in place of the outline or the filled body
    else if (RecordP2(record) != 0)
        DrawRectLines(left, top, right, bottom);
    else
        m_dc->Rectangle(left, top, right + 1, bottom + 1);
    // These bits are independent of each other and of the body. Several may be set, and a later
    // column is painted over an earlier one.
    if (lineFlags & 0x200)
        column(1);
    if (lineFlags & 0x10000000)
        column(0);
    if (lineFlags & 0x8000000)
        column(2);
}

void CChartPainter::DrawOutputKind17(const ColorItem* colour, POINT first, POINT second,
                                     const CalcAttachment* record, float barSpacing, const POINT* further)
{
    const int p1 = RecordP1(record), p2 = RecordP2(record), p3 = RecordP3(record);
    if (p3 == 1) {
        // p3 = 1 draws a picture: with p1 = 1 a file named by p2 at the second point, otherwise an
        // icon from the list at the first.
        if (p1 == 1) {
            CString folder = m_programFolder.IsEmpty() ? GetChartProgramFolder() : m_programFolder;
            CString name;
            name.Format("%i.bmp", p2);
            ChartIcons* icons = m_icons != nullptr ? m_icons : GetDefaultChartIcons();
            // The bar spacing is handed on as the picture's width argument, limited so that it
            // can't be negative.
            int w = ChartPixel(std::isfinite(barSpacing) ? std::clamp<double>(barSpacing, 0, 1000) : 0);
            icons->DrawPicture(m_dc.get(), ResolveFormulaPicture(folder, name, false), second.x,
                               p2 == 0 ? second.y - 20 : second.y, w, 0);
        } else {
            DrawIcon(p2 + 107, first.x, first.y, 1);
        }
        return;
    }
    if (p3 < 2 || p3 > 4)
        return;
    // The first extra value is the fill colour stored as a number. It is checked before the cast
    // because converting a double outside the target's range is undefined.
    double c = RecordValue(record, 0);
    if (!std::isfinite(c) || c < 0 || c > 0xFFFFFF)
        return;
    // The area between the two points and the bottom edge for p1 = 1, or the top edge otherwise.
    // The corners go round the outline so that the sides don't cross.
    POINT quad[4] = {first, second, {second.x, p1 == 1 ? m_plotBottom : m_plotTop},
                     {first.x, p1 == 1 ? m_plotBottom : m_plotTop}};
    // Kinds 3 and 4 of p3 close the area with two supplied points instead of the plot's edge. The
    // array must hold both, with the one following the second point first.
    if (p3 != 2) {
        if (further == nullptr)
            return;
        quad[2] = further[0];
        quad[3] = further[1];
    }
    CPen pen(PS_SOLID, 1, static_cast<COLORREF>(c));
    CBrush brush(static_cast<COLORREF>(c));
    // Pen and brush share the colour, so the area shows no separate border. Both scopes end before
    // the two objects are deleted.
    ScopedPen penScope(m_dc.get(), &pen);
    ScopedBrush brushScope(m_dc.get(), &brush);
    m_dc->Polygon(quad, 4);
    (void)colour;
}

// The text has three parts separated by '@': the words shown, the font face and the target, as in
// "News@Arial@page1". If either mark or the shown words are missing, nothing is drawn.
void CChartPainter::DrawHotText(const CalcAttachment* record, double value)
{
    if (!RecordHasText(record))
        return;
    const CString& all = *record->text;
    int at1 = all.Find('@');
    int at2 = at1 >= 0 ? all.Find('@', at1 + 1) : -1;
    if (at1 < 0 || at2 < 0)
        return;
    CString shown = all.Left(at1), face = all.Mid(at1 + 1, at2 - at1 - 1), target = all.Mid(at2 + 1);
    if (shown.IsEmpty())
        return;
    LOGFONTA lf{};
    // The value is in tenths of a point, converted at 96 pixels to 72 points: 90 means 9 points or
    // 12 pixels. The minus sign asks GDI for character height instead of cell height, and the
    // minimum of 1 avoids 0, which would select a default size.
    lf.lfHeight = -std::clamp(ChartPixel(std::isfinite(value) ? value / 10.0 * 96 / 72 : 0), 1, 200);
    lf.lfCharSet = DEFAULT_CHARSET;
    // Cuts a long face name to the field's size and still ends it with a null.
    lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = m_dc->SelectObject(&font);
    const int p2 = RecordP2(record), p3 = RecordP3(record);
    int x = ChartPixel(m_plotLeft + m_plotWidth * p2 * 10.0 / 1000);
    int y = ChartPixel(m_plotTop + (m_plotHeight - 15) * p3 * 10.0 / 1000);
    CSize size = m_dc->GetTextExtent(shown);
    // The target rectangle is set together with the text, so a plot too low for the row gets
    // neither from this call.
    if (size.cy < m_plotHeight) {
        SetHotTextRect(target, RECT{x, y, x + size.cx, y + size.cy});
        m_dc->TextOut(x, y, shown);
    }
    m_dc->SelectObject(old);
}

// The order matters: the wick runs over the full range, the filled body then covers its middle
// part, and the outline comes last.
void CChartPainter::DrawCandle(bool rising, int x, int highY, int lowY, const RECT& body, CPen* risePen,
                               CBrush* riseBrush, CPen* fallPen, CBrush* fallBrush)
{
    ScopedPen pen(BarBatch(), m_dc.get(), rising ? risePen : fallPen);
    DrawLine(x, highY, x, lowY);
    // Starts one pixel inside the left and top edges. The fill leaves out right and bottom, so a
    // body from 10 to 14 is filled from 11 to 13, and a flat or very thin one is not filled.
    RECT inner{body.left + 1, body.top + 1, body.right, body.bottom};
    if (inner.right > inner.left && inner.bottom > inner.top)
        m_dc->FillRectWithBrush(&inner, rising ? riseBrush : fallBrush);
    DrawRectLines(body.left, body.top, body.right, body.bottom);
}

void CChartPainter::DrawCloseLine(BarContext& context, bool rising, int x, const RECT& body, CPen* risePen,
                                  CPen* fallPen)
{
    // The close is the body's upper end in a rising bar and its lower end in a falling one.
    int y = rising ? body.top : body.bottom;
    // Both fields at -1 mean that no bar has come before. The first bar just records its close,
    // because a line needs two points.
    if (context.closeX == -1 && context.closeY == -1) {
        context.closeX = x;
        context.closeY = y;
        m_dc->MoveTo(x, y);
        return;
    }
    // Of several bars on the same x, the first one's close stays the starting point for the next
    // line.
    if (x == context.closeX)
        return;
    ScopedPen pen(BarBatch(), m_dc.get(), rising ? risePen : fallPen);
    // Starts from the stored point rather than the DC's position, which icons and signals drawn
    // between two bars may have moved.
    m_dc->MoveTo(context.closeX, context.closeY);
    m_dc->LineTo(x, y);
    context.closeX = x;
    context.closeY = y;
}

void CChartPainter::DrawOhlcBar(bool rising, int x, int highY, int lowY, const RECT& body, CPen* risePen,
                                CPen* fallPen)
{
    ScopedPen pen(BarBatch(), m_dc.get(), rising ? risePen : fallPen);
    DrawLine(x, highY, x, lowY);
    // The open is the tick on the left and the close the one on the right. A rising bar opens at
    // the body's bottom and closes at its top; a falling one is the reverse.
    if (rising) {
        DrawLine(x, body.top, body.right, body.top);
        DrawLine(body.left, body.bottom, x, body.bottom);
    } else {
        DrawLine(body.left, body.top, x, body.top);
        DrawLine(x, body.bottom, body.right, body.bottom);
    }
}

// Each bar depends on the tower the context carries over: its direction (-1 none yet, 1 up, 0
// down) and its top and bottom. Bars must therefore be passed once each and in order.
void CChartPainter::DrawTowerBar(BarContext& context, bool rising, const RECT& body, CPen* risePen, CPen* fallPen)
{
    if (context.towerDirection == -1) {
        context.towerDirection = rising ? 1 : 0;
        context.towerTop = body.top;
        context.towerBottom = body.bottom;
        ScopedPen pen(BarBatch(), m_dc.get(), rising ? risePen : fallPen);
        DrawRectLines(body.left, body.top, body.right, body.bottom);
        return;
    }
    const bool up = context.towerDirection == 1;
    CPen* oldPen = up ? risePen : fallPen;
    CPen* newPen = up ? fallPen : risePen;
    // A bar in the tower's direction is drawn whole, and its body replaces the stored range.
    if (rising == up) {
        ScopedPen pen(BarBatch(), m_dc.get(), oldPen);
        DrawRectLines(body.left, body.top, body.right, body.bottom);
        context.towerTop = body.top;
        context.towerBottom = body.bottom;
        return;
    }
    // A counter move: the close is the body's top when rising, its bottom when falling.
    int close = rising ? body.top : body.bottom;
    // A counter move that closes within the stored range only shortens the tower and keeps its pen
    // and direction. For an upward tower from 100 to 140, a falling close at 120 leaves 100 to
    // 120.
    if (close >= context.towerTop && close <= context.towerBottom) {
        int farEdge = up ? context.towerTop : context.towerBottom;
        ScopedPen pen(BarBatch(), m_dc.get(), oldPen);
        int t = std::min(close, farEdge), b = std::max(close, farEdge);
        DrawRectLines(body.left, t, body.right, b);
        context.towerTop = t;
        context.towerBottom = b;
        return;
    }
    {
        // The close broke out of the range, so this column shows the old range in the old pen and
        // the part beyond it in the new one. With 100 to 140 and a close at 150, the new part is
        // 140 to 150.
        ScopedPen pen(BarBatch(), m_dc.get(), oldPen);
        DrawRectLines(body.left, context.towerTop, body.right, context.towerBottom);
    }
    ScopedPen pen(BarBatch(), m_dc.get(), newPen);
    if (close < context.towerTop) {
        DrawRectLines(body.left, close, body.right, context.towerTop);
        context.towerTop = close;
    } else {
        DrawRectLines(body.left, context.towerBottom, body.right, close);
        context.towerBottom = close;
    }
    // The direction turns only here, after a breakout; the stored range then covers both parts.
    context.towerDirection = rising ? 1 : 0;
}

void CChartPainter::DrawCompressedBar(const BarContext& context, const BarMarks& bar, bool rising, int x, int highY,
                                      int lowY, const RECT& body, CPen* risePen, CPen* fallPen)
{
    int half = 0;
    // The width follows the bar's share of the total volume: 20 of 1000 in a plot 500 wide gives
    // 10 pixels, 5 on each side. Without a total or a finite volume the body shrinks to a line.
    if (context.volumeTotal > 0 && std::isfinite(bar.volume))
        half = ChartPixel(bar.volume * m_plotWidth / context.volumeTotal * 0.5);
    ScopedPen pen(BarBatch(), m_dc.get(), rising ? risePen : fallPen);
    // The wick is drawn in two pieces because the body is only an outline and would not hide a
    // line running through it.
    DrawLine(x, highY, x, body.top);
    DrawLine(x, body.bottom, x, lowY);
    DrawRectLines(x - half, body.top, x + half, body.bottom);
}

void CChartPainter::DrawCircleCrossBar(bool rising, int x, int highY, int lowY, const RECT& body, CPen* risePen,
                                       CPen* fallPen)
{
    ScopedPen pen(BarBatch(), m_dc.get(), rising ? risePen : fallPen);
    int w = body.right - body.left;
    // Below two pixels there is no room for a symbol, so a plain stick is drawn. This also keeps
    // the division below away from zero.
    if (w < 2) {
        DrawLine(x, highY, x, lowY);
        return;
    }
    // One symbol per body width over the price range, plus one for the remainder: 50 pixels at
    // width 8 give 6 + 1 = 7. The upper limit bounds the loop.
    int count = std::min(std::abs(lowY - highY) / w + 1, 4096);
    // The hollow stock brush keeps the circles open. Stock objects need no deletion, but the
    // previous brush has to be selected again.
    HGDIOBJ oldBrush = ::SelectObject(m_dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    for (int i = 0; i < count; ++i) {
        int y = highY + w / 2 + i * w;
        if (rising)
            DrawCross(POINT{x, y}, w / 2);
        else
            m_dc->Ellipse(x - w / 2, y - w / 2, x - w / 2 + w, y - w / 2 + w);
    }
    ::SelectObject(m_dc->GetSafeHdc(), oldBrush);
}

void CChartPainter::DrawBarInStyle(BarContext& context, const BarMarks& bar, bool rising, int x, int highY, int lowY,
                                   const RECT& body, CPen* risePen, CBrush* riseBrush, CPen* fallPen,
                                   CBrush* fallBrush)
{
    // The close line and the tower change the context from bar to bar, so calling this twice for
    // one bar would carry it forward twice. Styles not listed get circles and crosses.
    switch (context.barStyle) {
    case kBarCandle: DrawCandle(rising, x, highY, lowY, body, risePen, riseBrush, fallPen, fallBrush); break;
    case kBarCloseLine: DrawCloseLine(context, rising, x, body, risePen, fallPen); break;
    case kBarOhlc: DrawOhlcBar(rising, x, highY, lowY, body, risePen, fallPen); break;
    case kBarTower: DrawTowerBar(context, rising, body, risePen, fallPen); break;
    case kBarCompressed: DrawCompressedBar(context, bar, rising, x, highY, lowY, body, risePen, fallPen); break;
    default: DrawCircleCrossBar(rising, x, highY, lowY, body, risePen, fallPen); break;
    }
}

// Draws one price bar together with the owner's signals for it. Signal series may add icons and
// texts or recolour the bar, so the plain bar is drawn only after all of them have been examined.
void CChartPainter::DrawBar(BarContext& context, const BarMarks& bar, int barIndex, int x, int highY, int lowY,
                            const RECT& body, bool rising, CPen* risePen, CBrush* riseBrush, CPen* fallPen,
                            CBrush* fallBrush)
{
    if (m_dc == nullptr)
        return;
    bool anyColours = false, coloured = false;
    const int seriesCount = m_owner != nullptr ? m_owner->GetSignalSeriesCount() : 0;
    for (int s = 0; s < seriesCount; ++s) {
        const ChartSignalSeries* series = m_owner->GetSignalSeries(s);
        if (series == nullptr || !series->shown || series->hidden || !series->hasSignals || series->lines == nullptr)
            continue;
        // Set even when the series has no signal on this bar, because it also changes how bars
        // without a signal look.
        if (series->flags & 8)
            anyColours = true;
        for (int l = 0; l < series->lineCount; ++l) {
            const ChartSignalLine& line = series->lines[l];
            // A value of zero means no signal at this bar, and an index outside the line's values
            // is treated the same way.
            if (line.values == nullptr || barIndex < 0 || barIndex >= line.count || line.values[barIndex].value == 0)
                continue;
            if (series->flags & 2)
                DrawIcon(22, x - 1, lowY + 1, (series->flags & 0x20000000) ? 3 : 1);
            if (series->flags & 4) {
                CFont font;
                font.CreateFontIndirect(&SetFontHeight(12));
                CFont* oldFont = m_dc->SelectObject(&font);
                COLORREF oldText = m_dc->SetTextColor(line.colour != nullptr ? line.colour->color : 0);
                int style = (series->markWord & 0x80000000u) ? 3 : 1;
                // The name is compared without regard to case. An exit is marked above the high,
                // any other signal below the low.
                if (lstrcmpiA(line.name != nullptr ? line.name : "", "EXITLONG") == 0) {
                    m_dc->TextOut(x - 7, highY - 34, CString("卖"));
                    DrawIcon(84, x - 9, highY - 17, style);
                } else {
                    m_dc->TextOut(x - 6, lowY + 17, CString("买"));
                    DrawIcon(24, x - 6, lowY + 2, style);
                }
                m_dc->SetTextColor(oldText);
                m_dc->SelectObject(oldFont);
            }
            // The first matching line colours the bar; later ones leave it alone, so the bar is
            // not painted over or counted twice in the context.
            if ((series->flags & 8) && !coloured) {
                CPen pen;
                pen.Attach(CreateColorItemPen(line.colour));
                CBrush brush(line.colour != nullptr ? line.colour->color : 0);
                DrawBarInStyle(context, bar, rising, x, highY, lowY, body, &pen, &brush, &pen, &brush);
                coloured = true;
            }
        }
    }
    // Without a colouring series the bar keeps its usual pens. If there is one but it has no
    // signal here, the fall pen is used for both directions.
    if (!anyColours)
        DrawBarInStyle(context, bar, rising, x, highY, lowY, body, risePen, riseBrush, fallPen, fallBrush);
    else if (!coloured)
        DrawBarInStyle(context, bar, rising, x, highY, lowY, body, fallPen, riseBrush, fallPen, fallBrush);
    if (context.valid)
        DrawBarMarks(bar, x, highY);
}

void CChartPainter::DrawBarMarks(const BarMarks& bar, int x, int y)
{
    // This mark stays at the top of the plot, while the others stack above y, which DrawBar passes
    // as the bar's high.
    if (bar.first & 1)
        DrawIcon(56, x - 8, m_plotTop + 1, 1);
    if (bar.second & 1)
        DrawIcon(22, x - 4, y - 17, 1);
    if (bar.second & 4)
        DrawIcon(42, x - 8, y - 33, 1);
    if (bar.first & 0x80) {
        uint32_t flags = GetPublicData()->m_displayFlags[0];
        // If both display bits are set, the first one wins. The icon after them is drawn in either
        // case.
        if (flags & 0x80000)
            DrawIcon(97, x + 3, y - 16, 1);
        else if (flags & 0x40000)
            DrawIcon(98, x - 18, y - 16, 1);
        DrawIcon(11, x - 8, y - 17, 1);
    }
}

// Labels a price at its point with a cross, a connecting line and the number, placed so that the
// text stays within the plot.
void CChartPainter::DrawHighLowMarks(int x, int y, double value, bool high)
{
    (void)high;
    if (m_dc == nullptr || (m_owner != nullptr && (m_owner->GetFigureStyle() & 0x40000)) || !std::isfinite(value))
        return;
    CFont font;
    font.CreateFontIndirect(&SetFontHeight(12));
    CFont* oldFont = m_dc->SelectObject(&font);
    const ColorItem* background = m_colours[0];
    // Flipping all colour bits gives a label that contrasts with a black or white background:
    // 0x000000 becomes 0xFFFFFF.
    COLORREF inverse = background->color ^ 0xFFFFFF;
    COLORREF oldText = m_dc->SetTextColor(BlackAndWhiteText() ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : inverse);
    // Works on a copy, so the painter's own background item keeps its colour.
    ColorItem penItem = *background;
    penItem.color = inverse;
    CPen pen;
    pen.Attach(CreateColorItemPen(&penItem));
    ScopedPen penScope(m_dc.get(), &pen);
    CString text;
    // A divisor of 0 means that the value is shown unscaled.
    double shown = m_divisor != 0 ? value / m_divisor : value;
    text.Format("%.*f", std::clamp(m_decimals, 0, 10), shown);
    CSize size = m_dc->GetTextExtent(text);
    int row = y;
    // Near an edge the row moves to half a text height inside it. With a top of 20, a height of 12
    // and y = 25, the distance 5 is too small and the row becomes 26.
    if (y - m_plotTop < size.cy)
        row = m_plotTop + size.cy / 2;
    else if (m_plotBottom - y < size.cy)
        row = m_plotBottom - size.cy / 2;
    int textX = x + 5, lineEnd = x + 5;
    // If the text doesn't fit on the right, it goes to the left of the line's new end. With a
    // right edge of 500, a width of 40 and x = 470, the line ends at 460 and the text starts at
    // 420.
    if (textX + size.cx > m_plotRight) {
        lineEnd = m_plotRight - size.cx;
        textX = lineEnd - size.cx;
    }
    DrawLine(x, y, lineEnd, row);
    DrawMarker(x, y, 1, 2, CString());
    // The background has to be filled before the text is written, or it would cover it.
    if (BlackAndWhiteText())
        m_dc->FillSolidRect(textX, row - size.cy / 2, size.cx, size.cy, MemberColour(kHighlightId));
    int h = m_alignH, v = m_alignV;
    SetTextAlign(0, 4);
    DrawTextAt(textX, row, 0, text, 0);
    SetTextAlign(h, v);
    m_dc->SetTextColor(oldText);
    m_dc->SelectObject(oldFont);
}

// Lets a run of bars share the selected pen. A second call inside a batch does nothing, so the pen
// saved first is not overwritten by one of the bars' pens.
void CChartPainter::BeginBarBatch()
{
    if (m_dc == nullptr || m_barBatch)
        return;
    m_barBatch = true;
    // With no pen remembered, the first bar's pen is selected in any case.
    m_batchPen = nullptr;
    m_batchSaved = ::GetCurrentObject(m_dc->GetSafeHdc(), OBJ_PEN);
}

// Must follow the last bar while m_dc is still the DC the batch began with, because the saved pen
// belongs to it. Without an open batch the call has no effect.
void CChartPainter::EndBarBatch()
{
    if (!m_barBatch)
        return;
    if (m_dc != nullptr)
        ::SelectObject(m_dc->GetSafeHdc(), m_batchSaved);
    m_barBatch = false;
    // Forgetting both pens stops the next batch from comparing with or restoring one from this
    // run.
    m_batchPen = nullptr;
    m_batchSaved = nullptr;
}
