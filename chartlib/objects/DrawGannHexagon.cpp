#include "chartlib/objects/DrawGannHexagon.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "shared/market/RunLog.h"

IMPLEMENT_DYNCREATE(CDrawGannHexagon, CDrawGannBase)

namespace {
constexpr double kDegree = 0.017453292519444445;
constexpr int16_t kColorNameText = 6;
constexpr int16_t kColorUp = 9;
constexpr int16_t kColorDown = 10;

HexCell* NewCells(int count)
{
    return new (std::nothrow) HexCell[static_cast<size_t>(count)]();
}

// Places a box of size beside p, outward from the centre c.
RECT Outward(POINT p, POINT c, SIZE size)
{
    RECT r;
    if (p.x < c.x)
        r.left = p.x - size.cx;
    else if (p.x == c.x)
        r.left = p.x - size.cx / 2;
    else
        r.left = p.x;
    if (p.y < c.y)
        r.top = p.y - size.cy;
    else if (p.y == c.y)
        r.top = p.y - size.cy / 2;
    else
        r.top = p.y;
    r.right = r.left + size.cx;
    r.bottom = r.top + size.cy;
    return r;
}
}  // namespace

CDrawGannHexagon::CDrawGannHexagon()
{
    id = kGannHexagonId;
    dragMode = 2;
    SetName("[江恩六角]");
}

int CDrawGannHexagon::DayOffsetOf(int date)
{
    if (date == -1)
        return 0;
    const int month = date % 10000 / 100;
    const int day = date % 100;
    return month * 30 + day - 111;
}

int CDrawGannHexagon::PriceNumber() const
{
    const double v = static_cast<double>(startPrice) * coefficient + 0.5;
    if (!std::isfinite(v) || v < -2147483648.0 || v >= 2147483648.0)
        return -1;
    return static_cast<int>(std::trunc(v));
}

POINT CDrawGannHexagon::AtAngle(POINT origin, double degrees, int distance) const
{
    const double a = degrees * kDegree;
    return POINT{origin.x + static_cast<LONG>(std::trunc(distance * std::cos(a))),
                 origin.y - static_cast<LONG>(std::trunc(distance * std::sin(a)))};
}

bool CDrawGannHexagon::SetParam(int ring, int first, int r, int perSide, int priceNumber, int rotationDeg)
{
    POINT corners[kHexSides];
    for (int k = 0; k < kHexSides; ++k)
        corners[k] = AtAngle(centre, 60.0 * k + rotationDeg, r);
    for (int s = 0; s < kHexSides; ++s) {
        HexSide& side = rings[ring][s];
        side.start = corners[s];
        side.end = corners[(s + 1) % kHexSides];
        if (side.count != perSide || side.cells == nullptr) {
            HexCell* cells = NewCells(perSide);
            if (cells == nullptr) {
                WriteErrorLog("DrawBaseLib", "DrawGannHexagon", 162, "MEMORY MALLOC ERROR!");
                WriteErrorLog("DrawBaseLib", "DrawGannHexagon", 342, "SetParam Error");
                return false;
            }
            side.cells.reset(cells);
            side.count = perSide;
        }
        for (int j = 0; j < perSide; ++j) {
            HexCell& cell = side.cells[static_cast<size_t>(j)];
            cell.number = first + s * perSide + j;
            if (cell.number == priceNumber)
                cell.flags |= static_cast<int32_t>(kHexPriceFlag);
            else
                cell.flags &= ~static_cast<int32_t>(kHexPriceFlag);
        }
    }
    return true;
}

int CDrawGannHexagon::Layout()
{
    if (CDrawGannBase::Layout() != 0)
        return 1;
    LOGFONTA lf = StyleFont(4);
    if (zoom * 0.1 <= 1) {
        lf.lfHeight = 12;
        lf.lfWidth = 4;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
        lf.lfQuality = DEFAULT_QUALITY;
        lf.lfPitchAndFamily = DEFAULT_PITCH;
    }
    SetCellFont(lf);
    const int priceNumber = PriceNumber();
    const RECT area = GetZoomedArea();
    if (::IsRectEmpty(&area))
        return 0;
    const int w = area.right - area.left, h = area.bottom - area.top;
    centre = POINT{area.left + w / 2, area.top + h / 2};
    radius = std::min(w, h) / 2;
    const double step = radius * 0.0625;
    for (int i = 0; i < kHexRings; ++i) {
        const int r = static_cast<int>((i + 1) * step);
        if (!SetParam(i, 1 + 3 * i * (i + 1), r, i + 1, priceNumber, rotation))
            continue;
    }
    dayOffset = DayOffsetOf(startDate);
    return 0;
}

