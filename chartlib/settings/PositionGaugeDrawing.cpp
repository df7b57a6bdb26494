/*
 * Draws a gauge that shows a percentage as a needle over pie sectors, ring sectors or a numbered
 * scale. LoadSettings fills the style, level and help text from an ini file, and DrawGauge then
 * derives the geometry from the bounds and style before any part is painted. The drawing helpers
 * share the dial and inner rectangles and the start angle, and place their points through
 * DialPoint. They cast the context they get back to CPrintColorDC, so they may only be called with
 * the wrapper that DrawGauge makes.
 */
#include "chartlib/settings/PositionGaugeDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/GaugeTextOut.h"
#include "chartlib/settings/PrintColorDC.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SettingsFiles.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/Pen.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

const COLORREF kGaugeSectorColors[6] = {RGB(63, 123, 35),  RGB(62, 101, 46), RGB(233, 141, 40),
                                        RGB(234, 178, 39), RGB(191, 64, 50), RGB(255, 51, 49)};

namespace {

const char kSection[] = "仓位马力表";
const char kHelpMarker[] = "[提示内容]";
const char kNoHelpText[] = "这是什么?";
const char kTitleFace[] = "楷体_GB2312";
const char kValueFace[] = "黑体";
constexpr double kPi = 3.14159265358979323846;
constexpr int kBorderColorId = 21;  // "图形边框线"

// Fills a band that changes colour from top to bottom; an empty band is skipped. GradientFill
// takes 16-bit channels, so each 8-bit channel moves to the high byte: 128 becomes 0x8000.
void GradientBand(HDC hdc, const CRect& r, int top, int bottom, COLORREF from, COLORREF to)
{
    if (r.right <= r.left || bottom <= top)
        return;
    TRIVERTEX v[2] = {};
    v[0] = {r.left, top, static_cast<COLOR16>(GetRValue(from) << 8), static_cast<COLOR16>(GetGValue(from) << 8),
            static_cast<COLOR16>(GetBValue(from) << 8), 0};
    v[1] = {r.right, bottom, static_cast<COLOR16>(GetRValue(to) << 8), static_cast<COLOR16>(GetGValue(to) << 8),
            static_cast<COLOR16>(GetBValue(to) << 8), 0};
    GRADIENT_RECT rect = {0, 1};
    ::GradientFill(hdc, v, 2, &rect, 1, GRADIENT_FILL_RECT_V);
}

// A pen and a brush selected through the printing DC, restored when it goes.
class Selection {
public:
    // A null pen or brush leaves the one already selected in place, and the destructor then has
    // nothing to put back for it.
    Selection(CPrintColorDC& dc, CPen* pen, CBrush* brush) : m_dc(dc)
    {
        if (pen != nullptr)
            m_oldPen = dc.SelectPen(pen);
        if (brush != nullptr)
            m_oldBrush = dc.SelectBrush(brush);
    }
    // Declare a Selection after its pen and brush: locals are destroyed in reverse order, so the
    // old objects are back in the DC before the temporary ones are deleted. GDI does not delete a
    // pen or brush that is still selected.
    ~Selection()
    {
        if (m_oldBrush != nullptr)
            m_dc.SelectBrush(m_oldBrush);
        if (m_oldPen != nullptr)
            m_dc.SelectPen(m_oldPen);
    }
    // A copy would put the old objects back a second time, possibly after a later selection.
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    CPrintColorDC& m_dc;
    CPen* m_oldPen = nullptr;
    CBrush* m_oldBrush = nullptr;
};

}  // namespace

CPositionGaugeDrawing::CPositionGaugeDrawing(const CRect& bounds, int drawType) : m_drawType(drawType), m_bounds(bounds)
{
}

CString CPositionGaugeDrawing::GetSettingsFile() const
{
    if (!m_settingsFile.IsEmpty())
        return m_settingsFile;
    return GetFolderPath(kFolderSetting) + "stockclock.ini";
}

// Whatever the file does not supply keeps its present value, so a reload does not fall back to
// defaults.
void CPositionGaugeDrawing::LoadSettings()
{
    const CString path = GetSettingsFile();
    int drawType = m_drawType;
    if (ReadProfileIntIfExists(kSection, "画图类型", drawType, path))
        m_drawType = drawType;
    CString value;
    if (ReadProfileStringWithFallback(kSection, "仓位", value, path, "")) {
        // strtod stops at the first character that is not part of a number: "45.5%" gives 45.5 and
        // plain text gives 0. Infinity and NaN are turned into 0 here because the clamp below
        // could not bring a NaN into range.
        const double level = std::strtod(value.GetString(), nullptr);
        m_position = std::isfinite(level) ? static_cast<float>(level) : 0.0f;
    }
    m_position = std::clamp(m_position, 0.0f, 100.0f);
    if (!SettingsFileExists(path))
        return;
    const CString help = LoadContextHelpText(path, kHelpMarker);
    // The trimmed copy serves only the comparison with the placeholder; the stored text keeps its
    // line breaks.
    CString trimmed = help;
    trimmed.TrimRight("\r\n");
    if (!trimmed.IsEmpty() && trimmed != kNoHelpText)
        m_helpText = ToGaugeWide(help);
}

