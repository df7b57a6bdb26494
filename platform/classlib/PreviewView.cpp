/*
 * Shows another view's printed pages in a window and prints them. SetPrintView asks that view for
 * its page range and keeps its window handle; OnDraw then places each page with GetPageRect, has
 * DrawPage run the view's OnPrepareDC and OnPrint into a page-sized memory DC, and scales the
 * bitmap into place. The current page, page range and layout live in m_info, and the page, layout
 * and zoom commands change it or m_nZoom and invalidate the window.
 */
#include "platform/classlib/PreviewView.h"
#include <algorithm>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/FrameWnd.h"

IMPLEMENT_DYNCREATE(CPreviewView, CView)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnClosePreview)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPrintPreview)
    ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr int kGap = 8;           // pixels around and between pages
constexpr int kMaxZoomStep = 2;
constexpr COLORREF kDeskColour = RGB(128, 128, 128);

// The default printer's page in pixels, or A4 at the screen's resolution.
CSize DefaultPageSize()
{
    PRINTDLGA query = {};
    query.lStructSize = sizeof query;
    // PD_RETURNDEFAULT fills the record for the default printer without showing a dialog; it needs
    // both memory handles null on entry, which the zeroed record gives.
    query.Flags = PD_RETURNDEFAULT | PD_RETURNDC | PD_NOWARNING;
    if (::PrintDlgA(&query) && query.hDC != nullptr) {
        const CSize page(::GetDeviceCaps(query.hDC, HORZRES), ::GetDeviceCaps(query.hDC, VERTRES));
        ::DeleteDC(query.hDC);
        // The call allocates these blocks and leaves them for the caller to free.
        if (query.hDevMode != nullptr)
            ::GlobalFree(query.hDevMode);
        if (query.hDevNames != nullptr)
            ::GlobalFree(query.hDevNames);
        if (page.cx > 0 && page.cy > 0)
            return page;
    }
    HDC screen = ::GetDC(nullptr);
    const int dpiX = std::max(1, ::GetDeviceCaps(screen, LOGPIXELSX));
    const int dpiY = std::max(1, ::GetDeviceCaps(screen, LOGPIXELSY));
    ::ReleaseDC(nullptr, screen);
    // 210 by 297 mm at 25.4 mm to the inch, scaled by ten to stay in integers: 96 dpi gives 794 by
    // 1123 pixels.
    return CSize(MulDiv(210, dpiX * 10, 254), MulDiv(297, dpiY * 10, 254));
}

// Asked of the printer driver once: it does not change while the program runs.
CSize CachedPageSize()
{
    static const CSize page = DefaultPageSize();
    return page;
}

}  // namespace

CPreviewView::CPreviewView() : m_hPrintView(nullptr), m_pageSize(CachedPageSize()), m_nZoom(0)
{
    m_info.m_bPreview = TRUE;
}

CPreviewView::~CPreviewView() = default;

BOOL CPreviewView::SetPrintView(CView* pPrintView)
{
    if (pPrintView == nullptr || pPrintView->GetSafeHwnd() == nullptr)
        return FALSE;
    m_info.m_bPreview = TRUE;
    if (!pPrintView->OnPreparePrinting(&m_info))
        return FALSE;
    // Set only after the view has agreed, so a refusal leaves the earlier handle in place.
    m_hPrintView = pPrintView->GetSafeHwnd();
    m_info.m_nCurPage = std::max(m_info.GetMinPage(), 1u);
    // Two pages stay only if the view asked for exactly 2 and a page follows the current one.
    if (m_info.m_nNumPreviewPages != 2 || m_info.GetMaxPage() <= m_info.m_nCurPage)
        m_info.m_nNumPreviewPages = 1;
    return TRUE;
}

CView* CPreviewView::GetPrintView() const
{
    if (m_hPrintView == nullptr || !::IsWindow(m_hPrintView))
        return nullptr;
    CWnd* pWnd = CWnd::FromHandlePermanent(m_hPrintView);
    // The class is checked before the cast, since the handle may by now belong to a window of
    // another kind.
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CView)) ? static_cast<CView*>(pWnd) : nullptr;
}

void CPreviewView::SetPageSize(CSize size)
{
    if (size.cx > 0 && size.cy > 0)
        m_pageSize = size;
}

