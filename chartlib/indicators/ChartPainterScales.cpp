// The value scales beside the plot in the minute and the K-line style, the unit multiplier of
// wide labels, the bottom axis and the scale value at a cursor row.
#include <algorithm>
#include <cmath>
#include <functional>
#include "chartlib/indicators/ChartPainter.h"
#include "chartlib/indicators/ChartPainterOwner.h"
#include "chartlib/indicators/ChartValues.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PrintColorDC.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"

namespace {

// Lays out ticks and labels for the plot's scales and turns a cursor row back into a value text.
// The vertical scales first pass CanDrawVerticalScale, then draw inside WithScaleText, which
// selects font and alignment and puts the old ones back. Labels too wide for their room are
// shortened by a power of ten from GetUnitMultiplier. AddScaleLabel and DrawUnitText both draw a
// text and store it in m_scaleLabels. m_levels is shared: the left scale fills and empties it for
// its fractions, while the right scale reads it as values.
constexpr int16_t kRiseColourId = 9;
constexpr int16_t kFallColourId = 10;
constexpr int16_t kLevelColourId = 11;
constexpr int16_t kBackgroundColourId = 4;
constexpr int kMaxScaleDecimals = 10;
constexpr int kMaxUnitPower = 18;

// Tags the stored labels. kSideUnit marks a multiplier text, whichever side it was drawn on.
enum ScaleSide : int { kSideLeft = 0, kSideRight = 1, kSideBottom = 2, kSideUnit = 3 };

// Fractions of the plot height, counted from the top.
constexpr double kGoldenFractions[] = {0.191, 0.382, 0.5, 0.618, 0.809};
constexpr double kQuarterFractions[] = {0.25, 0.5, 0.75};

}  // namespace

double RaiseToPower(double base, int power)
{
    if (power < 0)
        return 1.0 / RaiseToPower(base, -power);
    double result = 1.0;
    // Squares the base once per bit of power and multiplies in the squares whose bit is set. For
    // power 5, binary 101, the result is base times base to the fourth.
    while (power > 0) {
        if (power & 1)
            result *= base;
        base *= base;
        power >>= 1;
    }
    return result;
}

COLORREF GetMemberColour(int16_t id)
{
    const ColorItem* item = GetPublicData()->GetColorMember(id);
    return item != nullptr ? item->color : RGB(255, 255, 255);
}

// The caller owns the font and must select the returned object back before the font is destroyed.
HGDIOBJ CChartPainter::SelectKindFont(int kind, CFont& font)
{
    font.CreateFontIndirect(&SetFontHeight(kind));
    return ::SelectObject(m_dc->GetSafeHdc(), font.m_hObject);
}

CString CChartPainter::FormatScaleValue(int decimals, double value)
{
    // The decimals come from settings and formulas.
    CString format;
    // Builds the format at run time: 2 decimals give "%.2f". The clamp keeps a stray setting from
    // producing a malformed or huge format.
    format.Format("%%.%df", std::clamp(decimals, 0, kMaxScaleDecimals));
    CString out;
    out.Format(format, value);
    if (out.GetLength() > 0 && out[out.GetLength() - 1] == '.')
        out = out.Left(out.GetLength() - 1);
    return out;
}

CString CChartPainter::GetUnitText(double multiplier)
{
    static const struct {
        long long multiplier;
        const char* text;
    } kUnits[] = {{10, "x10"},         {100, "x百"},          {1000, "x千"},
                  {10000, "x万"},      {100000, "x10万"},     {1000000, "x百万"},
                  {10000000, "x仟万"}, {100000000, "x亿"},    {1000000000, "x10亿"}};
    // Exact comparison works because these powers of ten are whole numbers a double holds exactly.
    // A multiplier that is not in the table, such as 1 or 10 to the 10th, reads "越界" (out of
    // range).
    for (const auto& unit : kUnits)
        if (multiplier == static_cast<double>(unit.multiplier))
            return unit.text;
    return "越界";
}

int CChartPainter::MeasureTopLabel(CDC* dc, int* length)
{
    if (length != nullptr)
        *length = 0;
    if (dc == nullptr)
        return 0;
    const double top = m_divisor != 0 ? m_max / m_divisor : m_max;
    const CString label = FormatScaleValue(m_decimals, top);
    CFont font;
    font.CreateFontIndirect(&SetFontHeight(6));
    HGDIOBJ old = ::SelectObject(dc->GetSafeHdc(), font.m_hObject);
    SIZE size{};
    ::GetTextExtentPoint32A(dc->GetSafeHdc(), label, label.GetLength(), &size);
    ::SelectObject(dc->GetSafeHdc(), old);
    if (length != nullptr)
        *length = label.GetLength();
    return size.cx;
}