void CDrawGannHexagon::CrossLengths(int* a, int* b, bool* edge) const
{
    const int f = dayOffset % 60;
    *edge = std::abs(f) >= 15 && std::abs(f) <= 45;
    double theta = 0;
    if (f < 0)
        theta = std::abs(f + 30);
    else if (f > 30)
        theta = f - 30;
    else if (f > 0)
        theta = 30 - f;
    const double base = radius * std::cos(30 * kDegree);
    *a = static_cast<int>(std::trunc(base / std::cos((30 - theta) * kDegree)));
    *b = static_cast<int>(std::trunc(base / std::cos(theta * kDegree)));
}

RECT CDrawGannHexagon::SpokeLabel(HDC dc, int k, char* text, size_t size) const
{
    const POINT c = GetViewOrigin();
    const int length = k % 2 == 0 ? radius : static_cast<int>(std::trunc(radius * std::cos(30 * kDegree)));
    const POINT end = AtAngle(c, 30.0 * k + rotation, length);
    int month = (k + 3) % 12;
    if (month == 0)
        month = 12;
    std::snprintf(text, size, "21/%d", month);
    SIZE extent{};
    ::GetTextExtentPoint32A(dc, text, lstrlenA(text), &extent);
    return Outward(end, c, extent);
}

void CDrawGannHexagon::DrawWheel(CDC* pDC)
{
    HDC dc = pDC->GetSafeHdc();
    const POINT c = GetViewOrigin();
    const COLORREF oldText = ::SetTextColor(dc, DisplayColor(kColorNameText));
    for (int k = 0; k < 12; ++k) {
        const int length = k % 2 == 0 ? radius : static_cast<int>(std::trunc(radius * std::cos(30 * kDegree)));
        const POINT end = AtAngle(c, 30.0 * k + rotation, length);
        ::MoveToEx(dc, c.x, c.y, nullptr);
        ::LineTo(dc, end.x, end.y);
        char label[16];
        RECT box = SpokeLabel(dc, k, label, sizeof(label));
        ::DrawTextA(dc, label, -1, &box, DT_SINGLELINE | DT_BOTTOM);
    }
    ::SetTextColor(dc, oldText);

    int a = 0, b = 0;
    bool edge = false;
    CrossLengths(&a, &b, &edge);
    HPEN cross = ::CreatePen(PS_SOLID, 2, RGB(30, 116, 162));
    HGDIOBJ oldPen = ::SelectObject(dc, cross);
    for (int k = 0; k < 4; ++k) {
        const int length = k % 2 == 0 ? (edge ? b : a) : (edge ? a : b);
        const POINT end = AtAngle(c, std::trunc(90.0 * k + dayOffset + rotation), length);
        ::MoveToEx(dc, c.x, c.y, nullptr);
        ::LineTo(dc, end.x, end.y);
    }
    HPEN trine = ::CreatePen(PS_SOLID, 2, RGB(255, 255, 0));
    ::SelectObject(dc, trine);
    for (int k = 1; k <= 2; ++k) {
        const int t = 120 * k + dayOffset;
        const int m = t % 60;
        const int length = (m < 15 || m > 45) ? a : b;
        const POINT end = AtAngle(c, t + rotation, length);
        ::MoveToEx(dc, c.x, c.y, nullptr);
        ::LineTo(dc, end.x, end.y);
    }
    ::SelectObject(dc, oldPen);
    ::DeleteObject(cross);
    ::DeleteObject(trine);
}

