/*
 * Draws a page view's chart objects, lets the user select and drag them with the mouse, and passes
 * keys, tool commands and data messages on to objects, frame or dialogs. m_objects owns the view's
 * own drawable objects, while m_selection holds unowned pointers into that list. Mouse positions
 * and window layout are in device pixels and objects are in logical units, and OnPrepareDC defines
 * the mapping between the two. Painting runs from OnDraw through RenderSteps to DrawObject, and
 * the finished bitmap is kept for BlitLastFrame. A button press chooses a drag state and hit code,
 * OnMouseMove acts on them, and OnLButtonUp ends the drag and releases the capture.
 */
#include "tickdesk/pageviews/ZqBaseView.h"
#include "shared/market/SeamRegistry.h"
#include "tickdesk/pageviews/VelCoolTab.h"
#include <algorithm>
#include <utility>
#include <vector>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/FigureLines.h"
#include "chartlib/objects/ZqDrawObj.h"
#include "chartlib/settings/PrintColorDC.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/Palette.h"
#include "platform/classlib/ResourceHandle.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/BitmapFiles.h"
#include "shared/skin/PrintOptions.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/ReportCommandDialogs.h"
#include "tickdesk/pageviews/SplitUnitCast.h"
#include "tickdesk/pageviews/ViewTopPage.h"
#include "tickdesk/globals/MenuStyleHooks.h"
#include "tickdesk/tools/DlgGannHexagon.h"
#include "tickdesk/tools/DlgGannSquareParam.h"

// The run-time class made here is also what the IsKindOf test in KeyDownDefault relies on before
// it casts the frame's active view to this type.
IMPLEMENT_DYNCREATE(CZqBaseView, CScrollView)

BEGIN_MESSAGE_MAP(CZqBaseView, CScrollView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_SYSKEYDOWN()
    ON_WM_CONTEXTMENU()
    ON_REGISTERED_MESSAGE_NAME("VEL PRINT ONPRINT", OnPrintMessageEntry)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommDataMessage)
    ON_COMMAND_RANGE(kCmdDrawToolFirst, kCmdDrawingLast, OnDrawingToolCommand)
    ON_COMMAND(kMassDataCommand, OnMassDataCommand)
    // Flat-style menus.
    ON_MESSAGE(WM_INITMENUPOPUP, OnMenuStyleMessage)
    ON_MESSAGE(WM_MEASUREITEM, OnMenuStyleMessage)
    ON_MESSAGE(WM_DRAWITEM, OnMenuStyleMessage)
    ON_MESSAGE(WM_MENUCHAR, OnMenuStyleMessage)
    ON_COMMAND(0xE109, OnFilePrintPreview)
END_MESSAGE_MAP()

namespace {

// Stands in for the real key data when a key is forwarded to the frame. Its low word is zero, so
// the frame reads a repeat count of 0 and must not count on that field.
constexpr LPARAM kPassedKeyParam = static_cast<LPARAM>(0xFFFF0000u);

// A program cursor, or the system cursor of the same meaning when the program has none.
HCURSOR ProgramCursor(UINT id, LPCSTR fallback)
{
    HCURSOR cursor = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
    return cursor != NULL ? cursor : ::LoadCursorA(NULL, fallback);
}

// Draws in device pixels of the context for the life of the object.
class DevicePixels {
public:
    explicit DevicePixels(CDC* pDC) : m_pDC(pDC), m_nSaved(pDC->SaveDC())
    {
        m_pDC->SetMapMode(MM_TEXT);
        m_pDC->SetViewportOrg(0, 0);
        m_pDC->SetWindowOrg(0, 0);
    }
    // Restoring by the saved index also undoes clipping, text colours and origins set while the
    // object lived. It would select an earlier bitmap back in as well, so a bitmap selected before
    // the object was made must be taken out of the context after this destructor has run, not
    // before.
    ~DevicePixels() { m_pDC->RestoreDC(m_nSaved); }
    DevicePixels(const DevicePixels&) = delete;
    DevicePixels& operator=(const DevicePixels&) = delete;

private:
    CDC* m_pDC;
    int m_nSaved;
};

// A notification record is read only when it was sent on this thread.
bool SentFromAnotherThread() { return (::InSendMessageEx(NULL) & (ISMEX_SEND | ISMEX_REPLIED)) != 0; }

bool g_tableModeSuppressed = false;

}  // namespace

void SetTableModeSuppressed(bool suppressed) { g_tableModeSuppressed = suppressed; }

bool IsTableModeSuppressed() { return g_tableModeSuppressed; }

HCURSOR PanModeCursor() { return ProgramCursor(kCursorPanMode, IDC_SIZEALL); }

CWnd* GetTopLevelMainWindow()
{
    // The handle is cached rather than a CWnd pointer, because IsWindow can test a handle after
    // the window has gone. The climb through the parents runs again when that test fails.
    // FromHandle may hand back a temporary object, so callers should use the result at once and
    // not store it.
    static HWND s_hTop = NULL;
    if (s_hTop != NULL && ::IsWindow(s_hTop))
        return CWnd::FromHandle(s_hTop);
    CWnd* pMain = AfxGetMainWnd();
    if (pMain == nullptr || pMain->m_hWnd == NULL)
        return nullptr;
    HWND h = pMain->m_hWnd;
    while (::GetParent(h) != NULL)
        h = ::GetParent(h);
    s_hTop = h;
    return CWnd::FromHandle(h);
}

// m_ptLastRaw starts at (-1, -1) so that a first mouse move at (0, 0) is not dropped by
// OnMouseMove as a repeat of the last point.
CZqBaseView::CZqBaseView()
    : m_bCaptionShown(0), m_printMetrics{}, m_pPrintWnd(nullptr), m_pCoolTab(nullptr), m_bActive(FALSE),
      m_nDragState(kDragNone), m_nHitCode(0), m_nButtonFlags(0), m_ptLastRaw(-1, -1), m_bMode3Flag(TRUE)
{
    m_nMouseMode = kZqMouseNone;
    m_wHostWord = 0xFFFF;
}

CZqBaseView::~CZqBaseView() { ReleasePaneObjects(); }

void CZqBaseView::ReleasePaneObjects()
{
    if (m_pPrintWnd != nullptr) {
        // The preview window clears the open flag as it goes; its object is gone then.
        if (m_nPreviewOpen != 0 && m_pPrintWnd->IsWindow())
            m_pPrintWnd->DestroyWindow();
        m_pPrintWnd = nullptr;
    }
    // The selection and m_pCurrentFigure can point at objects that the loop below deletes, so they
    // are cleared first. Deleting the objects earlier would leave both holding dead pointers.
    m_selection.RemoveAll();
    m_pCurrentFigure = nullptr;
    while (!m_objects.IsEmpty())
        delete static_cast<CZqDrawObj*>(m_objects.RemoveHead());
    if (m_pCoolTab != nullptr) {
        CVelCoolTab* pTab = m_pCoolTab;
        // The member is cleared before the delete, so code that runs during the strip's
        // destruction and asks this view for it does not get a half-destroyed object.
        m_pCoolTab = nullptr;
        delete pTab;
    }
    ReleaseAuxiliary();
    m_backBuffer.DeleteObject();
    m_rcBackBuffer.SetRectEmpty();
}

