/*
 * Draws, hit-tests and drags the shapes that are more than one straight line. Each shape derives
 * its geometry from the two anchors through GetSegment or from the pixel rectangle bounds. A hit
 * test returns a positive handle number, -1 for the body or 0 for a miss, and also stores
 * dragPoint. MoveHandle then takes that number, so for the box tools the hit test has to run
 * before the move. The two curved shapes share CurveHitPrelude, which lets handles win over the
 * curve.
 */
#include "chartlib/objects/DrawShapeTools.h"
#include <algorithm>
#include <cmath>
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/PrintColorDC.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Pen.h"

namespace {
// Compared with a value in pixels to the fourth power, so the width of the hit zone in pixels
// changes with the size of the ellipse.
constexpr double kEllipseTolerance = 10000000.0;
// Compared with a difference of squared distances, so the hit zone gets narrower as the circle
// grows.
constexpr double kCircleTolerance = 200.0;
constexpr int kCircleHitRatios = 5;
constexpr UINT kLeftButtonUp = 514;

// The base hit test first; for a point that hit no handle (nor, when segmentHits, the base
// line) the point becomes the drag point and segment 1 is fetched. False when *result stands.
bool CurveHitPrelude(CDrawLineBase& line, int x, int y, CZqView* pHost, int a, int b, bool segmentHits, int* result,
                     PixelSegment* segment)
{
    *result = line.CDrawLineBase::HitTestHandles(x, y, pHost, a, b);
    // With segmentHits false a negative result, a hit on the straight line, is dropped and the
    // curve decides instead.
    if ((segmentHits ? *result != 0 : *result > 0) || (line.style & kLineHidden) != 0 || !line.HasUsableAnchors())
        return false;
    line.dragPoint = POINT{x, y};
    line.GetSegment(segment, 1);
    *result = 0;
    return !segment->IsEmpty();
}

void DrawArcBetween(CDC* pDC, const RECT& box, POINT from, POINT to)
{
    ::Arc(pDC->GetSafeHdc(), box.left, box.top, box.right, box.bottom, from.x, from.y, to.x, to.y);
}
}  // namespace

// --- rectangle

CDrawRectangle::CDrawRectangle(const RECT& rect, CZqMinuteFigure* figure) : CDrawLineBase(rect, figure)
{
    LoadPenDefaults("dwrect");
}

HCURSOR CDrawRectangle::GetHandleCursor(int i) const
{
    LPCSTR id = nullptr;
    // Handles run clockwise from the left top corner, so i and i + 4 lie opposite each other and
    // share a cursor. A negative number means the whole shape.
    switch (i) {
    case 1: case 5: id = IDC_SIZENWSE; break;
    case 2: case 6: id = IDC_SIZENS; break;
    case 3: case 7: id = IDC_SIZENESW; break;
    case 4: case 8: id = IDC_SIZEWE; break;
    default: id = i < 0 ? IDC_SIZEALL : nullptr; break;
    }
    return id != nullptr ? ::LoadCursorA(NULL, id) : NULL;
}

int CDrawRectangle::MoveHandle(int i, int x, int y, CZqView* pHost)
{
    if (i < 0)
        return MoveCommon(i, x, y, pHost);
    // The edges are changed in a copy and handed to SetBounds in one step, so bounds itself is not
    // touched here. A corner handle moves two edges, a side handle one.
    RECT r = bounds;
    switch (i) {
    case 1: r.left = x; r.top = y; break;
    case 2: r.top = y; break;
    case 3: r.right = x; r.top = y; break;
    case 4: r.right = x; break;
    case 5: r.right = x; r.bottom = y; break;
    case 6: r.bottom = y; break;
    case 7: r.left = x; r.bottom = y; break;
    case 8: r.left = x; break;
    default: return 0;
    }
    return SetBounds(&r, pHost);
}

