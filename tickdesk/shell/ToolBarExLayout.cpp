// CToolBarEx: layout, the non-client frame with its gripper and chevrons, the overflow menu
// and the messages of the bar's own window.
#include <algorithm>
#include "platform/bars/DockLayout.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinThread.h"
#include "shared/skin/VelMenu.h"
#include "tickdesk/shell/ToolBarEx.h"

namespace {
constexpr int kGripperWidth = 7;
constexpr int kChevronZoneHorizontal = 24;
constexpr int kChevronZoneVertical = 50;
constexpr int kChevronGlyphHorizontal = 18;
constexpr int kChevronGlyphVertical = 19;
constexpr int kTitleRowLeftShift = 6;
constexpr int kTitleRowNarrower = 20;
constexpr int kTitleRowOverlap = 40;
}  // namespace

CWnd* CToolBarEx::ControlOn(const TBBUTTON& button) const
{
    if ((button.fsStyle & BTNS_SEP) == 0 || button.idCommand == 0 || m_hWnd == NULL)
        return nullptr;
    HWND hControl = ::GetDlgItem(m_hWnd, button.idCommand);
    return hControl != NULL ? CWnd::FromHandle(hControl) : nullptr;
}

int CToolBarEx::SeparatorWidth(const TBBUTTON& button) const
{
    if (CWnd* pControl = ControlOn(button)) {
        RECT rc = {};
        pControl->GetWindowRect(&rc);
        return rc.right - rc.left;
    }
    return CToolBar::SeparatorWidth(button);
}

