// The grid under the mouse: clicks, the hot zones of the borders, resizing rows and columns,
// the auto-scroll timer and the click command to the owner.
#include <algorithm>
#include "chartlib/settings/NoValueText.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SettingsFiles.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
// Drives the grid from mouse messages through one state, m_mouseMode. Moving without a button sets
// the border modes, a press reads them and chooses between resizing, dragging, editing and
// selecting, later moves act on that choice, and the release saves the mode, resets it and
// finishes the job. The message entries count how deep the handlers are nested, so a grid closed
// during a drag is deleted when the outermost one ends. Clicks reach the owner as a posted
// WM_COMMAND, while SendGridNotify sends WM_NOTIFY at once.
constexpr uint32_t kContextHelpStyle = 0x10000000;
constexpr UINT kLeaveHelpModeCommand = 57669;
constexpr UINT kSystemSectionId = 30759;
constexpr UINT kRowHeightKeyId = 30767;
constexpr UINT kHeaderHeightKeyId = 30769;
// The lower bound for a row dragged smaller; it applies to heading and data rows alike.
constexpr int kMinRowHeight = 20;
// The profile values are read back only up to this (the grid's layout bound).
constexpr int kLayoutValueMax = 200;
// The heading's height is stored without this amount: a heading dragged to 40 is written as 36.
constexpr int kHeadingPadding = 4;
constexpr int kResizeLineWidth = 2;

bool InContextHelp()
{
    return (GetPublicData()->m_displayFlags[0] & kContextHelpStyle) != 0;
}

void LeaveContextHelp()
{
    // The main window gets the command to end the help mode; when there is none, the flag is
    // cleared directly.
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->m_hWnd != NULL)
        main->SendMessage(WM_COMMAND, kLeaveHelpModeCommand, 0);
    else
        GetPublicData()->m_displayFlags[0] &= ~kContextHelpStyle;
}

void SetArrowCursor()
{
    ::SetCursor(::LoadCursorA(NULL, IDC_ARROW));
}
}  // namespace

// --- message entries ---

LRESULT CZqGridCtrl::OnLButtonDownEntry(WPARAM wParam, LPARAM lParam)
{
    // Drag loops run inside the handler, and the grid may be asked to go away meanwhile. The
    // object must outlive the handlers still on the stack, so the one that brings the depth back
    // to 0 deletes it, and no member may be touched after that.
    ++m_dragLoopDepth;
    HandleLButtonDown(static_cast<UINT>(wParam), CPoint(lParam));
    if (--m_dragLoopDepth == 0 && m_deleteAfterLoop)
        delete this;
    return 0;
}

LRESULT CZqGridCtrl::OnLButtonUpEntry(WPARAM wParam, LPARAM lParam)
{
    OnLButtonUp(static_cast<UINT>(wParam), CPoint(lParam));
    return 0;
}

LRESULT CZqGridCtrl::OnLButtonDblClkEntry(WPARAM wParam, LPARAM lParam)
{
    OnLButtonDblClk(static_cast<UINT>(wParam), CPoint(lParam));
    return 0;
}

LRESULT CZqGridCtrl::OnRButtonDownEntry(WPARAM wParam, LPARAM lParam)
{
    ++m_dragLoopDepth;
    OnRButtonDown(static_cast<UINT>(wParam), CPoint(lParam));
    if (--m_dragLoopDepth == 0 && m_deleteAfterLoop)
        delete this;
    return 0;
}

LRESULT CZqGridCtrl::OnRButtonUpEntry(WPARAM wParam, LPARAM lParam)
{
    OnRButtonUp(static_cast<UINT>(wParam), CPoint(lParam));
    return 0;
}

LRESULT CZqGridCtrl::OnMouseMoveEntry(WPARAM wParam, LPARAM lParam)
{
    ++m_dragLoopDepth;  // a drag of the selection runs its own loop
    OnMouseMove(static_cast<UINT>(wParam), CPoint(lParam));
    if (--m_dragLoopDepth == 0 && m_deleteAfterLoop)
        delete this;
    return 0;
}

