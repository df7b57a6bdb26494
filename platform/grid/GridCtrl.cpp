#include "platform/grid/GridCtrl.h"
#include <algorithm>
#include "platform/grid/GridEditRecord.h"
#include "platform/grid/GridCellEdit.h"

namespace {

constexpr char kGridClass[] = "ZqGridCtrl";
constexpr int kCellMargin = 3;
constexpr int kDefaultColumnWidth = 64;
constexpr int kDefaultRowHeight = 20;
constexpr UINT kEditorId = 1;

CGridCtrl::BackgroundFn g_background = nullptr;
CGridCtrl::RowHeightFn g_rowHeight = nullptr;
CGridCtrl::EditorFn g_editor = nullptr;

void RegisterGridClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSA wc = {};
    // Global: a grid made by the formula library's code (its own module handle) finds the class
    // the program registered, and the other way round.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = ::DefWindowProcA;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&RegisterGridClass), &wc.hInstance);
    wc.hCursor = ::LoadCursorA(NULL, IDC_ARROW);
    wc.lpszClassName = kGridClass;
    registered = ::RegisterClassA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool Pressed(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

}  // namespace

void CGridCtrl::SetBackgroundSource(BackgroundFn source) { g_background = source; }
void CGridCtrl::SetRowHeightRule(RowHeightFn rule) { g_rowHeight = rule; }
void CGridCtrl::SetEditorFactory(EditorFn factory) { g_editor = factory; }

CGridCtrl::CGridCtrl(int rows, int columns, int fixedRows, int fixedColumns) {
    SetColumnCount(columns);
    SetRowCount(rows);
    SetFixedRowCount(fixedRows);
    SetFixedColumnCount(fixedColumns);
}

CGridCtrl::~CGridCtrl() = default;

BOOL CGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style) {
    RegisterGridClass();
    if (!CreateEx(0, kGridClass, "", style | WS_CHILD | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN, rect, parent, id))
        return FALSE;
    if (parent != nullptr && parent->GetFontHandle() != NULL) m_font = parent->GetFontHandle();
    UpdateScrollBars();
    return TRUE;
}

BOOL CGridCtrl::SetRowCount(int rows) {
    if (rows < 0) return FALSE;
    m_rows.resize(static_cast<size_t>(rows), std::vector<CGridCell>(static_cast<size_t>(m_columnCount)));
    m_rowHeights.resize(static_cast<size_t>(rows), kDefaultRowHeight);
    if (m_fixedRows > rows) m_fixedRows = rows;
    if (m_focusRow >= rows) m_focusRow = m_focusColumn = -1;
    m_topRow = std::min(m_topRow, std::max(0, rows - m_fixedRows - 1));
    if (m_hWnd != NULL) UpdateScrollBars();
    return TRUE;
}

BOOL CGridCtrl::SetColumnCount(int columns) {
    if (columns < 0) return FALSE;
    m_columnCount = columns;
    for (auto& row : m_rows) row.resize(static_cast<size_t>(columns));
    m_columnWidths.resize(static_cast<size_t>(columns), kDefaultColumnWidth);
    if (m_fixedColumns > columns) m_fixedColumns = columns;
    if (m_focusColumn >= columns) m_focusRow = m_focusColumn = -1;
    m_leftColumn = std::min(m_leftColumn, std::max(0, columns - m_fixedColumns - 1));
    if (m_hWnd != NULL) UpdateScrollBars();
    return TRUE;
}

BOOL CGridCtrl::SetFixedRowCount(int rows) {
    if (rows < 0) return FALSE;
    if (rows > GetRowCount()) SetRowCount(rows);
    m_fixedRows = rows;
    if (m_focusRow >= 0 && m_focusRow < rows) m_focusRow = m_focusColumn = -1;
    return TRUE;
}

BOOL CGridCtrl::SetFixedColumnCount(int columns) {
    if (columns < 0) return FALSE;
    if (columns > m_columnCount) SetColumnCount(columns);
    m_fixedColumns = columns;
    if (m_focusColumn >= 0 && m_focusColumn < columns) m_focusRow = m_focusColumn = -1;
    return TRUE;
}

BOOL CGridCtrl::SetItemText(int row, int column, LPCSTR text) {
    if (!IsValid(row, column)) return FALSE;
    m_rows[row][column].text = text != nullptr ? text : "";
    return TRUE;
}

