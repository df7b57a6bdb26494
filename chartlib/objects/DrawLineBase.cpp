#include "chartlib/objects/DrawLineBase.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/PrintColorDC.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SettingsFiles.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ArchiveException.h"
#include "platform/classlib/Pen.h"

namespace {

int s_liveLines = 0;

constexpr double kAnchorLimit = 1e12;
constexpr int kMinKeyStep = 4;
constexpr int kMaxKeyStep = 30;
constexpr int kHandleTolerance = 3;
constexpr LONG kMaxPenWidth = 64;

bool Usable(const ChartAnchor& a)
{
    return std::isfinite(a.bar) && std::isfinite(a.value) && std::fabs(a.bar) <= kAnchorLimit &&
           std::fabs(a.value) <= kAnchorLimit;
}

int32_t TruncatedBound(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

// The pen as GDI gets it: a width or style read from a file cannot make drawing crawl or fail.
LOGPEN DrawablePen(const LOGPEN& pen)
{
    LOGPEN out = pen;
    out.lopnWidth = POINT{std::clamp<LONG>(pen.lopnWidth.x, 0, kMaxPenWidth), 0};
    if (out.lopnStyle > PS_INSIDEFRAME)
        out.lopnStyle = PS_SOLID;
    return out;
}

bool InsideInclusive(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right + 1 && p.y >= r.top && p.y < r.bottom + 1;
}

RECT Normalised(const RECT& r)
{
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

int ReadValue(LPCSTR section, LPCSTR key, CString& out)
{
    return ReadProfileStringWithFallback(section, key, out, nullptr, nullptr);
}

void WriteValue(LPCSTR section, LPCSTR key, LPCSTR value)
{
    WriteProfileStringWithFallback(section, key, value, nullptr, nullptr);
}

}  // namespace

CDrawLineBase::CDrawLineBase(const RECT& rect, CZqMinuteFigure* figure) : CZqDrawObj(rect)
{
    ++s_liveLines;
    style |= kLineShown | kLineActive | kLineHandles;
    ownerRef = figure;
    if (figure != nullptr)
        AnchorFrom(rect, true);
}

CDrawLineBase::~CDrawLineBase() { --s_liveLines; }

int CDrawLineBase::LiveCount() { return s_liveLines; }

void CDrawLineBase::Serialize(CArchive& ar)
{
    CZqDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(pen.lopnStyle) << static_cast<LONG>(pen.lopnWidth.x)
           << static_cast<LONG>(pen.lopnWidth.y) << static_cast<DWORD>(pen.lopnColor);
        ar << static_cast<LONG>(dragPoint.x) << static_cast<LONG>(dragPoint.y);
        ar << anchors.a.bar << anchors.a.value << anchors.b.bar << anchors.b.value;
        ar << static_cast<LONG>(keyStep);
        ar.Write(reserved, sizeof(reserved));
        ar << static_cast<LONG>(typeId) << static_cast<LONG>(scaleUpper) << static_cast<LONG>(scaleLower);
    } else {
        LONG styleWord = 0, width = 0, width2 = 0, x = 0, y = 0, step = 0, type = 0, upper = 0, lower = 0;
        DWORD colour = 0;
        ar >> styleWord >> width >> width2 >> colour;
        ar >> x >> y;
        ar >> anchors.a.bar >> anchors.a.value >> anchors.b.bar >> anchors.b.value;
        ar >> step;
        if (ar.Read(reserved, sizeof(reserved)) != sizeof(reserved))
            AfxThrowArchiveException(CArchiveException::endOfFile);
        ar >> type >> upper >> lower;
        pen.lopnStyle = static_cast<UINT>(styleWord);
        pen.lopnWidth = POINT{width, width2};
        pen.lopnColor = colour;
        dragPoint = POINT{x, y};
        keyStep = std::clamp<int32_t>(step, kMinKeyStep, kMaxKeyStep);
        typeId = type;
        scaleUpper = upper;
        scaleLower = lower;
        rawFree = 0;
    }
    SerializeExtension(ar);
}

bool CDrawLineBase::HasUsableAnchors() const { return Usable(anchors.a) && Usable(anchors.b); }

void CDrawLineBase::RefreshPixels()
{
    CZqMinuteFigure* figure = Figure();
    if (figure == nullptr || !HasUsableAnchors())
        return;
    const ChartAnchor pair[2] = {anchors.a, anchors.b};
    bounds = figure->AnchorsToRect(pair);
}

void CDrawLineBase::AnchorFrom(const RECT& rect, bool recordScale)
{
    CZqMinuteFigure* figure = Figure();
    if (figure == nullptr)
        return;
    ChartAnchor pair[2];
    figure->RectToAnchors(rect, pair);
    anchors.a = pair[0];
    anchors.b = pair[1];
    if (recordScale) {
        scaleUpper = TruncatedBound(figure->scaleMax);
        scaleLower = TruncatedBound(figure->scaleMin);
    }
}

bool CDrawLineBase::IsSelectedLine() const
{
    const CZqMinuteFigure* figure = Figure();
    return figure != nullptr && figure->selectedLine == this;
}

RECT CDrawLineBase::PlotRect() const
{
    RECT r{};
    if (const CZqMinuteFigure* figure = Figure())
        figure->GetPlotRect(&r);
    return r;
}

CZqView* CDrawLineBase::HostOf(CZqView* pHost) const { return pHost != nullptr ? pHost : host; }

void CDrawLineBase::Repaint(CZqView* pHost) const
{
    CZqMinuteFigure* figure = Figure();
    if (pHost == nullptr || figure == nullptr)
        return;
    figure->repaintRect = figure->bounds;
    pHost->RedrawObject(figure);
}

int CDrawLineBase::SetBounds(const RECT* rect, CZqView* pHost)
{
    if (rect == nullptr || pHost == nullptr || Figure() == nullptr || ::EqualRect(rect, &bounds))
        return 0;
    Repaint(pHost);
    AnchorFrom(*rect, true);
    bounds = *rect;
    Repaint(pHost);
    return 1;
}

void CDrawLineBase::AnchorSegment(PixelSegment* out, const ChartAnchor& a, const ChartAnchor& b, uint32_t flags)
{
    ClearSegment(out);
    CZqMinuteFigure* figure = Figure();
    if (figure == nullptr || !Usable(a) || !Usable(b))
        return;
    POINT p1 = figure->AnchorToPoint(a.bar, a.value);
    POINT p2 = figure->AnchorToPoint(b.bar, b.value);
    const RECT r = PlotRect();
    POINT c[2];
    if (PixelLine(p1, p2).ClipToRect(r, c) < 2)
        return;
    // The crossings run the way the points do; x and y are ordered apart.
    if ((p1.x > p2.x && c[0].x < c[1].x) || (p1.x < p2.x && c[0].x > c[1].x))
        std::swap(c[0].x, c[1].x);
    if ((p1.y > p2.y && c[0].y < c[1].y) || (p1.y < p2.y && c[0].y > c[1].y))
        std::swap(c[0].y, c[1].y);
    if ((flags & kLineLeftOpen) != 0)
        p1 = c[0];
    if ((flags & kLineRightOpen) != 0)
        p2 = c[1];
    if (!InsideInclusive(r, p1) && !InsideInclusive(r, p2))
        return;
    if (!InsideInclusive(r, p1))
        p1 = c[0];
    else if (!InsideInclusive(r, p2))
        p2 = c[1];
    if (InsideInclusive(r, p1) && InsideInclusive(r, p2))
        *out = PixelSegment(p1, p2);
}

int CDrawLineBase::HitTestHandles(int x, int y, CZqView* pHost, int, int)
{
    if ((style & kLineHidden) != 0 || !HasUsableAnchors())
        return 0;
    const int n = GetHandleCount();
    for (int i = 1; i <= n; ++i) {
        POINT pt{};
        GetHandle(&pt, i);
        if (pt.x == -1 && pt.y == -1)
            continue;
        CPoint device(pt);
        if (pHost != nullptr)
            pHost->PointToDevice(device);
        CRect square(device.x - kHandleTolerance, device.y - kHandleTolerance, device.x + kHandleTolerance,
                     device.y + kHandleTolerance);
        if (pHost != nullptr)
            pHost->RectToLogical(square);
        if (x >= square.left && x <= square.right && y >= square.top && y <= square.bottom)
            return i;
    }
    dragPoint = POINT{x, y};
    for (int i = 1; i <= n; ++i) {
        PixelSegment segment;
        GetSegment(&segment, i);
        if (segment.HitTest(POINT{x, y}))
            return -i;
    }
    return 0;
}

int CDrawLineBase::Intersects(const RECT* clip) const
{
    if ((style & kLineHidden) != 0 || clip == nullptr)
        return 0;
    const RECT r = PlotRect();
    POINT a = PixelPoint1();
    POINT b = PixelPoint2();
    if ((style & kLineLeftOpen) != 0)
        a = POINT{a.x > b.x ? r.right : r.left, a.y > b.y ? r.bottom : r.top};
    if ((style & kLineRightOpen) != 0)
        b = POINT{a.x > b.x ? r.left : r.right, a.y > b.y ? r.top : r.bottom};
    RECT box = Normalised(RECT{a.x, a.y, b.x, b.y});
    ::InflateRect(&box, 1, 1);
    const RECT clipped = Normalised(*clip);
    RECT common{};
    return ::IntersectRect(&common, &box, &clipped) ? 1 : 0;
}

void CDrawLineBase::DrawFramed(CDC* pDC, const CRect& clip, bool selectFont)
{
    CZqMinuteFigure* figure = Figure();
    if (figure == nullptr || pDC == nullptr || !HasUsableAnchors())
        return;
    RefreshPixels();
    if (Intersects(&clip) == 0)
        return;
    HGDIOBJ oldFont = NULL;
    if (selectFont) {
        if (FigurePainterPort* painter = figure->GetPainter()) {
            if (HFONT font = painter->GetTextFont())
                oldFont = ::SelectObject(pDC->GetSafeHdc(), font);
        }
    }
    CPen linePen;
    const LOGPEN drawn = DrawablePen(pen);
    if (!linePen.CreatePenIndirect(&drawn))
        return;
    CPrintColorDC dc(pDC);
    CPen* oldPen = dc.SelectPen(&linePen);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    DrawShape(&dc);
    dc.SetBkMode(oldMode);
    if (oldPen != nullptr)
        dc.SelectObject(oldPen);
    if (IsSelectedLine())
        DrawHandles(pDC, 1, clip);
    if (oldFont != NULL)
        ::SelectObject(pDC->GetSafeHdc(), oldFont);
}

void CDrawLineBase::Draw(CDC* pDC, const CRect& clip) { DrawFramed(pDC, clip, true); }

LOGPEN CDrawLineBase::DrawnPen() const { return DrawablePen(pen); }

void CDrawLineBase::DrawHandles(CDC* pDC, int mode, const CRect& clip)
{
    if (pDC == nullptr || mode < 1 || mode > 3 || (style & kLineHandles) == 0 || Intersects(&clip) == 0)
        return;
    const RECT r = PlotRect();
    const int n = GetHandleCount();
    for (int i = 1; i <= n; ++i) {
        POINT pt{};
        GetHandle(&pt, i);
        if ((pt.x == -1 && pt.y == -1) || !::PtInRect(&r, pt))
            continue;
        pDC->PatBlt(pt.x - 2, pt.y - 2, 5, 5, DSTINVERT);
    }
}

void CDrawLineBase::DrawHandles(CDC* pDC, int mode)
{
    DrawHandles(pDC, mode, CRect(-kGdiCoordinateLimit, -kGdiCoordinateLimit, kGdiCoordinateLimit, kGdiCoordinateLimit));
}

void CDrawLineBase::DrawTracking(CDC* pDC, int penStyle, int handles)
{
    COLORREF background = 0;
    if (const ColorItem* item = GetPublicData()->GetColorMember(4))
        background = item->color;
    DrawTrackingIn(pDC, ~background & 0x00FFFFFF, penStyle, handles != 0);
}

void CDrawLineBase::DrawTrackingIn(CDC* pDC, COLORREF color, int penStyle, bool handles)
{
    if (Figure() == nullptr || pDC == nullptr)
        return;
    LOGPEN tracking = DrawablePen(pen);
    tracking.lopnColor = color;
    if (penStyle != PS_NULL)
        tracking.lopnStyle = static_cast<UINT>(penStyle);
    CPen trackingPen;
    if (!trackingPen.CreatePenIndirect(&tracking))
        return;
    CPen* oldPen = pDC->SelectObject(&trackingPen);
    const int oldBk = pDC->SetBkMode(TRANSPARENT);
    const int oldRop = pDC->SetROP2(R2_XORPEN);
    DrawShape(pDC);
    if (handles)
        DrawHandles(pDC, 1);
    pDC->SetROP2(oldRop);
    pDC->SetBkMode(oldBk);
    if (oldPen != nullptr)
        pDC->SelectObject(oldPen);
}

int CDrawLineBase::OnKeyDown(UINT key, UINT, UINT, CZqView* pHost)
{
    keyStep = std::clamp<int32_t>(keyStep, kMinKeyStep, kMaxKeyStep);
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    RECT r = bounds;
    const int step = keyStep;
    switch (key) {
    case VK_LEFT:
        if (ctrl)
            r.right -= step;
        else
            ::OffsetRect(&r, -step, 0);
        break;
    case VK_UP:
        if (ctrl)
            r.bottom -= step;
        else
            ::OffsetRect(&r, 0, -step);
        break;
    case VK_RIGHT:
        if (ctrl)
            r.right += step;
        else
            ::OffsetRect(&r, step, 0);
        break;
    case VK_DOWN:
        if (ctrl)
            r.bottom += step;
        else
            ::OffsetRect(&r, 0, step);
        break;
    case VK_ADD:
    case VK_OEM_PLUS:
        if (keyStep < kMaxKeyStep)
            ++keyStep;
        return 1;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        if (keyStep > kMinKeyStep)
            --keyStep;
        return 1;
    default:
        return 0;
    }
    if (Figure() == nullptr)
        return 0;
    Repaint(pHost);
    AnchorFrom(r, true);
    bounds = r;
    Repaint(pHost);
    return 1;
}

int CDrawLineBase::MoveCommon(int i, int x, int y, CZqView* pHost)
{
    RECT r = bounds;
    if (i == 1) {
        r.left = x;
        r.top = y;
    } else if (i == 2) {
        r.right = x;
        r.bottom = y;
    } else if (i < 0) {
        ::OffsetRect(&r, x - dragPoint.x, y - dragPoint.y);
        dragPoint = POINT{x, y};
    } else {
        return 0;
    }
    return SetBounds(&r, pHost);
}

int CDrawLineBase::MoveHandle(int i, int x, int y, CZqView* pHost) { return MoveCommon(i, x, y, pHost); }

HCURSOR CDrawLineBase::StandardCursor(int i, LPCSTR other) const
{
    if (i == 1 || i == 2)
        return ::LoadCursorA(NULL, IDC_SIZENWSE);
    if (i < 0)
        return ::LoadCursorA(NULL, IDC_SIZEALL);
    return other != nullptr ? ::LoadCursorA(NULL, other) : NULL;
}

void CDrawLineBase::HandProperties(CZqView* pHost, bool withStyle, void* text)
{
    CZqMinuteFigure* figure = Figure();
    if (figure == nullptr || pHost == nullptr)
        return;
    LinePropertyItem items[8];
    int n = 0;
    items[n++] = {kLinePropObject, this, static_cast<int32_t>(sizeof(*this))};
    items[n++] = {kLinePropFigure, figure, static_cast<int32_t>(sizeof(*figure))};
    items[n++] = {kLinePropPen, &pen, static_cast<int32_t>(sizeof(pen))};
    items[n++] = {kLinePropTypeName, const_cast<char*>(TypeName()), static_cast<int32_t>(std::strlen(TypeName()) + 1)};
    if (withStyle)
        items[n++] = {kLinePropStyle, &style, static_cast<int32_t>(sizeof(style))};
    if (text != nullptr)
        items[n++] = {kLinePropText, text, 256};
    items[n] = {};
    pHost->EditLineProperties(items);
}

void CDrawLineBase::AfterHitTest(int, CZqView* pHost) { HandProperties(pHost, false); }

int CDrawLineBase::LoadPenDefaults(LPCSTR typeName)
{
    CString value;
    if (ReadValue(typeName, "PenStyle", value))
        pen.lopnStyle = static_cast<UINT>(std::atoi(value));
    if (ReadValue(typeName, "PenWidth", value))
        pen.lopnWidth = POINT{std::atoi(value), 0};
    if (ReadValue(typeName, "PenColor", value))
        pen.lopnColor = static_cast<COLORREF>(std::strtol(value, nullptr, 10));
    if (ReadValue(typeName, "LeftOpen", value))
        style = std::strcmp(value, "1") == 0 ? (style | kLineLeftOpen) : (style & ~kLineLeftOpen);
    if (ReadValue(typeName, "RightOpen", value))
        style = std::strcmp(value, "1") == 0 ? (style | kLineRightOpen) : (style & ~kLineRightOpen);
    return 1;
}

int CDrawLineBase::SavePenDefaults(LPCSTR typeName) const
{
    char text[32];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(pen.lopnStyle));
    WriteValue(typeName, "PenStyle", text);
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(pen.lopnWidth.x));
    WriteValue(typeName, "PenWidth", text);
    std::snprintf(text, sizeof(text), "%ld", static_cast<long>(pen.lopnColor));
    WriteValue(typeName, "PenColor", text);
    WriteValue(typeName, "LeftOpen", (style & kLineLeftOpen) != 0 ? "1" : "0");
    WriteValue(typeName, "RightOpen", (style & kLineRightOpen) != 0 ? "1" : "0");
    return 1;
}