// --- Window and scroll-view steps

BOOL CZqBaseView::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.style &= ~WS_BORDER;
    return CScrollView::PreCreateWindow(cs);
}

int CZqBaseView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CScrollView::OnCreate(lpcs) == -1)
        return -1;
    MarkMenuStyleWindow(m_hWnd);
    return 0;
}

void CZqBaseView::OnDestroy()
{
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    CScrollView::OnDestroy();
}

void CZqBaseView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    if (m_hWnd == NULL)
        return;
    // m_bActive gates the mouse handlers and the selection marks: an inactive view ignores presses
    // and shows a plain arrow.
    if (m_bActive != bActivate)
        m_bActive = bActivate;
}

void CZqBaseView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CScrollView::OnPrepareDC(pDC, pInfo);
    if (pDC == nullptr || pDC->m_hDC == NULL)
        return;
    // The mode must be set before the extents, which have no effect in MM_TEXT. One hundred
    // logical units then span one logical inch on both axes, with y growing downwards: at 96 dpi,
    // 200 units are 192 pixels. The viewport origin is left alone, so the scroll offset set by the
    // base class still counts.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetViewportExt(pDC->GetDeviceCaps(LOGPIXELSX), pDC->GetDeviceCaps(LOGPIXELSY));
    pDC->SetWindowExt(100, 100);
}

void CZqBaseView::OnInitialUpdate()
{
    CRect client;
    GetClientRect(&client);
    // The base version is not called. Content size equals client size here, so there is nothing to
    // scroll at first, and OnSize keeps the two equal later.
    SetScrollSizes(MM_TEXT, client.Size());
}

BOOL CZqBaseView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    if (!CScrollView::OnScrollBy(sizeScroll, bDoScroll))
        return FALSE;
    // With bDoScroll false the framework is just asking whether a scroll is possible, so nothing
    // is painted then. After a real scroll the uncovered strip is painted at once instead of
    // waiting for the next paint message.
    if (bDoScroll)
        UpdateWindow();
    return TRUE;
}

void CZqBaseView::OnSize(UINT nType, int cx, int cy)
{
    CScrollView::OnSize(nType, cx, cy);
    // A minimised window reports a zero size, which would collapse the bars and the scroll range.
    // Before the scroll sizes exist there is no layout to update either.
    if (nType == SIZE_MINIMIZED || !HasScrollSizes())
        return;
    SetTotalSize(cx, cy, 1);
    RecalcTabLayout();
}

void CZqBaseView::Serialize(CArchive& ar) { SerializeHost(ar); }

// --- Units and drawing area

void CZqBaseView::PointToLogical(CPoint& point)
{
    // The client context exists just to carry the mapping from OnPrepareDC, so scrolling and
    // screen resolution are both taken into account. At 96 dpi with no scroll offset, pixel 192
    // becomes 200 logical units.
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.DPtoLP(&point);
}

void CZqBaseView::RectToLogical(CRect& rect)
{
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.DPtoLP(&rect);
}

void CZqBaseView::PointToDevice(CPoint& point)
{
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.LPtoDP(&point);
}

void CZqBaseView::RectToDevice(CRect& rect)
{
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.LPtoDP(&rect);
    // RectToLogical has no such step, so its callers normalise the result themselves where they
    // need ordered edges.
    rect.NormalizeRect();
}

// Starts from the client area and takes off the caption, the tab window and then the cool tab
// strip. With a 600 pixel client height, a 20 pixel caption, a 24 pixel bar and an 18 pixel strip,
// both at the bottom, the result runs from 20 to 558. The call can change state: kZqFlagHasTab is
// cleared when the strip has no window.
void CZqBaseView::GetDrawRect(CRect& rect)
{
    GetClientRect(&rect);
    AddBarsHeight(rect);
    CWnd* pTab = GetCoolTab();
    if (pTab == nullptr || pTab->m_hWnd == NULL) {
        ClearFlag(kZqFlagHasTab, FALSE);
        return;
    }
    if (TestFlag(kZqFlagHasTab)) {
        CRect rcTab;
        pTab->GetWindowRect(&rcTab);
        if (TestFlag(kZqFlagTabAtTop))
            rect.top += rcTab.Height();
        else
            rect.bottom -= rcTab.Height();
    }
}

CRect CZqBaseView::LogicalDrawRect()
{
    CRect rect;
    GetDrawRect(rect);
    RectToLogical(rect);
    return rect;
}

void CZqBaseView::CalcDrawRect(CRect& rect)
{
    GetDrawRect(rect);
    // The band height is in pixels, as GetDrawRect works in device units. InvalidateObject uses
    // this smaller rectangle as its limit, so object repaints leave the band untouched.
    if (TestFlag(kZqFlagTopBand))
        rect.top += 20;
}

void CZqBaseView::RedrawObject(CZqBase* pObject)
{
    // Null stands for the active pane. If there is none either, InvalidateObject ignores the null
    // it gets.
    if (pObject == nullptr)
        pObject = GetActivePane();
    InvalidateObject(pObject);
}

void CZqBaseView::GetLayoutRect(RECT* out)
{
    if (out == nullptr)
        return;
    CRect rect;
    GetDrawRect(rect);
    *out = rect;
}

int CZqBaseView::ShowPopupMenu(HMENU menu, int x, int y, HWND window, UINT flags, int, int)
{
    if (menu == NULL || m_hWnd == NULL)
        return 0;
    POINT at{x, y};
    // x and y count as this view's client coordinates when window is null or this view. For
    // another window they are ignored and the menu opens at the mouse pointer. The choice reaches
    // this view as a command message; the answer 1 means that a menu was tried, not that something
    // was picked.
    if (window != NULL && window != m_hWnd)
        ::GetCursorPos(&at);
    else
        ::ClientToScreen(m_hWnd, &at);
    ::TrackPopupMenu(menu, flags, at.x, at.y, 0, m_hWnd, nullptr);
    return 1;
}

void CZqBaseView::AddBarsHeight(CRect& rect)
{
    CWnd* pCaption = GetCaptionWnd();
    if (pCaption != nullptr && pCaption->m_hWnd != NULL && m_bCaptionShown) {
        CRect rc;
        pCaption->GetClientRect(&rc);
        rect.top += rc.Height();
    }
    CWnd* pTab = GetTabWnd();
    if (pTab != nullptr && pTab->m_hWnd != NULL) {
        CRect rc;
        pTab->GetWindowRect(&rc);
        if (TestFlag(kZqFlagBarsAtTop))
            rect.top += rc.Height();
        else
            rect.bottom -= rc.Height();
    }
}