LRESULT CZqGridCtrl::OnGetDlgCodeEntry(WPARAM, LPARAM)
{
    // With Ctrl down, Tab is not claimed, so the dialog can use it for its own navigation.
    if ((m_style & kGridWantsTab) && ::GetKeyState(VK_CONTROL) >= 0)
        return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

LRESULT CZqGridCtrl::OnSetCursorEntry(WPARAM, LPARAM lParam)
{
    if (LOWORD(lParam) == HTCLIENT) {
        // The shape follows the mode set by the last mouse move. During a drag the current cursor
        // stays as it is.
        switch (m_mouseMode) {
        case kMouseOverRowBorder: ::SetCursor(::LoadCursorA(NULL, IDC_SIZENS)); break;
        case kMouseOverColumnBorder: ::SetCursor(::LoadCursorA(NULL, IDC_SIZEWE)); break;
        case kMouseDragging: break;
        default: SetArrowCursor(); break;
        }
    }
    return FALSE;
}

LRESULT CZqGridCtrl::OnCaptureChangedEntry(WPARAM, LPARAM lParam)
{
    // lParam names the window that gains the capture. Taking it again for this same window is no
    // loss, so the timer and mode survive that.
    if (reinterpret_cast<HWND>(lParam) != m_hWnd) {
        StopAutoScroll();
        if (m_mouseMode == kMouseDragging)
            m_mouseMode = kMouseNone;
    }
    return 0;
}

// --- the mouse ---

void CZqGridCtrl::HandleLButtonDown(UINT flags, CPoint point)
{
    ActivateInFrame(GetActivationTarget());
    if (InContextHelp() || m_hWnd == NULL)
        return;
    const GridCellId cell = GetCellFromPoint(point.x, point.y, TRUE);
    // A press beside the cells just takes the keyboard focus; the selection stays.
    if (!IsInside(cell.row, cell.col)) {
        SetFocus();
        return;
    }
    // OnRButtonDown sets MK_RBUTTON and removes MK_LBUTTON, which is how this shared code tells
    // the buttons apart.
    const bool right = (flags & MK_RBUTTON) != 0 && (flags & MK_LBUTTON) == 0;
    m_mouseDownPoint = point;
    m_mouseDownCell = cell;
    // With Shift the current focus becomes the fixed end of the range. This has to happen before
    // m_focusCell moves to the new cell.
    m_selectionAnchor = (flags & MK_SHIFT) && IsInside(m_focusCell.row, m_focusCell.col) ? m_focusCell : cell;
    SetFocus();
    // A press on a border sizes; it is no click on the cell under it.
    if (!right && (m_mouseMode == kMouseOverColumnBorder || m_mouseMode == kMouseOverRowBorder)) {
        ::SetCapture(m_hWnd);
        // BeginResize tests the border again and sets the mode back to none if the point no longer
        // hits one.
        BeginResize(m_mouseMode == kMouseOverColumnBorder, point);
        m_lastMousePoint = point;
        return;
    }
    CClientDC dc(this);
    if (cell == m_focusCell) {
        SetSelectedRange(&dc, cell.row, cell.row, TRUE, flags);
        const bool dragOut = (m_style & kGridDragOut) && IsCellSelected(cell.row, cell.col) && !IsFixedRow(cell.row) &&
                             !IsFixedCol(cell.col);
        // A press on the cell that already has the focus decides nothing yet: the release opens
        // the edit or resets the selection, unless a move has started a drag first.
        m_mouseMode = dragOut ? kMousePrepareDrag : kMousePrepareEdit;
        if (!right) {
            ::SetCapture(m_hWnd);
            RECT range;
            GetVisibleNonFixedCellRange(&range, nullptr);
            // Pressing at the rim of the visible range starts the timer, so holding the pointer
            // outside goes on scrolling.
            if (cell.row <= range.top || cell.row >= range.bottom || cell.col <= range.left || cell.col >= range.right)
                StartAutoScroll();
            m_lastMousePoint = point;
            return;
        }
    } else {
        if (IsInside(m_focusCell.row, m_focusCell.col))
            SetSelectedRange(&dc, m_focusCell.row, m_focusCell.row, FALSE, flags);
        // A press on a heading moves the focus to the nearest data cell: row 0, column 3 with one
        // fixed row gives row 1, column 3.
        m_focusCell = GridCellId{std::max(cell.row, m_fixedRowCount), std::max(cell.col, m_fixedColCount)};
        if (!IsInside(m_focusCell.row, m_focusCell.col))
            m_focusCell = GridCellId{};
    }
    // The right button leaves just the focus row highlighted, then stops before any capture, drag
    // or extension.
    if (right) {
        // The flags sit in the cells, so they are cleared while the list can still name them. A
        // listed cell may have no object any more, hence the check.
        for (const auto& [key, id] : m_selectedCells)
            if (GridCell* selected = GetCell(id.row, id.col))
                selected->state &= ~(kCellSelected | kCellHighlighted);
        ResetSelectedRange();
        if (IsInside(m_focusCell.row, m_focusCell.col))
            SetSelectedRange(&dc, m_focusCell.row, m_focusCell.row, TRUE, 0);
        InvalidateGrid();
        return;
    }
    ::SetCapture(m_hWnd);
    m_previousSelection.clear();
    if (flags & MK_CONTROL) {
        // With Ctrl the earlier selection is copied, so that extending the new one can keep it.
        m_previousSelection = m_selectedCells;
    } else {
        for (const auto& [key, id] : m_selectedCells)
            if (GridCell* selected = GetCell(id.row, id.col))
                selected->state &= ~(kCellSelected | kCellHighlighted);
        m_selectedCells.clear();
        InvalidateGrid();
    }
    if (IsFixedRow(cell.row)) {
        if (!IsFixedCol(cell.col) && CanDragColumn(cell.row, cell.col) && !IsTitleMode()) {
            m_mouseMode = kMouseDragColumn;
            // The drag loop can destroy the window. The handle is kept in a local and tested
            // first, because members may be read only while the window still exists.
            const HWND self = m_hWnd;
            if (!DragLoop(flags, point) && ::IsWindow(self) && m_hWnd == self)
                SendMessage(WM_LBUTTONUP, flags & ~MK_LBUTTON, MAKELPARAM(point.x, point.y));
        } else {
            ::ReleaseCapture();
        }
        return;
    }
    if (IsFixedCol(cell.col) && !IsTitleMode()) {
        m_mouseMode = kMouseDragRow;
        const HWND self = m_hWnd;
        const BOOL dragged = DragLoop(flags, point);
        if (!::IsWindow(self))
            return;  // the window went during the loop
        // A finished row drag ends here; a plain press on a fixed column takes the capture again
        // and goes on as a row selection.
        if (dragged) {
            ::ReleaseCapture();
            return;
        }
        ::SetCapture(m_hWnd);
    }
    m_mouseMode = (m_style & kGridListMode) ? kMouseSelectRows : kMouseSelectCells;
    if (IsInside(m_focusCell.row, m_focusCell.col)) {
        int from = m_focusCell.row;
        if ((flags & MK_SHIFT) && IsInside(m_selectionAnchor.row, m_selectionAnchor.col)) {
            ExtendSelection(m_focusCell);
            // In list mode the rows between are highlighted as the clicked one is.
            if (m_mouseMode == kMouseSelectRows)
                from = std::max(m_fixedRowCount, m_selectionAnchor.row);
        }
        SetSelectedRange(&dc, from, m_focusCell.row, TRUE, flags);
    }
    m_lastMousePoint = point;
    OnIconClick(flags, point);
}

void CZqGridCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if (InContextHelp()) {
        ::SetCursor(::LoadCursorA(NULL, IDC_HELP));
        return;
    }
    if (m_hWnd == NULL)
        return;
    CRect client;
    GetClientRect(&client);
    // While the mouse is captured, moves arrive from outside the client area too; these are
    // dropped unless a drag is running.
    if (!client.PtInRect(point) && m_mouseMode != kMouseDragging)
        return;
    if (m_mouseMode == kMouseDragRow || m_mouseMode == kMouseDragColumn)
        return;
    if (flags & MK_LBUTTON) {
        // The button may have gone down elsewhere, in which case there is no pressed cell to
        // extend or drag from.
        if (!m_mouseDownCell.IsValid()) {
            m_lastMousePoint = point;
            return;
        }
        switch (m_mouseMode) {
        case kMouseSizingRow:
        case kMouseSizingColumn:
            DrawResizeLine();  // off at the old place
            if (m_mouseMode == kMouseSizingColumn)
                m_resizeLine.OffsetRect(point.x - m_resizeLine.left, 0);
            else
                m_resizeLine.OffsetRect(0, point.y - m_resizeLine.top);
            DrawResizeLine();
            break;
        case kMousePrepareDrag:
            // A single pixel of movement is enough to turn the press into a drag.
            if (point != m_mouseDownPoint)
                BeginSelectionDrag();
            break;
        case kMouseSelectAll:
        case kMouseSelectColumns:
        case kMouseSelectRows:
        case kMouseSelectCells: {
            // Fixed cells are left out, so passing over a heading does not extend the selection.
            const GridCellId cell = GetCellFromPoint(point.x, point.y, FALSE);
            if (IsInside(cell.row, cell.col))
                ExtendSelection(cell);
            break;
        }
        default: break;
        }
        m_lastMousePoint = point;
        return;
    }
    int index = -1;
    // Column borders react in the heading rows and row borders in the fixed columns. The mode
    // stored here is what the next press reads to decide on a resize.
    if (point.y < GetFixedRowHeight() && (m_style & kGridColumnResize) && HitColumnBorder(point, &index)) {
        if (m_mouseMode != kMouseOverColumnBorder)
            ::SetCursor(::LoadCursorA(NULL, IDC_SIZEWE));
        m_mouseMode = kMouseOverColumnBorder;
    } else if (point.x < GetFixedColumnWidth() && (m_style & kGridRowResize) && HitRowBorder(point, &index)) {
        if (m_mouseMode != kMouseOverRowBorder)
            ::SetCursor(::LoadCursorA(NULL, IDC_SIZENS));
        m_mouseMode = kMouseOverRowBorder;
    } else {
        if (m_mouseMode != kMouseNone)
            SetArrowCursor();
        m_mouseMode = kMouseNone;
    }
    m_lastMousePoint = point;
}