void CToolBarEx::PositionControls()
{
    const BOOL hide = m_bHideControlsWhenVertical && IsVerticalSide();
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        TBBUTTON b;
        if (!GetButton(i, &b))
            continue;
        CWnd* pControl = ControlOn(b);
        if (pControl == nullptr)
            continue;
        const BYTE state = hide ? (b.fsState | TBSTATE_HIDDEN) : (b.fsState & ~TBSTATE_HIDDEN);
        TBBUTTONINFOA info = {sizeof info};
        info.dwMask = TBIF_STATE | TBIF_SIZE | TBIF_BYINDEX;
        info.fsState = state;
        info.cx = static_cast<WORD>(SeparatorWidth(b));
        ::SendMessageA(m_hWnd, TB_SETBUTTONINFOA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
        if (hide) {
            pControl->ShowWindow(SW_HIDE);
            continue;
        }
        RECT rcItem = {};
        GetItemRect(i, &rcItem);
        RECT rcControl = {};
        pControl->GetWindowRect(&rcControl);
        const int cy = rcControl.bottom - rcControl.top;
        const int top = rcItem.top + (rcItem.bottom - rcItem.top - cy) / 2;
        pControl->SetWindowPos(NULL, rcItem.left, top, rcControl.right - rcControl.left, cy,
                               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
}

void CToolBarEx::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    CToolBar::CalcInsideRect(rect, bHorz);
    if (!bHorz)
        rect.bottom -= kChevronArea;
    if ((m_dwBarStyle & CBRS_GRIPPER) && !IsFloating()) {
        if (bHorz)
            rect.left += kGripperWidth;
        else
            rect.top += kGripperWidth;
    }
}

CSize CToolBarEx::CalcLayout(DWORD dwMode, int nLength)
{
    PositionControls();
    return CToolBar::CalcLayout(dwMode, nLength);
}

CSize CToolBarEx::CalcFixedLayout(BOOL bHorz)
{
    CSize size = CToolBar::CalcFixedLayout(bHorz);
    CDockLayout* pLayout = GetDockLayout();
    if (pLayout == nullptr || m_hWnd == NULL || IsFloating())
        return size;
    // Against the other visible bars of the same row (column): the one that starts inside
    // this bar cuts it short; this bar starting inside another docks that one to end here.
    CRect mine;
    GetWindowRect(&mine);
    // The title row's bars are placed by WM_SIZEPARENT; a bar not yet placed has no row.
    auto titleRow = [](const CWnd* pBar) {
        const UINT id = static_cast<UINT>(pBar->GetDlgCtrlID());
        return id == kTitleRowBarId || (id >= kTitleRowFirstBarId && id <= kTitleRowLastBarId);
    };
    if (mine.IsRectEmpty() || titleRow(this))
        return size;
    BOOL changed = FALSE;
    for (CControlBar* pOther : pLayout->GetBars()) {
        if (pOther == this || pOther->m_hWnd == NULL || (pOther->GetStyle() & WS_VISIBLE) == 0 ||
            pOther->GetSide() != GetSide() || titleRow(pOther))
            continue;
        CRect other;
        pOther->GetWindowRect(&other);
        const int myStart = bHorz ? mine.left : mine.top;
        const int myEnd = myStart + (bHorz ? size.cx : size.cy);
        const int otherStart = bHorz ? other.left : other.top;
        const int otherEnd = bHorz ? other.right : other.bottom;
        const bool sameRow = bHorz ? other.top == mine.top : other.left == mine.left;
        if (!sameRow)
            continue;
        if (otherStart > myStart && otherStart < myEnd) {
            (bHorz ? size.cx : size.cy) -= myEnd - otherStart;
            changed = TRUE;
        } else if (myStart > otherStart && myStart < otherEnd) {
            CRect moved = other;
            (bHorz ? moved.right : moved.bottom) = myStart;
            pOther->GetParent()->ScreenToClient(&moved);
            pOther->MoveWindow(&moved, TRUE);
            changed = TRUE;
        }
    }
    if (changed && m_pOwnerFrame != nullptr) {
        CRect frame;
        m_pOwnerFrame->GetWindowRect(&frame);
        if (bHorz)
            size.cx = std::max<LONG>(48, size.cx - std::max<LONG>(0, mine.left + size.cx - frame.right));
        else
            size.cy = std::max<LONG>(48, size.cy - std::max<LONG>(0, mine.top + size.cy - (frame.bottom - 20)));
    }
    return size;
}

CSize CToolBarEx::CalcDynamicLayout(int nLength, DWORD nMode)
{
    CSize size = CToolBar::CalcDynamicLayout(nLength, nMode);
    if (GetDlgCtrlID() == static_cast<int>(kTitleRowBarId) && !IsFloating() && GetCount() > 0) {
        RECT rc = {};
        GetItemRect(0, &rc);
        size.cx = (rc.right - rc.left) * GetCount() + 32;
        s_nTitleRowWidth = size.cx;
    }
    return size;
}

LRESULT CToolBarEx::OnSizeParentEx(WPARAM, LPARAM lParam)
{
    auto* pParams = reinterpret_cast<SIZEPARENTPARAMS*>(lParam);
    if (pParams == nullptr || IsFloating() || (GetStyle() & WS_VISIBLE) == 0)
        return 0;
    CRect rest;
    CRect rc = PlaceInParent(CRect(pParams->rect), &rest);
    if (rc.IsRectEmpty())
        return 0;
    const UINT id = static_cast<UINT>(GetDlgCtrlID());
    if (id == kTitleRowBarId) {
        rc.OffsetRect(-kTitleRowLeftShift, 0);
        rc.right -= kTitleRowNarrower;
        s_nTitleRowTop = rc.top;
        s_nTitleRowBottom = rc.bottom;
    } else if (id >= kTitleRowFirstBarId && id <= kTitleRowLastBarId) {
        const int width = static_cast<int>(CalcFixedLayout(TRUE).cx);
        rc.left = s_nTitleRowWidth - kTitleRowOverlap;
        rc.right = rc.left + width;
        rc.top = s_nTitleRowTop;
        rc.bottom = s_nTitleRowBottom;
        rest = CRect(pParams->rect);
        rest.top = std::max<LONG>(rest.top, s_nTitleRowBottom);
    }
    MoveWindow(&rc, TRUE);
    pParams->rect = rest;
    return 1;
}

// --- the frame

BOOL CToolBarEx::HasChevronArea() const
{
    return GetDockLayout() != nullptr && !IsFloating() && IsVerticalSide() &&
           GetDlgCtrlID() != static_cast<int>(kTitleRowBarId);
}

CRect CToolBarEx::GetChevronZone() const
{
    CRect zone;
    if (!HasChevronArea())
        return zone;
    CRect rc;
    GetWindowRect(&rc);
    rc.OffsetRect(-rc.left, -rc.top);
    zone = rc;
    if (IsVerticalSide())
        zone.top = std::max<LONG>(rc.top, rc.bottom - kChevronZoneVertical);
    else
        zone.left = std::max<LONG>(rc.left, rc.right - kChevronZoneHorizontal);
    return zone;
}

BOOL CToolBarEx::BuildOverflowMenu(CVelMenu& menu) const
{
    const CRect zone = GetChevronZone();
    if (zone.IsRectEmpty() || m_pOwnerFrame == nullptr)
        return FALSE;
    // Client rectangles in window coordinates.
    CRect window;
    GetWindowRect(&window);
    POINT origin = {0, 0};
    ::ClientToScreen(m_hWnd, &origin);
    const int dx = origin.x - window.left;
    const int dy = origin.y - window.top;
    const BOOL vertical = IsVerticalSide();
    int first = GetCount();
    while (first > 0) {
        RECT rc = {};
        GetItemRect(first - 1, &rc);
        const int end = vertical ? rc.bottom + dy : rc.right + dx;
        if (end <= (vertical ? zone.top : zone.left))
            break;
        --first;
    }
    if (menu.m_hMenu == NULL)
        menu.CreatePopupMenu();
    for (int i = first; i < GetCount(); ++i) {
        TBBUTTON b;
        GetButton(i, &b);
        if (b.fsStyle & BTNS_SEP) {
            menu.AppendMenu(MF_SEPARATOR);
            continue;
        }
        auto drop = m_dropDowns.find(static_cast<UINT>(b.idCommand));
        if ((b.fsStyle & BTNS_DROPDOWN) && drop != m_dropDowns.end() && drop->second != 0) {
            HMENU hLoaded = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(drop->second));
            HMENU hSub = hLoaded != NULL ? ::GetSubMenu(hLoaded, 0) : NULL;
            if (hSub != NULL) {
                char text[256] = "";
                ::GetMenuStringA(hLoaded, 0, text, sizeof text, MF_BYPOSITION);
                ::RemoveMenu(hLoaded, 0, MF_BYPOSITION);  // the sub-menu now belongs to ours
                menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), text);
            }
            if (hLoaded != NULL)
                ::DestroyMenu(hLoaded);
            continue;
        }
        CString s;
        if (!s.LoadString(static_cast<UINT>(b.idCommand)))
            continue;
        const int nl = s.Find('\n');
        menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(b.idCommand), nl >= 0 ? s.Left(nl) : s);
    }
    return TRUE;
}