// Must run again after the bounds or the style change, since the needle, sectors and texts read
// its results. The dial is a square as wide as the smaller side, centred across and moved 60 down
// to clear the title. Bounds of 300 by 400 at the origin give the dial (10, 70, 290, 350) and the
// inner rectangle (60, 120, 240, 300). The two insets take 120 off the side, so HasDial needs a
// side above 120.
void CPositionGaugeDrawing::ComputeGeometry()
{
    m_startAngle = IsSectorStyle() ? -90.0f : -135.0f;
    const int width = std::max(0, m_bounds.Width());
    const int height = std::max(0, m_bounds.Height());
    const int side = std::min(width, height);
    CRect square(m_bounds.left + (width - side) / 2, m_bounds.top, 0, 0);
    square.right = square.left + side;
    square.bottom = square.top + side;
    square.OffsetRect(0, 60);
    m_dialRect = square;
    m_dialRect.DeflateRect(10, 10);
    m_innerRect = m_dialRect;
    m_innerRect.DeflateRect(50, 50);
    // Six sectors must fill the span from the start angle to its mirror image: 90 / 3 = 30 degrees
    // each over 180, or 135 / 3 = 45 each over 270.
    m_sectorSweep = std::fabs(m_startAngle) / 3.0f;
}

// Sine gives x and cosine gives y because angles start at the top, and the cosine is subtracted
// because y grows downward. With the dial (10, 70, 290, 350) the centre is (150, 210) and the
// radius 140, so angle 0 at 100 percent is (150, 70). A negative percentage lands on the opposite
// side of the centre.
void CPositionGaugeDrawing::DialPoint(double angle, CPoint& point, double radiusPercent) const
{
    const double r = m_dialRect.Height() * 0.5 * radiusPercent / 100.0;
    const double theta = angle * kPi / 180.0;
    const CPoint c = m_dialRect.CenterPoint();
    point.x = static_cast<int>(std::trunc(r * std::sin(theta) + c.x));
    point.y = static_cast<int>(std::trunc(c.y - r * std::cos(theta)));
}

// Maps 0 to 100 linearly onto the span: with a start of -135, a level of 25 gives -135 + 270 *
// 0.25 = -67.5, and 50 points straight up in each style.
double CPositionGaugeDrawing::NeedleAngle() const
{
    return m_startAngle + std::fabs(2.0 * m_startAngle) * m_position / 100.0;
}

int CPositionGaugeDrawing::SecondLineY() const
{
    const int cy = m_dialRect.CenterPoint().y;
    if (IsSectorStyle())
        return cy + 45;
    // Follows the lower ends of the 270-degree scale.
    const double r = m_dialRect.Height() * 0.5;
    // The scale ends lie 45 degrees below the horizontal. With a radius of 140 and the centre at
    // 210 the drop is 98, so the line is at 210 + 20 + 98 = 328.
    return cy + 20 + static_cast<int>(r * std::sin((std::fabs(m_startAngle) - 90.0) * kPi / 180.0));
}

// The title and first line are painted even without room for a dial. Later parts cover earlier
// ones, so the needle comes after the sectors or scale and the texts come last.
void CPositionGaugeDrawing::DrawGauge(CDC* pTarget)
{
    if (pTarget == nullptr || pTarget->m_hDC == NULL)
        return;
    CPrintColorDC dc(pTarget);
    // Text must not paint a background box over the dial. The mode belongs to the caller's device
    // context, so it is put back at the end.
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    ComputeGeometry();
    DrawTitleBand(&dc);
    DrawSeparator(&dc, m_bounds.top + 45);
    if (HasDial()) {
        if (m_drawType == kGaugePieStyle) {
            DrawSeparator(&dc, SecondLineY());
            DrawPieSectors(&dc);
            DrawKiteNeedle(&dc);
        } else if (m_drawType == kGaugeRingStyle) {
            DrawRingSectors(&dc);
            DrawSeparator(&dc, SecondLineY());
            DrawDiamondNeedle(&dc);
        } else {
            DrawScale(&dc);
            DrawSeparator(&dc, SecondLineY());
            DrawDiamondNeedle(&dc);
        }
    }
    DrawTexts(&dc);
    dc.SetBkMode(oldMode);
}

