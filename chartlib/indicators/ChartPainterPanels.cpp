// The panel kinds of the formula drawing records: a row histogram, rays, a background
// gradient and the big and small order panel.
#include <algorithm>
#include <cmath>
#include "chartlib/indicators/ChartPainter.h"
#include "chartlib/indicators/ChartValues.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PrintColorDC.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/IndicatorLine.h"
#include "platform/classlib/Brush.h"

namespace {

// Draws the records of a formula line that fill plot space instead of marking a single bar.
// DrawOutputPanel settles which record governs, answers 0 for a kind it does not handle or a
// record of the wrong shape, and answers 1 once it has taken charge, even if nothing gets painted.
// The kind is read from flags[0]; the numbers come from tags and elements, for some kinds those of
// the line's last element. DrawOrderPanel does no checks of its own and relies on those made
// before the call.
constexpr int16_t kPanelBackgroundId = 4;

// Null for a missing or empty line, and also when the last element carries no attachment.
const CalcAttachment* LastRecord(const IndicatorLine* line)
{
    if (line == nullptr || line->elements == nullptr || line->count <= 0)
        return nullptr;
    return line->elements[line->count - 1].attachment;
}

int Kind(const CalcAttachment* r) { return r->flags[0]; }
double Value(const CalcAttachment* r, int i) { return r->elements[i].value; }
// Both 32-bit integer limits, infinities and NaN count as no value: DrawOutputPanel then paints
// nothing but still returns 1.
bool IsMarker(double v) { return v == 2147483647.0 || v == -2147483648.0 || !std::isfinite(v); }

// A row from a double, kept within reach of any pixel arithmetic.
int ClampedRow(double y) { return ChartPixel(std::clamp(y, -1.0e7, 1.0e7)); }

COLORREF ValueColour(double v)
{
    // The range is tested before the cast, because converting a negative or oversized double to an
    // unsigned type is undefined. Values outside it turn black; 255.0 gives pure red, as red is a
    // COLORREF's low byte.
    if (!std::isfinite(v) || v < 0 || v > 0xFFFFFF)
        return 0;
    return static_cast<COLORREF>(v);
}

}  // namespace

int CChartPainter::DrawOutputPanel(const IndicatorLine* line, const ColorItem* colour, POINT, POINT second,
                                   double value, const CalcAttachment* record, int barIndex)
{
    const CalcAttachment* last = LastRecord(line);
    if (record == nullptr)
        record = last;
    if (record == nullptr)
        return 0;
    const int kind = Kind(record);
    if (kind != 9 && kind != 10 && kind != 13 && kind != 14 && kind != 18 && kind != 20)
        return 0;
    // Kinds 14 and 18 are painted once, at the last bar; at earlier bars the answer is 0.
    const bool lastBar = line != nullptr && barIndex == line->count - 1;
    if (kind == 14 && (!lastBar || record->elements == nullptr || record->count != 3))
        return 0;
    if (kind == 18 && (!lastBar || record->elements == nullptr || record->count != 6))
        return 0;
    // These kinds take only their kind number from record. Maximum, slope and rows are read from
    // last, so it must exist.
    if ((kind == 9 || kind == 10 || kind == 20) && last == nullptr)
        return 0;
    if (m_dc == nullptr || IsMarker(value) || line == nullptr || line->elements == nullptr)
        return 1;
    CBrush brush(colour != nullptr ? colour->color : RGB(255, 255, 255));
    // The brush lives on the stack and must leave the device context before it is destroyed. That
    // is why the cases below use break, not return: each path reaches the SelectObject at the end.
    CBrush* oldBrush = SelectBrush(&brush);
    switch (kind) {
    case 9: {
        const double max = last->tag;
        if (last->elements == nullptr || max == 0 || !std::isfinite(max))
            break;
        const double third = m_plotWidth / 3;
        for (int w = 0; w < last->count && w < m_plotHeight; ++w) {
            const double v = Value(last, w);
            if (!std::isfinite(v))
                continue;
            const int y = m_plotTop + w;
            if (last->flags[1] != 0)
                DrawLine(ChartPixel(m_plotRight - v / max * third), y, m_plotRight, y);
            else
                DrawLine(ChartPixel(m_plotLeft + v / max * third), y, m_plotLeft, y);
        }
        break;
    }
    case 10:
    case 20: {
        // The only difference between kinds 20 and 10. The new horizontal alignment stays set
        // after the call.
        if (kind == 20)
            SetTextAlign(1, m_alignV);
        const POINT start{second.x, second.y};
        POINT end{m_plotRight, second.y};
        // The slope in rows per column; rows grow downwards, so a positive slope falls. A slope of
        // 0 or NaN leaves a level line to the right edge.
        const double s = last->tag;
        if (s != 0 && !std::isnan(s)) {
            auto rowAt = [&](int x) { return ClampedRow(start.y + (static_cast<double>(x) - start.x) * s); };
            end.y = rowAt(end.x);
            // Walks the end back column by column until its row is inside the plot. From (100, 50)
            // with slope 2, right edge 300 and bottom 250, the end starts at row 450 and stops at
            // column 200, row 250.
            while (end.x > start.x && ((s > 0 && end.y > m_plotBottom) || (s < 0 && end.y < m_plotTop))) {
                --end.x;
                end.y = rowAt(end.x);
            }
        }
        DrawLine(start.x, start.y, end.x, end.y);
        break;
    }
    // Accepted but paints nothing, so the caller still gets 1.
    case 13:
        break;
    case 14: {
        const double direction = Value(record, 2);
        if (direction != 0 && direction != 1)
            break;
        // One colour travels as a float. That loses nothing, since a float holds whole numbers up
        // to 0xFFFFFF exactly.
        GetPublicData()->DrawGradientFill(m_dc.get(), m_plotLeft, m_plotTop, m_plotRight, m_plotBottom,
                                          static_cast<int>(direction),
                                          static_cast<float>(ValueColour(Value(record, 1))),
                                          ValueColour(Value(record, 0)));
        break;
    }
    case 18:
        DrawOrderPanel(record);
        break;
    default:
        break;
    }
    m_dc->SelectObject(oldBrush);
    return 1;
}

