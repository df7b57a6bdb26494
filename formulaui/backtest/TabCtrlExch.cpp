/*
 * Keeps a row of text marks and turns mouse input into a selection. Create sizes the list of
 * items, so it has to come before SetItem, which changes existing items only. Layout measures the
 * texts and stores a rectangle in each item; Paint and HitTest both work from those rectangles, so
 * what is drawn and what is clicked agree. Mouse moves switch marks between normal and hot, and a
 * button release asks the callback, whose answer decides whether the selection moves.
 */
#include "formulaui/backtest/TabCtrlExch.h"
#include <windowsx.h>

IMPLEMENT_DYNAMIC(CTabCtrlExch, CWnd)

namespace {
COLORREF StateColour(unsigned char state) {
    switch (state) {
    case CTabCtrlExch::kSelected: return RGB(255, 0, 0);
    case CTabCtrlExch::kHot: return RGB(0, 0, 255);
    default: return RGB(0, 0, 0);
    }
}
}  // namespace

// The window goes while m_items is still alive, so a message that reaches WindowProc during its
// destruction finds valid items.
CTabCtrlExch::~CTabCtrlExch() {
    if (m_hWnd != NULL) DestroyWindow();
}

BOOL CTabCtrlExch::Create(CWnd* parent, UINT id, int count) {
    const CRect empty(0, 0, 0, 0);
    if (!CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, empty, parent, id)) return FALSE;
    // Filled only once the window exists, so a failed creation leaves the items as they were; a
    // negative count gives an empty strip.
    m_items.assign(static_cast<size_t>(count > 0 ? count : 0), Item{});
    return TRUE;
}

int CTabCtrlExch::SetItem(int index, LPCSTR text, int key) {
    if (index < 0 || index >= GetItemCount()) {
        Layout();
        return 0;
    }
    Item& item = m_items[static_cast<size_t>(index)];
    if (text != nullptr && *text != '\0') item.text = text;
    item.key = key;
    // The whole strip is laid out again, because a new width shifts the marks to its right.
    Layout();
    return 1;
}

// An index that fits no item, such as -1, clears the selection. Hot marks turn normal as well.
void CTabCtrlExch::SelectIndex(int index) {
    for (int i = 0; i < GetItemCount(); ++i) m_items[static_cast<size_t>(i)].state = i == index ? kSelected : kNormal;
    if (m_hWnd != NULL) Invalidate();
}

// Items that share the key are all selected; SelectedIndex then reports the first of them.
void CTabCtrlExch::SelectKey(int key) {
    for (Item& item : m_items) item.state = item.key == key ? kSelected : kNormal;
    if (m_hWnd != NULL) Invalidate();
}

int CTabCtrlExch::SelectedIndex() const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_items[static_cast<size_t>(i)].state == kSelected) return i;
    return -1;
}

int CTabCtrlExch::HitTest(CPoint point) const {
    // PtInRect leaves out the right and bottom edges, and the gap between two marks belongs to
    // neither.
    for (int i = 0; i < GetItemCount(); ++i)
        if (::PtInRect(&m_items[static_cast<size_t>(i)].rect, point)) return i;
    return -1;
}

void CTabCtrlExch::Layout() {
    if (m_hWnd == NULL) return;
    CRect client;
    GetClientRect(&client);
    const HDC dc = ::GetDC(m_hWnd);
    // Measured in the font the marks are painted in.
    const HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(SYSTEM_FIXED_FONT));
    int x = client.left;
    for (Item& item : m_items) {
        SIZE extent{0, 0};
        ::GetTextExtentPoint32A(dc, item.text.GetString(), item.text.GetLength(), &extent);
        // A gap of 2 goes before each mark and 2 more are added to its text width. With
        // client.left 0 and two texts 16 wide, the marks span 2 to 20 and 22 to 40.
        item.rect = CRect(x + 2, client.top, x + 2 + extent.cx + 2, client.bottom);
        x = item.rect.right;
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
}

void CTabCtrlExch::Paint() {
    PAINTSTRUCT ps;
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    CRect client;
    GetClientRect(&client);
    // WM_ERASEBKGND is answered without erasing, so the background has to be filled here before
    // the marks are drawn.
    const HBRUSH background = ::CreateSolidBrush(::GetSysColor(COLOR_MENU));
    ::FillRect(dc, &client, background);
    ::DeleteObject(background);
    const HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(SYSTEM_FIXED_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    for (Item& item : m_items) {
        ::SetTextColor(dc, StateColour(item.state));
        RECT r = item.rect;
        ::DrawTextA(dc, item.text.GetString(), item.text.GetLength(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    ::SelectObject(dc, old);
    ::EndPaint(m_hWnd, &ps);
}

void CTabCtrlExch::OnMouseMove(CPoint point) {
    const int under = HitTest(point);
    bool hot = false;
    bool changed = false;
    for (int i = 0; i < GetItemCount(); ++i) {
        Item& item = m_items[static_cast<size_t>(i)];
        // A selected mark keeps its state under the mouse and does not count as hot.
        if (item.state == kSelected) continue;
        const unsigned char state = i == under ? kHot : kNormal;
        // The move that cools a mark still counts as hot, so the capture is kept for that move;
        // the next one that finds no mark hot or turning hot releases it.
        if (item.state == kHot || state == kHot) hot = true;
        changed = changed || item.state != state;
        item.state = state;
    }
    if (hot) {
        if (changed) Invalidate();
        // Captured while a mark is hot, so that leaving the strip cools it.
        if (::GetCapture() != m_hWnd) ::SetCapture(m_hWnd);
    } else if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
    }
}

void CTabCtrlExch::OnMouseUp(CPoint point) {
    int index = HitTest(point);
    // A release outside the marks counts as a click on the selected one; with nothing selected the
    // callback isn't called.
    if (index < 0) index = SelectedIndex();
    if (m_callback == nullptr || index < 0) return;
    const int key = m_items[static_cast<size_t>(index)].key;
    // The callback may end the wizard: the strip is looked at again only when it still exists.
    const HWND self = m_hWnd;
    const int answer = m_callback(m_user, index, key);
    if (!::IsWindow(self)) return;
    if (answer == 0) {
        SelectIndex(index);
    } else {
        // A refusal leaves the selected mark alone and only cools the hot one.
        for (Item& item : m_items)
            if (item.state == kHot) item.state = kNormal;
        Invalidate();
    }
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

LRESULT CTabCtrlExch::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        Layout();
        return result;
    }
    case WM_MOUSEMOVE: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        // The signed macros matter under capture, when the mouse can be left of or above the
        // strip: -1 has to stay -1 and not become 65535.
        OnMouseMove(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return result;
    }
    case WM_LBUTTONUP: OnMouseUp(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return 0;
    default: return CWnd::WindowProc(message, wParam, lParam);
    }
}