// The power of ten that labels must be divided by to fit into room pixels, or 1 when they fit
// already.
double CChartPainter::GetUnitMultiplier(CDC* dc, int room)
{
    if (m_owner == nullptr || m_owner->IsModeBit1Set())
        return 1;
    int length = 0;
    const int width = MeasureTopLabel(dc, &length);
    if (length < 1)
        return 1;
    const int overflow = width - room;
    const int average = width / length;
    if (overflow <= 0 || average <= 0)
        return 1;
    // Overflow divided by the average character width, rounded up, is the number of digits to
    // drop. A 10-character label 60 pixels wide in a room of 45 overflows by 15 at 6 per
    // character: 3 digits, so the multiplier is 1000.
    const int power = std::min((overflow + average - 1) / average, kMaxUnitPower);
    return RaiseToPower(10, power);
}

// Decides between plain values and distances from m_base; KLineLabel and the choice of multiplier
// must agree on it.
bool CChartPainter::ScaleShowsValues() const
{
    return (m_flags & kPainterValueScale) != 0 || !OwnsFirstSeries();
}

// Draws with whatever font and alignment are selected, so the caller sets both beforehand.
void CChartPainter::AddScaleLabel(int side, int x, int y, const CString& text, COLORREF colour)
{
    COLORREF old = m_dc->SetTextColor(colour);
    DrawTextAt(x, y, 0, text, 0);
    m_dc->SetTextColor(old);
    m_scaleLabels.push_back(ScaleLabel{side, POINT{x, y}, text, colour});
}

void CChartPainter::DrawUnitText(int x, int y, double multiplier)
{
    CFont font;
    HGDIOBJ old = SelectKindFont(10, font);
    // The inverse of the background keeps the text readable on black or white. The mask clears the
    // top byte, which the complement would otherwise set.
    const COLORREF inverse = ~GetMemberColour(kBackgroundColourId) & 0xFFFFFF;
    const CString text = GetUnitText(multiplier);
    COLORREF oldColour = m_dc->SetTextColor(inverse);
    DrawTextAt(x, y, 0, text, 2);
    m_dc->SetTextColor(oldColour);
    ::SelectObject(m_dc->GetSafeHdc(), old);
    m_scaleLabels.push_back(ScaleLabel{kSideUnit, POINT{x, y}, text, inverse});
}

COLORREF CChartPainter::PlaceColour(int majorIndex) const
{
    // Goes by row position, not by value; row 0 is the top. With 4 units, rows 0 and 1 get the
    // rise colour, row 2 the level colour, rows 3 and 4 the fall colour.
    const int middle = m_yUnits / 2;
    return GetMemberColour(majorIndex < middle ? kRiseColourId : majorIndex > middle ? kFallColourId : kLevelColourId);
}

COLORREF CChartPainter::SignColour(double difference) const
{
    return GetMemberColour(difference < 0 ? kFallColourId : difference > 0 ? kRiseColourId : kLevelColourId);
}

// The rows of a vertical scale: ticks, and the labels of the major rows in the side's style.
// Style 0 the K-line left scale, 1 the K-line right scale, 2 the minute left scale, 3 the
// minute right scale.
void CChartPainter::DrawLinearScale(int style, double multiplier)
{
    const bool right = style == 1 || style == 3;
    const int gap = right ? m_tickGaps[2] : m_tickGaps[0];
    const int minorLength = style == 3 ? 2 : 1;
    const int labelX = style == 1 ? m_subArea.right - 2 : right ? m_plotRight + m_tickGaps[2] : m_plotLeft - m_tickGaps[0];
    // The lowest row that is a multiple of m_ticksPerY: 20 when there are 23 rows and 5 ticks per
    // unit.
    const int lastMajor = m_yPixels - m_yPixels % m_ticksPerY;
    for (int i = 0; i <= m_yPixels; ++i) {
        // Each row is computed from the full height, so rounding does not add up from row to row;
        // the 64-bit product cannot overflow.
        const int y = m_plotTop + static_cast<int>(static_cast<int64_t>(m_plotHeight) * i / m_yPixels);
        const bool major = i % m_ticksPerY == 0;
        const int length = major ? gap : minorLength;
        if (right)
            DrawLine(m_plotRight, y, m_plotRight + length, y);
        else
            DrawLine(m_plotLeft - length, y, m_plotLeft, y);
        if (!major)
            continue;
        if (i == 0 && !(m_flags & kPainterTopLabel))
            continue;
        // Without the bottom label flag, the unit text takes that label's place, and only when
        // labels were really divided. The tick itself is already drawn.
        if (i == lastMajor && !(m_flags & kPainterBottomLabel)) {
            if (multiplier != 1)
                DrawUnitText(right ? m_subArea.right : labelX,
                             right ? y - (m_tickGaps[3] + 1) : y - 2 * m_tickGaps[3], multiplier);
            continue;
        }
        // Row 0 is m_max and row m_yPixels is m_min: from 12 down to 10 in 20 rows, row 5 is 11.5.
        const double v = m_max - i * (m_max - m_min) / m_yPixels;
        CString text;
        COLORREF colour;
        if (style >= 2) {
            const bool percent = style == 3 && !(m_flags & kPainterValueScale);
            text = percent ? PercentText(v) : FormatScaleValue(m_decimals, m_divisor != 0 ? v / m_divisor : v);
            colour = PlaceColour(i / m_ticksPerY);
        } else {
            text = KLineLabel(v, right, multiplier, colour);
        }
        AddScaleLabel(right ? kSideRight : kSideLeft, labelX, y, text, colour);
    }
}