void CPreviewView::SetCurrentPage(UINT nPage)
{
    const UINT first = std::max(m_info.GetMinPage(), 1u);
    // Raising last to at least first keeps the clamp below valid when the view's maximum lies
    // under its minimum.
    const UINT last = std::max(first, m_info.GetMaxPage());
    m_info.m_nCurPage = std::min(std::max(nPage, first), last);
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

CRect CPreviewView::GetPageRect(int k) const
{
    CRect client;
    if (GetSafeHwnd() != nullptr)
        ::GetClientRect(m_hWnd, &client);
    // An enlarged page is shown alone, whatever the two-page setting says.
    const int pages = m_nZoom == 0 ? static_cast<int>(m_info.m_nNumPreviewPages) : 1;
    if (k < 0 || k >= pages)
        return CRect();
    // Neighbours share a gap, so two pages take three: a client 824 wide leaves 800, and two
    // 1000-pixel pages fit at 0.4.
    const double fitWidth = static_cast<double>(client.Width() - kGap * (pages + 1)) / (pages * m_pageSize.cx);
    const double fitHeight = static_cast<double>(client.Height() - kGap * 2) / m_pageSize.cy;
    // The 0.01 floor keeps the scale positive in a window smaller than its gaps. Zoom steps 1 and
    // 2 multiply the fit by 1.5 and 2.0.
    const double scale = std::max(0.01, std::min(fitWidth, fitHeight)) * (1.0 + 0.5 * m_nZoom);
    const int width = std::max(1, static_cast<int>(m_pageSize.cx * scale));
    const int height = std::max(1, static_cast<int>(m_pageSize.cy * scale));
    const int total = pages * width + (pages - 1) * kGap;
    // An enlarged page wider than the window starts at the gap and runs off to the right, rather
    // than starting at a negative position.
    const int left = std::max(kGap, (client.Width() - total) / 2) + k * (width + kGap);
    const int top = m_nZoom == 0 ? std::max(kGap, (client.Height() - height) / 2) : kGap;
    return CRect(left, top, left + width, top + height);
}

BOOL CPreviewView::DrawPage(CDC* pTarget, UINT nPage)
{
    CView* pView = GetPrintView();
    if (pTarget == nullptr || pView == nullptr)
        return FALSE;
    // The view reads its page number from m_info, so the current page is borrowed for the call and
    // put back; otherwise drawing the second page would move the preview on.
    const UINT saved = m_info.m_nCurPage;
    m_info.m_nCurPage = nPage;
    m_info.m_rectDraw = CRect(0, 0, m_pageSize.cx, m_pageSize.cy);
    // RestoreDC undoes the mapping that OnPrepareDC may set, so that OnDraw's StretchBlt reads the
    // memory DC in pixels.
    const int state = pTarget->SaveDC();
    const BOOL wasPrinting = pTarget->m_bPrinting;
    pTarget->m_bPrinting = TRUE;
    pView->OnPrepareDC(pTarget, &m_info);
    pView->OnPrint(pTarget, &m_info);
    pTarget->m_bPrinting = wasPrinting;
    pTarget->RestoreDC(state);
    m_info.m_nCurPage = saved;
    return TRUE;
}

BOOL CPreviewView::GetNumPageState(CString* pText) const
{
    if (pText != nullptr)
        *pText = m_info.m_nNumPreviewPages == 1 ? "双页" : "单页";
    return m_nZoom == 0 && m_info.GetMaxPage() != m_info.GetMinPage();
}

void CPreviewView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, kDeskColour);
    CDC screen;
    screen.Attach(pDC->GetSafeHdc());
    for (int k = 0; k < 2; ++k) {
        const CRect shown = GetPageRect(k);
        const UINT page = m_info.m_nCurPage + k;
        // For k = 1 the rectangle is empty when one page is shown or zoom is on; the page test
        // leaves the second place bare after the last page.
        if (shown.IsRectEmpty() || page > m_info.GetMaxPage())
            continue;
        CDC memory;
        CBitmap bitmap;
        if (!memory.CreateCompatibleDC(&screen) ||
            !bitmap.CreateCompatibleBitmap(&screen, m_pageSize.cx, m_pageSize.cy))
            continue;
        // The old bitmap is kept and selected back later, because GDI does not delete a bitmap
        // that is still selected into a DC.
        HGDIOBJ old = ::SelectObject(memory.GetSafeHdc(), bitmap.m_hObject);
        memory.FillSolidRect(0, 0, m_pageSize.cx, m_pageSize.cy, RGB(255, 255, 255));
        // If the view is gone this draws nothing, and the page stays white.
        DrawPage(&memory, page);
        ::SetStretchBltMode(pDC->GetSafeHdc(), HALFTONE);
        ::StretchBlt(pDC->GetSafeHdc(), shown.left, shown.top, shown.Width(), shown.Height(), memory.GetSafeHdc(), 0, 0,
                     m_pageSize.cx, m_pageSize.cy, SRCCOPY);
        ::SelectObject(memory.GetSafeHdc(), old);
        // A thin frame and a shadow so the page stands off the desk.
        pDC->FillSolidRect(shown.right, shown.top + 3, 3, shown.Height(), RGB(64, 64, 64));
        pDC->FillSolidRect(shown.left + 3, shown.bottom, shown.Width(), 3, RGB(64, 64, 64));
    }
    // The handle belongs to pDC, so screen gives it up before being destroyed.
    screen.Detach();
}