// Two gradients meet in the middle, dark to light and back to dark. In bounds only 20 high both
// the bottom and the middle become top + 20, so the second band is empty and GradientBand skips
// it.
void CPositionGaugeDrawing::DrawTitleBand(CDC* pDC)
{
    const int top = m_bounds.top;
    const int bottom = std::min<int>(m_bounds.bottom, top + 45);
    const int middle = std::min(bottom, top + 23);
    if (IsSectorStyle()) {
        GradientBand(pDC->m_hDC, m_bounds, top, middle, RGB(0, 0, 0), RGB(0, 0, 128));
        GradientBand(pDC->m_hDC, m_bounds, middle, bottom, RGB(0, 0, 128), RGB(0, 0, 32));
    } else {
        GradientBand(pDC->m_hDC, m_bounds, top, middle, RGB(0, 0, 16), RGB(48, 48, 96));
        GradientBand(pDC->m_hDC, m_bounds, middle, bottom, RGB(48, 48, 96), RGB(0, 0, 32));
    }
}

// A line outside the bounds is dropped, as the second one can be when the gauge is low. Grey
// stands in when the border colour cannot be found.
void CPositionGaugeDrawing::DrawSeparator(CDC* pDC, int y)
{
    if (y < m_bounds.top || y >= m_bounds.bottom)
        return;
    const ColorItem* item = GetPublicData() != nullptr ? GetPublicData()->GetColorMember(kBorderColorId) : nullptr;
    CPen pen(PS_SOLID, 1, item != nullptr ? item->color : RGB(128, 128, 128));
    auto& dc = static_cast<CPrintColorDC&>(*pDC);
    Selection selected(dc, &pen, nullptr);
    dc.MoveTo(m_bounds.left, y);
    dc.LineTo(m_bounds.right, y);
}

// Pie runs counter-clockwise by default from its first radial to its second, so the end with the
// larger angle is passed first.
void CPositionGaugeDrawing::DrawPieSectors(CDC* pDC)
{
    auto& dc = static_cast<CPrintColorDC&>(*pDC);
    double a = m_startAngle;
    for (COLORREF colour : kGaugeSectorColors) {
        CPoint from, to;
        DialPoint(a + m_sectorSweep, from, 100);
        DialPoint(a, to, 100);
        // On a tiny dial both ends can round to the same pixel, and Pie would then fill the whole
        // ellipse in one colour.
        if (from != to) {
            CPen pen(PS_SOLID, 1, colour);
            CBrush brush(colour);
            Selection selected(dc, &pen, &brush);
            ::Pie(dc.m_hDC, m_dialRect.left, m_dialRect.top, m_dialRect.right, m_dialRect.bottom, from.x, from.y, to.x,
                  to.y);
        }
        a += m_sectorSweep;
    }
}

// Each sector is one closed path: out along the start edge, clockwise on the outer circle, in
// along the end edge and counter-clockwise back on the inner circle. Reversing either arc would
// send it the long way round the dial. Only a brush is selected, since FillPath draws no outline.
void CPositionGaugeDrawing::DrawRingSectors(CDC* pDC)
{
    auto& dc = static_cast<CPrintColorDC&>(*pDC);
    CPoint outer0, inner0;
    DialPoint(0, outer0, 100);
    DialPoint(0, inner0, 80);
    CRect innerCircle = m_dialRect;
    // The inset is measured between the 100 and 80 percent points at the top, so the inner circle
    // agrees with DialPoint's rounding. A radius of 140 gives 98 - 70 = 28.
    innerCircle.DeflateRect(inner0.y - outer0.y, inner0.y - outer0.y);
    // The arc direction is a setting of the caller's device context and has to be restored after
    // the loop.
    const int oldDirection = ::GetArcDirection(dc.m_hDC);
    double a = m_startAngle;
    for (COLORREF colour : kGaugeSectorColors) {
        CPoint start, outerStart, outerEnd, innerEnd;
        DialPoint(a, start, 80);
        DialPoint(a, outerStart, 100);
        DialPoint(a + m_sectorSweep, outerEnd, 100);
        DialPoint(a + m_sectorSweep, innerEnd, 80);
        CBrush brush(colour);
        Selection selected(dc, nullptr, &brush);
        ::BeginPath(dc.m_hDC);
        ::MoveToEx(dc.m_hDC, start.x, start.y, nullptr);
        ::LineTo(dc.m_hDC, outerStart.x, outerStart.y);
        ::SetArcDirection(dc.m_hDC, AD_CLOCKWISE);
        ::ArcTo(dc.m_hDC, m_dialRect.left, m_dialRect.top, m_dialRect.right, m_dialRect.bottom, outerStart.x,
                outerStart.y, outerEnd.x, outerEnd.y);
        ::LineTo(dc.m_hDC, innerEnd.x, innerEnd.y);
        ::SetArcDirection(dc.m_hDC, AD_COUNTERCLOCKWISE);
        ::ArcTo(dc.m_hDC, innerCircle.left, innerCircle.top, innerCircle.right, innerCircle.bottom, innerEnd.x,
                innerEnd.y, start.x, start.y);
        ::CloseFigure(dc.m_hDC);
        ::EndPath(dc.m_hDC);
        ::FillPath(dc.m_hDC);
        a += m_sectorSweep;
    }
    ::SetArcDirection(dc.m_hDC, oldDirection);
}