int CDrawLineBase::LoadPercentDefaults(LPCSTR typeName, double* values, int count)
{
    CString value;
    if (values == nullptr || count <= 0 || !ReadValue(typeName, "Percent", value))
        return 0;
    std::fill(values, values + count, 0.0);
    int n = 0;
    const char* p = value;
    while (*p != '\0' && n < count) {
        const char* end = std::strchr(p, ';');
        const size_t length = end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p);
        if (length > 0) {  // empty items are skipped
            const std::string item(p, length);
            values[n++] = std::atof(item.c_str());
        }
        if (end == nullptr)
            break;
        p = end + 1;
    }
    return 1;
}

int CDrawLineBase::SavePercentDefaults(LPCSTR typeName, const double* values, int count)
{
    if (values == nullptr)
        return 0;
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (!(values[i] > 0))
            continue;
        char item[64];
        std::snprintf(item, sizeof(item), "%lf;", values[i]);
        text += item;
    }
    WriteValue(typeName, "Percent", text.c_str());
    return 1;
}

void SerializeRatios(CArchive& ar, double* values, int count)
{
    for (int i = 0; i < count; ++i) {
        if (ar.IsStoring())
            ar << values[i];
        else
            ar >> values[i];
    }
}

int PositiveRatioCount(const double* values, int count)
{
    return static_cast<int>(std::count_if(values, values + count, [](double v) { return v > 0; }));
}

