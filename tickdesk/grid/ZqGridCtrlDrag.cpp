// Dragging out of the grid: the selection as OLE data, headings and rows in the grid's own
// loop, and the drop on another window of this program.
#include <algorithm>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/ImageList.h"
#include "platform/classlib/OleDataSource.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/GridDragWnd.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
// Carries out drags that start in the grid. BeginSelectionDrag gives the selected stock's key to
// OLE, while DragLoop pumps messages itself for a heading or a row, reading the kind from
// m_mouseMode and the start from m_mouseDownCell, which must be set beforehand. On each mouse move
// UpdateDropMarker replaces the marker and may choose a new target. After the release a heading
// goes to MoveColumn and a row to MoveRow, or to DeliverDrop when it was let go outside the client
// area.
constexpr int kNameColumnId = 10047;
constexpr int kColumnMarkerWidth = 3;
}  // namespace

// Draws the focus cell into a bitmap and wraps it in a new image list, which the caller must
// delete as a CImageList. On failure the result is null and size is left unchanged.
void* CZqGridCtrl::CreateDragImage(SIZE* size)
{
    const GridCellId cell = m_focusCell;
    RECT rect;
    if (m_hWnd == NULL || !IsCellVisible(cell.row, cell.col) || !GetCellRect(cell.row, cell.col, &rect))
        return nullptr;
    // The right and bottom edges from GetCellRect belong to the cell, hence the + 1: left 10 and
    // right 59 make a width of 50, and the local rectangle below runs from 0 to 49.
    const int width = rect.right - rect.left + 1;
    const int height = rect.bottom - rect.top + 1;
    CClientDC screen(this);
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(&screen) || !bitmap.CreateCompatibleBitmap(&screen, width, height))
        return nullptr;
    CBitmap* old = memory.SelectObject(&bitmap);
    RECT local = {0, 0, width - 1, height - 1};
    DrawCell(&memory, cell.row, cell.col, &local, TRUE);
    // The bitmap must leave the memory DC before Add, since GDI does not let an image list use a
    // bitmap that is still selected in a DC.
    memory.SelectObject(old);
    auto* list = new CImageList;
    if (!list->Create(width, height, ILC_COLOR24 | ILC_MASK, 1, 1) || list->Add(&bitmap, GetGridBackgroundColour()) < 0) {
        delete list;
        return nullptr;
    }
    if (size != nullptr)
        *size = SIZE{width, height};
    return list;
}

void CZqGridCtrl::BeginSelectionDrag()
{
    if ((m_style & kGridDragOut) == 0)
        return;
    auto* source = static_cast<COleDataSource*>(CreateClipboardSource());
    if (source == nullptr)
        return;
    const GridCellRange range = GetSelectedCellRange();
    SendGridNotify(kGridNotifyBeginDrag, range.minRow, range.minCol);
    // DoDragDrop runs a message loop in which the grid's window can be destroyed. The copied
    // handle is tested before the members are used again, and the mode is reset only if nobody
    // changed it meanwhile.
    const HWND self = m_hWnd;
    m_mouseMode = kMouseDragging;
    source->DoDragDrop(DROPEFFECT_COPY);
    delete source;
    if (::IsWindow(self) && m_mouseMode == kMouseDragging)
        m_mouseMode = kMouseNone;
}

