/*
 * Divides a page into a grid of panes and handles their creation, layout, drawing, keys and
 * destruction. The style number picks the behaviour: 3 to 5 hand keys to the frame's active page,
 * 4 tracks whether the second column is shown, and 5 keeps the panes in proportion when the area
 * changes. For that, RecalcLayout scales from the client area remembered at the previous layout,
 * and then remembers the new one. Mouse resizing and scaling both ask the definition of the page
 * in the enclosing frame. Keys offered by child windows arrive as a registered message, move the
 * focus between panes, or climb to the parent window.
 */
#include "tickdesk/pages/ZqSplitterWnd.h"
#include <vector>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/CreateContext.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/View.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/ViewCutPage.h"

IMPLEMENT_DYNCREATE(CZqSplitterWnd, CSplitterWnd)

BEGIN_MESSAGE_MAP(CZqSplitterWnd, CSplitterWnd)
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_MESSAGE(WM_SYSCHAR, OnSysCharMsg)
    ON_WM_KILLFOCUS()
    ON_WM_DESTROY()
    ON_WM_CONTEXTMENU()
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgParent), OnParentMsg)
END_MESSAGE_MAP()

namespace {

constexpr int16_t kColorBackground = 4;
constexpr int16_t kColorSplitBorder = 135;
constexpr uint32_t kFlagRightPanelShown = 0x80;
// Keys passed on to a page: repeat word 0, high word 0xFFFF.
constexpr LPARAM kPassedKeyParam = static_cast<LPARAM>(0xFFFF0000u);

COLORREF* DefaultBarColor()
{
    // Returns the address of the live colour item, so a later change of the setting shows at the
    // next draw without another call to SetSplitterStyle.
    if (ColorItem* item = GetPublicData()->FindColorItem(kColorSplitBorder))
        return &item->color;
    // Static because the splitter keeps the pointer. COLORREF is 0x00bbggrr, so this is a dark
    // red.
    static COLORREF fallback = 0x000080;
    return &fallback;
}

// Changes one bit in the first word of the shared default display flags and leaves the others
// alone.
void SetRightPanelFlag(bool shown)
{
    uint32_t* flags = GetDefaultDisplayFlags();
    if (shown)
        flags[0] |= kFlagRightPanelShown;
    else
        flags[0] &= ~kFlagRightPanelShown;
}

void RedrawPane(CWnd* pPane)
{
    if (pPane == nullptr || pPane->m_hWnd == NULL)
        return;
    if (pPane->IsKindOf(RUNTIME_CLASS(CZqBaseView)))
        static_cast<CZqBaseView*>(pPane)->RedrawHost();
    else
        pPane->Invalidate(FALSE);
}

}  // namespace

// Until SetSplitterStyle is called the bars are one pixel wide and the outer border takes no room.
CZqSplitterWnd::CZqSplitterWnd() : m_nStyle(2), m_pBarColor(DefaultBarColor()), m_fSplitRatio(0.5f)
{
    m_cxSplitter = m_cySplitter = 1;
    m_cxSplitterGap = m_cySplitterGap = 1;
    m_cxBorderShare = m_cyBorderShare = 0;
    m_cxBorder = m_cyBorder = 0;
}

void CZqSplitterWnd::SetSplitterStyle(int nStyle, COLORREF* pBarColor, int)
{
    // A null colour keeps the pointer set before. The pointer is read again at drawing time, so
    // the caller's colour must outlive the splitter or be replaced first.
    m_nStyle = nStyle;
    if (pBarColor != nullptr)
        m_pBarColor = pBarColor;
    // Style 5 alone takes its bar width from the settings. A width of zero or less is corrected in
    // the shared item itself, so other readers of that item see 1 as well.
    if (nStyle == 5) {
        int width = 1;
        if (ColorItem* item = GetPublicData()->FindColorItem(kColorSplitBorder)) {
            if (item->penWidth <= 0)
                item->penWidth = 1;
            width = item->penWidth;
        }
        m_cxSplitter = m_cySplitter = width;
        m_cxSplitterGap = m_cySplitterGap = width;
    }
    // This repaints but does not move the panes; a changed bar width reaches them at the next
    // RecalcLayout.
    if (m_hWnd != NULL)
        Invalidate(TRUE);
}

