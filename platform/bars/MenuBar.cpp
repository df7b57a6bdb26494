/*
 * Turns the top level of a menu into a row of buttons and runs the pop-ups under them. SetMenu
 * stores the handle and RebuildButtons measures one button per menu position, so a button index is
 * also a position in m_hMenu, and painting, hit testing and tracking all rely on that. A click or
 * an Alt key ends in TrackButton, which loops over CMenuDropDown objects until a command is chosen
 * or the menu is closed. The hot and pressed indexes are changed through SetHot and SetPressed,
 * which repaint the buttons concerned. Hooks are asked before the bar's own mouse handling and
 * drawing.
 */
#include "platform/bars/MenuBar.h"
#include <cctype>
#include "platform/bars/DockLayout.h"
#include "platform/bars/MenuDropDown.h"

IMPLEMENT_DYNAMIC(CMenuBar, CControlBar)

BEGIN_MESSAGE_MAP(CMenuBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SIZE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

namespace {
constexpr int kButtonPadding = 8;  // each side of a button's text
// Space left of the first button and above the strip; Create counts it again below the buttons.
constexpr int kBarMargin = 4;
}  // namespace

CMenuBar::CMenuBar()
    : m_hMenu(NULL), m_hFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))), m_sizeDesired(0, 0)
{
}

// Nothing to free: the font is a stock object and the menu belongs to the frame.
CMenuBar::~CMenuBar() {}

BOOL CMenuBar::Create(CWnd* pFrame, UINT nID, DWORD dwBarStyle)
{
    if (!CreateBar(pFrame, dwBarStyle, nID, "Menu Bar"))
        return FALSE;
    // The handle is fetched before the frame lets go of it. Detaching a menu from a window does
    // not destroy it, so it stays valid for the bar.
    HMENU hFrameMenu = ::GetMenu(pFrame->m_hWnd);
    if (hFrameMenu != NULL) {
        ::SetMenu(pFrame->m_hWnd, NULL);  // the bar shows it instead of the window's menu line
        SetMenu(hFrameMenu);
    }
    // With a text height of 13 the bar is 13 + 8 + 4 = 25 high: a button of 17 with a margin of 4
    // above and below. The width is read from m_sizeDesired now, so SetInitDesiredSize affects it
    // only when called before Create.
    m_sizeDefault = CSize(m_sizeDesired.cx, TextHeight() + 2 * kBarMargin + 4);
    return TRUE;
}

int CMenuBar::TextHeight() const
{
    HDC hdc = ::GetDC(NULL);
    HGDIOBJ old = ::SelectObject(hdc, m_hFont);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hdc, &tm);
    ::SelectObject(hdc, old);
    ::ReleaseDC(NULL, hdc);
    return tm.tmHeight;
}

void CMenuBar::SetMenu(HMENU hMenu)
{
    m_hMenu = hMenu;
    RebuildButtons();
    if (m_hWnd != NULL)
        Invalidate();
}

// Only the first valid menu is taken; once the bar has one, later calls change nothing.
void CMenuBar::OnFrameInitMenu(HMENU hMenu)
{
    if (m_hMenu == NULL && hMenu != NULL && ::IsMenu(hMenu))
        SetMenu(hMenu);
}