void CZqGridCtrl::OnLButtonUp(UINT, CPoint point)
{
    if (InContextHelp()) {
        // The help text for the grid's name belongs to the display settings; the grid only
        // ends the help mode.
        LeaveContextHelp();
        return;
    }
    if (m_hWnd == NULL)
        return;
    ReleaseCursorConfinement();
    // Giving up the capture calls OnCaptureChangedEntry before the next line runs, so a dragging
    // mode has already become none when it is read below.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    StopAutoScroll();
    const int mode = m_mouseMode;
    // Reset before the work below, so code called from there, such as the edit, finds the mouse
    // idle.
    m_mouseMode = kMouseNone;
    switch (mode) {
    case kMousePrepareEdit:
        OnEditCell(m_focusCell.row, m_focusCell.col, 1);
        break;
    case kMousePrepareDrag:
        ResetSelection();
        break;
    case kMouseSizingColumn:
    case kMouseSizingRow:
        // FinishResize reads the mode to tell a column from a row, so it is put back for that
        // call.
        m_mouseMode = mode;
        FinishResize(point);
        m_mouseMode = kMouseNone;
        return;  // a resize is no click for the owner
    default:
        // A click on a heading sorts, or does nothing for a column that cannot be sorted, and
        // sends the owner no command.
        if (IsFixedRow(m_mouseDownCell.row) && IsInside(m_mouseDownCell.row, m_mouseDownCell.col) && !IsTitleMode()) {
            CClientDC dc(this);
            if (IsInside(m_focusCell.row, m_focusCell.col))
                SetSelectedRange(&dc, m_focusCell.row, m_focusCell.row, FALSE, 0);
            if (CanSortColumn(m_mouseDownCell.row, m_mouseDownCell.col)) {
                GridCellId cell = m_mouseDownCell;
                // The click may change the cell through its reference, so it gets a copy.
                // Direction -1 lets the click toggle the order.
                OnFixedRowClick(cell, -1);
            }
            return;
        }
        break;
    }
    SetArrowCursor();
    if (IsInside(m_mouseDownCell.row, m_mouseDownCell.col))
        if (CWnd* target = GetNotifyTarget())
            target->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
}

void CZqGridCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (m_hWnd == NULL)
        return;
    // The button-up of the first click left the border modes; the pointer says where it is.
    int index = -1;
    int mode = m_mouseMode;
    // Only these idle modes are worked out afresh; any other mode matches none of the branches
    // below and the double click does nothing.
    if (mode == kMouseNone || mode == kMouseOverColumnBorder || mode == kMouseOverRowBorder) {
        if (point.y < GetFixedRowHeight() && (m_style & kGridColumnResize) && HitColumnBorder(point, &index))
            mode = kMouseOverColumnBorder;
        else if (point.x < GetFixedColumnWidth() && (m_style & kGridRowResize) && HitRowBorder(point, &index))
            mode = kMouseOverRowBorder;
        else
            mode = kMouseNone;
    }
    if (mode == kMouseOverColumnBorder) {
        AutoSizeColumn(index);
        InvalidateGrid();
    } else if (mode == kMouseOverRowBorder) {
        AutoSizeRow(index);
        InvalidateGrid();
    } else if (mode == kMouseNone) {
        const GridCellId cell = GetCellFromPoint(point.x, point.y, TRUE);
        // Both clicks must have hit the same data cell.
        if (IsInside(cell.row, cell.col) && !IsFixedRow(cell.row) && !IsFixedCol(cell.col) && cell == m_mouseDownCell)
            OnEditCell(m_focusCell.row, m_focusCell.col, 1);
        else if ((m_style & kGridListMode) && IsInside(cell.row, cell.col) && !IsFixedRow(cell.row) && IsFixedCol(cell.col))
            OnEditCell(cell.row, cell.col, 1);
    }
    (void)flags;
}