CString CGridCtrl::GetItemText(int row, int column) const {
    return IsValid(row, column) ? m_rows[row][column].text : CString();
}

BOOL CGridCtrl::SetItemFormat(int row, int column, UINT format) {
    if (!IsValid(row, column)) return FALSE;
    m_rows[row][column].format = format;
    return TRUE;
}

UINT CGridCtrl::GetItemFormat(int row, int column) const { return IsValid(row, column) ? m_rows[row][column].format : 0; }

BOOL CGridCtrl::SetItemState(int row, int column, UINT state) {
    if (!IsValid(row, column)) return FALSE;
    m_rows[row][column].state = state;
    return TRUE;
}

UINT CGridCtrl::GetItemState(int row, int column) const { return IsValid(row, column) ? m_rows[row][column].state : 0; }

BOOL CGridCtrl::SetItem(int row, int column, LPCSTR text, UINT format) {
    if (!IsValid(row, column)) return FALSE;
    SetItemText(row, column, text);
    return SetItemFormat(row, column, format);
}

int CGridCtrl::GetRowHeight(int row) const {
    return row >= 0 && row < GetRowCount() ? m_rowHeights[row] : 0;
}

BOOL CGridCtrl::SetRowHeight(int row, int height) {
    if (row < 0 || row >= GetRowCount() || height < 0) return FALSE;
    m_rowHeights[row] = height;
    return TRUE;
}

int CGridCtrl::GetColumnWidth(int column) const {
    return column >= 0 && column < m_columnCount ? m_columnWidths[column] : 0;
}

BOOL CGridCtrl::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= m_columnCount || width < 0) return FALSE;
    m_columnWidths[column] = width;
    return TRUE;
}

