/*
 * Divides a window into a grid of child panes with draggable bars between them. Rows and columns
 * have records of ideal, minimum and current size; RecalcLayout turns ideal into current sizes
 * through LaySide and moves the panes, and painting and hit testing read the same current sizes. A
 * drag runs from OnLButtonDown through OnMouseMove to StopTracking, which hands the bar's position
 * to TrackSide. Panes are found by child window id, so ids, counts and records must change
 * together. With SPLS_DYNAMIC_SPLIT, SplitSide and DeleteSide add and remove rows or columns.
 */
#include "platform/classlib/SplitterWnd.h"
#include <algorithm>
#include "platform/classlib/CreateContext.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/View.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_CANCELMODE, OnCancelModeMsg)
END_MESSAGE_MAP()

namespace {

// Current sizes along one side: every entry but the last its ideal size (0 below its
// minimum, at most what is left), the last the rest.
void LaySide(std::vector<CSplitterWnd::CRowColInfo>& info, int total, int gap)
{
    // With a total of 300, gaps of 6 and ideals of 100 and 50, the second below its minimum of 60,
    // three entries get 100, 0 and 188: the gap after a hidden entry is still taken.
    int left = std::max(0, total);
    for (size_t i = 0; i < info.size(); ++i) {
        CSplitterWnd::CRowColInfo& one = info[i];
        if (i + 1 == info.size()) {
            one.nCurSize = std::max(0, left);
            break;
        }
        const int wanted = one.nIdealSize < one.nMinSize ? 0 : one.nIdealSize;
        // left drops below zero when the gaps outgrow the space; the max keeps the upper bound of
        // clamp from falling under its lower one.
        one.nCurSize = std::clamp(wanted, 0, std::max(0, left));
        left -= one.nCurSize + gap;
    }
}

}  // namespace

CSplitterWnd::CSplitterWnd() {}

CSplitterWnd::~CSplitterWnd() {}

// A dynamic splitter starts as one pane and may grow to two by two. The view class and sizeMin are
// kept for the panes SplitSide makes later. dwStyle must carry SPLS_DYNAMIC_SPLIT for that, as
// SplitSide tests the window's style.
BOOL CSplitterWnd::Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                          DWORD dwStyle, UINT nID)
{
    if (pParentWnd == nullptr || pContext == nullptr || pContext->m_pNewViewClass == nullptr || nMaxRows < 1 ||
        nMaxCols < 1 || nMaxRows > 2 || nMaxCols > 2)
        return FALSE;
    m_nMaxRows = nMaxRows;
    m_nMaxCols = nMaxCols;
    m_nRows = m_nCols = 1;
    m_pRowInfo.assign(2, CRowColInfo{});
    m_pColInfo.assign(2, CRowColInfo{});
    m_pRowInfo.resize(1);
    m_pColInfo.resize(1);
    m_pRowInfo[0].nMinSize = sizeMin.cy;
    m_pColInfo[0].nMinSize = sizeMin.cx;
    m_pDynamicViewClass = pContext->m_pNewViewClass;
    m_sizeMin = CSize(sizeMin.cx, sizeMin.cy);
    RECT rc{};
    pParentWnd->GetClientRect(&rc);
    if (!CWnd::Create(nullptr, nullptr, dwStyle | WS_CLIPCHILDREN, rc, pParentWnd, nID))
        return FALSE;
    // The zero size is not what the pane ends up with: its row and column are the last ones, and
    // LaySide gives those all the space.
    return CreateView(0, 0, m_pDynamicViewClass, SIZE{0, 0}, pContext);
}

// Makes the full grid, up to 16 each way, but no panes; the caller fills the cells with CreateView
// afterwards.
BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    if (pParentWnd == nullptr || nRows < 1 || nCols < 1 || nRows > 16 || nCols > 16)
        return FALSE;
    m_nRows = m_nMaxRows = nRows;
    m_nCols = m_nMaxCols = nCols;
    m_pRowInfo.assign(static_cast<size_t>(nRows), CRowColInfo{});
    m_pColInfo.assign(static_cast<size_t>(nCols), CRowColInfo{});
    RECT rc{};
    pParentWnd->GetClientRect(&rc);
    // Without the style bit a drag can shrink a pane to nothing but does not delete it.
    return CWnd::Create(nullptr, nullptr, (dwStyle & ~static_cast<DWORD>(SPLS_DYNAMIC_SPLIT)) | WS_CLIPCHILDREN, rc,
                        pParentWnd, nID);
}