void CZqGridCtrl::OnRButtonDown(UINT flags, CPoint point)
{
    if (InContextHelp() || m_hWnd == NULL)
        return;
    const GridCellId cell = GetCellFromPoint(point.x, point.y, TRUE);
    // Heading rows do not react to the right button, so it cannot disturb the sort or the focus.
    if (IsInside(cell.row, cell.col) && !IsFixedRow(cell.row))
        HandleLButtonDown((flags | MK_RBUTTON) & ~MK_LBUTTON, point);
}

void CZqGridCtrl::OnRButtonUp(UINT, CPoint)
{
    if (InContextHelp())
        LeaveContextHelp();
}

// --- hot zones and resizing ---

BOOL CZqGridCtrl::HitColumnBorder(CPoint point, int* col)
{
    const GridCellId cell = GetCellFromPoint(point.x, point.y, TRUE);
    RECT rect;
    if (!IsInside(cell.row, cell.col) || !GetCellRect(cell.row, cell.col, &rect) ||
        !CanDragColumn(cell.row, cell.col))
        return FALSE;
    // Adding 1 makes the edge exclusive. For a cell from 100 to 179 and a zone of 3, x from 177 to
    // 179 takes this column's border.
    if (rect.right + 1 - point.x <= m_resizeZone) {
        *col = cell.col;
        return IsColumnResizable(*col);
    }
    // The first pixels of a cell belong to the border of the column before it: with the same cell
    // and zone, x from 100 to 102.
    if (point.x - rect.left < m_resizeZone && cell.col > 0) {
        // Left of the first visible column stands the last fixed one, not the column scrolled out
        // of sight. Without fixed columns this gives -1 and no hit.
        const int first = GetTopLeftNonFixedCell().col;
        *col = cell.col == first ? m_fixedColCount - 1 : cell.col - 1;
        return *col >= 0 && IsColumnResizable(*col);
    }
    return FALSE;
}

BOOL CZqGridCtrl::HitRowBorder(CPoint point, int* row)
{
    const GridCellId cell = GetCellFromPoint(point.x, point.y, TRUE);
    RECT rect;
    if (!IsInside(cell.row, cell.col) || !GetCellRect(cell.row, cell.col, &rect))
        return FALSE;
    if (rect.bottom + 1 - point.y <= m_resizeZone) {
        *row = cell.row;
        return TRUE;
    }
    if (point.y - rect.top < m_resizeZone && cell.row > 0) {
        // As with columns, the neighbour above the first visible row is the last fixed row.
        const int first = GetTopLeftNonFixedCell().row;
        *row = cell.row == first ? m_fixedRowCount - 1 : cell.row - 1;
        return *row >= 0;
    }
    return FALSE;
}

void CZqGridCtrl::BeginResize(BOOL column, CPoint point)
{
    int index = -1;
    // Hovering stored the mode but not the index, so the border is looked up again to learn which
    // column or row it is.
    if (!(column ? HitColumnBorder(point, &index) : HitRowBorder(point, &index))) {
        m_mouseMode = kMouseNone;
        return;
    }
    m_resizeIndex = index;
    CRect client;
    GetClientRect(&client);
    CRect section;
    GetSectionRect(&section);
    RECT cellRect = {};
    CRect band = client;
    if (column) {
        m_mouseMode = kMouseSizingColumn;
        // The heading cell gives the column's left edge; a grid without headings uses the first
        // visible row instead, as GetCellRect fails for rows scrolled away.
        const int row = m_fixedRowCount > 0 ? 0 : GetTopLeftNonFixedCell().row;
        // The pointer is kept between the column's left edge and the section's end, so the drag
        // cannot ask for a negative width.
        band.left = GetCellRect(row, index, &cellRect) ? cellRect.left : 0;
        band.right = section.right;
        m_resizeLine = CRect(point.x, client.top, point.x + kResizeLineWidth, client.bottom);
    } else {
        m_mouseMode = kMouseSizingRow;
        band.top = GetCellRect(index, 0, &cellRect) ? cellRect.top : 0;
        band.bottom = section.bottom;
        m_resizeLine = CRect(client.left, point.y, client.right, point.y + kResizeLineWidth);
    }
    DrawResizeLine();
    ConfineCursor(band);
}