CString CChartPainter::PercentText(double v) const
{
    CString text;
    // The distance has no sign; only the label's colour tells up from down. With a base of 10, 9.5
    // reads "5.00%"; a base of 0 reads "0.00%".
    text.Format("%.2f%%", m_base != 0 ? std::fabs(v - m_base) / m_base * 100 : 0.0);
    return text;
}

// Sets colour on every path, so callers may pass it uninitialised. m_colours[5] is read first and
// must be set even when distances are shown.
CString CChartPainter::KLineLabel(double v, bool right, double multiplier, COLORREF& colour) const
{
    colour = m_colours[5]->color;
    if (ScaleShowsValues())
        return FormatScaleValue(m_decimals, (m_divisor != 0 ? v / m_divisor : v) / multiplier);
    // Distance mode ignores multiplier. With a base of 10, 9.5 reads "-0.50" on the left and
    // "5.00%" on the right, both in the fall colour.
    const double d = v - m_base;
    colour = SignColour(d);
    if (right)
        return PercentText(v);
    CString text;
    text.Format(d < 0 ? "-%.2f" : "%.2f", std::fabs(d));
    return text;
}

int CChartPainter::LogRow(double value)
{
    // The row of a value on the plot, kept inside it as ValueToPoint keeps its points.
    const int y = m_plotBottom - ValueToY(value);
    // The inner max keeps the upper bound from falling below the lower one in a plot under 2
    // pixels tall, which std::clamp does not allow.
    return std::clamp(y, m_plotTop + 1, std::max(m_plotTop + 1, m_plotBottom - 1));
}

namespace {

// The ratio between neighbouring major rows of a logarithmic scale; 0 when there is none.
double LogStep(int type, double min, double max, int units)
{
    // Written as negated comparisons so that NaN is refused too.
    if (!(min > 0) || !(max > 0) || units <= 0)
        return 0;
    // Both branches give the same ratio up to rounding, the units-th root of max / min: from 1 to
    // 100 in 2 units it is 10.
    return type == 4 ? std::pow(10.0, (std::log10(max) - std::log10(min)) / units)
                     : std::exp((std::log(max) - std::log(min)) / units);
}

}  // namespace

void CChartPainter::DrawLogLabels(int x)
{
    const double step = LogStep(m_scaleType, m_min, m_max, m_yUnits);
    if (!(step > 0) || !std::isfinite(step))
        return;
    for (int k = 0; k < m_yUnits; ++k) {
        // Runs upwards from the first row above m_min to m_max itself; m_min gets no row. From 1
        // to 100 in 2 units, k = 0 gives 10 and k = 1 gives 100.
        const double v = m_max / RaiseToPower(step, m_yUnits - k - 1);
        const int y = LogRow(v);
        DrawLine(m_plotLeft - m_tickGaps[0], y, m_plotLeft, y);
        // The top row keeps its tick and loses only its text.
        if (k == m_yUnits - 1 && !(m_flags & kPainterTopLabel))
            continue;
        COLORREF colour;
        const CString text = KLineLabel(v, false, 1, colour);
        AddScaleLabel(kSideLeft, x, y, text, colour);
    }
}