HFONT CGridCtrl::CurrentFont() const {
    return m_font != NULL ? m_font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

CSize CGridCtrl::GetCellExtent(int row, int column, HDC dc) const {
    if (!IsValid(row, column)) return CSize(0, 0);
    const bool own = dc == NULL;
    if (own) dc = ::GetDC(m_hWnd);
    if (dc == NULL) return CSize(0, 0);
    HGDIOBJ old = ::SelectObject(dc, CurrentFont());
    const CString& text = m_rows[row][column].text;
    SIZE size = {};
    if (text.IsEmpty()) {
        ::GetTextExtentPoint32A(dc, " ", 1, &size);
        size.cx = 0;
    } else if (m_rows[row][column].format & DT_SINGLELINE) {
        ::GetTextExtentPoint32A(dc, text.GetString(), text.GetLength(), &size);
    } else {
        RECT box = {0, 0, 0, 0};
        ::DrawTextA(dc, text.GetString(), text.GetLength(), &box, DT_CALCRECT | DT_NOPREFIX);
        size.cx = box.right - box.left;
        size.cy = box.bottom - box.top;
    }
    ::SelectObject(dc, old);
    if (own) ::ReleaseDC(m_hWnd, dc);
    // The grid line takes one pixel of the cell.
    return CSize(size.cx + 2 * kCellMargin + 1, size.cy + 2 * kCellMargin + 1);
}

void CGridCtrl::AutoSizeColumn(int column, HDC dc) {
    if (column < 0 || column >= m_columnCount) return;
    int width = 0;
    for (int row = 0; row < GetRowCount(); ++row) width = std::max(width, static_cast<int>(GetCellExtent(row, column, dc).cx));
    m_columnWidths[column] = width;
}

void CGridCtrl::AutoSizeRow(int row, HDC dc) {
    if (row < 0 || row >= GetRowCount()) return;
    int height = 0;
    for (int column = 0; column < m_columnCount; ++column) {
        const int extent = GetCellExtent(row, column, dc).cy;
        if (extent > height) height = g_rowHeight != nullptr ? g_rowHeight(extent) : extent;
    }
    m_rowHeights[row] = height;
}

void CGridCtrl::AutoSize() {
    HDC dc = m_hWnd != NULL ? ::GetDC(m_hWnd) : ::CreateCompatibleDC(NULL);
    if (dc == NULL) return;
    for (int column = 0; column < m_columnCount; ++column) AutoSizeColumn(column, dc);
    for (int row = 0; row < GetRowCount(); ++row) AutoSizeRow(row, dc);
    if (m_hWnd != NULL) ::ReleaseDC(m_hWnd, dc);
    else ::DeleteDC(dc);
    if (m_hWnd != NULL) UpdateScrollBars();
}

COLORREF CGridCtrl::GetDefaultBackground(bool fixed) const {
    COLORREF colour = 0;
    if (g_background != nullptr && g_background(&colour)) return colour;
    return ::GetSysColor(fixed ? COLOR_BTNFACE : COLOR_WINDOW);
}

BOOL CGridCtrl::GetCellRect(int row, int column, RECT* rect) const {
    if (!IsValid(row, column) || rect == nullptr) return FALSE;
    if ((row >= m_fixedRows && row < m_fixedRows + m_topRow) ||
        (column >= m_fixedColumns && column < m_fixedColumns + m_leftColumn))
        return FALSE;
    int x = 0;
    for (int c = 0; c < column; ++c) {
        if (c >= m_fixedColumns && c < m_fixedColumns + m_leftColumn) continue;
        x += m_columnWidths[c];
    }
    int y = 0;
    for (int r = 0; r < row; ++r) {
        if (r >= m_fixedRows && r < m_fixedRows + m_topRow) continue;
        y += m_rowHeights[r];
    }
    *rect = {x, y, x + m_columnWidths[column], y + m_rowHeights[row]};
    return TRUE;
}

bool CGridCtrl::HitTest(int x, int y, int* row, int* column) const {
    *row = *column = -1;
    int top = 0;
    for (int r = 0; r < GetRowCount(); ++r) {
        if (r >= m_fixedRows && r < m_fixedRows + m_topRow) continue;
        if (y >= top && y < top + m_rowHeights[r]) { *row = r; break; }
        top += m_rowHeights[r];
    }
    int left = 0;
    for (int c = 0; c < m_columnCount; ++c) {
        if (c >= m_fixedColumns && c < m_fixedColumns + m_leftColumn) continue;
        if (x >= left && x < left + m_columnWidths[c]) { *column = c; break; }
        left += m_columnWidths[c];
    }
    return *row >= 0 && *column >= 0;
}

void CGridCtrl::DrawCell(HDC dc, int row, int column, const RECT& rect) {
    const bool fixed = row < m_fixedRows || column < m_fixedColumns;
    const CGridCell& cell = m_rows[row][column];
    const bool focused = row == m_focusRow && column == m_focusColumn;
    HBRUSH brush = ::CreateSolidBrush(GetDefaultBackground(fixed));
    RECT inner = {rect.left, rect.top, rect.right - 1, rect.bottom - 1};
    ::FillRect(dc, &inner, brush);
    ::DeleteObject(brush);
    // Grid lines on the right and bottom edge of every cell.
    HPEN pen = ::CreatePen(PS_SOLID, 1, fixed ? ::GetSysColor(COLOR_3DSHADOW) : ::GetSysColor(COLOR_3DLIGHT));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    ::MoveToEx(dc, rect.left, rect.bottom - 1, nullptr);
    ::LineTo(dc, rect.right - 1, rect.bottom - 1);
    ::LineTo(dc, rect.right - 1, rect.top - 1);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    RECT text = {inner.left + kCellMargin, inner.top + kCellMargin, inner.right - kCellMargin, inner.bottom - kCellMargin};
    // A row lower than its text with margins shows the text without them.
    SIZE line = {};
    ::GetTextExtentPoint32A(dc, "A", 1, &line);
    if (text.bottom - text.top < line.cy) {
        text.top = inner.top;
        text.bottom = inner.bottom;
    }
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    ::DrawTextA(dc, cell.text.GetString(), cell.text.GetLength(), &text, cell.format | DT_NOPREFIX);
    if (focused) {
        RECT box = {inner.left, inner.top, inner.right, inner.bottom};
        ::DrawFocusRect(dc, &box);
    }
}

void CGridCtrl::DrawGrid(HDC dc) {
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    HBRUSH back = ::CreateSolidBrush(GetDefaultBackground(false));
    ::FillRect(dc, &client, back);
    ::DeleteObject(back);
    HGDIOBJ oldFont = ::SelectObject(dc, CurrentFont());
    for (int row = 0; row < GetRowCount(); ++row) {
        for (int column = 0; column < m_columnCount; ++column) {
            RECT rect;
            if (!GetCellRect(row, column, &rect)) continue;
            if (rect.top >= client.bottom) break;
            if (rect.left >= client.right) break;
            DrawCell(dc, row, column, rect);
        }
        RECT first;
        if (GetCellRect(row, 0, &first) && first.top >= client.bottom) break;
    }
    ::SelectObject(dc, oldFont);
}

void CGridCtrl::Refresh() {
    if (m_hWnd != NULL) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CGridCtrl::UpdateScrollBars() {
    if (m_hWnd == NULL) return;
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_POS | SIF_PAGE};
    info.nMin = 0;
    info.nMax = std::max(0, GetRowCount() - m_fixedRows - 1);
    info.nPage = 1;
    info.nPos = m_topRow;
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
    info.nMax = std::max(0, m_columnCount - m_fixedColumns - 1);
    info.nPos = m_leftColumn;
    ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
}

void CGridCtrl::OnScroll(int bar, int code) {
    int& position = bar == SB_VERT ? m_topRow : m_leftColumn;
    const int last = bar == SB_VERT ? std::max(0, GetRowCount() - m_fixedRows - 1)
                                    : std::max(0, m_columnCount - m_fixedColumns - 1);
    SCROLLINFO info = {sizeof(info), SIF_TRACKPOS};
    ::GetScrollInfo(m_hWnd, bar, &info);
    int next = position;
    switch (code) {
    case SB_LINEUP: next -= 1; break;
    case SB_LINEDOWN: next += 1; break;
    case SB_PAGEUP: next -= 10; break;
    case SB_PAGEDOWN: next += 10; break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = last; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: next = info.nTrackPos; break;
    default: return;
    }
    next = std::clamp(next, 0, last);
    if (next == position) return;
    position = next;
    ::SetScrollPos(m_hWnd, bar, position, TRUE);
    Refresh();
}

void CGridCtrl::EnsureVisible(int row, int column) {
    if (m_hWnd == NULL || !IsValid(row, column)) return;
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    bool changed = false;
    if (row >= m_fixedRows) {
        if (row < m_fixedRows + m_topRow) {
            m_topRow = row - m_fixedRows;
            changed = true;
        }
        RECT rect;
        while (GetCellRect(row, std::min(column, m_columnCount - 1), &rect) && rect.bottom > client.bottom &&
               m_fixedRows + m_topRow < row) {
            ++m_topRow;
            changed = true;
        }
    }
    if (column >= m_fixedColumns) {
        if (column < m_fixedColumns + m_leftColumn) {
            m_leftColumn = column - m_fixedColumns;
            changed = true;
        }
        RECT rect;
        while (GetCellRect(row, column, &rect) && rect.right > client.right && m_fixedColumns + m_leftColumn < column) {
            ++m_leftColumn;
            changed = true;
        }
    }
    if (changed) UpdateScrollBars();
}

void CGridCtrl::SetFocusCell(int row, int column) {
    if (!IsValid(row, column) || row < m_fixedRows || column < m_fixedColumns) return;
    if (IsValid(m_focusRow, m_focusColumn)) m_rows[m_focusRow][m_focusColumn].state &= ~kGridCellFocused;
    m_focusRow = row;
    m_focusColumn = column;
    m_rows[row][column].state |= kGridCellFocused;
    EnsureVisible(row, column);
    Refresh();
}

bool CGridCtrl::EditCell(int row, int column, UINT firstKey) {
    if (m_hWnd == NULL || !IsValid(row, column) || row < m_fixedRows || column < m_fixedColumns) return false;
    if (m_rows[row][column].state & kGridCellReadOnly) return false;
    if (IsEditing()) return false;
    SetFocusCell(row, column);
    RECT rect;
    if (!GetCellRect(row, column, &rect)) return false;
    rect.right -= 1;
    rect.bottom -= 1;
    const CString text = m_rows[row][column].text;
    const DWORD style = ES_LEFT;
    CWnd* editor = g_editor != nullptr ? g_editor(this, rect, style, kEditorId, row, column, text, firstKey)
                                       : new CGridCellEdit(this, rect, style, kEditorId, row, column, text, firstKey);
    m_editor = editor != nullptr ? editor->GetSafeHwnd() : NULL;
    return m_editor != NULL;
}

BOOL CGridCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Only the editor this grid started reports an edit's end.
    if (header == nullptr || header->code != static_cast<UINT>(kGridEndEdit) || header->hwndFrom != m_editor ||
        m_editor == NULL)
        return CWnd::OnNotify(wParam, lParam, pResult);
    auto* notify = reinterpret_cast<const GridEditNotify*>(lParam);
    const GridEditItem& item = notify->item;
    if ((item.mask & kGridItemText) && item.text != nullptr) SetItemText(item.row, item.column, item.text);
    m_editor = NULL;
    // The grid's parent hears of the end with the grid as sender.
    if (CWnd* parent = GetParent()) {
        GridEditNotify forward = *notify;
        forward.header.hwndFrom = m_hWnd;
        forward.header.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
        parent->SendMessage(WM_NOTIFY, forward.header.idFrom, reinterpret_cast<LPARAM>(&forward));
    }
    Refresh();
    const UINT key = (item.mask & kGridItemParam) ? static_cast<UINT>(item.lParam) : 0;
    if (key == VK_TAB || key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT) OnKey(key);
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
}