// Returns FALSE when no drag took place, either because it was refused or because the mouse never
// moved, and TRUE when the drag was finished, cancelled or cut short by the end of the window.
BOOL CZqGridCtrl::DragLoop(UINT, CPoint point)
{
    const int mode = m_mouseMode;
    const GridCellId dragged = m_mouseDownCell;
    if ((mode != kMouseDragRow && mode != kMouseDragColumn) || !IsInside(dragged.row, dragged.col))
        return FALSE;
    // A row can be dragged only by its name column, on page 0 of an unsorted grid and with a stock
    // selected. The test comes before the drag window and the capture, so a refusal has nothing to
    // undo.
    if (mode == kMouseDragRow) {
        ColumnDescriptor* column = GetColumnObject(dragged.col);
        if (HasGridSort() || IsFixedRow(dragged.row) || m_currentPage != 0 || column == nullptr ||
            column->ColumnId() != kNameColumnId || GetSelectedStock() == nullptr)
            return FALSE;
    }
    RECT cellRect;
    if (!GetCellRect(dragged.row, dragged.col, &cellRect))
        return FALSE;
    CRect screenCell = cellRect;
    ClientToScreen(&screenCell);
    CRect confine;
    if (mode == kMouseDragRow) {
        GetSectionRect(&confine);
        ClientToScreen(&confine);
    } else {
        // GetWindowRect already answers in screen coordinates, so this branch needs no conversion.
        GetWindowRect(&confine);
    }
    CGridDragWnd* dragWnd = CGridDragWnd::Open(this, mode == kMouseDragColumn ? dragged.row : 0, dragged.col,
                                               screenCell, confine);
    // The handle is kept rather than the pointer because the drag window may vanish during the
    // loop; IsWindow can test a handle, but not a pointer.
    const HWND dragHwnd = dragWnd != nullptr ? dragWnd->m_hWnd : NULL;
    m_dragWnd = dragHwnd;
    const HWND self = m_hWnd;
    ::SetCapture(m_hWnd);
    bool alive = true;
    // The member points at a local variable, through which the loop learns that the grid has gone.
    // It must be null again before this method returns to a living grid.
    m_dragLoopAlive = &alive;
    bool moved = false;
    bool cancelled = false;
    bool shown = false;
    CPoint last = point;
    int target = -1;
    MSG msg;
    while (alive && ::GetCapture() == self) {
        const BOOL got = ::GetMessageA(&msg, NULL, 0, 0);
        if (got <= 0) {
            if (got == 0)
                ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
            break;
        }
        // Keys are swallowed here, so nothing else acts on them during a drag; Escape ends it as
        // cancelled.
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            if (msg.wParam == VK_ESCAPE) {
                cancelled = true;
                break;
            }
            continue;
        }
        if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP || msg.message == WM_CHAR)
            continue;
        if (msg.message == WM_LBUTTONUP) {
            last = CPoint(msg.lParam);
            // The position is relative to the window that received the message, so it goes through
            // screen coordinates to become a point of the grid.
            if (msg.hwnd != self) {
                POINT screen = last;
                ::ClientToScreen(msg.hwnd, &screen);
                ::ScreenToClient(self, &screen);
                last = screen;
            }
            // A release away from the start counts as a move even if no WM_MOUSEMOVE came before
            // it. The target is then still -1, and a dragged column stays where it is.
            moved = moved || last != point;
            break;
        }
        if (msg.message == WM_RBUTTONDOWN) {
            cancelled = true;
            break;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == self) {
            last = CPoint(msg.lParam);
            moved = moved || last != point;
            if (::IsWindow(dragHwnd)) {
                CRect box;
                ::GetWindowRect(dragHwnd, &box);
                // The drag window is centred on the pointer: at screen x 300 a box 80 wide starts
                // at 260. It is shown on the first mouse move, so a plain click does not make it
                // flash up.
                POINT screen = last;
                ::ClientToScreen(self, &screen);
                ::SetWindowPos(dragHwnd, NULL, screen.x - box.Width() / 2, screen.y - box.Height() / 2, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (shown ? 0 : SWP_SHOWWINDOW));
                shown = true;
            }
            UpdateDropMarker(mode, last, &target);
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (!alive) {
        // The grid's window went inside the loop; nothing of it is touched any more.
        ::ClipCursor(nullptr);
        return TRUE;
    }
    m_dragLoopAlive = nullptr;
    // The capture is released only while it is still the grid's; otherwise it would be taken from
    // another window.
    if (::GetCapture() == self)
        ::ReleaseCapture();
    if (::IsWindow(dragHwnd))
        ::DestroyWindow(dragHwnd);
    m_dragWnd = NULL;
    ::ClipCursor(nullptr);
    StopAutoScroll();
    EraseDropMarker();
    m_mouseMode = kMouseNone;
    if (cancelled)
        return TRUE;  // no click either
    if (!moved)
        return FALSE;
    if (mode == kMouseDragColumn) {
        // The target can equal m_colCount, which stands for the place after the last column, so
        // MoveColumn has to accept that value.
        if (target >= 0 && target != dragged.col)
            MoveColumn(dragged.col, target);
    } else {
        CRect client;
        GetClientRect(&client);
        // Rows use the cell under the release point, not the marked target. Over a fixed row or an
        // empty part of the client area nothing is moved.
        const GridCellId cell = GetCellFromPoint(last.x, last.y, TRUE);
        if (client.PtInRect(last)) {
            if (IsInside(cell.row, cell.col) && !IsFixedRow(cell.row))
                MoveRow(dragged.row, cell.row);
        } else {
            POINT screen = last;
            ClientToScreen(&screen);
            DeliverDrop(screen);
        }
    }
    return TRUE;
}