// nPos carries the next free top position from bar to bar, and a negative value means nothing has
// been placed yet. With a 20 pixel caption and a 24 pixel bar at the top, the caption takes 0 to
// 20, the bar 20 to 44, and nPos leaves as 44 for the strip that RecalcTabLayout places next.
void CZqBaseView::LayoutBars(int& nPos, const CRect& rcClient)
{
    CWnd* pCaption = GetCaptionWnd();
    if (pCaption != nullptr && pCaption->m_hWnd != NULL) {
        CRect rc;
        pCaption->GetClientRect(&rc);
        pCaption->MoveWindow(0, 0, rcClient.Width(), rc.Height());
        nPos = rc.Height();
    }
    CWnd* pTab = GetTabWnd();
    if (pTab == nullptr || pTab->m_hWnd == NULL)
        return;
    CRect rc;
    pTab->GetWindowRect(&rc);
    if (TestFlag(kZqFlagBarsAtTop)) {
        const int top = nPos < 0 ? 0 : nPos;
        pTab->MoveWindow(0, top, rcClient.Width(), rc.Height());
        nPos = top + rc.Height();
    } else {
        pTab->MoveWindow(0, rcClient.bottom - rc.Height(), rcClient.Width(), rc.Height());
        nPos = rcClient.bottom - rc.Height();
    }
}

void CZqBaseView::SetCoolTab(CVelCoolTab* pTab)
{
    // The view owns the strip and deletes the one it replaces. Without this test, setting the same
    // strip again would delete it and then store the dead pointer.
    if (pTab == m_pCoolTab)
        return;
    delete m_pCoolTab;
    m_pCoolTab = pTab;
}

void CZqBaseView::RecalcTabLayout()
{
    CRect client;
    GetClientRect(&client);
    int nPos = -1;
    LayoutBars(nPos, client);
    CVelCoolTab* pTab = GetCoolTab();
    if (pTab == nullptr || pTab->m_hWnd == NULL) {
        ClearFlag(kZqFlagHasTab, FALSE);
        return;
    }
    if (!TestFlag(kZqFlagHasTab))
        return;
    // A strip is worth its room only with a choice of tabs, unless its owner says otherwise.
    if (!m_bStripShownByOwner) {
        const BOOL bShown = pTab->GetItemCount() > 1;
        pTab->EnableWindow(bShown);
        pTab->ShowWindow(bShown ? SW_SHOW : SW_HIDE);
    }
    CRect bar;
    if (!pTab->CalcBarRect(bar)) {
        pTab->GetWindowRect(&bar);
    }
    const int height = bar.Height();
    if (TestFlag(kZqFlagTabAtTop)) {
        pTab->MoveWindow(0, nPos < 0 ? 0 : nPos, client.Width(), height);
        return;
    }
    const int top = client.bottom - height;
    CVelCoolTab* pLinked = pTab->GetLinkedStrip();
    if (pLinked != nullptr && pLinked->m_hWnd != NULL) {
        // The linked strip gets the upper half and this strip the rest, so an odd height loses no
        // pixel: 25 is split into 12 and 13.
        const int upper = height / 2;
        pLinked->MoveWindow(0, top, client.Width(), upper);
        pTab->MoveWindow(0, top + upper, client.Width(), height - upper);
        return;
    }
    pTab->MoveWindow(0, top, client.Width(), height);
}

void CZqBaseView::SetTotalSize(int cx, int cy, int nMode)
{
    if (nMode == 1)
        SetScrollSizes(MM_TEXT, CSize(cx, cy));
}

void CZqBaseView::RedrawHost()
{
    if (m_hWnd != NULL)
        Invalidate(FALSE);
}

CDocument* CZqBaseView::GetPageDocument()
{
    if (GetDocument() != nullptr)
        return GetDocument();
    for (CWnd* p = GetParent(); p != nullptr; p = p->GetParent()) {
        // GetParent may return a temporary wrapper that doesn't have the window's real class.
        // Looking up the permanent object gives the cast the actual C++ object. The first page
        // frame found settles the answer, even when its active document is null.
        if (CFrameWnd* pFrame = AsPageFrameWnd(CWnd::FromHandlePermanent(p->m_hWnd)))
            return pFrame->GetActiveDocument();
    }
    return nullptr;
}

CZqSplitViewBase* CZqBaseView::GetParentSplitView()
{
    // Just cut pages look for a split unit this way, and the climb returns the nearest one.
    // IsParentSplitView differs on both points: it works for other views too, but looks no further
    // than the direct parent.
    if (!IsKindOf(RUNTIME_CLASS(CViewCutPage)))
        return nullptr;
    for (CWnd* p = GetParent(); p != nullptr; p = p->GetParent()) {
        CWnd* pPermanent = CWnd::FromHandlePermanent(p->m_hWnd);
        if (CZqSplitViewBase* pUnit = AsSplitUnit(pPermanent))
            return pUnit;
    }
    return nullptr;
}

BOOL CZqBaseView::IsParentSplitView()
{
    CWnd* pParent = GetParent();
    CWnd* pPermanent = pParent != nullptr ? CWnd::FromHandlePermanent(pParent->m_hWnd) : nullptr;
    return AsSplitUnit(pPermanent) != nullptr;
}

BOOL CZqBaseView::IsInSplitLayout()
{
    return TestFlag(kZqFlagInSplit) != 0 || TestFlag(2) != 0 || AsSplitUnit(this) != nullptr ||
           IsParentSplitView();
}

// --- Drawing

CZqDrawObj* CZqBaseView::FindObjectAt(CPoint ptLogical)
{
    // Intersects takes a rectangle, so the point becomes a probe one logical unit wide and high.
    // The search covers m_objects and not the registered objects, and where objects overlap the
    // one nearest the head of the list wins.
    const CRect probe(ptLogical.x, ptLogical.y, ptLogical.x + 1, ptLogical.y + 1);
    for (POSITION pos = m_objects.GetHeadPosition(); pos != NULL;) {
        auto* pObject = static_cast<CZqDrawObj*>(m_objects.GetNext(pos));
        if (pObject->Intersects(&probe) && pObject->IsVisible())
            return pObject;
    }
    return nullptr;
}

void CZqBaseView::DrawObjects(CDC* pDC, const CRect& rcDraw)
{
    // One of the two special figures, when it is current, gets its PrepareDraw call before the
    // first object is painted.
    if (m_pCurrentFigure != nullptr &&
        (m_pCurrentFigure == m_pSpecialFigures[0] || m_pCurrentFigure == m_pSpecialFigures[1]))
        m_pCurrentFigure->PrepareDraw(this);
    // The chart objects registered with the pane host (the current pane's figures, then the
    // pane), then the view's own objects on top of them; each once.
    const CPtrArray* registered = GetRegistered();
    for (INT_PTR i = 0; i < registered->GetSize(); ++i) {
        // The registered array holds CZqBase pointers stored as void, so the cast back must go
        // through CZqBase first and then test for a drawable object. m_objects is read back as
        // CZqDrawObj, so pointers must be added to it as that type, or this Find and the casts
        // elsewhere would work with a wrong address.
        auto* pObject = dynamic_cast<CZqDrawObj*>(static_cast<CZqBase*>(registered->GetAt(i)));
        if (pObject != nullptr && m_objects.Find(pObject) == NULL)
            DrawObject(pDC, pObject, rcDraw);
    }
    for (POSITION pos = m_objects.GetHeadPosition(); pos != NULL;)
        DrawObject(pDC, static_cast<CZqDrawObj*>(m_objects.GetNext(pos)), rcDraw);
}

