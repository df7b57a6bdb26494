// The grid's keys: the focus moves, the pages turn and shift, and the keys of the selected
// stock go on to the page.
#include <algorithm>
#include "shared/market/SeamRegistry.h"
#include "platform/classlib/ClientDC.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
// Turns key and character messages into focus moves, page turns, selection changes and edits.
// HandleKey takes the clipboard keys itself and asks MoveFocusByKey about the rest, which either
// finishes the key on the spot or names a target cell. HandleKey then commits that target: it
// moves the selection anchor, scrolls the cell into view and shifts the row highlight. In paged
// mode the page keys go to OnPageKey, and Up or Down at the page's edge slides all page ranges by
// one row through ShiftPagesByOne. Function keys go to one handler shared by all grids.
constexpr MarketType kShanghaiShenzhenGroup = 0x1000;

GridStockKeyHandler g_stockKeyHandler = nullptr;
// Set on the first unhandled stock key and not reset here, so repeated presses do not fill the run
// log.
bool g_stockKeySeamLogged = false;

bool IsDown(int key)
{
    // GetKeyState sets the top bit of a signed short while the key is down, so a pressed key reads
    // as negative.
    return ::GetKeyState(key) < 0;
}

bool IsArrowKey(UINT key)
{
    // The four arrow codes are consecutive (left, up, right, down), so a range test covers them.
    return key >= VK_LEFT && key <= VK_DOWN;
}
}  // namespace

ZQ_SEAM(GridStockKeyHandler);
void SetGridStockKeyHandler(GridStockKeyHandler handler)
{
    ZQ_SEAM_SET(GridStockKeyHandler, handler);
    g_stockKeyHandler = handler;
}