void CToolBarEx::DrawGripper(HDC hDC, const CRect& rect) const
{
    if ((m_dwBarStyle & CBRS_GRIPPER) == 0 || IsFloating())
        return;
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    if (!IsVerticalSide()) {
        for (int y = rect.top + 4; y < rect.bottom - 4; y += 2)
            for (int x = rect.left + 3; x <= rect.left + 6; ++x)
                ::SetPixel(hDC, x, y, shadow);
    } else {
        for (int x = rect.left + 4; x < rect.right - 4; x += 2)
            for (int y = rect.top + 3; y <= rect.top + 6; ++y)
                ::SetPixel(hDC, x, y, shadow);
    }
}

void CToolBarEx::PaintNonClient(HDC hDC)
{
    CRect window;
    GetWindowRect(&window);
    window.OffsetRect(-window.left, -window.top);
    CRect client;
    GetClientRect(&client);
    POINT origin = {0, 0};
    ::ClientToScreen(m_hWnd, &origin);
    CRect screen;
    GetWindowRect(&screen);
    client.OffsetRect(origin.x - screen.left, origin.y - screen.top);
    const int saved = ::SaveDC(hDC);
    ::ExcludeClipRect(hDC, client.left, client.top, client.right, client.bottom);

    CRect inner = window;
    auto line = [hDC](int x0, int y0, int x1, int y1, COLORREF c) {
        HPEN hPen = ::CreatePen(PS_SOLID, 1, c);
        HGDIOBJ hOld = ::SelectObject(hDC, hPen);
        ::MoveToEx(hDC, x0, y0, NULL);
        ::LineTo(hDC, x1, y1);
        ::SelectObject(hDC, hOld);
        ::DeleteObject(hPen);
    };
    if (m_dwBarStyle & CBRS_BORDER_LEFT)
        line(inner.left, inner.top, inner.left, inner.bottom, m_clrHighlight), ++inner.left;
    if (m_dwBarStyle & CBRS_BORDER_TOP)
        line(inner.left, inner.top, inner.right, inner.top, m_clrHighlight), ++inner.top;
    if (m_dwBarStyle & CBRS_BORDER_RIGHT)
        line(inner.right - 1, inner.top, inner.right - 1, inner.bottom, m_clrShadow), --inner.right;
    if (m_dwBarStyle & CBRS_BORDER_BOTTOM)
        line(inner.left, inner.bottom - 1, inner.right, inner.bottom - 1, m_clrShadow), --inner.bottom;
    if (GetDockLayout() == nullptr) {
        line(inner.left, inner.top, inner.right, inner.top, m_clrShadow);
        line(inner.left, inner.top + 1, inner.right, inner.top + 1, m_clrHighlight);
    }
    HBRUSH hFace = ::CreateSolidBrush(m_clrFace);
    ::FillRect(hDC, &inner, hFace);
    ::DeleteObject(hFace);
    DrawGripper(hDC, window);
    if (HasChevronArea() && GetChevronImages() != NULL) {
        ::ImageList_Draw(GetChevronImages(), kChevronGlyphVertical, hDC, window.left, window.bottom - 50,
                         ILD_TRANSPARENT);
        ::ImageList_Draw(GetChevronImages(), kChevronGlyphHorizontal, hDC, window.right - 13, window.bottom - 50,
                         ILD_TRANSPARENT);
    }
    ::RestoreDC(hDC, saved);
}