void CGridCtrl::OnKey(UINT key) {
    if (!IsValid(m_focusRow, m_focusColumn)) {
        if (GetRowCount() > m_fixedRows && m_columnCount > m_fixedColumns) SetFocusCell(m_fixedRows, m_fixedColumns);
        return;
    }
    int row = m_focusRow, column = m_focusColumn;
    const int lastRow = GetRowCount() - 1, lastColumn = m_columnCount - 1;
    switch (key) {
    case VK_UP: row = std::max(m_fixedRows, row - 1); break;
    case VK_DOWN: row = std::min(lastRow, row + 1); break;
    case VK_LEFT: column = std::max(m_fixedColumns, column - 1); break;
    case VK_RIGHT: column = std::min(lastColumn, column + 1); break;
    case VK_PRIOR: row = std::max(m_fixedRows, row - 10); break;
    case VK_NEXT: row = std::min(lastRow, row + 10); break;
    case VK_HOME: column = m_fixedColumns; if (Pressed(VK_CONTROL)) row = m_fixedRows; break;
    case VK_END: column = lastColumn; if (Pressed(VK_CONTROL)) row = lastRow; break;
    case VK_TAB:
        if (Pressed(VK_SHIFT)) {
            if (column > m_fixedColumns) --column;
            else if (row > m_fixedRows) { --row; column = lastColumn; }
        } else {
            if (column < lastColumn) ++column;
            else if (row < lastRow) { ++row; column = m_fixedColumns; }
        }
        break;
    default: return;
    }
    SetFocusCell(row, column);
}