BOOL CZqSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext)
{
    // The grid must exist already, since its row and column tables are indexed below, and the cell
    // must be empty.
    if (m_hWnd == NULL || row < 0 || col < 0 || row >= m_nRows || col >= m_nCols || pViewClass == nullptr ||
        GetPane(row, col) != nullptr)
        return FALSE;
    m_pColInfo[static_cast<size_t>(col)].nIdealSize = sizeInit.cx;
    m_pRowInfo[static_cast<size_t>(row)].nIdealSize = sizeInit.cy;
    CCreateContext built;
    const BOOL bBuilt = pContext == nullptr;
    // Without a caller's context, the new view shares the document of the active pane, if that
    // pane is a view.
    if (bBuilt) {
        CWnd* pActive = GetActivePane();
        if (pActive != nullptr && pActive->IsKindOf(RUNTIME_CLASS(CView)))
            built.m_pCurrentDoc = static_cast<CView*>(pActive)->GetDocument();
        built.m_pCurrentFrame = AfxGetParentFrame(this);
        built.m_pNewViewClass = pViewClass;
        pContext = &built;
    }
    CObject* pObject = nullptr;
    try {
        pObject = pViewClass->CreateObject();
    } catch (...) {
        return FALSE;
    }
    if (pObject == nullptr)
        return FALSE;
    if (!pObject->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete pObject;
        return FALSE;
    }
    auto* pWnd = static_cast<CWnd*>(pObject);
    // The child id computed from row and column ties the window to its cell, and the size is
    // provisional until the next layout.
    const RECT rc{0, 0, sizeInit.cx, sizeInit.cy};
    // A failed creation has already freed the window object.
    if (!pWnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, rc, this,
                      static_cast<UINT>(IdFromRowCol(row, col)), pContext))
        return FALSE;
    // A caller that passes its own context has to send the initial update itself, for example
    // after all panes are made.
    if (bBuilt)
        pWnd->SendMessage(WM_INITIALUPDATE, 0, 0);
    return TRUE;
}

CZqChildFrame* CZqSplitterWnd::GetPageFrame() const
{
    // Climbs window handles, so windows without a permanent object are passed over. When no page
    // frame encloses the splitter, the active child frame stands in, and that may be null.
    for (HWND h = ::GetParent(m_hWnd); h != NULL; h = ::GetParent(h)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(h);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CZqChildFrame)))
            return static_cast<CZqChildFrame*>(pWnd);
    }
    return GetActiveChildFrame();
}

// Without a frame resizing is allowed, just as PageLetsScale then allows scaling.
BOOL CZqSplitterWnd::PageForbidsResize() const
{
    const CZqChildFrame* pFrame = GetPageFrame();
    return pFrame != nullptr && pFrame->GetPageDefinition().noResize != 0;
}

BOOL CZqSplitterWnd::PageLetsScale() const
{
    const CZqChildFrame* pFrame = GetPageFrame();
    return pFrame == nullptr || pFrame->GetPageDefinition().autoScale != 0;
}

void CZqSplitterWnd::RescaleToClient()
{
    // An empty basis means there was no earlier layout, or that a drag or OnDestroy cleared it;
    // the sizes then stay as they are.
    if (m_rcLastLayout.IsRectEmpty() || m_rcLastLayout.Width() <= 0 || m_rcLastLayout.Height() <= 0)
        return;
    const CRect inside = GetInsideRect();
    if (inside.Width() <= 0 || inside.Height() <= 0)
        return;
    // One side: the first entry's size scaled by the change (single precision, as stored
    // pages were laid out), the others the rest.
    auto scale = [](std::vector<CRowColInfo>& info, int now, int before) {
        CRowColInfo& first = info[0];
        // A current size of -1 means the entry has no laid-out size yet, so its ideal size is
        // used.
        const int s0 = first.nCurSize == -1 ? first.nIdealSize : first.nCurSize;
        // With 400 before, 600 now and a first size of 100, the quotient is 1.5: the first entry
        // becomes 150 and the second 450.
        const float quotient = static_cast<float>(now) / static_cast<float>(before);
        float s = static_cast<float>(s0) * quotient;
        // A result that leaves the first or the remaining entries no room is replaced by half. A
        // first size of 500 with 400 before and 600 now gives 750, so it becomes 300. A lone entry
        // may fill the whole extent.
        if (s <= 0.0f || (s >= static_cast<float>(now) && info.size() > 1))
            s = static_cast<float>(now / 2);
        first.nIdealSize = static_cast<int>(s + 0.5f);
        first.nMinSize = 0;
        for (size_t i = 1; i < info.size(); ++i) {
            info[i].nIdealSize = static_cast<int>(static_cast<float>(now) - s);
            info[i].nMinSize = 0;
        }
    };
    scale(m_pColInfo, inside.Width(), m_rcLastLayout.Width());
    scale(m_pRowInfo, inside.Height(), m_rcLastLayout.Height());
}