void CZqGridCtrl::DrawResizeLine()
{
    if (m_hWnd == NULL)
        return;
    CClientDC dc(this);
    ::InvertRect(dc.GetSafeHdc(), &m_resizeLine);
    // Inverting twice restores the pixels, so each call switches the line on or off. It must be
    // called in pairs at the same place; the flag tells FinishResize whether a line is still
    // showing.
    m_resizeLineShown = !m_resizeLineShown;
}

void CZqGridCtrl::FinishResize(CPoint point)
{
    // The line has to come off before sizes change and the grid repaints, or the inversion would
    // leave a trace.
    if (m_resizeLineShown)
        DrawResizeLine();
    m_resizeLineShown = false;
    const int index = m_resizeIndex;
    m_resizeIndex = -1;
    // A press and release at the same point changes no size and writes no setting.
    if (point == m_mouseDownPoint)
        return;
    RECT cellRect = {};
    if (m_mouseMode == kMouseSizingColumn && index >= 0 && index < m_colCount) {
        const int row = m_fixedRowCount > 0 ? 0 : GetTopLeftNonFixedCell().row;
        const int left = GetCellRect(row, index, &cellRect) ? cellRect.left : 0;
        // With the column's left edge at 100 and a release at 260 the width is 160; a release left
        // of the edge gives 0.
        SetColumnWidth(index, std::max(0, static_cast<int>(point.x) - left));
    } else if (m_mouseMode == kMouseSizingRow && index >= 0 && index < m_rowCount) {
        const int top = GetCellRect(index, 0, &cellRect) ? cellRect.top : 0;
        int height = std::max(kMinRowHeight, static_cast<int>(point.y) - top);
        if (IsFixedRow(index)) {
            // The heading may be 4 higher than the stored limit, 204, because the padding is taken
            // off before writing and the stored value then stays within 200.
            height = std::min(height, kLayoutValueMax + kHeadingPadding);
            SetRowHeight(index, height);
            m_headerHeight = height;
            WriteLayoutValue(kHeaderHeightKeyId, height - kHeadingPadding);
        } else {
            height = std::min(height, kLayoutValueMax);
            // Dragging one data row sets the height of all of them, which the scroll and
            // visibility arithmetic relies on.
            SetRowHeights(height, m_fixedRowCount, m_rowCount - 1);
            m_defaultRowHeight = height;
            WriteLayoutValue(kRowHeightKeyId, height);
        }
    }
    // New sizes change the scrollable extent, so the bars are reset before the repaint reads their
    // positions.
    ResetScrollBars();
    InvalidateGrid();
}

void CZqGridCtrl::WriteLayoutValue(UINT keyId, int value)
{
    WriteProfileIntById(kSystemSectionId, keyId, value);
}

void CZqGridCtrl::ConfineCursor(const RECT& clientRect)
{
    CRect screen = clientRect;
    // ClipCursor works in screen coordinates, while the band was built in client ones.
    ClientToScreen(&screen);
    if (::ClipCursor(&screen))
        m_cursorConfined = true;
}

void CZqGridCtrl::ReleaseCursorConfinement()
{
    // The clip area is shared by the whole desktop, so it is lifted only when this grid has set
    // it.
    if (m_cursorConfined)
        ::ClipCursor(nullptr);
    m_cursorConfined = false;
}

// --- auto-scroll ---

void CZqGridCtrl::StartAutoScroll()
{
    // A running timer is left alone, so repeated calls do not restart its interval.
    if (m_hWnd != NULL && m_autoScrollTimer == 0)
        m_autoScrollTimer = SetTimer(kGridAutoScrollTimer, static_cast<UINT>(m_autoScrollInterval));
}

void CZqGridCtrl::StopAutoScroll()
{
    if (m_autoScrollTimer != 0 && m_hWnd != NULL)
        KillTimer(kGridAutoScrollTimer);
    // Cleared even without a window, since a destroyed window's timer is gone and a later start
    // must not be blocked.
    m_autoScrollTimer = 0;
}