LRESULT CToolBarEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TB_CUSTOMIZE:
        return Customize();
    case WM_SIZEPARENT:
        if (!AfxCameFromThisProcess(m_hWnd, WM_SIZEPARENT, wParam, lParam))
            return 0;
        return OnSizeParentEx(wParam, lParam);
    case WM_CONTEXTMENU:
        return 0;
    case WM_SYSCOLORCHANGE:
        m_clrHighlight = m_clrShadow = m_clrFace = ::GetSysColor(COLOR_BTNFACE);
        break;
    case WM_NCCALCSIZE: {
        auto* pRect = reinterpret_cast<RECT*>(lParam);
        if (pRect == nullptr)
            break;
        CRect rc(*pRect);
        CalcInsideRect(rc, !IsVerticalSide());
        if (rc.right < rc.left)
            rc.right = rc.left;
        if (rc.bottom < rc.top)
            rc.bottom = rc.top;
        *pRect = rc;
        return 0;
    }
    case WM_NCPAINT: {
        if ((GetStyle() & TBSTYLE_FLAT) == 0)
            break;
        HDC hDC = ::GetWindowDC(m_hWnd);
        PaintNonClient(hDC);
        ::ReleaseDC(m_hWnd, hDC);
        return 0;
    }
    case WM_PAINT: {
        const LRESULT result = CToolBar::WindowProc(message, wParam, lParam);
        // The separators under controls get a stripe in the face colour.
        HDC hDC = ::GetDC(m_hWnd);
        HBRUSH hFace = ::CreateSolidBrush(m_clrFace);
        for (int i = 0; i < GetCount(); ++i) {
            TBBUTTON b;
            if (!GetButton(i, &b) || ControlOn(b) == nullptr || (b.fsState & TBSTATE_HIDDEN))
                continue;
            RECT rc = {};
            GetItemRect(i, &rc);
            const int mid = (rc.left + rc.right) / 2;
            RECT stripe = {mid - 1, rc.top, mid + 1, rc.bottom};
            ::FillRect(hDC, &stripe, hFace);
        }
        ::DeleteObject(hFace);
        ::ReleaseDC(m_hWnd, hDC);
        return result;
    }
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN: {
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (message == WM_LBUTTONDOWN)
            ::ClientToScreen(m_hWnd, &pt);
        CRect window;
        GetWindowRect(&window);
        const CPoint inWindow(pt.x - window.left, pt.y - window.top);
        if (GetChevronZone().PtInRect(inWindow)) {
            CVelMenu menu;
            if (BuildOverflowMenu(menu) && menu.GetMenuItemCount() > 0) {
                CWnd* pOwner = AfxGetMainWnd() != nullptr ? AfxGetMainWnd() : m_pOwnerFrame;
                menu.TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, pOwner);
            }
            return 0;
        }
        break;
    }
    default:
        break;
    }
    return CToolBar::WindowProc(message, wParam, lParam);
}