BOOL CPreviewView::OnEraseBkgnd(CDC*)
{
    return TRUE;  // OnDraw paints the whole client area
}

void CPreviewView::OnPreviewClose()
{
    // Posted, not sent, so this handler returns before the frame starts to close.
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->PostMessage(WM_CLOSE, 0, 0);
}

void CPreviewView::OnPreviewPrint()
{
    CView* pView = GetPrintView();
    if (pView == nullptr)
        return;
    // A separate record for the job: only the page range comes over from m_info, and m_bPreview
    // stays FALSE when the view prepares again.
    CPrintInfo info;
    info.SetMinPage(m_info.GetMinPage());
    info.SetMaxPage(m_info.GetMaxPage());
    if (!pView->OnPreparePrinting(&info) || !info.DoPrintDialog(this))
        return;
    CDC printer;
    // The DC is only lent to printer; info deletes it in its destructor, hence the Detach at the
    // end.
    printer.Attach(info.GetPrinterDC());
    printer.m_bPrinting = TRUE;
    DOCINFOA doc = {sizeof doc};
    CString title;
    pView->GetWindowText(title);
    doc.lpszDocName = title.IsEmpty() ? "print" : static_cast<LPCSTR>(title);
    if (::StartDocA(printer.GetSafeHdc(), &doc) > 0) {
        pView->OnBeginPrinting(&printer, &info);
        // The dialog's choice is narrowed to the view's range: 2 to 9 with a maximum of 5 prints 2
        // to 5.
        const UINT first = std::max(info.GetFromPage(), info.GetMinPage());
        const UINT last = std::min(info.GetToPage(), info.GetMaxPage());
        // m_bContinuePrinting is tested before each page, so clearing it while a page prints still
        // lets that page finish.
        for (UINT page = first; page <= last && info.m_bContinuePrinting; ++page) {
            if (::StartPage(printer.GetSafeHdc()) <= 0)
                break;
            info.m_nCurPage = page;
            info.m_rectDraw = CRect(0, 0, printer.GetDeviceCaps(HORZRES), printer.GetDeviceCaps(VERTRES));
            pView->OnPrepareDC(&printer, &info);
            pView->OnPrint(&printer, &info);
            if (::EndPage(printer.GetSafeHdc()) <= 0)
                break;
        }
        pView->OnEndPrinting(&printer, &info);
        ::EndDoc(printer.GetSafeHdc());
    }
    printer.Detach();
}

void CPreviewView::OnNumPageChange()
{
    if (!GetNumPageState(nullptr))
        return;
    m_info.m_nNumPreviewPages = m_info.m_nNumPreviewPages == 1 ? 2 : 1;
    Invalidate(TRUE);
}

void CPreviewView::OnNextPage()
{
    SetCurrentPage(m_info.m_nCurPage + 1);
}

void CPreviewView::OnPrevPage()
{
    // The page number is unsigned, so this test keeps the subtraction from wrapping at 0.
    if (m_info.m_nCurPage > 1)
        SetCurrentPage(m_info.m_nCurPage - 1);
}

void CPreviewView::OnZoomIn()
{
    if (m_nZoom < kMaxZoomStep) {
        ++m_nZoom;
        Invalidate(TRUE);
    }
}

void CPreviewView::OnZoomOut()
{
    if (m_nZoom > 0) {
        --m_nZoom;
        Invalidate(TRUE);
    }
}