void CDrawRectangle::GetSegment(PixelSegment* out, int i)
{
    const ChartAnchor& a = anchors.a;
    const ChartAnchor& b = anchors.b;
    // The sides have odd numbers and the even ones give an empty segment. With a at bar 10, value
    // 50 and b at bar 20, value 40, side 1 runs from (10, 50) to (20, 50), side 3 on to (20, 40),
    // side 5 to (10, 40) and side 7 back to (10, 50).
    switch (i) {
    case 1: AnchorSegment(out, At(a.bar, a.value), At(b.bar, a.value), style); break;
    case 3: AnchorSegment(out, At(b.bar, a.value), At(b.bar, b.value), style); break;
    case 5: AnchorSegment(out, At(b.bar, b.value), At(a.bar, b.value), style); break;
    case 7: AnchorSegment(out, At(a.bar, b.value), At(a.bar, a.value), style); break;
    default: ClearSegment(out); break;
    }
}

void CDrawRectangle::DrawShape(CDC* pDC)
{
    for (int i = 1; i <= 7; i += 2) {
        PixelSegment segment;
        GetSegment(&segment, i);
        StrokeSegment(pDC, segment);
    }
}

// --- arc

CDrawArc::CDrawArc(const RECT& rect, CZqMinuteFigure* figure) : CDrawLineBase(rect, figure)
{
    LoadPenDefaults("ArcLine1");
}

void CDrawArc::GetHandle(POINT* out, int i) const
{
    if (out != nullptr)
        *out = i == 1 ? PixelPoint1() : i == 2 ? PixelPoint2() : POINT{-1, -1};
}

void CDrawArc::DrawShape(CDC* pDC)
{
    PixelSegment s;
    GetSegment(&s, 1);
    if (s.IsEmpty())
        return;
    // P1 is an end of the horizontal axis and P2 the peak of the arc, so the centre is (x2, y1).
    // P1 (100, 50) and P2 (160, 90) give dx = 60, dy = 40, the box 100, 10, 220, 90 and the axis
    // ends (100, 50) and (220, 50).
    const long dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const RECT box{s.x1, s.y1 - dy, s.x2 + dx, s.y2};
    const POINT left{std::min(s.x1, s.x2 + dx), s.y1};
    const POINT right{std::max(s.x1, s.x2 + dx), s.y1};
    ::SetArcDirection(pDC->GetSafeHdc(), AD_COUNTERCLOCKWISE);
    if (dx == 0 && dy >= 0) {
        // Both halves of an ellipse without width: the line through P1 from y1 - dy to y2.
        pDC->MoveTo(s.x1, s.y1 - dy);
        // LineTo leaves out its end point, so one more pixel is needed to reach y2.
        pDC->LineTo(s.x1, s.y2 + 1);
        return;
    }
    // Counterclockwise from right to left passes over the top and from left to right under the
    // bottom, so the half containing P2 is drawn.
    if (dy < 0)
        DrawArcBetween(pDC, box, right, left);
    else
        DrawArcBetween(pDC, box, left, right);
}

bool CDrawArc::NearEllipse(const PixelSegment& s, int x, int y)
{
    // The ellipse equation around (x2, y1) is multiplied out, which avoids dividing by a zero dx
    // or dy. For P1 (100, 50) and P2 (160, 90), the point (160, 91) gives 41 * 41 * 3600 - 5760000
    // = 291600, which is within the tolerance.
    const double dx = static_cast<double>(s.x2) - s.x1, dy = static_cast<double>(s.y2) - s.y1;
    const double px = static_cast<double>(x) - s.x2, py = static_cast<double>(y) - s.y1;
    const double value = px * px * dy * dy + py * py * dx * dx - dx * dx * dy * dy;
    return std::fabs(value) < kEllipseTolerance;
}

int CDrawArc::HitTestHandles(int x, int y, CZqView* pHost, int a, int b)
{
    int result = 0;
    PixelSegment s;
    // DrawShape does not draw the straight line P1-P2, so a hit on it alone must not count, hence
    // false.
    if (!CurveHitPrelude(*this, x, y, pHost, a, b, false, &result, &s))
        return result;
    return NearEllipse(s, x, y) ? -1 : 0;
}

// --- half arcs

CDrawHalfArcs::CDrawHalfArcs(const RECT& rect, CZqMinuteFigure* figure) : CDrawLineBase(rect, figure)
{
    SetDefaultRatios(ratios, {0.666666, 0.611111, 0.5, 0.388888, 0.333333});
    LoadPercentDefaults("ArcLine2", ratios, kLineRatioCount);
    LoadPenDefaults("ArcLine2");
}