void CZqBaseView::DrawObject(CDC* pDC, CZqDrawObj* pObject, const CRect& rcDraw)
{
    // An overlay that draws itself is handled first and replaces the remaining steps: neither the
    // visibility test nor the selection marks below apply to it.
    CZqOverlay* pOverlay = pObject->GetOverlay();
    if (pOverlay != nullptr && pOverlay->DrawsItself()) {
        pOverlay->DrawOverlay(pDC, rcDraw);
        return;
    }
    if (!pObject->IsVisible())
        return;
    // A figure the history player drives shows only the bars it has revealed so far.
    if (pObject->IsInReplay())
        pObject->DrawReplay(pDC, 0);
    else
        pObject->Draw(pDC, rcDraw);
    // Selection marks are a screen aid for the active view, so they are left out on paper.
    if (m_bActive && !pDC->IsPrinting() && IsSelected(pObject))
        pObject->DrawHandles(pDC, 1);
}

void CZqBaseView::RenderSteps(CDC* pDC, const CRect& rcArea, const CRect& rcDraw, bool bTopLayers)
{
    // The layers go from back to front, so a later step covers an earlier one and their order
    // decides what the user sees. Transparent mode keeps text from painting boxes over the layers
    // below, and the previous mode is put back at the end for the caller.
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    PaintBackground(pDC, &rcArea);
    PreDraw(pDC, &rcArea);
    DrawBackground(pDC);
    DrawObjects(pDC, rcDraw);
    if (bTopLayers) {
        DrawForeground(pDC, rcDraw);
        DrawTopLayer(pDC, rcDraw);
    }
    pDC->SetBkMode(oldMode);
}

// Paints the part of the drawing area that needs it into a memory bitmap, copies that to the
// window in one go to avoid flicker, and keeps the bitmap. Printing takes PrintThroughBitmap
// instead. Where a bitmap cannot be made, both paths fall back to drawing straight on the target.
void CZqBaseView::OnDraw(CDC* pTarget)
{
    CPrintColorDC dc(pTarget);
    // The drawing rectangle in the logical units the clip box and the objects use.
    const CRect rcDraw = LogicalDrawRect();
    CRect clip;
    dc.GetClipBox(&clip);
    CRect area;
    if (!area.IntersectRect(&clip, &rcDraw))
        return;
    CRect rcDevice(area);
    rcDevice.InflateRect(5, 5);
    RectToDevice(rcDevice);

    if (pTarget->IsPrinting()) {
        if (!PrintThroughBitmap(&dc, rcDraw))
            RenderSteps(&dc, area, rcDraw, true);
        return;
    }
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, rcDevice.Width(), rcDevice.Height())) {
        RenderSteps(&dc, area, rcDraw, true);
        return;
    }
    CBitmap* pOld = mem.SelectObject(&bitmap);
    OnPrepareDC(&mem);
    // The memory context gets the window's mapping and is then shifted, so that the top left pixel
    // of rcDevice lands on pixel (0, 0) of the bitmap. With rcDevice.left at 40, window pixel 50
    // is drawn in bitmap column 10, while the drawing steps keep using the same logical
    // coordinates.
    mem.OffsetViewportOrg(-rcDevice.left, -rcDevice.top);
    mem.SetBrushOrg(rcDevice.left % 8, rcDevice.top % 8);
    CRect margin(area);
    margin.InflateRect(5, 5);
    // The margin is painted too, so that the kept back buffer is whole.
    mem.IntersectClipRect(&margin);
    {
        CPrintColorDC memColors(&mem);
        RenderSteps(&memColors, margin, rcDraw, true);
    }
    {
        // Only the drawing area reaches the window, not the margin around it.
        CRect areaDevice(area);
        RectToDevice(areaDevice);
        // Both contexts work in raw pixels here, so the copy is one to one and is not scaled by
        // the logical mapping. The clip set on the window context disappears again with
        // targetPixels.
        DevicePixels targetPixels(&dc);
        DevicePixels memPixels(&mem);
        dc.IntersectClipRect(&areaDevice);
        dc.BitBlt(rcDevice.left, rcDevice.top, rcDevice.Width(), rcDevice.Height(), &mem, 0, 0, SRCCOPY);
    }
    mem.SelectObject(pOld);
    // The bitmap has left the memory context by now, which matters because BlitLastFrame selects
    // it into another one and a bitmap can be in just one context at a time. Detach passes
    // ownership on, so the local object does not delete it. The kept picture covers the last
    // painted area, not necessarily the whole view.
    m_backBuffer.DeleteObject();
    m_backBuffer.Attach(bitmap.Detach());
    m_rcBackBuffer = rcDevice;
}

BOOL CZqBaseView::PrintThroughBitmap(CDC* pPrinter, const CRect& rcDraw)
{
    // The screen's picture scale for paper, by the screen it was made for.
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    // A larger scale gives a smaller picture. On a 600 dpi printer, 3.0 gives 200 bitmap pixels
    // for 100 logical units; the final doubling makes that 400 printer pixels, or two thirds of an
    // inch. With 2.4 it is 250 and then 500 pixels.
    const double scale = screenWidth == 800 ? 2.4 : screenWidth == 640 ? 1.8 : 3.0;
    CRect rect(0, 0, pPrinter->GetDeviceCaps(HORZRES) / 2, pPrinter->GetDeviceCaps(VERTRES) / 2);
    RectToLogical(rect);
    rect.NormalizeRect();
    CClientDC screen(nullptr);
    CDC mem;
    // FALSE tells OnDraw that nothing has reached the paper yet, so it can still draw directly on
    // the printer.
    if (rect.IsRectEmpty() || !mem.CreateCompatibleDC(&screen))
        return FALSE;
    // A memory context does not count as a printer by itself. The flag is set before the drawing
    // steps, so code that asks IsPrinting, as DrawObject does for the selection marks, can behave
    // as it would on paper.
    mem.m_bPrinting = TRUE;
    mem.SetMapMode(MM_ANISOTROPIC);
    mem.SetViewportExt(static_cast<int>(pPrinter->GetDeviceCaps(LOGPIXELSX) / scale),
                       static_cast<int>(pPrinter->GetDeviceCaps(LOGPIXELSY) / scale));
    mem.SetWindowExt(100, 100);
    mem.SetWindowOrg(rect.left, rect.top);
    CRect pixels(rect);
    mem.LPtoDP(&pixels);
    pixels.NormalizeRect();
    CBitmap bitmap;
    if (pixels.IsRectEmpty() || !bitmap.CreateCompatibleBitmap(&screen, pixels.Width(), pixels.Height()))
        return FALSE;
    CBitmap* pOld = mem.SelectObject(&bitmap);
    mem.IntersectClipRect(&rect);
    {
        CPrintColorDC memColors(&mem);
        RenderSteps(&memColors, rect, rcDraw, true);
    }
    {
        // Light-on-dark screen drawing comes out dark on white paper, at twice the size.
        DevicePixels memPixels(&mem);
        mem.PatBlt(0, 0, pixels.Width(), pixels.Height(), DSTINVERT);
        CDC paper;
        CBitmap copy;
        if (paper.CreateCompatibleDC(pPrinter) && copy.CreateCompatibleBitmap(pPrinter, pixels.Width(), pixels.Height())) {
            CBitmap* pOldCopy = paper.SelectObject(&copy);
            paper.BitBlt(0, 0, pixels.Width(), pixels.Height(), &mem, 0, 0, SRCCOPY);
            DevicePixels printerPixels(pPrinter);
            // The margins and title of the print preview's bar.
            const PrintOptions* options = GetPrintOptions();
            // The margins are printer pixels, because printerPixels has switched the printer to
            // plain device units.
            const int left = m_nPrintLeftMargin + options->leftMargin;
            int top = GetPrintTopMargin() + options->topMargin;
            if (!options->title.IsEmpty()) {
                SIZE extent = {};
                ::GetTextExtentPoint32A(pPrinter->GetSafeHdc(), options->title, options->title.GetLength(), &extent);
                ::SetBkMode(pPrinter->GetSafeHdc(), TRANSPARENT);
                ::SetTextColor(pPrinter->GetSafeHdc(), RGB(0, 0, 0));
                ::TextOutA(pPrinter->GetSafeHdc(), left, top, options->title, options->title.GetLength());
                // The title pushes the picture down by one and a half times its own height: a 40
                // pixel title moves it by 60.
                top += extent.cy + extent.cy / 2;
            }
            // A negative window origin moves logical (0, 0) to the pixel (left, top). It comes
            // after the title, which was placed with absolute coordinates and would otherwise be
            // shifted twice.
            pPrinter->SetWindowOrg(-left, -top);
            pPrinter->StretchBlt(0, 0, 2 * pixels.Width(), 2 * pixels.Height(), &paper, 0, 0, pixels.Width(),
                                 pixels.Height(), SRCCOPY);
            paper.SelectObject(pOldCopy);
        }
    }
    mem.SelectObject(pOld);
    return TRUE;
}