// Needs the splitter window, a cell inside the grid and no pane there yet. sizeInit becomes the
// ideal size of the whole row and column, so a later cell overrides what an earlier one in the
// same row or column set.
BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext)
{
    if (m_hWnd == NULL || row < 0 || col < 0 || row >= m_nRows || col >= m_nCols || pViewClass == nullptr ||
        GetPane(row, col) != nullptr)
        return FALSE;
    CObject* pObject = pViewClass->CreateObject();
    if (pObject == nullptr)
        return FALSE;
    // The test must come before the static_cast; an object that is not a window is freed here, as
    // nobody else owns it.
    if (!pObject->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete pObject;
        return FALSE;
    }
    m_pRowInfo[static_cast<size_t>(row)].nIdealSize = sizeInit.cy;
    m_pColInfo[static_cast<size_t>(col)].nIdealSize = sizeInit.cx;
    auto* pView = static_cast<CWnd*>(pObject);
    const RECT rc{0, 0, sizeInit.cx, sizeInit.cy};
    // A failed creation has already freed the view.
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rc, this,
                       static_cast<UINT>(IdFromRowCol(row, col)), pContext))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (m_hWnd == NULL || row < 0 || col < 0 || row >= m_nRows || col >= m_nCols)
        return nullptr;
    // The child id is the only link from a cell to its window, and a window without a permanent
    // CWnd object counts as no pane.
    const HWND hPane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
    return hPane != NULL ? CWnd::FromHandlePermanent(hPane) : nullptr;
}

// Searches cell by cell. pRow and pCol may be null, and are left untouched when pWnd is not a
// pane.
BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const
{
    if (pWnd == nullptr || m_hWnd == NULL)
        return FALSE;
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            if (GetPane(row, col) == pWnd) {
                if (pRow != nullptr)
                    *pRow = row;
                if (pCol != nullptr)
                    *pCol = col;
                return TRUE;
            }
        }
    }
    return FALSE;
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    // at() throws std::out_of_range for a bad index, here and in the accessors below.
    const CRowColInfo& info = m_pRowInfo.at(static_cast<size_t>(row));
    cyCur = info.nCurSize;
    cyMin = info.nMinSize;
}

// Only stores the sizes; the panes move at the next RecalcLayout.
void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    CRowColInfo& info = m_pRowInfo.at(static_cast<size_t>(row));
    info.nIdealSize = cyIdeal;
    info.nMinSize = cyMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    const CRowColInfo& info = m_pColInfo.at(static_cast<size_t>(col));
    cxCur = info.nCurSize;
    cxMin = info.nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    CRowColInfo& info = m_pColInfo.at(static_cast<size_t>(col));
    info.nIdealSize = cxIdeal;
    info.nMinSize = cxMin;
}

int CSplitterWnd::GetRowIdeal(int row) const { return m_pRowInfo.at(static_cast<size_t>(row)).nIdealSize; }

int CSplitterWnd::GetColumnIdeal(int col) const { return m_pColInfo.at(static_cast<size_t>(col)).nIdealSize; }

// Tries the frame's active view first, then the window with the focus. The focused window counts
// only when it is itself a pane, not a control inside one; otherwise the result is null.
CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol)
{
    CWnd* pPane = nullptr;
    if (CFrameWnd* pFrame = AfxGetParentFrame(this))
        pPane = pFrame->GetActiveView();
    if (pPane == nullptr || !IsChildPane(pPane, pRow, pCol)) {
        const HWND hFocus = ::GetFocus();
        pPane = hFocus != NULL ? CWnd::FromHandlePermanent(hFocus) : nullptr;
        if (pPane == nullptr || !IsChildPane(pPane, pRow, pCol))
            return nullptr;
    }
    return pPane;
}