// The order matters: scaling sets the ideal sizes that the base layout then applies, and the basis
// is stored last. Storing it earlier would make the quotient about 1 and lose the proportion.
void CZqSplitterWnd::RecalcLayout()
{
    if (m_hWnd == NULL)
        return;
    const BOOL bScaled = m_nStyle == 5 && PageLetsScale();
    if (bScaled)
        RescaleToClient();
    CSplitterWnd::RecalcLayout();
    if (bScaled)
        GetClientRect(&m_rcLastLayout);
}

void CZqSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect)
{
    // Without a device context nothing is drawn; the area is only marked for a later paint,
    // leaving the panes out.
    if (pDC == nullptr) {
        ::RedrawWindow(m_hWnd, &rect, NULL, RDW_INVALIDATE | RDW_NOCHILDREN);
        return;
    }
    const COLORREF background = FindColorOr(kColorBackground, 0);
    COLORREF fill = FindColorOr(kColorSplitBorder, 0x000080);
    // In style 4 a gap of exactly 3 makes the bar blend into the background; other gaps show the
    // chosen bar colour.
    if (m_nStyle == 4)
        fill = m_cxSplitterGap == 3 ? background : *m_pBarColor;
    CRect inner = rect;
    switch (nType) {
    case splitBorder:
        pDC->Draw3dRect(&rect, background, background);
        inner.DeflateRect(1, 1);
        pDC->Draw3dRect(&inner, background, background);
        return;
    case splitIntersection:
        pDC->FillSolidRect(&rect, fill);
        return;
    default:
        pDC->Draw3dRect(&rect, background, background);
        inner.DeflateRect(1, 1);
        // The frame takes one pixel on each side, so a bar 3 pixels wide keeps one pixel of fill,
        // and one of 1 or 2 pixels shows the background colour alone.
        if (inner.Width() > 0 && inner.Height() > 0)
            pDC->FillSolidRect(&inner, fill);
        return;
    }
}

// Style 5 is not laid out here and returns 0, so a resize alone does not rescale it; its owner has
// to call RecalcLayout. The argument is not used.
int CZqSplitterWnd::RecalcIfAllowed(int)
{
    if (m_nStyle == 5)
        return 0;
    RecalcLayout();
    return 1;
}

void CZqSplitterWnd::OnSizeHook(UINT nType, int cx, int cy)
{
    // Minimized or empty sizes are skipped, so the pane sizes are not computed from an area of
    // zero. The call below goes to CWnd, which bypasses the splitter's own size handling.
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0)
        RecalcIfAllowed(0);
    CWnd::OnSize(nType, cx, cy);
}

void CZqSplitterWnd::OnSize(UINT nType, int cx, int cy) { OnSizeHook(nType, cx, cy); }

void CZqSplitterWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!PageForbidsResize())
        CSplitterWnd::OnMouseMove(nFlags, point);
}

void CZqSplitterWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!PageForbidsResize())
        CSplitterWnd::OnLButtonDown(nFlags, point);
}

void CZqSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (PageForbidsResize())
        return;
    // The dragged split is the next basis of the proportional layout.
    m_rcLastLayout.SetRectEmpty();
    // The basis is emptied before this call, so a layout run inside it takes the dragged sizes
    // unscaled and stores a new basis.
    CSplitterWnd::OnLButtonUp(nFlags, point);
    OnTrackEnd(0, 0, 0, 0);
    if (m_nStyle == 4 && m_nCols > 1)
        SetRightPanelFlag(m_pColInfo[1].nCurSize > 0);
}

void CZqSplitterWnd::OnRButtonDown(UINT nFlags, CPoint point) { CWnd::OnRButtonDown(nFlags, point); }