void CZqBaseView::BlitLastFrame(CDC* pDC)
{
    // Before the first completed paint there is no kept frame, and the call then leaves the target
    // as it is.
    if (pDC == nullptr || m_backBuffer.m_hObject == NULL || m_rcBackBuffer.IsRectEmpty())
        return;
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC))
        return;
    CBitmap* pOld = mem.SelectObject(&m_backBuffer);
    {
        DevicePixels pixels(pDC);
        pDC->BitBlt(m_rcBackBuffer.left, m_rcBackBuffer.top, m_rcBackBuffer.Width(), m_rcBackBuffer.Height(), &mem, 0,
                    0, SRCCOPY);
    }
    mem.SelectObject(pOld);
}

void CZqBaseView::InvalidateObject(CZqBase* pObject)
{
    if (m_hWnd == NULL || !IsWindowVisible() || pObject == nullptr)
        return;
    // What the object last asked to repaint and where it is now.
    CRect rect(pObject->bounds);
    rect.NormalizeRect();
    CRect repaint(pObject->repaintRect);
    repaint.NormalizeRect();
    if (!repaint.IsRectEmpty())
        rect.UnionRect(&rect, &repaint);
    if (rect.IsRectEmpty())
        return;
    CRect area;
    if (rect == m_rcLastObject) {
        area = m_rcLastInvalid;
    } else {
        m_rcLastObject = rect;
        area = rect;
        RectToDevice(area);
        if (m_bActive && IsSelected(pObject))
            area.InflateRect(4, 5);  // room for the selection marks
        // The growth is in pixels, as the rectangle has been converted by now. A selected object
        // in the active view gets both steps: 100 to 200 by 50 to 80 becomes 92 to 208 by 41 to
        // 89.
        area.InflateRect(4, 4);
        m_rcLastInvalid = area;
    }
    CRect limit;
    CalcDrawRect(limit);
    // An object wholly outside the drawing area causes no repaint. The background is not erased
    // beforehand, since RenderSteps paints it and erasing would flicker.
    if (area.IntersectRect(&area, &limit))
        InvalidateRect(&area, FALSE);
}

int CZqBaseView::DrawToBitmap(CBitmap* pBitmap)
{
    // The answer is 1 on success and failure alike, so it tells the caller nothing about the
    // outcome. The caller keeps ownership of the bitmap, whose former contents are deleted, and it
    // must not be selected into a context during the call.
    if (pBitmap == nullptr)
        return 1;
    const CRect rcDraw = LogicalDrawRect();
    CRect area(rcDraw);
    area.InflateRect(5, 5);
    CRect rcDevice(area);
    RectToDevice(rcDevice);
    CClientDC client(this);
    CDC mem;
    if (!mem.CreateCompatibleDC(&client))
        return 1;
    pBitmap->DeleteObject();
    if (!pBitmap->CreateCompatibleBitmap(&client, rcDevice.Width(), rcDevice.Height()))
        return 1;
    CBitmap* pOld = mem.SelectObject(pBitmap);
    OnPrepareDC(&mem);
    mem.OffsetViewportOrg(-rcDevice.left, -rcDevice.top);
    mem.SetBrushOrg(rcDevice.left % 8, rcDevice.top % 8);
    mem.IntersectClipRect(&area);
    RenderSteps(&mem, area, rcDraw, true);
    {
        // The fresh picture is also shown in the window. The block ends before the bitmap is taken
        // out of the memory context, so that restoring the context does not select it again.
        DevicePixels memPixels(&mem);
        client.BitBlt(rcDevice.left, rcDevice.top, rcDevice.Width(), rcDevice.Height(), &mem, 0, 0, SRCCOPY);
    }
    mem.SelectObject(pOld);
    return 1;
}

int CZqBaseView::ExportView(LPCSTR lpszFile, int nKind, CWnd* pParent) { return SaveViewBitmap(lpszFile, pParent, nKind); }

int CZqBaseView::SaveViewBitmap(LPCSTR lpszFile, CWnd* pWnd, int)
{
    if (lpszFile == nullptr || *lpszFile == '\0' || m_hWnd == NULL)
        return 0;
    // The other window supplies just the context that the bitmap must match. Size, mapping and
    // content still come from this view.
    CWnd* pSource = pWnd != nullptr && pWnd->m_hWnd != NULL ? pWnd : this;
    CRect rcDevice;
    GetDrawRect(rcDevice);
    if (rcDevice.IsRectEmpty())
        return 0;
    CClientDC client(pSource);
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(&client) || !bitmap.CreateCompatibleBitmap(&client, rcDevice.Width(), rcDevice.Height()))
        return 0;
    CBitmap* pOld = mem.SelectObject(&bitmap);
    OnPrepareDC(&mem);
    mem.OffsetViewportOrg(-rcDevice.left, -rcDevice.top);
    CRect clip;
    mem.GetClipBox(&clip);
    // These steps are called one by one instead of through RenderSteps, so PreDraw, the foreground
    // and the top layer are not part of the saved picture.
    PaintBackground(&mem, &clip);
    DrawBackground(&mem);
    DrawObjects(&mem, LogicalDrawRect());
    // The bitmap is taken out of the context before it is saved, because GDI cannot reliably read
    // the bits of a bitmap that is still selected.
    mem.SelectObject(pOld);
    return SaveBitmapFile(lpszFile, &bitmap, client.m_hDC);
}

// --- Selection