void CChartPainter::DrawFractionLevels(int x)
{
    if (m_scaleType == 7)
        m_levels.insert(m_levels.end(), std::begin(kGoldenFractions), std::end(kGoldenFractions));
    else
        m_levels.insert(m_levels.end(), std::begin(kQuarterFractions), std::end(kQuarterFractions));
    for (double f : m_levels) {
        const int y = ChartPixel(m_plotTop + m_plotHeight * f);
        // Height and value use the same fraction from the top: from 12 down to 8, 0.25 is value
        // 11, a quarter of the way down.
        const double v = m_max - (m_max - m_min) * f;
        DrawLine(m_plotLeft - m_tickGaps[0], y, m_plotLeft, y);
        COLORREF colour;
        const CString text = KLineLabel(v, false, 1, colour);
        AddScaleLabel(kSideLeft, x, y, text, colour);
    }
    // Must be emptied: DrawRightLevelsOrRows would otherwise read these fractions as values and
    // leave out its linear rows.
    m_levels.clear();
}

namespace {

// Nothing can be laid out on a vertical scale without these.
bool CanDrawVerticalScale(const CChartPainter& p)
{
    // The row counts are divisors further on, so zero must not pass. Bounds that are both 0 are
    // taken as no range.
    return p.GetDC() != nullptr && !(p.m_min == 0 && p.m_max == 0) && p.m_yPixels > 0 && p.m_ticksPerY > 0 &&
           p.m_yUnits > 0 && p.m_plotHeight > 0;
}

}  // namespace

// The local font stays selected while draw runs and is deselected before it goes out of scope. A
// draw that selects another font must put this one back, as DrawUnitText does.
void CChartPainter::WithScaleText(int fontKind, int alignH, const std::function<void()>& draw)
{
    CFont font;
    HGDIOBJ old = SelectKindFont(fontKind, font);
    const int h = m_alignH, v = m_alignV;
    SetTextAlign(alignH, 4);
    draw();
    SetTextAlign(h, v);
    ::SelectObject(m_dc->GetSafeHdc(), old);
}

void CChartPainter::DrawLeftScale()
{
    if (CanDrawVerticalScale(*this))
        WithScaleText(6, 2, [this] { DrawLinearScale(2, 1); });
}

void CChartPainter::DrawRightScale()
{
    // The rows are spaced evenly in value, so other scale types get no minute scale on this side.
    if (CanDrawVerticalScale(*this) && (m_scaleType == 0 || m_scaleType == 1))
        WithScaleText(9, 0, [this] { DrawLinearScale(3, 1); });
}

void CChartPainter::DrawMainLeftScale()
{
    if (!CanDrawVerticalScale(*this))
        return;
    // Distances are never divided by a unit, so the multiplier is 1 for them. Only the linear rows
    // use it; logarithmic and fraction labels are written undivided.
    const double multiplier = ScaleShowsValues() ? GetUnitMultiplier(m_dc.get(), m_blocks[0].extent) : 1;
    WithScaleText(5, 2, [&] {
        const int x = m_plotLeft - m_tickGaps[0];
        if (m_scaleType == 4 || m_scaleType == 5)
            DrawLogLabels(x);
        else if (m_scaleType == 7 || m_scaleType == 8)
            DrawFractionLevels(x);
        else
            DrawLinearScale(0, multiplier);
    });
}

void CChartPainter::DrawMainRightScale()
{
    if (!CanDrawVerticalScale(*this))
        return;
    WithScaleText(5, 2, [this] { DrawRightLevelsOrRows(); });
}

void CChartPainter::DrawRightLevelsOrRows()
{
    // Levels set in m_levels replace the evenly spaced rows altogether. Here they are values, each
    // with a dotted line across the plot.
    if (!m_levels.empty()) {
        for (double level : m_levels) {
            // A level exactly at the lower bound is left out, tick and line included.
            if (level == m_min)
                continue;
            const int y = m_plotBottom - ValueToY(level);
            if (y < m_plotTop || y > m_plotBottom)
                continue;
            DrawLine(m_plotRight + m_tickGaps[2], y, m_plotRight, y);
            AddScaleLabel(kSideRight, m_subArea.right, y,
                          FormatScaleValue(m_decimals, m_divisor != 0 ? level / m_divisor : level), m_colours[5]->color);
            DrawDottedLine(m_plotLeft, y, m_plotRight, y, 3, m_colours[2]);
        }
    } else {
        const double multiplier = ScaleShowsValues() ? GetUnitMultiplier(m_dc.get(), m_marginRight) : 1;
        DrawLinearScale(1, multiplier);
    }
}

