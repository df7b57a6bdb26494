/*
 * Shows one pop-up menu in a window of its own and runs a message loop until it is closed. Track
 * copies the menu into m_items, has Layout give the items their rectangles, makes the window and
 * then pumps messages. Input goes to OnKey, OnChar and OnMouse, which act through Step, Choose and
 * End; End just records the result and sets m_done, which the loop tests. A sub-menu is a second
 * object whose Track runs inside the outer object's Choose. While menus are open, t_pCurrent names
 * the innermost one and m_pOuter links it to the one around it.
 */
#include "platform/bars/MenuDropDown.h"
#include <windowsx.h>
#include <algorithm>
#include <cctype>

namespace {
constexpr int kBorder = 2;        // inside the window's one-pixel frame
constexpr int kCheckColumn = 20;  // left of the text: the check mark
constexpr int kRightColumn = 18;  // right of the text: the sub-menu arrow
constexpr int kAccelGap = 24;     // between an item's text and its accelerator
constexpr int kSeparatorHeight = 7;

CMenuDropDown* t_pCurrent = nullptr;  // plain pointer: per thread, no destructor

// The mnemonic of an item's text (the character after a single '&'), upper case, or 0.
char MnemonicOf(const CString& text)
{
    const char* p = text;
    for (; *p != '\0'; ++p) {
        if (*p != '&' || p[1] == '\0')
            continue;
        // Steps onto the character after the marker; for "&&" the loop then moves past both, so "A
        // && &B" gives B.
        ++p;
        if (*p != '&' && static_cast<unsigned char>(*p) < 0x80)
            return static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    }
    return 0;
}

// "Open\tCtrl+O" becomes "Open" and "Ctrl+O"; without a tab the right part is empty. Layout and
// Paint both split here, so what is measured is what is drawn.
void SplitAtTab(const CString& text, CString& left, CString& right)
{
    const int tab = text.Find('\t');
    left = tab >= 0 ? text.Left(tab) : text;
    right = tab >= 0 ? text.Mid(tab + 1) : CString();
}

// Measured with DrawText, as the text is later drawn, so that the "&" markers do not count towards
// the width.
SIZE TextSize(HDC hdc, const CString& text)
{
    RECT rc = {0, 0, 0, 0};
    ::DrawTextA(hdc, text, text.GetLength(), &rc, DT_SINGLELINE | DT_CALCRECT);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}
}  // namespace

CMenuDropDown::CMenuDropDown(HMENU hMenu, HFONT hFont)
    : m_hMenu(hMenu),
      m_hFont(hFont != NULL ? hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))),
      m_hWnd(NULL),
      m_hOwner(NULL),
      m_highlight(-1),
      m_done(false),
      m_command(0),
      m_move(kStay),
      m_pOuter(nullptr)
{
}