void CZqBaseView::ClearSelection()
{
    // The objects are remembered first, so the list can already be empty when they are invalidated
    // and IsSelected no longer counts them.
    std::vector<CZqBase*> was;
    for (POSITION pos = m_selection.GetHeadPosition(); pos != NULL;)
        was.push_back(static_cast<CZqDrawObj*>(m_selection.GetNext(pos)));
    m_selection.RemoveAll();
    for (CZqBase* p : was)
        InvalidateObject(p);
}

void CZqBaseView::SelectObjectsInRect(const CRect& rcLogical, BOOL bKeep)
{
    if (!bKeep)
        ClearSelection();
    for (POSITION pos = m_objects.GetHeadPosition(); pos != NULL;) {
        auto* pObject = static_cast<CZqDrawObj*>(m_objects.GetNext(pos));
        // The IsSelected test keeps an object from entering the list twice. A duplicate would be
        // moved twice for each mouse step in OnMouseMove and run ahead of the pointer.
        if (pObject->IsVisible() && pObject->Intersects(&rcLogical) && !IsSelected(pObject)) {
            m_selection.AddTail(pObject);
            InvalidateObject(pObject);
        }
    }
}

// --- Mouse model

int CZqBaseView::PressHitTest(CZqDrawObj* pObject, CPoint logical, UINT nFlags)
{
    // The fourth argument is 1 for a press, while the hover tests in OnMouseMove pass 0.
    // AfterHitTest follows in the press case and not after a hover test.
    const int code = pObject->HitTestHandles(logical.x, logical.y, this, 1, nFlags);
    pObject->AfterHitTest(code, this);
    return code;
}

void CZqBaseView::SetObjectCursor(const CZqDrawObj* pObject, int nHitCode)
{
    if (HCURSOR cursor = pObject->GetHandleCursor(nHitCode))
        ::SetCursor(cursor);
}

void CZqBaseView::ShowArrow() { ::SetCursor(::LoadCursorA(NULL, IDC_ARROW)); }

void CZqBaseView::DrawRubberBand(CPoint ptFrom, CPoint ptTo)
{
    // DrawFocusRect works by XOR, so drawing the same two points again removes the band. Callers
    // must therefore erase with exactly the points they last drew, and nothing may repaint the
    // area in between. The points are client pixels, not logical units.
    CClientDC dc(this);
    CRect rc(ptFrom, ptTo);
    rc.NormalizeRect();
    dc.DrawFocusRect(&rc);
}

void CZqBaseView::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_nLastMouseMessage = WM_LBUTTONDOWN;
    if (!m_bActive)
        return;
    CPoint logical(point);
    PointToLogical(logical);
    // Pan mode takes no capture, and OnLButtonUp leaves early in that mode without releasing one.
    // In the other modes the capture keeps the moves and the release coming to this view even when
    // the pointer leaves it.
    if (IsPanMode())
        ::SetCursor(ProgramCursor(kCursorPanMode, IDC_SIZEALL));
    else
        ::SetCapture(m_hWnd);
    m_ptPressDev = m_ptCurrentDev = point;
    m_nButtonFlags = nFlags;
    m_ptPressLog = m_ptLastLog = logical;
    m_nDragState = kDragNone;
    m_nHitCode = 0;

    CZqDrawObj* pHit = FindObjectAt(logical);
    // An object that is already the sole selection gets the press first, so that its handles can
    // start a drag without changing the selection.
    if (pHit != nullptr && m_selection.GetCount() == 1 && m_selection.GetHead() == pHit) {
        m_nHitCode = PressHitTest(pHit, logical, nFlags);
        if (m_nHitCode != 0)
            m_nDragState = kDragByObject;
        if (m_nHitCode == kHitConfinedDrag)
            m_dwFlags ^= kZqFlagConfineDrag;
    }
    if (m_nDragState == kDragNone && pHit != nullptr) {
        // A plain move is the starting assumption. It becomes a drag run by the object when the
        // hit test below names a handle. Pressing an object that is already selected keeps the
        // whole group, and Shift adds a new object to it.
        m_nDragState = kDragMove;
        if (!IsSelected(pHit)) {
            if ((nFlags & MK_SHIFT) == 0)
                ClearSelection();
            m_selection.AddTail(pHit);
            InvalidateObject(pHit);
        }
        m_nHitCode = PressHitTest(pHit, logical, nFlags);
        if (m_nHitCode != 0)
            m_nDragState = kDragByObject;
    }
    // Left over is a press on empty ground with no tool chosen, which starts a rubber band. With
    // Shift held the old selection stays, and the band adds to it.
    if (m_nDragState == kDragNone && m_nMouseMode == kZqMouseNone) {
        if ((nFlags & MK_SHIFT) == 0)
            ClearSelection();
        m_nDragState = kDragRubberBand;
        DrawRubberBand(point, point);
    }
}

void CZqBaseView::OnMouseMove(UINT nFlags, CPoint point)
{
    // Windows also sends move messages when the pointer has not moved, and these repeats are
    // dropped here. OnLButtonDblClk sets the stored x to -1, so that the next move inside the view
    // gets through.
    if (point == m_ptLastRaw)
        return;
    m_ptLastRaw = point;
    m_nLastMouseMessage = WM_MOUSEMOVE;
    if (!m_bActive) {
        ShowArrow();
        return;
    }
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point))
        return;
    CPoint logical(point);
    PointToLogical(logical);

    // Hover selection: with nothing selected the object under the pointer is.
    if (m_selection.IsEmpty()) {
        if (CZqDrawObj* pHit = FindObjectAt(logical)) {
            m_selection.AddTail(pHit);
            InvalidateObject(pHit);
            // Hovering asks for the hit code with 0 instead of going through PressHitTest, since
            // no button press started this.
            m_nHitCode = pHit->HitTestHandles(logical.x, logical.y, this, 0, nFlags);
            if (m_nHitCode != 0)
                m_nDragState = kDragByObject;
            return;
        }
    }
    CZqDrawObj* pSingle = m_selection.GetCount() == 1 ? static_cast<CZqDrawObj*>(m_selection.GetHead()) : nullptr;
    // Passes the pointer position to each selected object that accepts drags, all with the same
    // hit code. A zero code means no handle was hit, and nothing moves.
    auto dragSelected = [&]() {
        if (m_nHitCode == 0)
            return;
        for (POSITION pos = m_selection.GetHeadPosition(); pos != NULL;) {
            auto* pObject = static_cast<CZqDrawObj*>(m_selection.GetNext(pos));
            if ((pObject->GetCapabilities() & kZqTakesDragTo) != 0)
                pObject->MoveHandleTo(m_nHitCode, logical.x, logical.y, this);
        }
    };
    if (IsPanMode()) {
        const bool pressed = nFlags == MK_LBUTTON || nFlags == MK_RBUTTON;
        ::SetCursor(pressed ? ProgramCursor(kCursorPanMode, IDC_SIZEALL) : ::LoadCursorA(NULL, IDC_HAND));
        if (pSingle != nullptr && pSingle->HitTestHandles(logical.x, logical.y, this, 0, nFlags) != 0)
            return;
        dragSelected();
        return;
    }
    // A nonzero answer means the current mouse mode wants no further handling of this move.
    if (SetToolCursor(nFlags, point))
        return;
    const bool captured = ::GetCapture() == m_hWnd;
    // Both branches return when this view does not hold the mouse, after updating the cursor. Code
    // below them therefore runs just while the button press that took the capture is still in
    // effect.
    if (m_nHitCode != kHitConfinedDrag && m_nMouseMode == kZqMouseNone) {
        if (!captured && pSingle != nullptr) {
            const int code = pSingle->HitTestHandles(logical.x, logical.y, this, 0, nFlags);
            if (code != 0) {
                SetObjectCursor(pSingle, code);
                return;
            }
        }
        ShowArrow();
        if (!captured)
            return;
    } else if (!captured) {
        if (pSingle != nullptr) {
            const int code = pSingle->HitTestHandles(logical.x, logical.y, this, 0, nFlags);
            if (code != 0) {
                SetObjectCursor(pSingle, code);
                return;
            }
        }
        m_ptCurrentDev = point;
        if (m_nMouseMode == kZqMouseNone)
            ShowArrow();
        return;
    }

    if (m_nDragState == kDragRubberBand) {
        DrawRubberBand(m_ptPressDev, m_ptCurrentDev);  // XOR: erases the old one
        DrawRubberBand(m_ptPressDev, point);
        m_ptCurrentDev = point;
        return;
    }
    // The step is measured from the previous logical position, not from the press. From (200, 100)
    // to (206, 97) it is 6 and -3. The steps add up to the full distance, so a move skipped
    // outside the client area is made up by the next one inside.
    const int dx = logical.x - m_ptLastLog.x;
    const int dy = logical.y - m_ptLastLog.y;
    if (m_nDragState == kDragMove) {
        for (POSITION pos = m_selection.GetHeadPosition(); pos != NULL;) {
            auto* pObject = static_cast<CZqDrawObj*>(m_selection.GetNext(pos));
            if ((pObject->GetCapabilities() & kZqTakesSetBounds) == 0)
                continue;
            CRect rect;
            pObject->GetRect(&rect);
            rect.OffsetRect(dx, dy);
            // The object is invalidated before and after SetBounds, so that the place it leaves
            // and the place it reaches are both repainted.
            InvalidateObject(pObject);
            pObject->SetBounds(&rect, this);
            InvalidateObject(pObject);
        }
    } else {
        dragSelected();
    }
    m_ptLastLog = logical;
    if (m_nDragState == kDragByObject && !m_selection.IsEmpty())
        SetObjectCursor(static_cast<CZqDrawObj*>(m_selection.GetHead()), m_nHitCode);
}

