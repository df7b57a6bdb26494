/*
 * Places a small bitmap over a pane and paints it with a white frame. CreateBitmap has to run
 * before Draw shows anything, and the object starts hidden; without a bitmap handle or while
 * hidden, Draw returns at once. Refresh draws directly when it is given a DC and otherwise asks
 * the host to repaint.
 */
#include "chartlib/quotepanels/ChartThumbnail.h"
#include "chartlib/objects/ZqView.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Pen.h"

CChartThumbnail::CChartThumbnail(CCutBase* pOwner, const RECT& rect) : CZqDrawObj(rect)
{
    owner = pOwner;
    AddStyle(kThumbnailStyle);
    visible = 0;
}

CChartThumbnail::~CChartThumbnail() = default;

// A pane at (10, 20) gets the rectangle from (87, 41) to (237, 161), whatever the pane's own size.
CRect CChartThumbnail::PlaceIn(const RECT& paneRect)
{
    const int left = paneRect.left + kThumbnailOffsetX;
    const int top = paneRect.top + kThumbnailOffsetY;
    return CRect(left, top, left + kThumbnailWidth, top + kThumbnailHeight);
}

int CChartThumbnail::CreateBitmap(CZqView*, int32_t flags)
{
    modeFlags |= flags;
    HWND desktop = ::GetDesktopWindow();
    HDC screen = ::GetDC(desktop);
    auto made = std::make_unique<CBitmap>();
    // Without a screen DC the new bitmap object has no handle, which Draw checks for.
    if (screen != NULL) {
        made->Attach(::CreateCompatibleBitmap(screen, bounds.Width(), bounds.Height()));
        ::ReleaseDC(desktop, screen);
    }
    bitmap = std::move(made);
    return 1;
}

void CChartThumbnail::Refresh(CZqView* pHost, CDC* pDC)
{
    if (pDC != nullptr) {
        // An empty update rectangle stands for the whole object.
        Draw(pDC, repaintRect.IsRectEmpty() ? bounds : repaintRect);
        return;
    }
    Redraw(pHost);
}

void CChartThumbnail::Draw(CDC* pDC, const CRect&)
{
    if (pDC == nullptr || IsVisible() == 0 || bitmap == nullptr || bitmap->GetSafeHandle() == NULL)
        return;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CDC memory;
    if (memory.CreateCompatibleDC(pDC)) {
        const CSize size = bitmap->GetSize();
        CBitmap* old = memory.SelectObject(bitmap.get());
        // With the usual 150 by 120 bounds the picture covers 154 by 124 pixels.
        pDC->StretchBlt(bounds.left, bounds.top, bounds.Width() + kThumbnailOverhang,
                        bounds.Height() + kThumbnailOverhang, &memory, 0, 0, size.cx, size.cy, SRCCOPY);
        // The bitmap must leave the memory DC before that DC is destroyed, since the object keeps
        // it for the next drawing.
        memory.SelectObject(old);
    }
    // The four bits choose the left, right, top and bottom sides separately.
    if (TestStyle(0xf00) != 0) {
        CPen white(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* oldPen = pDC->SelectObject(&white);
        const int l = bounds.left, t = bounds.top, r = bounds.right, b = bounds.bottom;
        if (TestStyle(0x100) != 0) {
            pDC->MoveTo(l, t);
            pDC->LineTo(l, b + 2);
            pDC->MoveTo(l + 1, t);
            pDC->LineTo(l + 1, b + 2);
        }
        if (TestStyle(0x200) != 0) {
            pDC->MoveTo(r + 1, t);
            pDC->LineTo(r + 1, b + 2);
            pDC->MoveTo(r - 1, t);
            pDC->LineTo(r - 1, b + 2);
        }
        if (TestStyle(0x400) != 0) {
            pDC->MoveTo(l, t);
            pDC->LineTo(r + 2, t);
        }
        if (TestStyle(0x800) != 0) {
            pDC->MoveTo(l - 1, b + 2);
            pDC->LineTo(r + 3, b + 2);
        }
        pDC->SelectObject(oldPen);
    }
    pDC->SetBkMode(oldMode);
}