// TRUE means the key was delivered, whatever the page did with it, and the callers then stop. The
// page is activated before the message is sent, so it handles the key as the active view.
BOOL CZqSplitterWnd::PassToActivePage(UINT message, WPARAM wParam)
{
    CZqChildFrame* pFrame = GetPageFrame();
    CViewCutPage* pPage = pFrame != nullptr ? pFrame->GetActiveCutPage() : nullptr;
    if (pPage == nullptr || pPage->m_hWnd == NULL)
        return FALSE;
    pFrame->ActivateView(pPage, TRUE);
    pPage->SendMessage(message, wParam, kPassedKeyParam);
    return TRUE;
}

void CZqSplitterWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Reached first for styles 3 to 5, so the special keys below matter there only when the frame
    // has no active page with a window.
    if (m_nStyle >= 3 && m_nStyle <= 5 && PassToActivePage(WM_KEYDOWN, nChar))
        return;
    CZqChildFrame* pFrame = GetPageFrame();
    if (nChar == VK_RETURN) {
        Default();
        ::SetCursorPos(0, 0);
        ::ReleaseCapture();
        // The last row and column that are shown; none of either activates nothing.
        int row = m_nRows - 1;
        // With column sizes 200, 150 and 0 the search ends at column 1, because a collapsed pane
        // must not get the focus.
        while (row >= 0 && m_pRowInfo[static_cast<size_t>(row)].nCurSize <= 0)
            --row;
        int col = m_nCols - 1;
        while (col >= 0 && m_pColInfo[static_cast<size_t>(col)].nCurSize <= 0)
            --col;
        if (row >= 0 && col >= 0)
            SetActivePane(row, col);
        return;
    }
    if (nChar == VK_ESCAPE) {
        if (pFrame != nullptr && pFrame->m_hWnd != NULL)
            pFrame->SendMessage(WM_KEYDOWN, nChar, kPassedKeyParam);
        return;
    }
    // 96 to 105 are the digits of the numeric pad. Both ranges are consumed even when no view is
    // there to take them.
    if ((nChar >= 96 && nChar <= 105) || (nChar >= 130 && nChar <= 155)) {
        CView* pView = pFrame != nullptr ? pFrame->GetActiveView() : nullptr;
        if (pView != nullptr && pView->m_hWnd != NULL)
            pView->SendMessage(WM_KEYDOWN, nChar, 0);
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CZqSplitterWnd::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_nStyle >= 3 && m_nStyle <= 5 && PassToActivePage(WM_CHAR, nChar))
        return;
    CWnd::OnChar(nChar, nRepCnt, nFlags);
}

LRESULT CZqSplitterWnd::OnSysCharMsg(WPARAM wParam, LPARAM lParam)
{
    if (m_nStyle >= 3 && m_nStyle <= 5 && PassToActivePage(WM_SYSCHAR, wParam))
        return 0;
    return DefWindowProc(WM_SYSCHAR, wParam, lParam);
}

void CZqSplitterWnd::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    if (m_nStyle == 2)
        Invalidate(TRUE);
}

void CZqSplitterWnd::OnDestroy()
{
    // The panes go first, each with what it holds (a page view releases its contents as its
    // window goes).
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            CWnd* pPane = GetPane(row, col);
            if (pPane == nullptr)
                continue;
            // This has to come before DestroyWindow, while the pane's window and the grid around
            // it still exist.
            if (m_nStyle >= 3 && m_nStyle <= 5 && pPane->IsKindOf(RUNTIME_CLASS(CZqBaseView)))
                static_cast<CZqBaseView*>(pPane)->ReleasePaneObjects();
            pPane->DestroyWindow();
        }
    }
    // A grid made again later starts without a basis for scaling.
    m_rcLastLayout.SetRectEmpty();
    CWnd::OnDestroy();
}

// Panes form a ring: row by row for 'L' and 'R', column by column for 'T' and 'B'. In a grid of 2
// rows and 3 columns, 'T' from row 0, column 1 is index 2 and leads to index 1, which is row 1,
// column 0.
CWnd* CZqSplitterWnd::FindNeighbourPane(CWnd* pPane, char direction)
{
    if (pPane == nullptr || m_nRows < 1 || m_nCols < 1)
        return nullptr;
    const bool byColumns = direction == 'B' || direction == 'T';
    const bool backwards = direction == 'L' || direction == 'T';
    const int count = m_nRows * m_nCols;
    auto at = [&](int i) {
        return byColumns ? GetPane(i % m_nRows, i / m_nRows) : GetPane(i / m_nCols, i % m_nCols);
    };
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i) {
        if (at(i) == pPane)
            found = i;
    }
    if (backwards) {
        // Both the first pane and a window that is no pane (found is -1) lead to the last pane;
        // going forward, the last pane and an unknown window lead to the first.
        if (found <= 0)
            return GetPane(m_nRows - 1, m_nCols - 1);
        return at(found - 1);
    }
    if (found < 0 || found == count - 1)
        return GetPane(0, 0);
    return at(found + 1);
}