void CZqBaseView::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_nLastMouseMessage = WM_LBUTTONUP;
    if (!m_bActive)
        return;
    if (IsPanMode()) {
        ::SetCursor(::LoadCursorA(NULL, IDC_HAND));
        return;
    }
    // The capture is part of this test, so ReleaseCapture has to come after it. The band on the
    // screen is erased with the last drawn point, while the selection uses the release point,
    // which may differ.
    if (::GetCapture() == m_hWnd && m_nMouseMode == kZqMouseNone && m_nDragState == kDragRubberBand) {
        DrawRubberBand(m_ptPressDev, m_ptCurrentDev);
        // The user may drag in any direction, so the corners are put in order first. A press at
        // (192, 96) released at (96, 48) gives 96 to 192 by 48 to 96, which is 100 to 200 by 50 to
        // 100 in logical units at 96 dpi without a scroll offset.
        CRect band(m_ptPressDev, point);
        band.NormalizeRect();
        RectToLogical(band);
        band.NormalizeRect();
        // TRUE keeps what is selected, because OnLButtonDown has already cleared the selection
        // unless Shift was held.
        SelectObjectsInRect(band, TRUE);
    }
    // A drawing tool places one object per choice.
    m_nMouseMode = kZqMouseNone;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (m_nHitCode == kHitConfinedDrag) {
        ::ClipCursor(NULL);
        ClearFlag(kZqFlagConfineDone, FALSE);
        if (!m_selection.IsEmpty())
            InvalidateObject(static_cast<CZqDrawObj*>(m_selection.GetHead()));
    }
    m_nDragState = kDragNone;
}

int CZqBaseView::RunParamDialog(int code, void* block)
{
    // The code alone decides which type the untyped block is read as, so a caller must pass the
    // matching structure. The answer is 1 for OK and 0 for Cancel, an unknown code or a null
    // block.
    if (block == nullptr)
        return 0;
    if (code == kGannSquareDialog) {
        CDlgGannSquareParam dialog(static_cast<GannSquareParams*>(block), this);
        return dialog.DoModal() == IDOK ? 1 : 0;
    }
    if (code == kGannHexagonDialog) {
        CDlgGannHexagon dialog(static_cast<GannHexagonParams*>(block), this);
        return dialog.DoModal() == IDOK ? 1 : 0;
    }
    return 0;
}

void CZqBaseView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    m_ptLastRaw.x = -1;
    if (!m_bActive)
        return;
    if (m_selection.GetCount() == 1) {
        CPoint logical(point);
        PointToLogical(logical);
        auto* pObject = static_cast<CZqDrawObj*>(m_selection.GetHead());
        // The double click needs its own hit test, because the object is told which of its parts
        // was clicked.
        m_nHitCode = PressHitTest(pObject, logical, nFlags);
        pObject->OnLButtonDblClk(nFlags, logical.x, logical.y, m_nHitCode);
        return;
    }
    Default();
}

void CZqBaseView::OnRButtonUp(UINT, CPoint)
{
    // The general menu belongs to the menu page view, which overrides this.
}

int CZqBaseView::SetToolCursor(UINT, CPoint)
{
    switch (m_nMouseMode) {
    case 1: case 2: case 4:
        // OnMouseMove stops at once on this answer. The other modes, panning included, return 0
        // and let the move go on.
        return 1;
    case kZqMousePan:
        ::SetCursor(ProgramCursor(kCursorPanMode, IDC_SIZEALL));
        m_bMode3Flag = FALSE;
        return 0;
    default:
        break;
    }
    // OnDrawingToolCommand stores the command number itself as the mouse mode, so the command
    // numbers appear here again and must be kept in step. Mode 30300 gets the cross and 30308 the
    // text beam.
    if (m_nMouseMode >= 30292 && m_nMouseMode <= 30307)
        ::SetCursor(ProgramCursor(kCursorDrawTool, IDC_CROSS));
    else if (m_nMouseMode == 30308)
        ::SetCursor(ProgramCursor(kCursorDrawText, IDC_IBEAM));
    return 0;
}

int CZqBaseView::EditLineProperties(void* items)
{
    // The flag is raised by command 30313 for the length of one pane command. At other times the
    // request is refused with 0 and no dialog opens.
    if (!m_bLinePropertiesAsked || items == nullptr)
        return 0;
    return RunLinePropertiesDialog(this, this, items);
}