void CZqGridCtrl::OnAutoScrollTimer()
{
    if (m_hWnd == NULL || m_mouseMode == kMouseDragColumn)
        return;
    POINT cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect section;
    GetSectionRect(&section);
    const int top = GetFixedRowHeight();
    if (cursor.y > section.bottom || cursor.y < top) {
        // The pointer above or below the data acts as an arrow key, so scrolling takes the same
        // path as the keyboard.
        SendMessage(WM_KEYDOWN, cursor.y > section.bottom ? VK_DOWN : VK_UP, 0);
        // The height is pulled back into the data area to find the nearest visible row. The inner
        // max keeps the upper bound from falling below the lower one in a very low window, as
        // clamp requires.
        const int y = std::clamp<int>(cursor.y, top, std::max(top, static_cast<int>(section.bottom) - 1));
        const GridCellId cell = GetCellFromPoint(std::max<int>(cursor.x, GetFixedColumnWidth()), y, FALSE);
        if (IsInside(cell.row, cell.col) && cell.row != m_focusCell.row) {
            CClientDC dc(this);
            if (IsInside(m_focusCell.row, m_focusCell.col))
                SetSelectedRange(&dc, m_focusCell.row, m_focusCell.row, FALSE, 0);
            m_focusCell.row = cell.row;
            SetSelectedRange(&dc, m_focusCell.row, m_focusCell.row, TRUE, 0);
        }
    }
    // With several sections there is no scrolling to the right, because the area beyond the first
    // section holds further rows.
    if (m_sectionCount <= 1 && cursor.x > section.right)
        SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    else if (cursor.x < GetFixedColumnWidth())
        SendMessage(WM_KEYDOWN, VK_LEFT, 0);
}

// --- to the owner ---

CWnd* CZqGridCtrl::GetNotifyTarget()
{
    if (m_hWnd == NULL)
        return nullptr;
    // An owned window reports to its owner; a child window has none and reports to its parent.
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (owner == NULL)
        owner = ::GetParent(m_hWnd);
    return owner != NULL ? CWnd::FromHandle(owner) : nullptr;
}