LRESULT CZqGridCtrl::OnKeyDownEntry(WPARAM wParam, LPARAM lParam)
{
    // The repeat count and key flags are passed on but HandleKey ignores them, so one message
    // moves one step however long the key was held.
    if (!HandleKey(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
        return Default();
    return 0;
}

LRESULT CZqGridCtrl::OnCharEntry(WPARAM wParam, LPARAM lParam)
{
    OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return 0;
}

void CZqGridCtrl::OnChar(UINT ch, UINT, UINT)
{
    // Ctrl combinations also arrive as control characters (Ctrl+C as 3) and would open an edit
    // without this test.
    if (IsDown(VK_CONTROL) || m_mouseMode != kMouseNone || (ch == VK_TAB && (m_style & kGridWantsTab)))
        return;
    OnEditCell(m_focusCell.row, m_focusCell.col, ch);
}

BOOL CZqGridCtrl::HandleKey(UINT key, UINT, UINT)
{
    if (m_hWnd == NULL || m_rowCount <= m_fixedRowCount || m_colCount <= m_fixedColCount)
        return FALSE;
    // A lost focus is put just above the first visible data row, so Down lands on that row. With
    // one fixed row and no scrolling the focus becomes row 0 and Down gives row 1.
    if (!IsInside(m_focusCell.row, m_focusCell.col))
        m_focusCell = GridCellId{std::max(0, GetTopLeftNonFixedCell().row - 1), m_fixedColCount};
    if (IsDown(VK_CONTROL)) {
        switch (key) {
        case 'A': OnEditSelectAll(); return TRUE;
        case 'C': OnEditCopy(); return TRUE;
        case 'V': OnEditPaste(); return TRUE;
        case 'X': OnEditCut(); return TRUE;
        // Other keys held with Ctrl fall through and act as they do without it.
        default: break;
        }
    }
    GridCellId next = m_focusCell;
    int stepLeft = -1;
    int stepRight = -1;
    bool handled = true;
    if (!MoveFocusByKey(key, next, stepLeft, stepRight, handled))
        return handled;
    const bool scrollRequested = stepLeft > 0 || stepRight > 0;
    // An unchanged cell still goes on when a sideways scroll was asked for, because the view has
    // to move although the focus does not.
    if (next == m_focusCell && !scrollRequested)
        return TRUE;
    if (!IsInside(next.row, next.col))
        return TRUE;
    if (m_mouseMode == kMouseNone) {
        m_previousSelection.clear();
        // Shift leaves the anchor where it was so that a range can grow from it; Tab moves it even
        // with Shift down.
        if (!IsDown(VK_SHIFT) || key == VK_TAB)
            m_selectionAnchor = next;
    }
    // Kept because the highlight must come off the old row after m_focusCell already holds the new
    // one.
    const GridCellId old = m_focusCell;
    m_focusCell = next;
    if (scrollRequested || !IsCellVisible(next.row, next.col)) {
        EnsureVisible(next.row, next.col, stepRight > 0 ? stepRight : -1, stepLeft > 0 ? stepLeft : -1);
        if (key == VK_TAB || IsArrowKey(key))
            InvalidateGrid();
    }
    // The page scroll took the old highlight off already; the new focus row still gets it.
    CClientDC dc(this);
    if (old.row != next.row && IsInside(old.row, old.col) && key != VK_PRIOR && key != VK_NEXT)
        SetSelectedRange(&dc, old.row, old.row, FALSE, 0);
    if (!IsFixedRow(next.row))
        SetSelectedRange(&dc, next.row, next.row, TRUE, 0);
    return TRUE;
}

// Where the key takes the focus; FALSE when the key was all done here (handled says whether
// it was one of the grid's keys at all).
BOOL CZqGridCtrl::MoveFocusByKey(UINT key, GridCellId& next, int& stepLeft, int& stepRight, bool& handled)
{
    const int firstData = m_fixedRowCount;
    const int lastRow = m_rowCount - 1;
    RECT range;
    GetVisibleNonFixedCellRange(&range, nullptr);
    switch (key) {
    case VK_TAB: {
        const StockEntry* stock = GetSelectedStock();
        if (CanSwitchDisplayMode() &&
            (stock == nullptr || (stock->key.type & kMarketGroupMask) == kShanghaiShenzhenGroup))
            SetDisplayMode(GetDisplayMode() == "股票" ? "财务" : "股票");
        next.col = m_fixedColCount;
        return TRUE;
    }
    case VK_ESCAPE: {
        // Read before ClearSort can change it: Escape on a sorted grid just clears the sort, and
        // on an unsorted one it posts the return command, which the frame handles after this key
        // is done.
        const bool sorted = m_sortColumn >= 0;
        ClearSort(1);
        if (!sorted)
            if (CWnd* frame = GetOwnerFrame())
                frame->PostMessage(WM_COMMAND, kReturnCommand, 0);
        return FALSE;
    }
    case VK_PRIOR:
    case VK_NEXT: {
        if (m_pagedMode) {
            OnPageKey(key, 0);
            return FALSE;
        }
        const bool up = key == VK_PRIOR;
        const int edge = up ? firstData : lastRow;
        if (next.row != edge) {
            const int oldTop = GetTopLeftNonFixedCell().row;
            OnNormalVScroll(up ? SB_PAGEUP : SB_PAGEDOWN, nullptr);
            // The focus follows the distance really scrolled, not a nominal page. If the top row
            // goes from 1 to 21, focus row 5 becomes 25, or the last row if that comes sooner.
            const int scrolled = GetTopLeftNonFixedCell().row - oldTop;
            if (scrolled != 0) {
                next.row = std::clamp(next.row + scrolled, firstData, lastRow);
                return TRUE;
            }
            // Nothing left to scroll: the focus goes to the edge first.
            next.row = edge;
            return TRUE;
        }
        // On the edge already: round to the other end.
        OnNormalVScroll(up ? SB_BOTTOM : SB_TOP, nullptr);
        next.row = up ? lastRow : firstData;
        return TRUE;
    }
    case VK_END:
    case VK_HOME:
        if (m_pagedMode) {
            OnPageKey(key, 0);
            return FALSE;
        }
        OnNormalVScroll(key == VK_END ? SB_BOTTOM : SB_TOP, nullptr);
        next.row = key == VK_END ? lastRow : firstData;
        return TRUE;
    case VK_LEFT:
        // Rows of the right-hand sections go back to the same line of the first one: with 20 rows
        // a section, row 45 becomes 44 % 20 + 1 = 5.
        if (m_rowsPerSection > 0 && next.row > m_rowsPerSection)
            next.row = (next.row - 1) % m_rowsPerSection + 1;
        // Left and Right start from the visible range, not from the focus column. With column 5
        // the first in view and two fixed columns, the target is 4.
        next.col = range.left <= m_fixedColCount ? m_fixedColCount : static_cast<int>(range.left) - 1;
        if (range.left == m_colCount - 1)
            stepLeft = 1;
        return TRUE;
    case VK_RIGHT:
        next.col = std::min<int>(range.right + 1, m_colCount - 1);
        // With 12 columns and 10 the last in view, the target is 11 and a step is requested; with
        // 8 in view it is 9 and visibility alone decides.
        if (next.col == m_colCount - 1 && range.right != m_colCount - 1)
            stepRight = 1;
        return TRUE;
    case VK_UP:
        if (next.row > firstData) {
            --next.row;
            return TRUE;
        }
        if (m_pagedMode && next.row == firstData)
            ShiftPagesByOne(-1);
        return FALSE;
    case VK_DOWN:
        // The last line of a full page, such as row 40 for two sections of 20, slides the pages
        // instead of moving the focus.
        if (m_pagedMode && m_rowsPerSection > 0 && next.row == std::max(1, m_sectionCount) * m_rowsPerSection) {
            ShiftPagesByOne(1);
            return FALSE;
        }
        if (next.row < lastRow)
            ++next.row;
        return TRUE;
    case VK_DELETE:
        if (IsCellEditable(next.row, next.col) && !IsFixedRow(next.row) && !IsFixedCol(next.col)) {
            SetCellText(next.row, next.col, "");
            RedrawCell(next.row, next.col);
            m_style |= kGridModified;
        }
        return FALSE;
    case VK_F1:
    case VK_F2:
    case VK_F9:
    case VK_F10:
    case VK_F11:
        HandleSelectedStockKey(key);
        return FALSE;
    default:
        // Makes HandleKey return FALSE, so the message reaches the default handling.
        handled = false;
        return FALSE;
    }
}

void CZqGridCtrl::HandleSelectedStockKey(UINT key)
{
    const StockEntry* stock = GetSelectedStock();
    if (g_stockKeyHandler != nullptr) {
        // The stock may be null when no stock is selected, so a handler has to accept that.
        g_stockKeyHandler(this, key, stock);
        return;
    }
    if (!g_stockKeySeamLogged) {
        g_stockKeySeamLogged = true;
        WriteRunLog("CZqGridCtrl::HandleKey: the page host takes no stock keys yet");
    }
}

void CZqGridCtrl::ShiftPagesByOne(int direction)
{
    const int total = m_dataRowTotal;
    const int focusData = GetFocusDataRow();
    const int target = focusData + direction;
    // Without a selected item, or with a target outside the data rows, the ranges stay untouched.
    if (GetSelectedRowItem() == nullptr || target < m_fixedRowCount || target > total - 1)
        return;
    const int pageRows = std::max(1, m_sectionCount) * std::max(1, m_rowsPerSection);
    // With rows 1 to 45 in pages 1-20, 21-40 and 41-45, a step of 1 gives 2-21, 22-41 and 42-46,
    // and the clamp below cuts the last to 42-45.
    for (GridPageRange& range : m_pageRanges) {
        range.first += direction;
        range.last += direction;
    }
    GridPageRange& front = m_pageRanges.front();
    front.first = std::max(front.first, m_fixedRowCount);
    GridPageRange& back = m_pageRanges.back();
    back.last = std::min(back.last, total - 1);
    if (back.first > back.last) {
        m_pageRanges.pop_back();  // the last page emptied
    } else if (back.last < total - 1) {
        // The last row fell off the end: the last page takes it when it has room, else a new page does.
        if (back.last - back.first + 1 < pageRows)
            back.last = total - 1;
        else
            m_pageRanges.push_back(GridPageRange{total - 1, total - 1});
    }
    m_pageCount = static_cast<int>(m_pageRanges.size());
    if (m_pageRanges.size() >= 2 && m_pageRanges[0].last >= m_pageRanges[1].first) {
        RecalcSectionRows(total, target, 0);
    } else {
        ResetPagedScrollBars();
        GoToDataRow(target, 1);
    }
    OnVisibleRowsChanged(0, 0);
    InvalidateGrid();
}