void CZqBaseView::OnDrawingToolCommand(UINT nID)
{
    if (nID >= kCmdDrawToolFirst && nID <= kCmdDrawToolLast) {
        // While panning, a tool choice is refused with a message and the mouse mode stays as it
        // was.
        if (IsPanMode()) {
            MessageBox("在平移状态下不能画线!");
            return;
        }
        m_nMouseMode = static_cast<int>(nID);
        return;
    }
    // The line commands go through the active pane to its figures' line lists: properties,
    // duplicate, delete, delete all and the line list (the last two forced).
    switch (nID) {
    case 30313: {
        // The old value is put back afterwards rather than false, so a command that arrives inside
        // another one does not switch the flag off too early.
        const bool asked = std::exchange(m_bLinePropertiesAsked, true);
        RightPageCommand(0);
        m_bLinePropertiesAsked = asked;
        break;
    }
    case 30314: RightPageCommand(1); break;
    case 30315: RightPageCommand(2); break;
    case 30312: RightPageCommand(3); break;
    case 30311: RightPageCommand(4); break;
    case 30316: SaveOrReloadMainFigureLines(this, false); break;
    case 30317: SaveOrReloadMainFigureLines(this, true); break;
    default: break;  // 30318..30321 belong to the chart pages
    }
}

void CZqBaseView::ActivateAfterClick()
{
    CFrameWnd* pFrame = GetActivePageFrame();
    if (pFrame != nullptr && IsSplitPageFrame(pFrame) && TestFlag(kZqFlagInSplit)) {
        // In a split frame the clicked view is raised, focused and made active. The main window
        // takes the focus last whenever it can be found, so the order of these steps decides where
        // later keys go.
        SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetFocus();
        pFrame->SetActiveView(this);
    }
    if (CWnd* pTop = GetTopLevelMainWindow())
        pTop->SetFocus();
}

// --- Keys

int CZqBaseView::HandleObjectKey(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Selected objects are asked first, then the whole list, so a selected object that answered 0
    // is asked a second time. Hidden objects are skipped, and the first nonzero answer ends the
    // search.
    for (CPtrList* pList : {&m_selection, &m_objects}) {
        for (POSITION pos = pList->GetHeadPosition(); pos != NULL;) {
            auto* pObject = static_cast<CZqDrawObj*>(pList->GetNext(pos));
            if (!pObject->IsVisible())
                continue;
            if (const int answer = pObject->OnKeyDown(nChar, nRepCnt, nFlags, this)) {
                CViewTopPage::NotifyKLineCursor(pObject);  // the money-flow pages follow the cursor
                return answer;
            }
        }
    }
    return 0;
}

void CZqBaseView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CFrameWnd* pFrame = GetActivePageFrame();
    auto toFrame = [&]() {
        if (pFrame != nullptr && pFrame->m_hWnd != NULL)
            pFrame->SendMessage(WM_CHAR, nChar, kPassedKeyParam);
    };
    // Characters in this range, which includes the lower-case letters from 97 to 122, go straight
    // to the frame and the objects do not see them. Characters outside it reach the frame when no
    // object takes them, except for the plus sign, which is dropped.
    if (nChar >= 96 && nChar <= 135) {
        toFrame();
        return;
    }
    if (nChar == '+')
        return;
    // The qualified name calls this class's own version, even for a view that overrides
    // HandleObjectKey.
    if (CZqBaseView::HandleObjectKey(nChar, nRepCnt, nFlags) == 0)
        toFrame();
}

void CZqBaseView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The page gets the key first, then the default handling with objects, chart navigation and
    // frame. The wizard comes last, and just when the focus is in another window.
    if (OnPageKey(nChar, nRepCnt, nFlags) != 0)
        return;
    if (KeyDownDefault(nChar, nRepCnt, nFlags) != 0)
        return;
    if (::GetFocus() != m_hWnd)
        PassKeyToWizard(nChar);
}

namespace {
// One handler serves every view in the program. While it is null, PassKeyToWizard drops the key.
WizardKeyHandler g_wizardKeyHandler = nullptr;
}  // namespace

ZQ_SEAM(WizardKeyHandler);
void SetWizardKeyHandler(WizardKeyHandler handler) { ZQ_SEAM_SET(WizardKeyHandler, handler); g_wizardKeyHandler = handler; }

void CZqBaseView::PassKeyToWizard(UINT nChar)
{
    if (g_wizardKeyHandler != nullptr)
        g_wizardKeyHandler(this, nChar);
}

int CZqBaseView::KeyDownDefault(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The answer 0 covers two cases, a key taken by an object and the lack of a usable frame. The
    // answer 1 means that chart navigation took the key or that it went on to the frame's active
    // view. OnKeyDown stops on 1 but can still offer the key to the wizard after 0.
    if (HandleObjectKey(nChar, nRepCnt, nFlags) != 0)
        return 0;
    // Back, Page Up and Page Down that no pane took walk the chart history and paging list.
    if (OnChartNavigationKey(nChar) != 0)
        return 1;
    CFrameWnd* pFrame = GetActivePageFrame();
    if (pFrame == nullptr || pFrame->m_hWnd == NULL)
        return 0;
    CView* pView = pFrame->GetActiveView();
    auto* pPage = pView != nullptr && pView->IsKindOf(RUNTIME_CLASS(CZqBaseView)) ? static_cast<CZqBaseView*>(pView)
                                                                                   : nullptr;
    if (pPage != nullptr && pPage->m_hWnd != NULL) {
        pFrame->SetActiveView(pPage);
        pPage->SetFocus();
        const MSG* pMsg = CWnd::GetCurrentMessage();
        // Default repeats the message the thread is handling now. If that message was meant for
        // another window, passing it to this page would run the default action on the wrong one,
        // so the handles are compared first.
        if (pMsg != nullptr && pMsg->hwnd == pPage->m_hWnd)
            pPage->Default();
    }
    return 1;
}

void CZqBaseView::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Windows reports F10 as a system key. Other system keys, such as Alt combinations, keep their
    // default handling so that menus still work.
    if (nChar != VK_F10) {
        Default();
        return;
    }
    if (HandleObjectKey(nChar, nRepCnt, nFlags) != 0)
        return;
    CFrameWnd* pFrame = GetActivePageFrame();
    // The frame receives F10 as an ordinary key press. Default is not called for it, so the key
    // does not activate the menu bar.
    if (pFrame != nullptr && pFrame->m_hWnd != NULL)
        pFrame->SendMessage(WM_KEYDOWN, VK_F10, kPassedKeyParam);
}

// --- Answers

LRESULT CZqBaseView::OnCommDataMessage(WPARAM wParam, LPARAM lParam)
{
    // lParam carries a pointer. A message sent with SendMessage from another thread is answered
    // with 0 before that pointer is passed on.
    if (SentFromAnotherThread())
        return 0;
    return OnCommData(wParam, lParam);
}

LRESULT CZqBaseView::OnCommData(WPARAM, LPARAM lParam)
{
    DispatchUpdate(reinterpret_cast<void*>(lParam));
    return 0;
}

void CZqBaseView::OnMassDataCommand()
{
    // Cut pages remember the stock they last showed. For other views the cast gives null, and the
    // dialog is started without a stock.
    const auto* page = dynamic_cast<CViewCutPage*>(this);
    RunMassDataDialog(GetTopLevelParent(), page != nullptr ? page->GetLastShownStock() : nullptr);
}

LRESULT CZqBaseView::OnMenuStyleMessage(WPARAM wParam, LPARAM lParam)
{
    // Four menu messages share this handler and its parameters do not say which one arrived, so
    // the number is read from the message being processed.
    return MenuStyleWindowMessage(this, GetCurrentMessage()->message, wParam, lParam);
}