void CZqGridCtrl::SendGridNotify(int code, int row, int col)
{
    if ((m_style & kGridNotify) == 0)
        return;
    CWnd* target = GetNotifyTarget();
    if (target == nullptr)
        return;
    GridNotify notify = {};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notify.hdr.code = static_cast<UINT>(code);
    notify.row = row;
    notify.col = col;
    // This must be a send, not a post: notify lives on the stack and is gone when the function
    // returns.
    target->SendMessage(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

// --- sorting by the heading and moving columns ---

BOOL CZqGridCtrl::CanSortColumn(int, int col)
{
    ColumnDescriptor* column = GetColumnObject(col);
    // A column without a descriptor counts as sortable. Among the listed ids, 10080 is refused
    // while 10077 passes.
    if (column == nullptr)
        return TRUE;
    const int id = column->ColumnId();
    return !(id == 10073 || id == 10075 || id == 10076 || (id >= 10078 && id <= 10082));
}

void CZqGridCtrl::OnFixedRowClick(GridCellId& cell, int direction)
{
    if (!IsInside(cell.row, cell.col))
        return;
    // Outside list mode a heading click selects instead of sorting: everything from a fixed
    // column, otherwise the column.
    if ((m_style & kGridListMode) == 0) {
        m_mouseMode = IsFixedCol(cell.col) ? kMouseSelectAll : kMouseSelectColumns;
        ExtendSelection(cell);
        return;
    }
    if ((m_style & kGridHeadingSort) == 0)
        return;
    HCURSOR old = ::SetCursor(::LoadCursorA(NULL, IDC_WAIT));
    if (direction == 0 || direction == 1) {
        m_sortAscending = static_cast<uint8_t>(direction);
        m_sortColumn = cell.col;
    } else if (cell.col == m_sortColumn) {
        // The first click on a column sorts ascending, the next on the same one descending.
        // Another column starts ascending again.
        m_sortAscending = m_sortAscending ? 0 : 1;
    } else {
        m_sortColumn = cell.col;
        m_sortAscending = 1;
    }
    SortByColumn(m_sortColumn, m_sortAscending, 1);
    OnSortDone();
    ::SetCursor(old);
    InvalidateGrid();
}


BOOL CZqGridCtrl::MoveColumn(int from, int to)
{
    // The target is the gap before column to, so from and from + 1 both mean no move, and
    // m_colCount means the end.
    if (from == to || to == from + 1 || from < m_fixedColCount || to < m_fixedColCount || from >= m_colCount ||
        to > m_colCount)
        return FALSE;
    const int sortColumn = m_sortColumn;
    if (InsertColumnCopy(from, to == m_colCount ? -1 : to, FALSE) < 0)
        return TRUE;
    // The copy goes in before the old column is deleted. Moving 5 to 2 puts the copy at 2 and
    // pushes the old one to 6; moving 2 to 5 leaves the old one at 2, and the copy drops from 5 to
    // 4.
    const int source = to < from ? from + 1 : from;
    const int placed = to < from ? to : to - 1;  // where the copy stands once the old one goes
    if (sortColumn == from)
        m_sortColumn = placed;
    else if (sortColumn >= 0) {
        // The sort mark stays with its column through both steps. Sorting on 3, a move from 2 to 5
        // gives 2, and a move from 5 to 2 gives 4.
        int moved = sortColumn;
        if (to <= sortColumn)
            ++moved;
        if (source < moved)
            --moved;
        m_sortColumn = moved;
    }
    // Saved and put back so that the deletion cannot change the sort column worked out above.
    const int keep = m_sortColumn;
    DeleteColumn(source, FALSE);
    m_sortColumn = keep;
    ResetScrollBars();
    InvalidateGrid();
    OnColumnsMoved();
    return TRUE;
}

// --- the price text under the pointer ---

BOOL CZqGridCtrl::HitTestPriceText(CPoint point, GridCellId* cellOut)
{
    static constexpr int kPriceColumns[] = {10048, 10049, 10053, 10054, 10055, 10056, 10061, 10063};
    const GridCellId cell = GetCellFromPoint(point.x, point.y, FALSE);
    ColumnDescriptor* column = IsInside(cell.row, cell.col) ? GetColumnObject(cell.col) : nullptr;
    if (column == nullptr || m_hWnd == NULL ||
        std::find(std::begin(kPriceColumns), std::end(kPriceColumns), column->ColumnId()) == std::end(kPriceColumns))
        return FALSE;
    CString text = GetItemText(cell.row, cell.col);
    if (text.IsEmpty() || text == GetNoValueText())
        return FALSE;
    if (text[0] == '+' || text[0] == '-' || text[0] == ' ')
        text = text.Mid(1);  // the sign mark is drawn as colour, not as text
    RECT rect;
    if (!GetCellRect(cell.row, cell.col, &rect))
        return FALSE;
    CClientDC dc(this);
    CFont* font = GetRowFont(kGridDataFont);
    // The text is measured in the data rows' font, as widths in another font would misplace the
    // box. The old font goes back before the device context is released.
    HGDIOBJ old = font != nullptr && font->m_hObject != NULL ? ::SelectObject(dc.GetSafeHdc(), font->m_hObject) : NULL;
    SIZE size = {};
    ::GetTextExtentPoint32A(dc.GetSafeHdc(), text, text.GetLength(), &size);
    if (old != NULL)
        ::SelectObject(dc.GetSafeHdc(), old);
    const int32_t* format = GetItemFormatPtr(cell.row, cell.col);
    const UINT flags = format != nullptr ? static_cast<UINT>(*format) : static_cast<UINT>(kColumnDefaultFormat);
    constexpr int kMargin = 1;
    RECT box = {rect.left, rect.top, rect.right, rect.bottom};
    // Right alignment is tested first, and neither flag means left. With right edge 179 and text
    // 40 wide the box runs from 134 to 180, so a click slightly beside the text still counts.
    if (flags & DT_RIGHT)
        box = RECT{rect.right - kMargin - size.cx - 4, rect.top, rect.right - kMargin + 2, rect.bottom};
    else if (!(flags & DT_CENTER))
        box = RECT{rect.left + kMargin - 2, rect.top, rect.left + kMargin + size.cx + 2, rect.bottom};
    else
        box = RECT{(rect.left + rect.right - size.cx) / 2 - 2, rect.top, (rect.left + rect.right + size.cx) / 2 + 2,
                   rect.bottom};
    if (!::PtInRect(&box, point))
        return FALSE;
    // The cell is written just on a hit, and callers that need only the answer may pass null.
    if (cellOut != nullptr)
        *cellOut = cell;
    return TRUE;
}