// Draws a tick for every second value and, at each multiple of ten, a longer tick, a number and a
// mark on the inner arc. Value 10 falls at -135 + 27 = -108 degrees.
void CPositionGaugeDrawing::DrawScale(CDC* pDC)
{
    auto& dc = static_cast<CPrintColorDC&>(*pDC);
    CGaugeTextOut* writer = m_pTextOut != nullptr ? m_pTextOut : GetDefaultGaugeTextOut();
    {
        CPen arcPen(PS_SOLID, 2, kGaugeScaleColor);
        Selection selected(dc, &arcPen, nullptr);
        CPoint from, to;
        // Arc also runs counter-clockwise by default, so starting at the right end leads over the
        // top to the left end and leaves the gap at the bottom.
        DialPoint(-m_startAngle, from, 100);
        DialPoint(m_startAngle, to, 100);
        ::Arc(dc.m_hDC, m_innerRect.left, m_innerRect.top, m_innerRect.right, m_innerRect.bottom, from.x, from.y, to.x,
              to.y);
    }
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen mark(PS_SOLID, 2, kGaugeScaleColor);
    // Expresses the inner circle as a percentage of the dial so that DialPoint can place marks on
    // it: 180 * 100 / 280 gives 64, and the marks run from 64 to 61. A dial without width gives 0
    // instead of a division by zero.
    const int innerPercent = m_dialRect.Width() > 0 ? m_innerRect.Width() * 100 / m_dialRect.Width() : 0;
    const double span = std::fabs(2.0 * m_startAngle);
    for (int v = 0; v <= 100; v += 2) {
        const double angle = m_startAngle + v * span / 100.0;
        CPoint outer, inner;
        DialPoint(angle, outer, 100);
        const bool major = v % 10 == 0;
        DialPoint(angle, inner, major ? 90 : 97);
        {
            Selection selected(dc, &white, nullptr);
            dc.MoveTo(outer);
            dc.LineTo(inner);
        }
        if (!major)
            continue;
        static const struct {
            int low, high, dx, dy;
        } kOffsets[] = {{100, 100, -25, -5}, {80, 90, -15, -3}, {40, 70, -10, -1}, {20, 30, 0, -3}, {0, 10, 0, -6}};
        int dx = 0, dy = 0;
        // The text position is a corner rather than a centre, so labels are nudged according to
        // where they sit on the dial. The first matching row wins: 50 falls in the 40 to 70 row
        // and moves by (-10, -1).
        for (const auto& o : kOffsets)
            if (v >= o.low && v <= o.high) {
                dx = o.dx;
                dy = o.dy;
                break;
            }
        CString label;
        label.Format("%d", v);
        writer->DrawContextText(&dc, inner.x + dx, inner.y + dy, label, RGB(255, 255, 255));
        CPoint markFrom, markTo;
        DialPoint(angle, markFrom, innerPercent);
        DialPoint(angle, markTo, innerPercent - 3);
        Selection selected(dc, &mark, nullptr);
        dc.MoveTo(markFrom);
        dc.LineTo(markTo);
    }
}