void CDrawHalfArcs::GetHandle(POINT* out, int i) const
{
    if (out != nullptr)
        *out = i == 1 ? PixelPoint1() : i == 2 ? PixelPoint2() : POINT{-1, -1};
}

void CDrawHalfArcs::GetSegment(PixelSegment* out, int i)
{
    if (i == 1 || i == 2)
        AnchorSegment(out, anchors.a, anchors.b, style);
    else
        ClearSegment(out);
}

int CDrawHalfArcs::MoveHandle(int i, int x, int y, CZqView* pHost)
{
    const int result = MoveCommon(i, x, y, pHost);
    // Measured after the move, so baseLength belongs to the new bounds: a box of 30 by 40 gives
    // 50.
    const double ddx = static_cast<double>(bounds.right) - bounds.left;
    const double ddy = static_cast<double>(bounds.bottom) - bounds.top;
    baseLength = std::sqrt(ddx * ddx + ddy * ddy);
    return result;
}

void CDrawHalfArcs::DrawShape(CDC* pDC)
{
    PixelSegment s;
    GetSegment(&s, 1);
    if (s.IsEmpty())
        return;
    StrokeSegment(pDC, s);
    const double ddx = static_cast<double>(s.x1) - s.x2, ddy = static_cast<double>(s.y2) - s.y1;
    // P1 (100, 100) and P2 (130, 60) give length 50, and the ratio 0.5 gives r = 25 around P1. As
    // P2 lies higher on the screen, the upper halves are drawn.
    const double length = std::trunc(std::sqrt(ddx * ddx + ddy * ddy));
    const bool upper = s.y2 < s.y1;
    ::SetArcDirection(pDC->GetSafeHdc(), AD_COUNTERCLOCKWISE);
    for (double k : ratios) {
        // Written as a negation so that a NaN ratio is skipped together with zero and negative
        // ones.
        if (!(k > 0))
            continue;
        const double rr = std::trunc(length * k);
        // The limit is tested while the radius is still a double, because converting an oversized
        // value to long would be undefined.
        if (!(rr < kGdiCoordinateLimit))
            continue;
        const long r = static_cast<long>(rr);
        const RECT box{s.x1 - r, s.y1 - r, s.x1 + r, s.y1 + r};
        const POINT right{s.x1 + r, s.y1}, left{s.x1 - r, s.y1};
        if (upper)
            DrawArcBetween(pDC, box, right, left);
        else
            DrawArcBetween(pDC, box, left, right);
    }
}

int CDrawHalfArcs::HitTestHandles(int x, int y, CZqView* pHost, int a, int b)
{
    int result = 0;
    PixelSegment s;
    if (!CurveHitPrelude(*this, x, y, pHost, a, b, true, &result, &s))
        return result;
    const double lx = static_cast<double>(s.x2) - s.x1, ly = static_cast<double>(s.y2) - s.y1;
    const double px = static_cast<double>(x) - s.x1, py = static_cast<double>(y) - s.y1;
    // Squared lengths need no root. With length 50 and ratio 0.5 the circle has 625: a point 28
    // pixels from P1 differs by 784 - 625 = 159 and hits it, one at 29 differs by 216 and misses
    // it.
    const double l2 = lx * lx + ly * ly, d2 = px * px + py * py;
    for (int j = 0; j < kCircleHitRatios; ++j)
        if (std::fabs(d2 - l2 * ratios[j] * ratios[j]) < kCircleTolerance)
            return -1;
    return 0;
}

void CDrawHalfArcs::SerializeExtension(CArchive& ar)
{
    SerializeRatios(ar, ratios, kLineRatioCount);
    if (ar.IsStoring())
        ar << baseLength;
    else
        ar >> baseLength;
}

// --- box tools

int CDrawBoxTool::MoveHandle(int i, int x, int y, CZqView* pHost)
{
    // A dragPoint of (-1, -1) means that no drag is under way. Every accepted handle number moves
    // the whole box.
    if ((dragPoint.x == -1 && dragPoint.y == -1) || i == 0 || i > 8)
        return 0;
    RECT r = bounds;
    ::OffsetRect(&r, x - dragPoint.x, y - dragPoint.y);
    // Each move is measured from the previous one: from (50, 50) to (53, 48) shifts the box by 3
    // and -2. If the point were not advanced, earlier shifts would be added again.
    dragPoint = POINT{x, y};
    return SetBounds(&r, pHost);
}