void CMenuBar::RebuildButtons()
{
    m_buttons.clear();
    if (m_hMenu == NULL || !::IsMenu(m_hMenu))
        return;
    HDC hdc = ::GetDC(NULL);
    HGDIOBJ old = ::SelectObject(hdc, m_hFont);
    int x = kBarMargin;
    // Must agree with the height Create works out, or the buttons no longer sit centred in the
    // bar.
    const int height = TextHeight() + 4;
    const int count = ::GetMenuItemCount(m_hMenu);
    for (int i = 0; i < count; ++i) {
        char text[256] = "";
        ::GetMenuStringA(m_hMenu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
        Button button;
        button.text = text;
        button.mnemonic = 0;
        CString shown;
        for (const char* p = text; *p != '\0'; ++p) {
            // "&File" is shown as "File" with mnemonic F. A doubled "&&" is shown as one "&" and
            // gives no mnemonic, and a lone "&" at the end of the text is kept as it is. The first
            // ASCII character marked this way wins.
            if (*p == '&' && p[1] != '\0') {
                ++p;
                if (*p != '&' && button.mnemonic == 0 && static_cast<unsigned char>(*p) < 0x80)
                    button.mnemonic = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
            }
            shown += *p;
        }
        SIZE extent = {};
        ::GetTextExtentPoint32A(hdc, shown, shown.GetLength(), &extent);
        // A text 30 pixels wide gives the first button the span 4 to 50, and the next one starts
        // at 50 without a gap.
        button.rect = CRect(x, kBarMargin, x + extent.cx + 2 * kButtonPadding, kBarMargin + height);
        x = button.rect.right;
        m_buttons.push_back(button);
    }
    ::SelectObject(hdc, old);
    ::ReleaseDC(NULL, hdc);
}

CString CMenuBar::GetButtonText(int index) const
{
    if (index < 0 || index >= GetButtonCount())
        return CString();
    return m_buttons[static_cast<size_t>(index)].text;
}

CRect CMenuBar::GetButtonRect(int index) const
{
    if (index < 0 || index >= GetButtonCount())
        return CRect();
    return m_buttons[static_cast<size_t>(index)].rect;
}

// Neighbouring rectangles share an edge, but PtInRect leaves out the right one, so a point there
// belongs to the next button alone.
int CMenuBar::HitTest(CPoint point) const
{
    for (int i = 0; i < GetButtonCount(); ++i) {
        if (m_buttons[static_cast<size_t>(i)].rect.PtInRect(point))
            return i;
    }
    return -1;
}

UINT CMenuBar::TrackButton(int index)
{
    if (index < 0 || index >= GetButtonCount() || m_pOwnerFrame == nullptr || m_pOwnerFrame->m_hWnd == NULL)
        return 0;
    // An item without a pop-up is a plain command and is sent at once. GetMenuItemID answers -1
    // when it has no id to give, which is turned into 0 here.
    HMENU hPopup = ::GetSubMenu(m_hMenu, index);
    if (hPopup == NULL) {
        const UINT id = ::GetMenuItemID(m_hMenu, index);
        if (id != 0 && id != static_cast<UINT>(-1))
            m_pOwnerFrame->SendMessage(WM_COMMAND, id, 0);
        return id == static_cast<UINT>(-1) ? 0 : id;
    }
    UINT id = 0;
    // One pass per opened menu. Track does not return until its menu is closed; a command or kStay
    // ends the loop, while Left or Right goes round again with the neighbour.
    for (;;) {
        SetPressed(index);
        CRect rc = GetButtonRect(index);
        ClientToScreen(&rc);
        CMenuDropDown dropDown(hPopup, m_hFont);
        // Preset because Track leaves it untouched when it cannot make its window; the loop then
        // ends.
        CMenuDropDown::Move move = CMenuDropDown::kStay;
        id = dropDown.Track(m_pOwnerFrame->m_hWnd, CPoint(rc.left, rc.bottom), &move);
        if (id != 0 || move == CMenuDropDown::kStay)
            break;
        // Left or Right: the neighbouring button that has a menu.
        const int next = NeighbourWithMenu(index, move);
        if (next < 0)
            break;
        index = next;
        hPopup = ::GetSubMenu(m_hMenu, index);
    }
    // The button is released before the command is sent, so the frame's handler already finds the
    // menu closed.
    SetPressed(-1);
    if (id != 0)
        m_pOwnerFrame->SendMessage(WM_COMMAND, id, 0);
    return id;
}

// The added count keeps the remainder from going negative: from button 0 of 4 in direction -1 the
// first candidate is (-1 + 4) % 4 = 3. The button itself is not tried, so a lone menu answers -1.
int CMenuBar::NeighbourWithMenu(int index, int direction) const
{
    const int count = GetButtonCount();
    for (int n = 1; n < count; ++n) {
        const int candidate = ((index + direction * n) % count + count) % count;
        if (::GetSubMenu(m_hMenu, candidate) != NULL)
            return candidate;
    }
    return -1;
}

// Uses up the key once a mnemonic matches, even when the user then picks nothing. A hidden bar
// takes no keys.
BOOL CMenuBar::TranslateMainFrameMessage(MSG* pMsg)
{
    if (pMsg == nullptr || pMsg->message != WM_SYSCHAR || m_hWnd == NULL || (GetStyle() & WS_VISIBLE) == 0)
        return FALSE;
    const int ch = std::toupper(static_cast<int>(pMsg->wParam & 0xFF));
    for (int i = 0; i < GetButtonCount(); ++i) {
        if (m_buttons[static_cast<size_t>(i)].mnemonic != 0 && m_buttons[static_cast<size_t>(i)].mnemonic == ch) {
            TrackButton(i);
            return TRUE;
        }
    }
    return FALSE;
}

CSize CMenuBar::CalcFixedLayout(BOOL bHorz)
{
    // Without a desired width a vertical bar is as wide as the horizontal one is high.
    if (!bHorz)
        return CSize(m_sizeDesired.cx > 0 ? m_sizeDesired.cx : m_sizeDefault.cy, m_sizeDesired.cy);
    return m_sizeDefault;
}

void CMenuBar::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    Paint(hdc);
    ::EndPaint(m_hWnd, &ps);
}