// row and col matter only when pWnd is null. A view is activated through the frame, so that the
// frame knows its active view; any other pane just gets the focus.
void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd)
{
    CWnd* pPane = pWnd != nullptr ? pWnd : GetPane(row, col);
    if (pPane == nullptr)
        return;
    CFrameWnd* pFrame = AfxGetParentFrame(this);
    if (pFrame != nullptr && pPane->IsKindOf(RUNTIME_CLASS(CView)))
        pFrame->SetActiveView(static_cast<CView*>(pPane));
    else
        pPane->SetFocus();
}

CRect CSplitterWnd::GetInsideRect() const
{
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    rc.DeflateRect(m_cxBorder, m_cyBorder);
    return rc;
}

// Sizes come first, then the panes are placed from the top left with a gap after each. An empty
// cell is skipped but keeps its space. DrawAllSplitBars, HitTest, TrackSide and OnLButtonDown add
// up sizes and gaps in the same way, so a change to the stepping here must be made there too.
void CSplitterWnd::RecalcLayout()
{
    if (m_hWnd == NULL || m_nRows < 1 || m_nCols < 1)
        return;
    const CRect inside = GetInsideRect();
    LaySide(m_pRowInfo, inside.Height(), m_cySplitterGap);
    LaySide(m_pColInfo, inside.Width(), m_cxSplitterGap);
    int y = inside.top;
    for (int row = 0; row < m_nRows; ++row) {
        const int cy = m_pRowInfo[static_cast<size_t>(row)].nCurSize;
        int x = inside.left;
        for (int col = 0; col < m_nCols; ++col) {
            const int cx = m_pColInfo[static_cast<size_t>(col)].nCurSize;
            if (CWnd* pPane = GetPane(row, col))
                ::MoveWindow(pPane->GetSafeHwnd(), x, y, cx, cy, TRUE);
            x += cx + m_cxSplitterGap;
        }
        y += cy + m_cySplitterGap;
    }
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Without a DC nothing is drawn: the area is only invalidated and a later WM_PAINT draws it. The
// border gets a sunken edge, bars and crossings a plain fill.
void CSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect)
{
    if (pDC == nullptr) {
        ::RedrawWindow(m_hWnd, &rect, NULL, RDW_INVALIDATE | RDW_NOCHILDREN);
        return;
    }
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    if (nType == splitBorder) {
        pDC->Draw3dRect(&rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    }
    pDC->FillSolidRect(&rect, face);
}

void CSplitterWnd::DrawAllSplitBars(CDC* pDC)
{
    const CRect inside = GetInsideRect();
    CRect client;
    GetClientRect(&client);
    if (m_cxBorder > 0 || m_cyBorder > 0)
        OnDrawSplitter(pDC, splitBorder, client);
    // Bars right of every column but the last, below every row but the last.
    int x = inside.left;
    for (int col = 0; col + 1 < m_nCols; ++col) {
        x += m_pColInfo[static_cast<size_t>(col)].nCurSize;
        OnDrawSplitter(pDC, splitBar, CRect(x, inside.top, x + m_cxSplitterGap, inside.bottom));
        x += m_cxSplitterGap;
    }
    int y = inside.top;
    for (int row = 0; row + 1 < m_nRows; ++row) {
        y += m_pRowInfo[static_cast<size_t>(row)].nCurSize;
        OnDrawSplitter(pDC, splitBar, CRect(inside.left, y, inside.right, y + m_cySplitterGap));
        y += m_cySplitterGap;
    }
    // The crossings come last, on top of the bars that meet there.
    y = inside.top;
    for (int row = 0; row + 1 < m_nRows; ++row) {
        y += m_pRowInfo[static_cast<size_t>(row)].nCurSize;
        x = inside.left;
        for (int col = 0; col + 1 < m_nCols; ++col) {
            x += m_pColInfo[static_cast<size_t>(col)].nCurSize;
            OnDrawSplitter(pDC, splitIntersection, CRect(x, y, x + m_cxSplitterGap, y + m_cySplitterGap));
            x += m_cxSplitterGap;
        }
        y += m_cySplitterGap;
    }
}

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    DrawAllSplitBars(&dc);
}