// The six elements are three pairs: small orders, big orders and all orders. Bars with percentages
// are laid out first, then coloured squares with amounts and shares. Needs a device context and
// six elements.
void CChartPainter::DrawOrderPanel(const CalcAttachment* record)
{
    const int L = m_plotLeft, T = m_plotTop, R = m_plotRight, B = m_plotBottom;
    const int hw = (R - L) / 2;
    const ColorItem* back = GetPublicData()->GetColorMember(kPanelBackgroundId);
    RECT fill{L + 1, T + 1, R, B};
    m_dc->FillSolidRect(&fill, back != nullptr ? back->color : 0);
    double v[6], share[6];
    COLORREF c[6];
    double lo = 0, hi = 0;
    for (int i = 0; i < 6; ++i) {
        v[i] = Value(record, i);
        // A non-finite value counts as 0, so it cannot spoil the range or the shares.
        if (!std::isfinite(v[i]))
            v[i] = 0;
        const CalcAttachment* own = record->elements[i].attachment;
        c[i] = own != nullptr ? ValueColour(own->tag) : RGB(255, 255, 255);
        lo = i == 0 ? v[i] : std::min(lo, v[i]);
        hi = i == 0 ? v[i] : std::max(hi, v[i]);
    }
    for (int p = 0; p < 3; ++p) {
        double sum = v[2 * p] + v[2 * p + 1];
        // Avoids dividing by zero: a pair of two zeros gets shares of 0. A pair of 30 and 10 gets
        // 0.75 and 0.25.
        if (sum == 0)
            sum = 1;
        share[2 * p] = v[2 * p] / sum;
        share[2 * p + 1] = v[2 * p + 1] / sum;
    }
    static const char* const kLabels[3] = {"小单", "大单", "全部"};
    static const char* const kRows[3] = {"小 %.f %.f%%", "大 %.f %.f%%", "全 %.f %.f%%"};
    const int oldMode = m_dc->SetBkMode(TRANSPARENT);
    const double range = hi - lo;
    // The distance between bar pairs. With L = 60 and R = 660, hw is 300 and s is 80, so the pairs
    // start at 140, 220 and 300.
    const int s = (hw - L) / 3;
    for (int p = 0; p < 3; ++p) {
        const int firstLeft = L + s * (p + 1);
        for (int k = 0; k < 2; ++k) {
            const int i = 2 * p + k;
            const int left = firstLeft + 12 * k;
            // Heights are measured from the lowest of the six values, not from zero: with values
            // from 10 to 50, a 30 reaches half the plot height. The lowest value gets no bar, nor
            // does any value when all six are equal, though the percentages still appear.
            const int height = range > 0 ? ChartPixel((v[i] - lo) / range * m_plotHeight) : 0;
            const int top = B - height;
            RECT bar{left, top, left + 10, B};
            if (height > 0)
                m_dc->FillSolidRect(&bar, c[i]);
            if (share[i] != 0) {
                CString text;
                text.Format("%.f%%", share[i] * 100);
                m_dc->SetTextColor(c[i]);
                m_dc->TextOut(k == 0 ? left - 23 : left + 10, top, text);
            }
        }
        RECT label{firstLeft - 30, B - 15, firstLeft + 10, B};
        m_dc->SetTextColor(RGB(255, 255, 255));
        m_dc->DrawText(kLabels[p], &label, DT_CENTER | DT_SINGLELINE);
    }
    // With the same L and R as above, step is 165 and the two columns of squares start at 390 and
    // 555.
    const int step = (hw - L + 90) / 2;
    for (int p = 0; p < 3; ++p) {
        const int row = T + 20 + p * ((B - T) / 3);
        for (int k = 0; k < 2; ++k) {
            const int i = 2 * p + k;
            const int x = hw + 90 + step * k;
            RECT square{x, row, x + 10, row + 10};
            m_dc->FillSolidRect(&square, c[i]);
            CString text;
            text.Format(kRows[p], v[i], share[i] * 100);
            RECT box{x + 13, row - 4, x + 13 + step, row + 46};
            m_dc->SetTextColor(c[i]);
            m_dc->DrawText(text, &box, DT_LEFT);
        }
    }
    m_dc->SetBkMode(oldMode);
}