void CDrawGannHexagon::DrawRings(CDC* pDC, const RECT& clip)
{
    HDC dc = pDC->GetSafeHdc();
    const POINT origin = GetViewOrigin();
    const COLORREF up = DisplayColor(kColorUp), down = DisplayColor(kColorDown);
    for (int i = 0; i < kHexRings; ++i) {
        for (int s = 0; s < kHexSides; ++s) {
            HexSide& side = rings[i][s];
            if (side.cells == nullptr)
                continue;
            const int n = side.count;
            for (int j = 1; j <= n; ++j) {
                HexCell& cell = side.cells[static_cast<size_t>(j - 1)];
                const POINT p{static_cast<LONG>(std::trunc(static_cast<double>(j) * (side.end.x - side.start.x) / n +
                                                           side.start.x + pan.x)),
                              static_cast<LONG>(std::trunc(static_cast<double>(j) * (side.end.y - side.start.y) / n +
                                                           side.start.y + pan.y))};
                if (!::PtInRect(&clip, p) || cell.number > kHexLastDrawn)
                    continue;
                char label[16];
                std::snprintf(label, sizeof(label), "%d", cell.number);
                SIZE size{};
                ::GetTextExtentPoint32A(dc, label, lstrlenA(label), &size);
                RECT box;
                box.left = p.x > origin.x ? p.x : p.x == origin.x ? p.x - size.cx / 2 : p.x - size.cx;
                box.top = p.y > origin.y ? p.y : p.y == origin.y ? p.y - size.cy / 2 : p.y - size.cy;
                box.right = box.left + size.cx;
                box.bottom = box.top + size.cy;
                const bool red = (cell.flags & static_cast<int32_t>(kHexPriceFlag)) != 0;
                const COLORREF old = ::SetTextColor(dc, red ? RGB(255, 0, 0) : textColor);
                ::DrawTextA(dc, label, -1, &box, DT_SINGLELINE | DT_BOTTOM);
                ::SetTextColor(dc, old);
                cell.label = box;
                ::InflateRect(&cell.label, 1, 1);
                const int mark = cell.flags & static_cast<int32_t>(kHexMarkMask);
                if (mark == 1 || mark == 2) {
                    HPEN pen = ::CreatePen(PS_SOLID, 1, mark == 1 ? up : down);
                    HGDIOBJ oldPen = ::SelectObject(dc, pen);
                    const RECT& f = cell.label;
                    const POINT frame[5] = {{f.left, f.top}, {f.right - 1, f.top}, {f.right - 1, f.bottom - 1},
                                            {f.left, f.bottom - 1}, {f.left, f.top}};
                    ::Polyline(dc, frame, 5);
                    ::SelectObject(dc, oldPen);
                    ::DeleteObject(pen);
                }
            }
            ::MoveToEx(dc, side.end.x + pan.x, side.end.y + pan.y, nullptr);
            ::LineTo(dc, side.start.x + pan.x, side.start.y + pan.y);
        }
    }
}

void CDrawGannHexagon::Draw(CDC* pDC, const CRect& clip)
{
    CDrawGannBase::Draw(pDC, clip);
    if (pDC == nullptr)
        return;
    HDC dc = pDC->GetSafeHdc();
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    HPEN frame = ::CreatePen(PS_SOLID, 1, pDC->IsPrinting() ? RGB(0, 0, 0) : frameColor);
    HGDIOBJ oldPen = ::SelectObject(dc, frame);
    HGDIOBJ oldFont = cellFont != NULL ? ::SelectObject(dc, cellFont) : NULL;
    pDC->FillSolidRect(&bounds, backColor);
    DrawWheel(pDC);
    DrawRings(pDC, clip);
    DrawTitleStrip(pDC);
    if (oldFont != NULL)
        ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(frame);
    ::SetBkMode(dc, oldMode);
}

int CDrawGannHexagon::SelectCellAt(int x, int y)
{
    const POINT pt{x, y};
    for (int i = 0; i < kHexRings; ++i)
        for (int s = 0; s < kHexSides; ++s) {
            HexSide& side = rings[i][s];
            for (int j = 0; side.cells != nullptr && j < side.count; ++j) {
                HexCell& cell = side.cells[static_cast<size_t>(j)];
                if (!::PtInRect(&cell.label, pt))
                    continue;
                const int mark = ((cell.flags & static_cast<int32_t>(kHexMarkMask)) + 1) % 3;
                cell.flags = (cell.flags & ~static_cast<int32_t>(kHexMarkMask)) | mark;
                RepaintSelf();
                return 1;
            }
        }
    return 0;
}

CString CDrawGannHexagon::GetTitle()
{
    char format[160];
    std::snprintf(format, sizeof(format), "江恩六角  起始时间:%%d   起始价格:%%.%df   变换系数:%%.3f", ClampedDecimals());
    char text[256];
    std::snprintf(text, sizeof(text), format, static_cast<int>(startDate), static_cast<double>(startPrice),
                  static_cast<double>(coefficient));
    return CString(text);
}

int CDrawGannHexagon::EditProperties()
{
    if (host == nullptr)
        return 0;
    GannHexagonParams block{startPrice, coefficient, startDate};
    if (host->RunParamDialog(kGannHexagonDialog, &block) != 1)
        return 0;
    const bool changed = static_cast<float>(block.startPrice) != startPrice ||
                         static_cast<float>(block.coefficient) != coefficient || block.startDate != startDate;
    startPrice = static_cast<float>(block.startPrice);
    coefficient = static_cast<float>(block.coefficient);
    startDate = block.startDate;
    startTime = -1;
    if (!changed)
        return 0;
    layoutValid = 0;
    RepaintSelf();
    return 1;
}