// Returns 0 off the bars, otherwise the base code plus the index of the row or column before the
// bar. With inside.left 0, a first column of 100 and a gap of 6, x from 100 to 105 hits the bar.
// Columns are tested first, so a crossing drags the column bar. Callers tell the kinds apart by ht
// >= kHitColBar, so row codes must stay below it.
int CSplitterWnd::HitTest(CPoint pt) const
{
    const CRect inside = GetInsideRect();
    if (!inside.PtInRect(pt))
        return 0;
    int x = inside.left;
    for (int col = 0; col + 1 < m_nCols; ++col) {
        x += m_pColInfo[static_cast<size_t>(col)].nCurSize;
        if (pt.x >= x && pt.x < x + m_cxSplitterGap)
            return kHitColBar + col;
        x += m_cxSplitterGap;
    }
    int y = inside.top;
    for (int row = 0; row + 1 < m_nRows; ++row) {
        y += m_pRowInfo[static_cast<size_t>(row)].nCurSize;
        if (pt.y >= y && pt.y < y + m_cySplitterGap)
            return kHitRowBar + row;
        y += m_cySplitterGap;
    }
    return 0;
}

// The capture keeps mouse messages coming when the pointer leaves the window; StopTracking gives
// it back.
void CSplitterWnd::StartTracking(int ht)
{
    if (ht == 0)
        return;
    m_htTrack = ht;
    m_bTracking = TRUE;
    ::SetCapture(m_hWnd);
}

void CSplitterWnd::StopTracking(BOOL bAccept)
{
    if (!m_bTracking)
        return;
    // Cleared first, so a further call finds nothing to stop; the capture is released only while
    // this window still holds it.
    m_bTracking = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // A cancelled drag leaves the sizes as they were, since OnMouseMove changes only m_nTrackPos.
    if (!bAccept)
        return;
    if (m_htTrack >= kHitColBar)
        TrackColumnSize(m_nTrackPos, m_htTrack - kHitColBar);
    else
        TrackRowSize(m_nTrackPos, m_htTrack - kHitRowBar);
    RecalcLayout();
}

void CSplitterWnd::TrackColumnSize(int x, int col) { TrackSide(true, x, col); }

void CSplitterWnd::TrackRowSize(int y, int row) { TrackSide(false, y, row); }

// pos is the leading edge of the bar behind entry index, so the new size is pos less the start of
// that entry. With columns of 100 and 80, a gap of 6 and inside.left 0, dragging the second bar to
// 150 gives a start of 106 and a size of 44.
void CSplitterWnd::TrackSide(bool columns, int pos, int index)
{
    std::vector<CRowColInfo>& side = Side(columns);
    if (index < 0 || index >= static_cast<int>(side.size()))
        return;
    const CRect inside = GetInsideRect();
    int start = columns ? inside.left : inside.top;
    // A record not laid out yet has a current size of -1, which counts as 0.
    for (int i = 0; i < index; ++i)
        start += std::max(0, side[static_cast<size_t>(i)].nCurSize) + Gap(columns);
    const int size = std::max(0, pos - start);
    CRowColInfo& info = side[static_cast<size_t>(index)];
    const BOOL dynamic = (GetStyle() & SPLS_DYNAMIC_SPLIT) != 0;
    // Below its minimum the entry is hidden, or deleted when dynamic. DeleteSide erases the record
    // that info refers to, so nothing may use info after it.
    if (size < info.nMinSize) {
        info.nIdealSize = 0;
        if (dynamic)
            columns ? DeleteColumn(index) : DeleteRow(index);
        return;
    }
    info.nIdealSize = size;
    if (index + 1 < static_cast<int>(side.size())) {
        const CRowColInfo& next = side[static_cast<size_t>(index + 1)];
        // The two neighbours share a fixed sum. With 200 and 100 now and a minimum of 30 for the
        // second, a drag to 280 would leave it 20: 300 is less than 310, so it is deleted.
        if (dynamic && info.nCurSize + next.nCurSize < size + next.nMinSize)
            columns ? DeleteColumn(index + 1) : DeleteRow(index + 1);
    }
}