void CDrawBoxTool::GetSegment(PixelSegment* out, int i)
{
    const ChartAnchor& a = anchors.a;
    const ChartAnchor& b = anchors.b;
    switch (i) {
    case 1: AnchorSegment(out, At(a.bar, a.value), At(b.bar, a.value), 0); break;
    case 2: AnchorSegment(out, At(b.bar, a.value), At(b.bar, b.value), 0); break;
    case 3: AnchorSegment(out, At(b.bar, b.value), At(a.bar, b.value), 0); break;
    case 4: AnchorSegment(out, At(a.bar, b.value), At(a.bar, a.value), 0); break;
    default: ClearSegment(out); break;
    }
}

// --- arrows

CDrawArrow::CDrawArrow(const RECT& rect, CZqMinuteFigure* figure, int command) : CDrawBoxTool(rect, figure)
{
    // Must come before TypeName, which picks the arrow's name, and so its pen defaults, from
    // typeId.
    typeId = command;
    LoadPenDefaults(TypeName());
}

RECT CDrawArrow::ArrowBox() const
{
    return RECT{bounds.left, bounds.top, bounds.left + kArrowWidth, bounds.top + kArrowHeight};
}

void CDrawArrow::Draw(CDC* pDC, const CRect& clip)
{
    if (Figure() == nullptr || pDC == nullptr || !HasUsableAnchors())
        return;
    RefreshPixels();
    if (Intersects(&clip) == 0)
        return;
    // The arrow's size is fixed; the anchors' rectangle stays what the record holds.
    static const POINT kDown[7] = {{8, 0}, {8, 4}, {11, 4}, {6, 9}, {1, 4}, {4, 4}, {4, 0}};
    static const POINT kUp[7] = {{4, 10}, {4, 6}, {0, 6}, {6, 0}, {12, 6}, {8, 6}, {8, 10}};
    const bool up = typeId == kUpArrowCommand;
    // The offset places either shape inside the 18 pixel box. With bounds at (100, 200) the up
    // arrow has its tip at (106, 204) and the down arrow at (106, 211).
    const POINT origin{bounds.left, bounds.top + (up ? 4 : 2)};
    POINT shape[7];
    for (int i = 0; i < 7; ++i)
        shape[i] = POINT{(up ? kUp : kDown)[i].x + origin.x, (up ? kUp : kDown)[i].y + origin.y};
    CPen linePen;
    const LOGPEN drawn = DrawnPen();
    if (!linePen.CreatePenIndirect(&drawn))
        return;
    CBrush fill;
    // The fill takes the colour of the stored pen, while the outline uses whatever DrawnPen
    // returns.
    fill.CreateSolidBrush(pen.lopnColor);
    CPen* oldPen = pDC->SelectObject(&linePen);
    CBrush* oldBrush = pDC->SelectObject(&fill);
    const int oldFill = ::SetPolyFillMode(pDC->GetSafeHdc(), ALTERNATE);
    pDC->Polygon(shape, 7);
    ::SetPolyFillMode(pDC->GetSafeHdc(), oldFill);
    // The old brush and pen go back before fill and linePen are destroyed at the end of the scope,
    // since GDI objects must not be deleted while selected.
    if (oldBrush != nullptr)
        pDC->SelectObject(oldBrush);
    if (oldPen != nullptr)
        pDC->SelectObject(oldPen);
    if (IsSelectedLine())
        DrawHandles(pDC, 1, clip);
}

int CDrawArrow::HitTestHandles(int x, int y, CZqView* pHost, int a, int b)
{
    CZqView* known = HostOf(pHost);
    if (known != nullptr && known->m_nLastMouseMessage == kLeftButtonUp)
        Repaint(known);
    const RECT box = ArrowBox();
    // The body is tested before the handles, so a press on the arrow drags it whole. PtInRect
    // leaves out the right and bottom edges: a box at (100, 200) takes x 100 to 111 and y 200 to
    // 217.
    if (::PtInRect(&box, POINT{x, y})) {
        dragPoint = POINT{x, y};
        return -1;
    }
    return CDrawLineBase::HitTestHandles(x, y, pHost, a, b);
}
