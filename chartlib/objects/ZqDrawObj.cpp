/*
 * Gives a chart object its place on the page, eight resize handles and an owned copy of a stock
 * record. Moving by a delta and dragging a handle both work out a new rectangle and hand it to the
 * virtual SetBounds, which stores it and has the host repaint the old and the new place, so a
 * subclass can follow both by overriding that one method. Drawing and hit testing of handles take
 * their points from GetHandle, numbered from 1. The number formatters keep no state and pass on to
 * shared formatting routines.
 */
#include "chartlib/objects/ZqDrawObj.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/QuoteFormat.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/DC.h"
#include "shared/market/StockEntry.h"

IMPLEMENT_DYNCREATE(CZqDrawObj, CZqBase)

namespace {
constexpr int kHandleSquare = 5;
constexpr int kHandleHitMargin = 3;
}  // namespace

// Inside a destructor the virtual call resolves to this class's ReleaseData, so a subclass must
// free its own data in its own destructor.
CZqDrawObj::~CZqDrawObj() { ReleaseData(); }

void CZqDrawObj::Serialize(CArchive& ar)
{
    CZqBase::Serialize(ar);
    if (ar.IsLoading())
        ownerRef = ar.m_pDocument;
}

void CZqDrawObj::ReleaseData()
{
    delete stock;
    // Clearing the pointer lets ReleaseData run again, as it does from the destructor, without a
    // second delete.
    stock = nullptr;
}

int CZqDrawObj::SetBounds(const RECT* rect, CZqView* pHost)
{
    if (rect == nullptr)
        return 0;
    if (pHost == nullptr) {
        bounds = *rect;
        return 1;
    }
    // The host is told once with the old place in bounds and repaintRect and once with the new
    // one; without the first call the old picture could stay on the page.
    repaintRect = bounds;
    pHost->InvalidateObject(this);
    bounds = *rect;
    repaintRect = *rect;
    pHost->InvalidateObject(this);
    return 1;
}

void CZqDrawObj::SetVisible(bool bVisible, CZqView* pHost)
{
    // Children are reached only when the object's own flag changes; a repeated call stops here.
    if (visible == (bVisible ? 1 : 0))
        return;
    for (INT_PTR i = children.GetSize() - 1; i >= 0; --i)
        if (auto* child = static_cast<CZqBase*>(children.GetAt(i)))
            child->SetVisible(bVisible, pHost);
    CZqBase::SetVisible(bVisible, pHost);
}

int CZqDrawObj::RefreshStockRecord(const StockEntry* rec)
{
    if (stock == nullptr || rec == nullptr || stock->key != rec->key)
        return 0;
    stock->CopyFrom(rec);
    return 1;
}

void CZqDrawObj::GetHandle(POINT* out, int i) const
{
    if (out == nullptr)
        return;
    // With bounds (10,20)-(110,60) the centre is (60,40), so handle 4 is (110,40). Numbers run
    // clockwise from 1 at the top left, which any number outside 2 to 8 also gets.
    const int cx = (bounds.left + bounds.right) / 2;
    const int cy = (bounds.top + bounds.bottom) / 2;
    switch (i) {
    case 2: *out = {cx, bounds.top}; break;
    case 3: *out = {bounds.right, bounds.top}; break;
    case 4: *out = {bounds.right, cy}; break;
    case 5: *out = {bounds.right, bounds.bottom}; break;
    case 6: *out = {cx, bounds.bottom}; break;
    case 7: *out = {bounds.left, bounds.bottom}; break;
    case 8: *out = {bounds.left, cy}; break;
    default: *out = {bounds.left, bounds.top}; break;
    }
}

HCURSOR CZqDrawObj::GetHandleCursor(int i) const
{
    switch (i) {
    case 1:
    case 5: return ::LoadCursorA(NULL, IDC_SIZENWSE);
    case 2:
    case 6: return ::LoadCursorA(NULL, IDC_SIZENS);
    case 3:
    case 7: return ::LoadCursorA(NULL, IDC_SIZENESW);
    case 4:
    case 8: return ::LoadCursorA(NULL, IDC_SIZEWE);
    default: return NULL;
    }
}