void CSplitterWnd::DeleteRow(int row) { DeleteSide(false, row); }

void CSplitterWnd::DeleteColumn(int col) { DeleteSide(true, col); }

// The last remaining row or column cannot be deleted.
void CSplitterWnd::DeleteSide(bool columns, int index)
{
    const int count = columns ? m_nCols : m_nRows;
    const int across = columns ? m_nRows : m_nCols;
    if (count <= 1 || index < 0 || index >= count)
        return;
    for (int a = 0; a < across; ++a) {
        if (CWnd* pPane = PaneAt(columns, index, a))
            pPane->DestroyWindow();
    }
    // The panes after it move up one place and take its ids.
    for (int i = index + 1; i < count; ++i) {
        // Going upwards, the id being assigned is already free: its pane was destroyed or has
        // moved on itself.
        for (int a = 0; a < across; ++a) {
            if (CWnd* pPane = PaneAt(columns, i, a))
                ::SetWindowLongPtrA(pPane->m_hWnd, GWLP_ID, columns ? IdFromRowCol(a, i - 1) : IdFromRowCol(i - 1, a));
        }
    }
    std::vector<CRowColInfo>& side = Side(columns);
    // Later records move down one place, matching the panes' new ids, before the layout is
    // computed.
    side.erase(side.begin() + index);
    (columns ? m_nCols : m_nRows) -= 1;
    RecalcLayout();
}

namespace {

// A context for a new pane beside an existing one: the same document and frame.
CCreateContext ContextBeside(CWnd* pPane, CRuntimeClass* pClass, CWnd* pSplitter)
{
    // A neighbour that is not a view has no document to pass on, so m_pCurrentDoc then keeps its
    // default.
    CCreateContext context;
    context.m_pNewViewClass = pClass;
    if (pPane != nullptr && pPane->IsKindOf(RUNTIME_CLASS(CView)))
        context.m_pCurrentDoc = static_cast<CView*>(pPane)->GetDocument();
    context.m_pCurrentFrame = AfxGetParentFrame(pSplitter);
    return context;
}

}  // namespace

BOOL CSplitterWnd::SplitRow(int cyBefore) { return SplitSide(false, cyBefore); }

BOOL CSplitterWnd::SplitColumn(int cxBefore) { return SplitSide(true, cxBefore); }

// Adds one row or column at the end, with a pane for each entry of the other side. The former last
// entry gets before as its ideal size and the new one takes what is left. FALSE without the
// dynamic style, at the maximum or without a stored view class.
BOOL CSplitterWnd::SplitSide(bool columns, int before)
{
    int& count = columns ? m_nCols : m_nRows;
    const int maximum = columns ? m_nMaxCols : m_nMaxRows;
    if ((GetStyle() & SPLS_DYNAMIC_SPLIT) == 0 || count >= maximum || m_pDynamicViewClass == nullptr)
        return FALSE;
    std::vector<CRowColInfo>& side = Side(columns);
    const std::vector<CRowColInfo>& other = Side(!columns);
    const int index = count;
    side[static_cast<size_t>(index - 1)].nIdealSize = before;
    side.push_back(CRowColInfo{columns ? m_sizeMin.cx : m_sizeMin.cy, 0, -1});
    // Raised before the panes are made, because CreateView rejects an index at or beyond the
    // count; the record pushed above must exist too, as CreateView writes to it.
    ++count;
    const int across = static_cast<int>(other.size());
    for (int a = 0; a < across; ++a) {
        CCreateContext context = ContextBeside(PaneAt(columns, index - 1, a), m_pDynamicViewClass, this);
        // CreateView overwrites the ideal sizes of both its row and its column, so the other
        // side's value is handed back to keep it.
        const int otherIdeal = other[static_cast<size_t>(a)].nIdealSize;
        const SIZE size = columns ? SIZE{0, otherIdeal} : SIZE{otherIdeal, 0};
        const BOOL made = columns ? CreateView(a, index, m_pDynamicViewClass, size, &context)
                                  : CreateView(index, a, m_pDynamicViewClass, size, &context);
        // One failed pane undoes the whole new row or column: the panes made before it are
        // destroyed while the count still covers them, then the record and count go.
        if (!made) {
            for (int b = 0; b < a; ++b)
                if (CWnd* pPane = PaneAt(columns, index, b))
                    pPane->DestroyWindow();
            side.pop_back();
            --count;
            RecalcLayout();
            return FALSE;
        }
    }
    RecalcLayout();
    return TRUE;
}

