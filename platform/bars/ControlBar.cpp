/*
 * Gives a bar its window and moves it between two states: listed in a CDockLayout that positions
 * it, or floating as a popup owned by the frame. m_pLayout links the bar to its layout; floating,
 * destroying the window and deleting the bar each cut that link through RemoveBar. Button clicks
 * go to the owner frame in both states.
 */
#include "platform/bars/ControlBar.h"
#include "platform/bars/DockLayout.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CControlBar::CControlBar()
    : m_dwBarStyle(0), m_dwDockStyle(0), m_sizeDefault(0, 0), m_pOwnerFrame(nullptr), m_side(kBarSideNone),
      m_bFloating(FALSE), m_pLayout(nullptr)
{
}

CControlBar::~CControlBar()
{
    // The layout holds plain pointers, so the bar must leave it before its memory goes.
    if (m_pLayout != nullptr)
        m_pLayout->RemoveBar(this);
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL CControlBar::CreateBar(CWnd* pParent, DWORD dwBarStyle, UINT nID, LPCSTR lpszWindowName)
{
    if (pParent == nullptr || pParent->m_hWnd == NULL)
        return FALSE;
    m_dwBarStyle = dwBarStyle;
    m_pOwnerFrame = pParent;
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(NULL, reinterpret_cast<LPCSTR>(IDC_ARROW)),
                                     reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // The window starts hidden with zero size; a layout pass or FloatBar sets the real one.
    return CreateEx(0, cls, lpszWindowName, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0,
                    pParent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

CSize CControlBar::CalcFixedLayout(BOOL) { return m_sizeDefault; }

BOOL CControlBar::FloatBar(CWnd* pFrame, CPoint ptScreen, CSize size)
{
    if (m_hWnd == NULL || pFrame == nullptr || pFrame->m_hWnd == NULL)
        return FALSE;
    if (m_pLayout != nullptr)
        m_pLayout->RemoveBar(this);
    m_pOwnerFrame = pFrame;
    if (!m_bFloating) {
        // SetParent leaves WS_CHILD and WS_POPUP alone, so the styles are switched by hand.
        // Without WS_CHILD, GWLP_HWNDPARENT sets the owner, which keeps the bar above its frame.
        const LONG_PTR style = ::GetWindowLongPtrA(m_hWnd, GWL_STYLE);
        ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_CHILD)) | WS_POPUP | WS_CAPTION |
                                                   WS_SYSMENU);
        ::SetParent(m_hWnd, NULL);
        ::SetWindowLongPtrA(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(pFrame->m_hWnd));  // the owner
        ModifyStyleEx(0, WS_EX_TOOLWINDOW);
        m_bFloating = TRUE;
    }
    m_side = kBarSideNone;
    ::SetWindowPos(m_hWnd, NULL, ptScreen.x, ptScreen.y, size.cx, size.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

void CControlBar::ShowBar(BOOL bShow)
{
    if (m_hWnd == NULL)
        return;
    // A floating bar is shown without activation, so the window in use keeps the focus.
    ShowWindow(bShow ? (m_bFloating ? SW_SHOWNOACTIVATE : SW_SHOW) : SW_HIDE);
    if (m_pLayout != nullptr)
        m_pLayout->RequestLayout();
}

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A click on a control of the bar (its tool bar, a button) is a command of the frame;
    // other notifications stay with the bar.
    if (m_pOwnerFrame != nullptr && m_pOwnerFrame->m_hWnd != NULL && lParam != 0 && HIWORD(wParam) == BN_CLICKED &&
        reinterpret_cast<HWND>(lParam) != m_hWnd) {
        // Only the id is passed on, with lParam 0, so the frame sees the click as it would a menu
        // command.
        m_pOwnerFrame->SendMessage(WM_COMMAND, LOWORD(wParam), 0);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CControlBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return CWnd::OnNotify(wParam, lParam, pResult);
}

void CControlBar::OnClose()
{
    ShowBar(FALSE);  // a floating bar's close button hides it; the bar lives with its frame
}

void CControlBar::OnDestroy()
{
    if (m_pLayout != nullptr)
        m_pLayout->RemoveBar(this);
    CWnd::OnDestroy();
}
