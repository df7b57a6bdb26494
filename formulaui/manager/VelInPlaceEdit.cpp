/*
 * Edits one line of text in either of two modes chosen by the constructor. In grid mode the keys
 * that finish the edit go through EndWithKey, which moves the focus to the grid; the focus loss
 * runs EndEdit, which sends the text and last key to the owner and posts the close. The object
 * then deletes itself after its window is gone. In relay mode most key presses are sent on to the
 * parent window, and the object's lifetime is left to its creator.
 */
#include "formulaui/manager/VelInPlaceEdit.h"
#include "platform/grid/GridEditRecord.h"

namespace {

constexpr UINT kRelayKey = WM_USER + 10;
constexpr int kWidenMargin = 5;

bool IsNavigationKey(UINT key) {
    return key == VK_PRIOR || key == VK_NEXT || key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

}  // namespace

// Must be allocated with new, because PostNcDestroy deletes the object in this mode.
CVelInPlaceEdit::CVelInPlaceEdit(CWnd* grid, const RECT& rect, DWORD style, UINT id, int row, int column,
                                 const CString& text, UINT firstKey)
    : m_mode(1), m_initialText(text), m_row(row), m_column(column), m_exitOnArrows(firstKey != VK_LBUTTON) {
    if (!Create(style | WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, grid, id)) return;
    if (grid != nullptr) SetFont(grid->GetFontHandle());
    SetWindowText(text);
    SetFocus();
    const int end = text.GetLength();
    switch (firstKey) {
    case VK_LBUTTON:
    case VK_RETURN: SetSel(end, end); break;
    case VK_BACK:
        SetSel(end, end);
        // Replays the Backspace that opened the editor with the caret at the end, so "abc" starts
        // out as "ab".
        SendMessage(WM_CHAR, VK_BACK, 0);
        break;
    case VK_SPACE: case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: SetSel(0, -1); break;
    default:
        SetSel(0, -1);
        // Here the first key is used as a character; with everything selected it replaces the
        // whole text.
        SendMessage(WM_CHAR, firstKey, 0);
        break;
    }
}

CVelInPlaceEdit::CVelInPlaceEdit() : m_mode(2) {}

void CVelInPlaceEdit::EndWithKey(UINT key) {
    // Must be stored before the focus moves: SetFocus delivers WM_KILLFOCUS at once, and EndEdit
    // reports this key from there.
    m_lastKey = key;
    if (CWnd* grid = GetParent()) grid->SetFocus();
    // Without a focus to lose (another window active) the edit still ends.
    if (!m_ending && m_hWnd != NULL) EndEdit();
}

bool CVelInPlaceEdit::GridKeyDown(UINT key) {
    // An editor opened by a click keeps the arrow and page keys for itself, and they leave the
    // cell only with Ctrl held. Opened any other way, they leave it directly.
    if (IsNavigationKey(key) && (m_exitOnArrows || (::GetKeyState(VK_CONTROL) & 0x8000) != 0)) {
        EndWithKey(key);
        return true;
    }
    if (key == VK_ESCAPE) {
        // Puts the initial text back first, since EndEdit reports whatever the window holds.
        SetWindowText(m_initialText);
        EndWithKey(VK_ESCAPE);
        return true;
    }
    return false;
}

bool CVelInPlaceEdit::GridKeyUp(UINT key) {
    if (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE) return false;
    EndWithKey(key);
    return true;
}

void CVelInPlaceEdit::Widen() {
    CString text;
    GetWindowText(text);
    HDC dc = ::GetDC(m_hWnd);
    // A fresh device context has its own default font, so the edit's font is selected to measure
    // the real width.
    HGDIOBJ old = ::SelectObject(dc, GetFontHandle() != NULL ? GetFontHandle() : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent = {};
    ::GetTextExtentPoint32A(dc, text.GetString(), text.GetLength(), &extent);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    CRect rect;
    GetWindowRect(&rect);
    CWnd* grid = GetParent();
    if (grid == nullptr || extent.cx + kWidenMargin <= rect.Width()) return;
    grid->ScreenToClient(&rect);
    CRect area;
    grid->GetClientRect(&area);
    const int right = rect.left + extent.cx + kWidenMargin;
    // The field only grows, and at most to the grid's right edge: a text of 90 pixels in a field
    // 80 wide asks for 95.
    rect.right = right < area.right ? right : area.right;
    MoveWindow(&rect);
}

void CVelInPlaceEdit::EndEdit() {
    // Both the focus loss and EndWithKey can arrive here for one edit; the flag lets just the
    // first send the notification.
    if (m_ending || m_hWnd == NULL) return;
    m_ending = true;
    CString text;
    GetWindowText(text);
    GridEditNotify notify = {};
    notify.header.hwndFrom = m_hWnd;
    notify.header.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    notify.header.code = static_cast<UINT>(kGridEndEdit);
    notify.item.row = m_row;
    notify.item.column = m_column;
    notify.item.mask = kGridItemText | kGridItemParam;
    // Points into the local string, so it is valid only while the SendMessage below runs. A
    // receiver that keeps the text must copy it.
    notify.item.text = text.GetString();
    notify.item.lParam = static_cast<LPARAM>(m_lastKey);
    CWnd* target = GetOwner() != nullptr ? GetOwner() : GetParent();
    if (target != nullptr)
        target->SendMessage(WM_NOTIFY, notify.header.idFrom, reinterpret_cast<LPARAM>(&notify));
    // Posted, not destroyed directly: callers up the stack still use this object, and destroying
    // the window would delete it under them.
    PostMessage(WM_CLOSE);
}

bool CVelInPlaceEdit::RelayKeyDown(UINT key) {
    // Caret movement and Delete remain with the edit itself.
    if (key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END || key == VK_DELETE) return false;
    CWnd* wizard = GetParent();
    // Backspace with nothing left to erase hides the wizard and hands the focus back.
    if (key == VK_BACK && GetWindowTextLength() == 0) {
        if (wizard != nullptr) wizard->ShowWindow(SW_HIDE);
        if (m_hReturn != NULL && ::IsWindow(m_hReturn)) ::SetFocus(m_hReturn);
        return true;
    }
    if (wizard != nullptr) wizard->SendMessage(kRelayKey, key, reinterpret_cast<LPARAM>(this));
    if (key == VK_RETURN) {
        // The Enter's character is not typed into the line.
        MSG next;
        // Looks without removing first, so that a different message at the head of the queue is
        // left in place.
        if (::PeekMessageA(&next, NULL, 0, 0, PM_NOREMOVE) && next.message == WM_CHAR && next.wParam == '\r')
            ::PeekMessageA(&next, next.hwnd, WM_CHAR, WM_CHAR, PM_REMOVE);
    }
    return true;
}

LRESULT CVelInPlaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const UINT key = static_cast<UINT>(wParam);
    if (m_mode == 2) {
        if (message == WM_KEYDOWN && RelayKeyDown(key)) return 0;
        return CVelEdit::WindowProc(message, wParam, lParam);
    }
    switch (message) {
    case WM_KEYDOWN:
        if (GridKeyDown(key)) return 0;
        break;
    case WM_KEYUP:
        if (GridKeyUp(key)) return 0;
        break;
    case WM_CHAR: {
        // The character is inserted first, so that Widen measures the new text.
        const LRESULT result = CVelEdit::WindowProc(message, wParam, lParam);
        Widen();
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = CVelEdit::WindowProc(message, wParam, lParam);
        EndEdit();
        return result;
    }
    default: break;
    }
    return CVelEdit::WindowProc(message, wParam, lParam);
}

BOOL CVelInPlaceEdit::PreTranslateMessage(MSG* pMsg) {
    // Dispatched here and reported as handled, so that dialog key handling cannot take Tab, Enter,
    // Escape or the arrows before WindowProc sees them.
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) {
        ::TranslateMessage(pMsg);
        ::DispatchMessageA(pMsg);
        return TRUE;
    }
    if (pMsg->message == WM_SYSCHAR) return TRUE;
    return CVelEdit::PreTranslateMessage(pMsg);
}

void CVelInPlaceEdit::PostNcDestroy() {
    CVelEdit::PostNcDestroy();
    if (m_mode == 1) delete this;
}