// Gives pWnd the cell of pPane by making it a child with that cell's id. pPane itself is not
// moved, hidden or renumbered, so the caller has to deal with it.
BOOL CZqSplitterWnd::ReparentToPane(CWnd* pPane, CWnd* pWnd)
{
    int row = 0;
    int col = 0;
    if (pWnd == nullptr || pWnd->m_hWnd == NULL || !IsChildPane(pPane, &row, &col))
        return FALSE;
    ::SetParent(pWnd->m_hWnd, m_hWnd);
    ::SetWindowLongPtrA(pWnd->m_hWnd, GWLP_ID, IdFromRowCol(row, col));
    return TRUE;
}

// Returns -1 when the key is not for this splitter, 0 when it is consumed without a move, and 1
// when the focus moved. OnParentMsg passes only the -1 case upward.
LRESULT CZqSplitterWnd::NavigatePanes(WPARAM wParam, const MSG& record)
{
    if (record.message != WM_KEYDOWN)
        return -1;
    CWnd* pAsking = CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam));
    const bool fromPage = pAsking != nullptr && pAsking->IsKindOf(RUNTIME_CLASS(CViewCutPage));
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    char direction = 0;
    switch (record.wParam) {
    case VK_TAB: direction = shift ? 'L' : 'R'; break;
    case VK_LEFT: direction = 'L'; break;
    case VK_UP: direction = 'T'; break;
    case VK_RIGHT: direction = 'R'; break;
    case VK_DOWN: direction = 'B'; break;
    default: return -1;
    }
    // A page keeps its plain arrow keys; from a page, only Tab or an arrow with Shift changes the
    // pane.
    if (fromPage && record.wParam != VK_TAB && !shift)
        return -1;
    CZqChildFrame* pFrame = GetPageFrame();
    CView* pFocus = pFrame != nullptr ? pFrame->GetFocusView() : nullptr;
    if (pFocus == nullptr)
        return -1;
    // The start is the frame's focus view, not the window that asked. In a grid of one pane the
    // ring leads back to the same pane, and the key ends here with 0.
    CWnd* pTarget = FindNeighbourPane(pFocus, direction);
    if (pTarget == nullptr || pTarget == pFocus || !pTarget->IsKindOf(RUNTIME_CLASS(CView)))
        return 0;
    if (fromPage) {
        // Both panes are marked for repainting, since the one losing the focus and the one gaining
        // it may look different afterwards.
        RedrawPane(pFocus);
        RedrawPane(pTarget);
        pFrame->SetFocusView(static_cast<CView*>(pTarget));
        return 1;
    }
    // A grid that takes the selection over across panes is not among these panes yet, so the
    // vertical moves, which need its consent, find none.
    if (record.wParam == VK_UP || record.wParam == VK_DOWN)
        return 0;
    pFrame->SetFocusView(static_cast<CView*>(pTarget));
    return 1;
}

LRESULT CZqSplitterWnd::OnParentMsg(WPARAM wParam, LPARAM lParam)
{
    const UINT message = GetRegisteredMessageId(kMsgParent);
    // lParam is a pointer to a MSG, so the message has to be accepted and the pointer checked
    // before it is read.
    if (!AcceptRegisteredMessage(m_hWnd, message, wParam, lParam) || lParam == 0)
        return 0;
    const LRESULT result = NavigatePanes(wParam, *reinterpret_cast<const MSG*>(lParam));
    if (result >= 0)
        return result;
    // With nested splitters, a key the inner one declines is offered to its parent window with the
    // same parameters, so wParam still names the window that first asked.
    const HWND hParent = ::GetParent(m_hWnd);
    return hParent != NULL ? SendInProcess(hParent, message, wParam, lParam) : 0;
}