CMenuDropDown::~CMenuDropDown()
{
    // Track normally destroys the window itself. IsWindow is asked because a child window also
    // goes away with its parent.
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

CMenuDropDown* CMenuDropDown::Current() { return t_pCurrent; }

LPCSTR CMenuDropDown::ClassName()
{
    static const char kName[] = "ZqMenuDropDown";
    // A static initialiser runs once, so the class is registered on the first call and later calls
    // just return the name. A class that is already registered counts as success.
    static const bool registered = [] {
        WNDCLASSA wc = {};
        wc.style = CS_SAVEBITS | CS_DROPSHADOW;
        wc.lpfnWndProc = &CMenuDropDown::WindowProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursorA(NULL, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_MENU + 1);
        wc.lpszClassName = kName;
        return ::RegisterClassA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    (void)registered;
    return kName;
}

void CMenuDropDown::ReadItems()
{
    m_items.clear();
    const int count = m_hMenu != NULL && ::IsMenu(m_hMenu) ? ::GetMenuItemCount(m_hMenu) : 0;
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
        // An unreadable item is left out, so an index into m_items need not be the menu position.
        // Choosing works with the stored id and sub-menu handle and does not depend on the
        // position.
        if (!::GetMenuItemInfoA(m_hMenu, static_cast<UINT>(i), TRUE, &info))
            continue;
        Item item;
        item.id = info.wID;
        item.subMenu = info.hSubMenu;
        item.separator = (info.fType & MFT_SEPARATOR) != 0;
        item.disabled = (info.fState & (MFS_DISABLED | MFS_GRAYED)) != 0;
        item.checked = (info.fState & MFS_CHECKED) != 0;
        if (!item.separator) {
            // Holds 255 characters and the terminating zero; a longer text is cut. Separators keep
            // an empty text.
            char text[256] = "";
            ::GetMenuStringA(m_hMenu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
            item.text = text;
        }
        m_items.push_back(item);
    }
}

CSize CMenuDropDown::Layout()
{
    HDC hdc = ::GetDC(NULL);
    HGDIOBJ old = ::SelectObject(hdc, m_hFont);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hdc, &tm);
    const int itemHeight = tm.tmHeight + 6;
    // The least text width, so that a menu of very short or no items still has a usable size.
    int textWidth = 40;
    int accelWidth = 0;
    for (const Item& item : m_items) {
        CString left, right;
        SplitAtTab(item.text, left, right);
        textWidth = std::max<int>(textWidth, TextSize(hdc, left).cx);
        if (!right.IsEmpty())
            accelWidth = std::max<int>(accelWidth, TextSize(hdc, right).cx + kAccelGap);
    }
    ::SelectObject(hdc, old);
    ::ReleaseDC(NULL, hdc);
    // With a widest text of 90 and a widest accelerator of 50 this is 20 + 90 + (50 + 24) + 18 =
    // 202, and the client area becomes 206 with both borders.
    const int width = kCheckColumn + textWidth + accelWidth + kRightColumn;
    int y = kBorder;
    for (Item& item : m_items) {
        const int height = item.separator ? kSeparatorHeight : itemHeight;
        item.rect = CRect(kBorder, y, kBorder + width, y + height);
        y += height;
    }
    // The lower bound matters for an empty menu: with an item height of 19, y is 2 but the height
    // becomes 4 + 9 + 2 = 15.
    return CSize(width + 2 * kBorder, std::max(y, 2 * kBorder + itemHeight / 2) + kBorder);
}

UINT CMenuDropDown::Track(HWND hOwner, CPoint topLeft, Move* pMove, bool bNotify)
{
    // The result fields are reset before anything can fail or end the menu.
    m_hOwner = hOwner;
    m_bNotify = bNotify;
    m_done = false;
    m_command = 0;
    m_move = kStay;
    // The owner's update handlers check, gray and fill the items first.
    if (hOwner != NULL && bNotify)
        ::SendMessageA(hOwner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(m_hMenu), 0);
    // Has to follow WM_INITMENUPOPUP, because the owner may change the items and their states
    // while handling it; Layout in turn needs the items read here.
    ReadItems();
    const CSize client = Layout();
    // Inside the owner's top-level window it is a child of that window, drawn with it: a
    // late top-level window over another one stays black under Wine's desktop on the
    // virtual display. The bars and the MDI client beside it clip their siblings.
    HWND root = hOwner != NULL ? ::GetAncestor(hOwner, GA_ROOT) : NULL;
    RECT area = {};
    // The owner window's client area in screen coordinates, the same system as topLeft.
    if (root != NULL) {
        ::GetClientRect(root, &area);
        ::MapWindowPoints(root, NULL, reinterpret_cast<POINT*>(&area), 2);
    }
    const DWORD childStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER;
    RECT childFrame = {0, 0, client.cx, client.cy};
    ::AdjustWindowRectEx(&childFrame, childStyle, FALSE, 0);
    const int childWidth = childFrame.right - childFrame.left;
    const int childHeight = childFrame.bottom - childFrame.top;
    // A menu larger than the client area would be cut off as a child, so it falls through to the
    // pop-up window below.
    if (root != NULL && childWidth <= area.right - area.left && childHeight <= area.bottom - area.top) {
        // Pushes the menu left until it fits, then makes the position relative to the parent. With
        // an area from 100 to 900, a width of 200 and a wanted x of 800, the menu lands at 700 on
        // the screen, which is 600 in the parent.
        const int x = std::max<int>(area.left, std::min<int>(topLeft.x, area.right - childWidth)) - area.left;
        const int y = std::max<int>(area.top, std::min<int>(topLeft.y, area.bottom - childHeight)) - area.top;
        m_hWnd = ::CreateWindowExA(0, ClassName(), "", childStyle, x, y, childWidth, childHeight, root, NULL,
                                   ::GetModuleHandleA(nullptr), this);
        if (m_hWnd != NULL)
            ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Reached without an owner, when the child does not fit, or when making it failed.
    if (m_hWnd == NULL) {
        RECT frame = {0, 0, client.cx, client.cy};
        ::AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, FALSE, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
        const int width = frame.right - frame.left;
        const int height = frame.bottom - frame.top;
        // Kept on the screen that holds the point.
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof(monitor);
        int x = topLeft.x, y = topLeft.y;
        if (::GetMonitorInfoA(::MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST), &monitor)) {
            const RECT& work = monitor.rcWork;
            // The left edge is applied last, so a menu wider than the screen keeps its left side
            // visible.
            x = std::max<int>(work.left, std::min<int>(x, work.right - width));
            y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
        }
        m_hWnd = ::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, ClassName(), "", WS_POPUP | WS_BORDER, x, y,
                                   width, height, hOwner, NULL, ::GetModuleHandleA(nullptr), this);
    }
    if (m_hWnd == NULL)
        return 0;
    // The link must be in place before SetCapture. Taking the capture from an outer menu sends
    // that menu WM_CAPTURECHANGED, and it stays open only because t_pCurrent no longer names it.
    m_pOuter = t_pCurrent;
    t_pCurrent = this;
    ::ShowWindow(m_hWnd, SW_SHOWNA);
    ::UpdateWindow(m_hWnd);
    ::SetCapture(m_hWnd);
    bool quit = false;
    WPARAM quitCode = 0;
    while (!m_done) {
        MSG msg;
        const BOOL got = ::GetMessageA(&msg, NULL, 0, 0);
        // 0 means WM_QUIT and a negative value an error; both leave the loop with no command
        // chosen.
        if (got <= 0) {
            quit = got == 0;
            quitCode = msg.wParam;
            break;
        }
        switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // Keys are handled here and not dispatched, so the window with the focus does not see
            // them while the menu is open.
            if (!OnKey(static_cast<UINT>(msg.wParam)))
                ::TranslateMessage(&msg);  // its character may be a mnemonic
            continue;
        case WM_CHAR:
        case WM_SYSCHAR:
            OnChar(static_cast<char>(msg.wParam));
            continue;
        // Releases are swallowed too, among them that of the Alt key which may have opened the
        // menu.
        case WM_KEYUP:
        case WM_SYSKEYUP:
            continue;
        default:
            break;
        }
        // With the capture held, mouse messages carry this window's client coordinates, which are
        // negative left of it or above it; hence the signed GET_X_LPARAM and GET_Y_LPARAM.
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
            if (msg.hwnd == m_hWnd)
                OnMouse(msg.message, CPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)));
            else if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN)
                End(0, kStay);  // the capture was elsewhere: a click anywhere closes
            continue;
        }
        ::DispatchMessageA(&msg);
    }
    // Restored before the capture is released, so that the WM_CAPTURECHANGED this causes is
    // ignored by the closing menu.
    t_pCurrent = m_pOuter;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    ::DestroyWindow(m_hWnd);
    m_hWnd = NULL;
    // This loop has taken WM_QUIT out of the queue. Posting it again lets the loops around it, an
    // outer menu's included, end as well.
    if (quit)
        ::PostQuitMessage(static_cast<int>(quitCode));
    if (pMove != nullptr)
        *pMove = m_move;
    return m_command;
}