void CGridCtrl::OnClick(int x, int y) {
    int row = -1, column = -1;
    if (!HitTest(x, y, &row, &column)) return;
    if (row == m_focusRow && column == m_focusColumn) {
        EditCell(row, column, VK_LBUTTON);
        return;
    }
    SetFocusCell(row, column);
}

LRESULT CGridCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(m_hWnd, &paint);
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        // Drawn off screen first: no flicker while scrolling.
        HDC memory = ::CreateCompatibleDC(dc);
        HBITMAP bitmap = ::CreateCompatibleBitmap(dc, std::max(1L, client.right), std::max(1L, client.bottom));
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        DrawGrid(memory);
        ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        ::EndPaint(m_hWnd, &paint);
        return 0;
    }
    case WM_PRINTCLIENT: DrawGrid(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) Refresh();
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_LBUTTONDOWN:
        ::SetFocus(m_hWnd);
        OnClick(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_VSCROLL: OnScroll(SB_VERT, LOWORD(wParam)); return 0;
    case WM_HSCROLL: OnScroll(SB_HORZ, LOWORD(wParam)); return 0;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_F2) {
            EditCell(m_focusRow, m_focusColumn, static_cast<UINT>(wParam == VK_F2 ? VK_LBUTTON : VK_RETURN));
            return 0;
        }
        OnKey(static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        // A printable character starts the editor with it.
        if (wParam >= 32 && wParam != 127 && IsValid(m_focusRow, m_focusColumn))
            EditCell(m_focusRow, m_focusColumn, static_cast<UINT>(wParam));
        return 0;
    case WM_SIZE: UpdateScrollBars(); break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