void CZqDrawObj::DrawHandles(CDC* pDC, int state)
{
    if (pDC == nullptr || (state != 1 && state != 2) || (style & kZqStyleHandles) == 0)
        return;
    CRect clip;
    pDC->GetClipBox(&clip);
    if (Intersects(&clip) == 0)
        return;
    for (int i = 1; i <= GetHandleCount(); ++i) {
        POINT point;
        GetHandle(&point, i);
        // The point (-1,-1) marks a handle that is not to be drawn.
        if (point.x == -1 && point.y == -1)
            continue;
        // The pixels are inverted, so a second call at the same place wipes the squares again.
        pDC->PatBlt(point.x - kHandleSquare / 2, point.y - kHandleSquare / 2, kHandleSquare, kHandleSquare, DSTINVERT);
    }
}

void CZqDrawObj::MoveBy(const POINT* delta, CZqView* pHost)
{
    if (delta == nullptr)
        return;
    CRect moved(bounds);
    moved.OffsetRect(delta->x, delta->y);
    SetBounds(&moved, pHost);
}

int CZqDrawObj::HitTestHandles(int x, int y, CZqView* pHost, int, int)
{
    CZqView* known = pHost != nullptr ? pHost : host;
    for (int i = 1; i <= GetHandleCount(); ++i) {
        POINT point;
        GetHandle(&point, i);
        // The square is widened in device pixels, so a zoomed page keeps it easy to hit.
        CRect square(point.x, point.y, point.x, point.y);
        if (known != nullptr)
            known->RectToDevice(square);
        square.InflateRect(kHandleHitMargin, kHandleHitMargin);
        if (known != nullptr)
            known->RectToLogical(square);
        square.NormalizeRect();
        // The lowest number wins where squares overlap, as on a very small object.
        if (x >= square.left && x < square.right && y >= square.top && y < square.bottom)
            return i;
    }
    return 0;
}

int CZqDrawObj::Intersects(const RECT* rect) const
{
    if (rect == nullptr || (style & kZqStyleNoIntersect) != 0 || visible == 0)
        return 0;
    CRect mine(bounds);
    // IntersectRect needs ordered edges, and a dragged handle may have crossed the opposite side.
    mine.NormalizeRect();
    if (mine.IsRectEmpty())
        return 0;
    CRect probe(*rect);
    probe.NormalizeRect();
    CRect both;
    return both.IntersectRect(&mine, &probe) ? 1 : 0;
}

void CZqDrawObj::MoveHandleTo(int i, int x, int y, CZqView* pHost)
{
    // No edge is kept from crossing its opposite, so bounds may end up with left beyond right.
    CRect rect(bounds);
    switch (i) {
    case 2: rect.top = y; break;
    case 3: rect.right = x; rect.top = y; break;
    case 4: rect.right = x; break;
    case 5: rect.right = x; rect.bottom = y; break;
    case 6: rect.bottom = y; break;
    case 7: rect.left = x; rect.bottom = y; break;
    case 8: rect.left = x; break;
    default: rect.left = x; rect.top = y; break;
    }
    SetBounds(&rect, pHost);
}

// Unlike RefreshStockRecord it takes a record of any stock. The same StockEntry is refilled, so a
// pointer from GetStockRecord stays valid until ReleaseData.
void CZqDrawObj::SetStockRecord(const StockEntry* rec)
{
    if (rec == nullptr)
        return;
    if (stock == nullptr)
        stock = new StockEntry;
    stock->CopyFrom(rec);
}

void CZqDrawObj::FormatNumber(int32_t value, int32_t reference, int32_t scale, int16_t digits, char* out, size_t size,
                              uint8_t flags)
{
    FormatSignedLong(value, reference, scale, digits, out, size, flags);
}

// Going through uint32_t first keeps the upper half of the range positive: -1 comes out as
// 4294967295.
void CZqDrawObj::FormatUnsignedNumber(int32_t value, int32_t reference, int32_t scale, int16_t digits, char* out,
                                      size_t size, uint8_t flags)
{
    // The integer formatter, so that whole numbers round as FormatNumber's do.
    FormatSignedLong(static_cast<int64_t>(static_cast<uint32_t>(value)), reference, scale, digits, out, size, flags);
}

void CZqDrawObj::FormatDouble(double value, int32_t reference, int32_t scale, int16_t digits, char* out, size_t size,
                              uint8_t flags)
{
    FormatSignedDouble(value, reference, scale, digits, out, size, flags);
}