void CMenuDropDown::End(UINT command, Move move)
{
    m_command = command;
    m_move = move;
    m_done = true;
}

bool CMenuDropDown::Selectable(int index) const
{
    return index >= 0 && index < static_cast<int>(m_items.size()) && !m_items[index].separator &&
           !m_items[index].disabled;
}

int CMenuDropDown::ItemAt(CPoint client) const
{
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
        if (m_items[i].rect.PtInRect(client))
            return i;
    return -1;
}

// Repaints the whole window on a change, since the old and the new item both look different.
void CMenuDropDown::SetHighlight(int index)
{
    if (index == m_highlight)
        return;
    m_highlight = index;
    if (m_hWnd != NULL)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CMenuDropDown::Step(int direction)
{
    const int count = static_cast<int>(m_items.size());
    int index = m_highlight;
    // Tries each item once at most, so a menu with nothing selectable ends the search, and an
    // empty one does not reach the division by count. From item 0 of 5 a step of -1 gives (0 - 1 +
    // 5) % 5 = 4.
    for (int n = 0; n < count; ++n) {
        index = index < 0 ? (direction > 0 ? 0 : count - 1) : (index + direction + count) % count;
        if (Selectable(index)) {
            SetHighlight(index);
            return;
        }
    }
}

void CMenuDropDown::Choose(int index)
{
    if (!Selectable(index))
        return;
    SetHighlight(index);
    const Item& item = m_items[index];
    // A command item with id 0 closes the menu like a cancel, because 0 stands for nothing chosen.
    if (item.subMenu == NULL) {
        End(item.id, kStay);
        return;
    }
    POINT corner = {item.rect.right, item.rect.top};
    ::ClientToScreen(m_hWnd, &corner);
    // Blocks until the sub-menu closes. It gets no place to store a move, since Left and Right
    // between the bar's buttons belong to the outermost menu.
    CMenuDropDown inner(item.subMenu, m_hFont);
    const UINT command = inner.Track(m_hOwner, CPoint(corner.x, corner.y), nullptr, m_bNotify);
    // A command closes this level as well and so travels outwards through all open menus.
    // Otherwise this menu stays open and takes back the capture the inner one held.
    if (command != 0)
        End(command, kStay);
    else if (!m_done)
        ::SetCapture(m_hWnd);
}

bool CMenuDropDown::OnKey(UINT key)
{
    switch (key) {
    case VK_ESCAPE:
    case VK_MENU:
    case VK_F10:
        End(0, kStay);
        return true;
    case VK_UP:
        Step(-1);
        return true;
    case VK_DOWN:
        Step(1);
        return true;
    case VK_HOME:
        // Forgetting the highlight makes Step begin at the first item, or at the last one for
        // VK_END.
        m_highlight = -1;
        Step(1);
        return true;
    case VK_END:
        m_highlight = -1;
        Step(-1);
        return true;
    case VK_RETURN:
    case VK_SPACE:
        Choose(m_highlight);
        return true;
    case VK_LEFT:
        // In a sub-menu Left closes this level alone; in the outermost menu it asks the caller for
        // the previous one.
        End(0, m_pOuter != nullptr ? kStay : kPrevious);
        return true;
    case VK_RIGHT:
        // Right opens the highlighted sub-menu. Without one it moves on to the next menu from the
        // outermost level, and inside a sub-menu it does nothing.
        if (Selectable(m_highlight) && m_items[m_highlight].subMenu != NULL)
            Choose(m_highlight);
        else if (m_pOuter == nullptr)
            End(0, kNext);
        return true;
    default:
        return false;
    }
}

bool CMenuDropDown::OnChar(char ch)
{
    const int upper = std::toupper(static_cast<unsigned char>(ch));
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        // The first selectable item with the mnemonic is taken, so a disabled item does not hide a
        // later one that shares its letter.
        if (Selectable(i) && MnemonicOf(m_items[i].text) == upper) {
            Choose(i);
            return true;
        }
    }
    return false;
}