void CChartPainter::DrawXAxis()
{
    if (m_dc == nullptr || m_xPixels <= 0 || m_ticksPerX <= 0 || m_plotWidth <= 0)
        return;
    CFont font;
    HGDIOBJ old = SelectKindFont(4, font);
    const int h = m_alignH, v = m_alignV;
    SetTextAlign(1, 0);
    const int labelY = m_plotBottom + m_tickGaps[3];
    bool labelled = false;
    int previousStart = 0;
    for (int i = 0; i <= m_xPixels; ++i) {
        // The flags drop the first or last position entirely, so it does not count in the overlap
        // test either.
        if ((i == 0 && (m_flags & kPainterNoFirstX)) || (i == m_xPixels && (m_flags & kPainterNoLastX)))
            continue;
        const int x = m_plotLeft + static_cast<int>(static_cast<int64_t>(m_plotWidth) * i / m_xPixels);
        const bool major = i % m_ticksPerX == 0;
        // No ticks at the two ends, where the plot's edges lie.
        if (i > 0 && i < m_xPixels)
            DrawLine(x, m_plotBottom, x, m_plotBottom + (major ? m_tickGaps[3] : 2));
        if (!major)
            continue;
        CString text;
        if (m_flags & kPainterTimeAxis) {
            // On a time axis m_hDivisor is the step between major ticks, not a divisor: with 4
            // ticks per unit and a step of 30, i = 8 asks for position 60. A position without a
            // time text gets no label.
            if (!GetAxisTimeText(static_cast<double>(i / m_ticksPerX) * m_hDivisor, text, i == m_xPixels))
                continue;
        } else {
            const double value = m_hMin + i * (m_hMax - m_hMin) / m_xPixels;
            text = FormatScaleValue(m_hDecimals, m_hDivisor != 0 ? value / m_hDivisor : value);
        }
        SIZE size{};
        ::GetTextExtentPoint32A(m_dc->GetSafeHdc(), text, text.GetLength(), &size);
        if (size.cx <= 0)
            continue;
        const int start = x - size.cx / 2;
        // Skips a label that would run into the last one drawn, judged by the new label's own
        // width. If that one started at 80, a label 30 wide starting at 105 is dropped, as 25 is
        // less than 31. Skipped labels do not move previousStart.
        if (labelled && start - previousStart < size.cx + 1)
            continue;
        labelled = true;
        previousStart = start;
        AddScaleLabel(kSideBottom, x, labelY, text, m_dc->GetTextColor());
    }
    SetTextAlign(h, v);
    ::SelectObject(m_dc->GetSafeHdc(), old);
}

// Returns 1 with the text, or 0 with out empty. A divisor of 0 is refused here, while the label
// code treats it as no division.
int CChartPainter::GetValueTextAt(CString& out, POINT pt)
{
    out.Empty();
    if (m_plotHeight <= 0 || m_divisor == 0 || pt.y > m_plotBottom)
        return 0;
    double multiplier = 1;
    const int room = (m_flags & kPainterLeftScale) ? m_marginLeft : m_marginRight;
    if (m_dc != nullptr) {
        multiplier = GetUnitMultiplier(m_dc.get(), room);
    } else {
        // Without a device context a memory one is made just to measure text. It does not depend
        // on the screen context, which can be released at once.
        HDC screen = ::GetDC(nullptr);
        CDC dc;
        dc.Attach(::CreateCompatibleDC(screen));
        ::ReleaseDC(nullptr, screen);
        multiplier = GetUnitMultiplier(&dc, room);
        ::DeleteDC(dc.Detach());
    }
    const double rows = static_cast<double>(pt.y) - m_plotTop;
    double value;
    if (m_scaleType == 4) {
        if (!(m_min > 0) || !(m_max > 0))
            return 0;
        // The inverse of the logarithmic layout: step is the value ratio of one pixel row. From 1
        // to 100 over 200 rows, row 100 gives 10.
        const double step = std::pow(10.0, (std::log10(m_max) - std::log10(m_min)) / m_plotHeight);
        value = m_max / std::pow(step, rows);
    } else {
        value = m_max - rows * (m_max - m_min) / m_plotHeight;
    }
    // A small tolerance, so that the plot's own edges give their values.
    const double slack = std::fabs(m_max - m_min) * 1e-9;
    // Also turns away a cursor above the plot, whose value lies beyond m_max; rows below the plot
    // were refused at the start.
    if (!std::isfinite(value) || value < m_min - slack || value > m_max + slack)
        return 0;
    out = FormatScaleValue(m_decimals, value / m_divisor / multiplier);
    return 1;
}