// Where the point yields no target, the value of target stays as it was. A column released there
// still goes to the last place that was marked.
void CZqGridCtrl::UpdateDropMarker(int mode, CPoint point, int* target)
{
    EraseDropMarker();
    CClientDC dc(this);
    if (mode == kMouseDragColumn) {
        RECT range;
        GetVisibleNonFixedCellRange(&range, nullptr);
        const int headingY = m_fixedRowCount > 0 ? 1 : 0;
        // The column is looked up by x alone, at a fixed height in the heading, so the pointer may
        // wander up or down during the drag.
        const GridCellId cell = GetCellFromPoint(point.x, headingY, TRUE);
        RECT rect;
        int markerX = -1;
        if (IsInside(cell.row, cell.col) && !IsFixedCol(cell.col) && GetCellRect(cell.row, cell.col, &rect)) {
            // Only the middle half of a column takes the drop. For a column from 100 to 179 the
            // quarter is 20, so x from 120 to 159 sets the target.
            const int quarter = (rect.right - rect.left + 1) / 4;
            if (point.x >= rect.left + quarter && point.x <= rect.right - quarter) {
                *target = cell.col;
                markerX = rect.left;
            }
            // Scrolling starts over the last column in view and stops over any other that is not
            // fixed.
            if (cell.col == range.right)
                StartAutoScroll();
            else
                StopAutoScroll();
        } else if (range.right == m_colCount - 1 && GetCellRect(m_fixedRowCount > 0 ? 0 : m_fixedRowCount, m_colCount - 1, &rect) &&
                   point.x > rect.right) {
            *target = m_colCount;  // beyond the last column
            // The marker lies inside the right edge: with right at 179 it starts at 177 and covers
            // 177 to 179.
            markerX = rect.right + 1 - kColumnMarkerWidth;
        }
        if (markerX >= 0) {
            m_dropMarker = CRect(markerX, 0, markerX + kColumnMarkerWidth, GetFixedRowHeight());
            m_dropMarkerMode = mode;
            HBRUSH brush = ::CreateSolidBrush(GetGridBackgroundColour());
            ::FillRect(dc.GetSafeHdc(), &m_dropMarker, brush);
            ::DeleteObject(brush);
        }
        return;
    }
    const GridCellId cell = GetCellFromPoint(point.x, point.y, TRUE);
    RECT rect;
    if (IsInside(cell.row, cell.col) && !IsFixedRow(cell.row) && GetCellRect(cell.row, 0, &rect)) {
        *target = cell.row;
        // The + 1 turns the inclusive cell edges into the exclusive ones that Win32 rectangles
        // use.
        m_dropMarker = CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
        m_dropMarkerMode = mode;
        ::DrawEdge(dc.GetSafeHdc(), &m_dropMarker, EDGE_RAISED, BF_RECT);
    }
}

void CZqGridCtrl::EraseDropMarker()
{
    if (m_dropMarkerMode == 0 || m_hWnd == NULL)
        return;
    // UpdateWindow repaints at once. If the paint were left for later, it would wipe out the new
    // marker that UpdateDropMarker draws straight after this call.
    m_dropMarkerMode = 0;
    ::InvalidateRect(m_hWnd, &m_dropMarker, FALSE);
    ::UpdateWindow(m_hWnd);
}

void CZqGridCtrl::DeliverDrop(CPoint screenPoint)
{
    if (!CanDragOut())
        return;
    HWND target = ::WindowFromPoint(screenPoint);
    if (target == NULL || target == m_hWnd || ::IsChild(m_hWnd, target))
        return;
    // The record is an address in this process: no other process gets it.
    DWORD process = 0;
    ::GetWindowThreadProcessId(target, &process);
    if (process != ::GetCurrentProcessId())
        return;
    const StockEntry* stock = GetSelectedStock();
    if (stock == nullptr)
        return;
    m_dropTarget = CWnd::FromHandle(target);
    // The record lives on this stack frame and holds a borrowed stock pointer, so the receiver may
    // use its address only while the message is being handled. m_dropTarget is likewise set just
    // for that time.
    GridDropRecord record = {1, this, stock};
    SendInProcess(target, kGridDropMessage, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&record));
    m_dropTarget = nullptr;
}