void CMenuDropDown::OnMouse(UINT message, CPoint client)
{
    RECT area = {};
    ::GetClientRect(m_hWnd, &area);
    const bool inside = ::PtInRect(&area, POINT{client.x, client.y}) != FALSE;
    const int index = inside ? ItemAt(client) : -1;
    switch (message) {
    case WM_MOUSEMOVE:
        // Over a separator or a disabled item the highlight goes out; outside the window it stays,
        // so a keyboard choice is not lost.
        if (inside)
            SetHighlight(Selectable(index) ? index : -1);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // A press inside does nothing yet; the choice is made on release. Choose ignores
        // separators and disabled items, so releasing there keeps the menu open.
        if (!inside)
            End(0, kStay);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        // The release of the click that opened the menu lands outside it and does nothing.
        if (index >= 0)
            Choose(index);
        break;
    default:
        break;
    }
}

void CMenuDropDown::Paint(HDC hdc)
{
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    ::FillRect(hdc, &client, ::GetSysColorBrush(COLOR_MENU));
    HGDIOBJ oldFont = ::SelectObject(hdc, m_hFont);
    ::SetBkMode(hdc, TRANSPARENT);
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        const Item& item = m_items[i];
        RECT rc = item.rect;
        if (item.separator) {
            const int y = (rc.top + rc.bottom) / 2;
            RECT line = {rc.left + 2, y, rc.right - 2, y + 1};
            ::FillRect(hdc, &line, ::GetSysColorBrush(COLOR_BTNSHADOW));
            continue;
        }
        const bool lit = i == m_highlight && !item.disabled;
        if (lit)
            ::FillRect(hdc, &rc, ::GetSysColorBrush(COLOR_HIGHLIGHT));
        // One colour serves the text, the check mark and the arrow, so they all follow the item's
        // state.
        const COLORREF ink = ::GetSysColor(item.disabled ? COLOR_GRAYTEXT : lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        ::SetTextColor(hdc, ink);
        if (item.checked) {
            HPEN pen = ::CreatePen(PS_SOLID, 2, ink);
            HGDIOBJ oldPen = ::SelectObject(hdc, pen);
            const int cy = (rc.top + rc.bottom) / 2;
            ::MoveToEx(hdc, rc.left + 5, cy, nullptr);
            ::LineTo(hdc, rc.left + 8, cy + 3);
            ::LineTo(hdc, rc.left + 14, cy - 4);
            ::SelectObject(hdc, oldPen);
            ::DeleteObject(pen);
        }
        CString left, right;
        SplitAtTab(item.text, left, right);
        // Text and accelerator share this rectangle, one aligned left and the other right; the gap
        // counted in Layout keeps them apart.
        RECT text = {rc.left + kCheckColumn, rc.top, rc.right - kRightColumn, rc.bottom};
        ::DrawTextA(hdc, left, left.GetLength(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (!right.IsEmpty())
            ::DrawTextA(hdc, right, right.GetLength(), &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        if (item.subMenu != NULL) {
            HBRUSH brush = ::CreateSolidBrush(ink);
            HGDIOBJ oldBrush = ::SelectObject(hdc, brush);
            // Without a pen the polygon is just its filled inside, with no outline around the
            // small arrow.
            HGDIOBJ oldPen = ::SelectObject(hdc, ::GetStockObject(NULL_PEN));
            const int cx = rc.right - kRightColumn / 2, cy = (rc.top + rc.bottom) / 2;
            POINT arrow[3] = {{cx - 2, cy - 4}, {cx + 2, cy}, {cx - 2, cy + 4}};
            ::Polygon(hdc, arrow, 3);
            ::SelectObject(hdc, oldPen);
            ::SelectObject(hdc, oldBrush);
            ::DeleteObject(brush);
        }
    }
    ::SelectObject(hdc, oldFont);
}

LRESULT CALLBACK CMenuDropDown::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // CreateWindowEx hands over the object through lpCreateParams. Messages that come before this
    // one find a null pointer and take the default path.
    if (message == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<CMenuDropDown*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    switch (message) {
    case WM_MOUSEACTIVATE:
        // Clicking the menu must not activate it, so the owner's window stays the active one.
        return MA_NOACTIVATE;
    case WM_PAINT:
        if (self != nullptr) {
            PAINTSTRUCT ps;
            HDC hdc = ::BeginPaint(hWnd, &ps);
            // The first paint may come before Track has stored the handle, and Paint measures the
            // window through m_hWnd.
            self->m_hWnd = hWnd;
            self->Paint(hdc);
            ::EndPaint(hWnd, &ps);
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // Another window took the mouse (not an inner menu, which gives it back): close.
        if (self != nullptr && !self->m_done && self == t_pCurrent && reinterpret_cast<HWND>(lParam) != hWnd)
            self->End(0, kStay);
        return 0;
    case WM_CANCELMODE:
        if (self != nullptr)
            self->End(0, kStay);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}