// The kite runs from the centre through two shoulders, 4 degrees either side at 60 percent of the
// radius, to a tip at 90 percent.
void CPositionGaugeDrawing::DrawKiteNeedle(CDC* pDC)
{
    auto& dc = static_cast<CPrintColorDC&>(*pDC);
    const double n = NeedleAngle();
    const CPoint c = m_dialRect.CenterPoint();
    CPen pen(PS_SOLID, 1, kGaugeKiteColor);
    CBrush brush(kGaugeKiteColor);
    Selection selected(dc, &pen, &brush);
    CPoint p[5];
    p[0] = c;
    DialPoint(n - 4, p[1], 60);
    DialPoint(n, p[2], 90);
    DialPoint(n + 4, p[3], 60);
    p[4] = c;
    ::BeginPath(dc.m_hDC);
    ::Polyline(dc.m_hDC, p, 5);
    ::CloseFigure(dc.m_hDC);
    ::EndPath(dc.m_hDC);
    ::StrokeAndFillPath(dc.m_hDC);
    dc.Ellipse(c.x - 4, c.y - 4, c.x + 4, c.y + 4);
    // A slightly narrower and shorter outline goes over the hub; p[0] and p[4] still hold the
    // centre.
    DialPoint(n - 3, p[1], 59);
    DialPoint(n, p[2], 89);
    DialPoint(n + 3, p[3], 59);
    ::Polyline(dc.m_hDC, p, 5);
}

// The side corners lie at right angles to the needle at 5 percent of the radius, and the -12
// percent point forms a short tail behind the centre. With a radius of 140 the tip is 98 pixels
// out.
void CPositionGaugeDrawing::DrawDiamondNeedle(CDC* pDC)
{
    auto& dc = static_cast<CPrintColorDC&>(*pDC);
    const double n = NeedleAngle();
    const CPoint c = m_dialRect.CenterPoint();
    CPen pen(PS_SOLID, 1, kGaugeDiamondColor);
    {
        CBrush brush(kGaugeDiamondColor);
        Selection selected(dc, &pen, &brush);
        CPoint p[4];
        DialPoint(n - 90, p[0], 5);
        DialPoint(n, p[1], 70);
        DialPoint(n + 90, p[2], 5);
        DialPoint(n, p[3], -12);
        ::BeginPath(dc.m_hDC);
        ::Polygon(dc.m_hDC, p, 4);
        ::EndPath(dc.m_hDC);
        ::StrokeAndFillPath(dc.m_hDC);
    }
    // The hub is drawn once the needle's selection has ended, so its own brush can be selected;
    // the red pen is shared by both.
    CBrush hub(RGB(90, 90, 0));
    Selection selected(dc, &pen, &hub);
    dc.Ellipse(c.x - 4, c.y - 4, c.x + 4, c.y + 4);
}

void CPositionGaugeDrawing::DrawTexts(CDC* pDC)
{
    CGaugeTextOut* writer = m_pTextOut != nullptr ? m_pTextOut : GetDefaultGaugeTextOut();
    const CPoint c = m_dialRect.CenterPoint();
    // Passes the anchor as a rectangle without size and sets the centred flag, so callers give a
    // middle x and not a left edge.
    auto centred = [&](const CString& text, const char* face, float points, int x, int y, COLORREF colour,
                       GaugeText::Paint paint) {
        GaugeText t;
        t.text = ToGaugeWide(text);
        t.face = face;
        t.points = points;
        t.paint = paint;
        t.colour = colour;
        t.centred = TRUE;
        t.rect = {x, y, x, y};
        writer->DrawFontText(pDC, t);
    };
    centred("仓位马力表", kTitleFace, 24, (m_bounds.left + m_bounds.right) / 2, m_bounds.top + 7,
            IsSectorStyle() ? RGB(192, 192, 192) : RGB(255, 255, 255), GaugeText::kSolid);
    if (!HasDial())
        return;
    CString value;
    // The help text starts below the value, whose place depends on the style: one line with its
    // caption for sectors, two separate lines for the scale.
    int helpTop;
    if (IsSectorStyle()) {
        value.Format("仓位：%.1f%%", m_position);
        centred(value, kValueFace, 20, c.x, c.y + 15, 0, GaugeText::kMagentaYellowGradient);
        helpTop = c.y + 52;
    } else {
        centred("仓位", kValueFace, 16, c.x, c.y + 40, RGB(255, 255, 255), GaugeText::kSolid);
        value.Format("%.1f%%", m_position);
        centred(value, kValueFace, 16, c.x, c.y + 70, RGB(255, 255, 255), GaugeText::kSolid);
        helpTop = SecondLineY() + 5;
    }
    // Help that would start at or below the lower edge is left out.
    if (m_helpText.empty() || helpTop >= m_bounds.bottom)
        return;
    GaugeText help;
    help.text = m_helpText;
    help.face = kTitleFace;
    help.points = 11.5f;
    help.colour = RGB(255, 255, 0);
    help.rect = {m_bounds.left, helpTop, m_bounds.right, m_bounds.bottom};
    writer->DrawFontText(pDC, help);
}