int ApplyLineProperties(LinePropertyItem* items, const LOGPEN& pen, const double* ratios, CZqView* pHost)
{
    if (items == nullptr)
        return 0;
    CDrawLineBase* line = nullptr;
    CZqMinuteFigure* figure = nullptr;
    LPCSTR typeName = nullptr;
    double* ratioItem = nullptr;
    for (LinePropertyItem* item = items; item->data != nullptr; ++item) {
        switch (item->kind) {
        case kLinePropObject: line = static_cast<CDrawLineBase*>(item->data); break;
        case kLinePropFigure: figure = static_cast<CZqMinuteFigure*>(item->data); break;
        case kLinePropPen:
            if (item->size >= static_cast<int32_t>(sizeof(LOGPEN)))
                std::memcpy(item->data, &pen, sizeof(LOGPEN));
            break;
        case kLinePropTypeName: typeName = static_cast<LPCSTR>(item->data); break;
        case kLinePropRatios:
            if (item->size >= static_cast<int32_t>(kLineRatioCount * sizeof(double)))
                ratioItem = static_cast<double*>(item->data);
            break;
        default: break;  // the style word and the text are not the sheet's
        }
    }
    if (ratioItem != nullptr && ratios != nullptr) {
        double packed[kLineRatioCount] = {};
        int n = 0;
        for (int i = 0; i < kLineRatioCount; ++i)
            if (ratios[i] > 0)
                packed[n++] = ratios[i];
        std::memcpy(ratioItem, packed, sizeof(packed));
    }
    if (typeName != nullptr && line != nullptr) {
        line->SavePenDefaults(typeName);
        if (ratioItem != nullptr)
            CDrawLineBase::SavePercentDefaults(typeName, ratioItem, kLineRatioCount);
    }
    if (figure != nullptr && pHost != nullptr) {
        figure->repaintRect = figure->bounds;
        pHost->RedrawObject(figure);
    }
    return 0;
}