void CSplitterWnd::OnMouseMove(UINT, CPoint point)
{
    if (!m_bTracking)
        return;
    const CRect inside = GetInsideRect();
    // Only the position is noted; the panes move on release. The upper bound keeps the whole bar
    // inside, and the max keeps the bounds in order when the window is narrower than the bar.
    if (m_htTrack >= kHitColBar)
        m_nTrackPos = std::clamp(static_cast<int>(point.x) - m_nTrackOffset, static_cast<int>(inside.left),
                                 std::max(static_cast<int>(inside.left), static_cast<int>(inside.right) - m_cxSplitterGap));
    else
        m_nTrackPos = std::clamp(static_cast<int>(point.y) - m_nTrackOffset, static_cast<int>(inside.top),
                                 std::max(static_cast<int>(inside.top), static_cast<int>(inside.bottom) - m_cySplitterGap));
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point)
{
    if (m_bTracking)
        return;
    const int ht = HitTest(point);
    if (ht == 0)
        return;
    // The bar's leading edge now, so a release without a move keeps the size.
    const CRect inside = GetInsideRect();
    int edge = 0;
    // With columns of 100 and 80, a gap of 6 and inside.left 0, the second bar starts at 186. A
    // press at 189 gives an offset of 3, so a pointer at 200 later puts the edge at 197 and the
    // bar does not jump.
    if (ht >= kHitColBar) {
        edge = inside.left;
        for (int c = 0; c <= ht - kHitColBar; ++c)
            edge += m_pColInfo[static_cast<size_t>(c)].nCurSize + (c < ht - kHitColBar ? m_cxSplitterGap : 0);
        m_nTrackOffset = point.x - edge;
    } else {
        edge = inside.top;
        for (int r = 0; r <= ht - kHitRowBar; ++r)
            edge += m_pRowInfo[static_cast<size_t>(r)].nCurSize + (r < ht - kHitRowBar ? m_cySplitterGap : 0);
        m_nTrackOffset = point.y - edge;
    }
    m_nTrackPos = edge;
    StartTracking(ht);
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint) { StopTracking(TRUE); }

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (pWnd == this && nHitTest == HTCLIENT) {
        POINT pt{};
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_hWnd, &pt);
        // During a drag the bar being held decides the shape, wherever the pointer is.
        const int ht = m_bTracking ? m_htTrack : HitTest(CPoint(pt));
        if (ht != 0) {
            ::SetCursor(::LoadCursor(NULL, ht >= kHitColBar ? IDC_SIZEWE : IDC_SIZENS));
            // TRUE ends the handling, so the class cursor does not replace the one just set.
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

LRESULT CSplitterWnd::OnCancelModeMsg(WPARAM, LPARAM)
{
    // The system cancels the mode, for example when a dialog opens, so the drag ends without being
    // applied.
    StopTracking(FALSE);
    return 0;
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The ideal sizes are left alone, so panes squeezed by a small window regain their size when
    // it grows again.
    RecalcLayout();
}

BOOL CSplitterWnd::OnEraseBkgnd(CDC* pDC)
{
    if (pDC == nullptr)
        return TRUE;
    RECT client{};
    GetClientRect(&client);
    ::FillRect(pDC->GetSafeHdc(), &client, ::GetSysColorBrush(COLOR_BTNFACE));
    // TRUE tells Windows the background is done. WS_CLIPCHILDREN, set at creation, keeps the fill
    // off the panes.
    return TRUE;
}