UINT CMenuBar::GetButtonState(int index) const
{
    // The bits combine: a button that is both under the pointer and open gives 3.
    return (index == m_nHot ? kItemHot : 0u) | (index == m_nPressed ? kItemPressed : 0u);
}

void CMenuBar::Paint(HDC hdc)
{
    CRect rc;
    GetClientRect(&rc);
    if (!(m_hooks.paintBackground && m_hooks.paintBackground(this, hdc, rc)))
        ::FillRect(hdc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    // The strip runs from the bar's left edge to the end of the last button, over the full height;
    // with no buttons it is the whole client area.
    CRect strip = rc;
    if (!m_buttons.empty())
        strip.right = m_buttons.back().rect.right;
    if (!(m_hooks.paintButtons && m_hooks.paintButtons(this, hdc, strip))) {
        // Selected before the loop because paintItem is promised the bar's font and a transparent
        // background. A paintButtons hook that answers TRUE skips the item hooks as well.
        HGDIOBJ old = ::SelectObject(hdc, m_hFont);
        ::SetBkMode(hdc, TRANSPARENT);
        for (size_t i = 0; i < m_buttons.size(); ++i) {
            const Button& button = m_buttons[i];
            const int index = static_cast<int>(i);
            if (m_hooks.paintItem && m_hooks.paintItem(this, hdc, index, button.rect, GetButtonState(index)))
                continue;
            ::SetTextColor(hdc, ::GetSysColor(COLOR_BTNTEXT));
            RECT text = button.rect;
            ::DrawTextA(hdc, button.text, button.text.GetLength(), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        ::SelectObject(hdc, old);
    }
}

void CMenuBar::InvalidateButton(int index)
{
    if (index >= 0 && index < GetButtonCount() && m_hWnd != NULL)
        ::InvalidateRect(m_hWnd, &m_buttons[static_cast<size_t>(index)].rect, TRUE);
}

void CMenuBar::SetHot(int index)
{
    // Mouse moves arrive in streams; without this test each of them would repaint the button.
    if (index == m_nHot)
        return;
    InvalidateButton(m_nHot);
    m_nHot = index;
    InvalidateButton(m_nHot);
    if (index >= 0) {
        // A leave request is good for one WM_MOUSELEAVE, so it is made anew for each button that
        // turns hot. Without it the last button would stay hot after the pointer left the bar.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&track);
    }
}

void CMenuBar::SetPressed(int index)
{
    if (index == m_nPressed)
        return;
    InvalidateButton(m_nPressed);
    m_nPressed = index;
    InvalidateButton(m_nPressed);
}

void CMenuBar::OnMouseLeave() { SetHot(-1); }

void CMenuBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_hooks.mouse && m_hooks.mouse(this, WM_LBUTTONDOWN, point))
        return;
    // The mouse hook sees clicks anywhere on the bar, buttonsMouse just those on a button.
    // TrackButton returns after the menu has closed.
    const int index = HitTest(point);
    if (index >= 0 && m_hooks.buttonsMouse && m_hooks.buttonsMouse(this, WM_LBUTTONDOWN, point))
        return;
    if (index >= 0)
        TrackButton(index);
    else
        CControlBar::OnLButtonDown(nFlags, point);
}

void CMenuBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // Done before the hooks, so the hot button stays right even when a hook uses up the message.
    SetHot(HitTest(point));
    if (m_hooks.mouse && m_hooks.mouse(this, WM_MOUSEMOVE, point))
        return;
    if (HitTest(point) >= 0 && m_hooks.buttonsMouse && m_hooks.buttonsMouse(this, WM_MOUSEMOVE, point))
        return;
    CControlBar::OnMouseMove(nFlags, point);
}

void CMenuBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    Invalidate();
}

void CMenuBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_hooks.mouse && m_hooks.mouse(this, WM_LBUTTONDBLCLK, point))
        return;
    if (HitTest(point) >= 0 && m_hooks.buttonsMouse && m_hooks.buttonsMouse(this, WM_LBUTTONDBLCLK, point))
        return;
    CControlBar::OnLButtonDblClk(nFlags, point);
}