int CDrawLineBase::SetBoundsQuietly(const RECT* rect, CZqView* pHost, bool snap)
{
    if (rect == nullptr || pHost == nullptr || Figure() == nullptr || ::EqualRect(rect, &bounds))
        return 0;
    Repaint(pHost);
    AnchorFrom(*rect, false);
    bounds = *rect;
    if (snap)
        RefreshPixels();
    Repaint(pHost);
    return 1;
}

void CDrawLineBase::StrokeSegment(CDC* pDC, const PixelSegment& segment)
{
    if (segment.IsEmpty())
        return;
    pDC->MoveTo(static_cast<int>(segment.x1), static_cast<int>(segment.y1));
    pDC->LineTo(static_cast<int>(segment.x2), static_cast<int>(segment.y2));
}

void CDrawLineBase::StrokeSegments(CDC* pDC, int first, int last,
                                   const std::function<void(int, const PixelSegment&)>& label)
{
    for (int i = first; i <= last; ++i) {
        PixelSegment segment;
        GetSegment(&segment, i);
        if (segment.IsEmpty())
            continue;
        StrokeSegment(pDC, segment);
        if (label)
            label(i, segment);
    }
}

void CDrawLineBase::DrawLabel(CDC* pDC, LPCSTR text, RECT box) const
{
    const CZqMinuteFigure* figure = Figure();
    const CZqView* pageHost = figure != nullptr ? figure->GetHost() : nullptr;
    if (pageHost != nullptr && pageHost->TestPageFlags(kLineLabelsHidden) != 0)
        return;
    const COLORREF old = pDC->SetTextColor(pen.lopnColor);
    pDC->DrawText(text, -1, &box, DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOCLIP);
    pDC->SetTextColor(old);
}

void CDrawLineBase::SetDefaultRatios(double* ratios, std::initializer_list<double> defaults)
{
    std::fill(ratios, ratios + kLineRatioCount, 0.0);
    int i = 0;
    for (double v : defaults)
        if (i < kLineRatioCount)
            ratios[i++] = v;
}
