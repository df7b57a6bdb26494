#include "tickdesk/shell/DlgToolBarBase.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/MapWordToPtr.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/WinApp.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/shell/DlgToolBarStatus.h"
#include "tickdesk/shell/MainFrame.h"

IMPLEMENT_DYNAMIC(CDlgToolBarBase, CDialogBarBase)

BEGIN_MESSAGE_MAP(CDlgToolBarBase, CDialogBarBase)
    ON_WM_LBUTTONDOWN()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureLost)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kStyleMask = 0x40FFFF;
constexpr DWORD kSizableBit = 0x0008;
constexpr int16_t kBackgroundColour = 4;
constexpr int16_t kInfoBackColour = 83;
constexpr int kKitCommand = 30085;

bool g_bLastPageTypeSet = false;
int g_nLastPageType = 0;

COLORREF Inverse(COLORREF colour) { return RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour)); }

BarSide SideOfCommand(UINT nID)
{
    switch (nID) {
    case kBarDockTop:
        return kBarSideTop;
    case kBarDockBottom:
        return kBarSideBottom;
    case kBarDockLeft:
        return kBarSideLeft;
    default:
        return kBarSideRight;
    }
}

}  // namespace

CDlgToolBarBase::CDlgToolBarBase()
    : m_nWidth(1), m_nHeight(1), m_nSavedWidth(1), m_nSavedHeight(1), m_dockSide(kBarSideNone), m_bSizable(FALSE)
{
}

CDlgToolBarBase::~CDlgToolBarBase() = default;

void CDlgToolBarBase::ResetLastPageType() { g_bLastPageTypeSet = false; }

BOOL CDlgToolBarBase::Create(CWnd* pParentWnd, UINT nIDTemplate, DWORD dwBarStyle, UINT nID)
{
    m_dwStyleWord = dwBarStyle & kStyleMask;
    if (!CDialogBarBase::Create(pParentWnd, nIDTemplate, m_dwStyleWord, nID))
        return FALSE;
    m_dockSide = BarSideFromStyle(dwBarStyle);
    m_bSizable = (dwBarStyle & kSizableBit) != 0;
    return TRUE;
}

int CDlgToolBarBase::GetExtent() const { return IsHorizontalSide(m_dockSide) ? m_nHeight : m_nWidth; }

void CDlgToolBarBase::SetExtent(int extent)
{
    if (IsHorizontalSide(m_dockSide))
        m_nHeight = extent;
    else
        m_nWidth = extent;
}

BOOL CDlgToolBarBase::IsBarOpen() const
{
    // The bar's own visibility: a bar shown in a frame not yet shown counts as open.
    return m_dockSide != kBarSideNone && m_hWnd != NULL && (GetStyle() & WS_VISIBLE) != 0 && GetExtent() > 1;
}

CSize CDlgToolBarBase::CalcFixedLayout(BOOL) { return CSize(m_nWidth, m_nHeight); }

CSize CDlgToolBarBase::GetFrameClientSize(CWnd* pFrame) const
{
    CWnd* pWnd = pFrame != nullptr ? pFrame : GetParent();
    if (pWnd == nullptr || pWnd->m_hWnd == NULL || dynamic_cast<CFrameWnd*>(pWnd) == nullptr)
        return CSize(0, 0);
    RECT rc = {};
    pWnd->GetClientRect(&rc);
    return CSize(rc.right - rc.left, rc.bottom - rc.top);
}

CSize CDlgToolBarBase::GetDefaultSize() { return GetFrameClientSize(); }

CMapWordToPtr* CDlgToolBarBase::GetParentBarMap() const
{
    CWnd* pParent = GetParent();
    if (auto* pPage = dynamic_cast<CZqChildFrame*>(pParent))
        return &pPage->m_barMap;
    if (auto* pMain = dynamic_cast<CMainFrame*>(pParent))
        return &pMain->GetBarMap();
    return nullptr;
}

int CDlgToolBarBase::ShowBar(int nMode)
{
    const BOOL open = IsBarOpen();
    if (nMode == -1)
        OnBarCommand(open ? kBarClose : kBarOpen);
    else if (nMode == SW_HIDE && open)
        OnBarCommand(kBarClose);
    else if (nMode == SW_SHOW && !open)
        OnBarCommand(kBarOpen);
    return nMode;
}

void CDlgToolBarBase::FinishChange()
{
    LayoutContent();
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(GetParent()))
        pFrame->RecalcLayout(TRUE);
    m_nSavedWidth = m_nWidth;
    m_nSavedHeight = m_nHeight;
    LayoutContent();
}

BOOL CDlgToolBarBase::Redock(BarSide side)
{
    ShowWindow(SW_SHOWNOACTIVATE);
    const CSize size = m_bUseSavedSize ? CSize(m_nSavedWidth, m_nSavedHeight) : GetDefaultSize();
    if (IsHorizontalSide(side))
        m_nHeight = size.cy;
    else
        m_nWidth = size.cx;
    m_dwStyleWord = (m_dwStyleWord & ~static_cast<DWORD>(CBRS_ALIGN_ANY)) | BarAlignFromSide(side);
    SetBarStyle((GetBarStyle() & ~static_cast<DWORD>(CBRS_ALIGN_ANY)) | BarAlignFromSide(side));
    m_dockSide = side;
    return TRUE;
}

BOOL CDlgToolBarBase::OnBarCommand(UINT nID)
{
    const bool needsFrame = (nID >= kBarClose && nID <= kBarDockRight) || nID == kBarRelayout;
    if (needsFrame && dynamic_cast<CFrameWnd*>(GetParent()) == nullptr)
        return FALSE;
    const CSize frame = GetFrameClientSize();
    const int frameExtent = IsHorizontalSide(m_dockSide) ? frame.cy : frame.cx;
    if (nID >= kBarClose && nID <= kBarZoom100) {
        int extent = 0;
        switch (nID) {
        case kBarClose:
            extent = m_bSizable ? 1 : 0;
            break;
        case kBarOpen: {
            const CSize size = GetDefaultSize();
            extent = IsHorizontalSide(m_dockSide) ? size.cy : size.cx;
            ShowWindow(SW_SHOWNOACTIVATE);
            break;
        }
        case kBarZoom30:
            extent = static_cast<int>(frameExtent * 0.3);
            break;
        case kBarZoom50:
            extent = static_cast<int>(frameExtent * 0.5);
            break;
        case kBarZoom75:
            extent = static_cast<int>(frameExtent * 0.75);
            break;
        default:
            extent = frameExtent;
            break;
        }
        if (extent == GetExtent())
            return FALSE;
        SetExtent(extent);
    } else if (nID >= kBarDockTop && nID <= kBarDockRight) {
        Redock(SideOfCommand(nID));
    } else if (nID >= kBarToggleKit && nID <= kBarToggleStatusSecond) {
        CMapWordToPtr* pMap = GetParentBarMap();
        void* p = nullptr;
        const WORD barId = static_cast<WORD>(4097 + (nID - kBarToggleKit));
        if (pMap != nullptr && pMap->Lookup(barId, p) && p != nullptr)
            static_cast<CDlgToolBarBase*>(p)->ShowBar(-1);
        else if (nID == kBarToggleKit)
            if (CZqChildFrame* pActive = GetActiveChildFrame())
                pActive->SendMessage(WM_COMMAND, kKitCommand, 0);
        return TRUE;
    } else if (nID == kBarHideAll) {
        if (CMapWordToPtr* pMap = GetParentBarMap()) {
            POSITION pos = pMap->GetStartPosition();
            while (pos != NULL) {
                WORD id = 0;
                void* p = nullptr;
                pMap->GetNextAssoc(pos, id, p);
                auto* pBar = static_cast<CDlgToolBarBase*>(p);
                if (pBar != nullptr && pBar->m_hWnd != NULL && pBar->GetDockSide() != kBarSideNone)
                    pBar->ShowWindow(SW_HIDE);
            }
        }
    } else if (nID != kBarRelayout) {
        return FALSE;
    }
    FinishChange();
    return TRUE;
}

UINT CDlgToolBarBase::GetCommandCheck(UINT nID)
{
    if (nID >= kBarClose && nID <= kBarZoom100) {
        if (m_dockSide == kBarSideNone)
            return 0;
        const CSize frame = GetFrameClientSize();
        const int frameExtent = IsHorizontalSide(m_dockSide) ? frame.cy : frame.cx;
        int extent = frameExtent;
        if (nID == kBarZoom30)
            extent = static_cast<int>(frameExtent * 0.3);
        else if (nID == kBarZoom50)
            extent = static_cast<int>(frameExtent * 0.5);
        else if (nID == kBarZoom75)
            extent = static_cast<int>(frameExtent * 0.75);
        return extent == GetExtent() ? MF_CHECKED : 0;
    }
    if (nID >= kBarDockTop && nID <= kBarDockRight)
        return SideOfCommand(nID) == m_dockSide ? MF_CHECKED : 0;
    if (nID >= kBarToggleKit && nID <= kBarToggleStatusSecond) {
        void* p = nullptr;
        CMapWordToPtr* pMap = GetParentBarMap();
        const WORD barId = static_cast<WORD>(4097 + (nID - kBarToggleKit));
        return pMap != nullptr && pMap->Lookup(barId, p) && p != nullptr &&
                       static_cast<CDlgToolBarBase*>(p)->IsBarOpen()
                   ? MF_CHECKED
                   : 0;
    }
    return 0;
}

void CDlgToolBarBase::BuildBarMenu(HMENU hMenu)
{
    auto add = [&](UINT id, const char* text) { ::AppendMenuA(hMenu, MF_STRING | GetCommandCheck(id), id, text); };
    if (IsBarOpen())
        add(kBarClose, "关闭");
    else
        add(kBarOpen, "打开");
    ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    if (m_bSizable) {
        add(kBarZoom30, "放大到30%");
        add(kBarZoom50, "放大到50%");
        add(kBarZoom75, "放大到75%");
        add(kBarZoom100, "放大到100%");
        ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    }
    add(kBarDockTop, "位于上部");
    add(kBarDockBottom, "位于下部");
    if (dynamic_cast<CDlgToolBarStatus*>(this) == nullptr) {
        add(kBarDockLeft, "位于左边");
        add(kBarDockRight, "位于右边");
    }
}

void CDlgToolBarBase::ShowBarMenu()
{
    HMENU hMenu = ::CreatePopupMenu();
    BuildBarMenu(hMenu);
    POINT pt = {};
    ::GetCursorPos(&pt);
    const int choice = TrackVelMenuPopup(this, hMenu, pt.x, pt.y, TPM_RIGHTBUTTON | kVelTrackReturnOnly);
    ::DestroyMenu(hMenu);
    if (choice > 0)
        OnBarCommand(static_cast<UINT>(choice));
}

BOOL CDlgToolBarBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id >= kBarClose && id <= kBarRelayout) {
        OnBarCommand(id);
        return TRUE;
    }
    return CDialogBarBase::OnCommand(wParam, lParam);
}

void CDlgToolBarBase::ShowForPage(int nShow, int nPageType, const StockKey*)
{
    UINT redock = 0;
    switch (m_dockSide) {
    case kBarSideTop:
        redock = kBarDockTop;
        break;
    case kBarSideLeft:
        redock = kBarDockLeft;
        break;
    case kBarSideBottom:
        redock = kBarDockBottom;
        break;
    case kBarSideRight:
        redock = kBarDockRight;
        break;
    default:
        break;
    }
    const int extent = GetExtent();
    const bool changed = !g_bLastPageTypeSet || g_nLastPageType != nPageType;
    g_bLastPageTypeSet = true;
    g_nLastPageType = nPageType;
    if (redock == 0)
        return;
    if (nShow != 0) {
        if (!changed && extent > 1)
            return;
        m_bUseSavedSize = extent != 1;
        OnBarCommand(redock);
        m_bUseSavedSize = FALSE;
    } else if (changed || extent != 1) {
        OnBarCommand(kBarClose);
    }
}

CRect CDlgToolBarBase::GetEdgeRect(const CRect& rc, int nThickness, int nMode, HCURSOR* pCursor) const
{
    CRect r = rc;
    LPCSTR cursor = IDC_ARROW;
    switch (nMode) {
    case kEdgeSizing:
        switch (m_dockSide) {
        case kBarSideLeft:
            r.left = r.right - nThickness;
            cursor = IDC_SIZEWE;
            break;
        case kBarSideTop:
            r.top = r.bottom - nThickness;
            cursor = IDC_SIZENS;
            break;
        case kBarSideRight:
            r.right = r.left + nThickness;
            cursor = IDC_SIZEWE;
            break;
        case kBarSideBottom:
            r.bottom = r.top + nThickness;
            cursor = IDC_SIZENS;
            break;
        default:
            r.SetRectEmpty();
            break;
        }
        if (pCursor != nullptr) {
            *pCursor = ::LoadCursor(NULL, cursor);
            if (*pCursor == NULL)
                *pCursor = ::LoadCursor(NULL, IDC_ARROW);
        }
        return r;
    case kEdgeCorner:
        switch (m_dockSide) {
        case kBarSideLeft:
        case kBarSideTop:
            return CRect(rc.right - nThickness, rc.bottom - nThickness, rc.right, rc.bottom);
        case kBarSideRight:
            return CRect(rc.left, rc.bottom - nThickness, rc.left + nThickness, rc.bottom);
        case kBarSideBottom:
            return CRect(rc.right - nThickness, rc.top, rc.right, rc.top + nThickness);
        default:
            return CRect(0, 0, 0, 0);
        }
    default:
        switch (m_dockSide) {
        case kBarSideLeft:
            r.right -= 1;
            r.bottom -= nThickness;
            break;
        case kBarSideRight:
            r.left += 1;
            break;
        case kBarSideTop:
            r.bottom -= 1;
            r.right -= nThickness;
            break;
        case kBarSideBottom:
            r.top += 1;
            r.right -= nThickness;
            break;
        default:
            break;
        }
        return r;
    }
}

void CDlgToolBarBase::OnSize(UINT nType, int cx, int cy)
{
    CDialogBarBase::OnSize(nType, cx, cy);
    if (cx != 0 || cy != 0)
        LayoutContent();
}

void CDlgToolBarBase::OnDestroy()
{
    DestroyContent();
    CDialogBarBase::OnDestroy();
}

BOOL CDlgToolBarBase::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    const COLORREF colour = FindColorOr(kInfoBackColour, 0);
    pDC->FillSolidRect(&rc, colour);
    if (rc.Height() > 1)
        pDC->Draw3dRect(&rc, Inverse(colour), Inverse(colour));
    return TRUE;
}

void CDlgToolBarBase::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.SetBkMode(TRANSPARENT);
    DrawContent(&dc, rc);
}

void CDlgToolBarBase::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bSizable && m_dockSide != kBarSideNone) {
        CRect rc;
        GetClientRect(&rc);
        HCURSOR cursor = NULL;
        if (GetEdgeRect(rc, kSizingStrip, kEdgeSizing, &cursor).PtInRect(point))
            ::SetCursor(cursor);
    }
    CDialogBarBase::OnMouseMove(nFlags, point);
}

void CDlgToolBarBase::OnLButtonDown(UINT nFlags, CPoint point)
{
    CRect rc;
    GetClientRect(&rc);
    if (m_bSizable && m_dockSide != kBarSideNone && GetActiveChildFrame() != nullptr &&
        GetEdgeRect(rc, kSizingStrip, kEdgeSizing).PtInRect(point)) {
        TrackSizing(point);
        return;
    }
    CDialogBarBase::OnLButtonDown(nFlags, point);
}

LRESULT CDlgToolBarBase::OnCaptureLost(WPARAM, LPARAM)
{
    if (m_bDragging)
        m_bCaptureLost = true;
    return 0;
}

void CDlgToolBarBase::TrackSizing(CPoint point)
{
    const HWND hBar = m_hWnd;
    CWnd* pMain = AfxGetMainWnd() != nullptr ? AfxGetMainWnd() : GetParent();
    if (pMain == nullptr)
        return;
    HCURSOR cursor = NULL;
    CRect client;
    GetClientRect(&client);
    GetEdgeRect(client, kSizingStrip, kEdgeSizing, &cursor);
    m_bDragging = true;
    m_bCaptureLost = false;
    ::SetCapture(hBar);
    HCURSOR oldCursor = ::SetCursor(cursor);
    HDC hdc = ::GetDC(pMain->m_hWnd);
    HPEN pen = ::CreatePen(PS_SOLID, 1, Inverse(FindColorOr(kBackgroundColour, 0)));
    HGDIOBJ oldPen = ::SelectObject(hdc, pen);
    const int oldRop = ::SetROP2(hdc, R2_XORPEN);
    RECT rcBar = {};
    ::GetWindowRect(hBar, &rcBar);
    ::MapWindowPoints(NULL, pMain->m_hWnd, reinterpret_cast<POINT*>(&rcBar), 2);
    POINT press = point;
    ::ClientToScreen(hBar, &press);
    const bool horizontal = IsHorizontalSide(m_dockSide);
    CSize offset(0, 0);
    bool moved = false, lineShown = false;
    POINT line = {};
    auto drawLine = [&](POINT at) {
        if (horizontal) {
            ::MoveToEx(hdc, rcBar.left, at.y, nullptr);
            ::LineTo(hdc, rcBar.right, at.y);
        } else {
            ::MoveToEx(hdc, at.x, rcBar.top, nullptr);
            ::LineTo(hdc, at.x, rcBar.bottom);
        }
    };
    MSG msg;
    bool done = false;
    while (!done && !m_bCaptureLost && ::IsWindow(hBar) && ::GetMessageA(&msg, NULL, 0, 0) > 0) {
        switch (msg.message) {
        case WM_MOUSEMOVE: {
            POINT screen = {static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
            ::ClientToScreen(msg.hwnd, &screen);
            offset = CSize(screen.x - press.x, screen.y - press.y);
            moved = true;
            if (lineShown)
                drawLine(line);
            line = screen;
            ::ScreenToClient(pMain->m_hWnd, &line);
            drawLine(line);
            lineShown = true;
            break;
        }
        case WM_LBUTTONDOWN:
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            done = true;
            break;
        case WM_KEYDOWN:
            done = msg.wParam == VK_ESCAPE;
            break;
        default:
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            break;
        }
    }
    if (lineShown)
        drawLine(line);
    ::SetROP2(hdc, oldRop);
    ::SelectObject(hdc, oldPen);
    ::DeleteObject(pen);
    ::ReleaseDC(pMain->m_hWnd, hdc);
    ::SetCursor(oldCursor);
    m_bDragging = false;
    if (::IsWindow(hBar) && ::GetCapture() == hBar)
        ::ReleaseCapture();
    if (!::IsWindow(hBar) || !moved)
        return;
    switch (m_dockSide) {
    case kBarSideBottom:
        m_nHeight -= offset.cy;
        break;
    case kBarSideTop:
        m_nHeight += offset.cy;
        break;
    case kBarSideLeft:
        m_nWidth += offset.cx;
        break;
    default:
        m_nWidth -= offset.cx;
        break;
    }
    if (m_nWidth < 1)
        m_nWidth = 1;
    if (m_nHeight < 1)
        m_nHeight = 1;
    FinishChange();
}

BOOL CDlgToolBarBase::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) {
        if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN))
            return CDialogBarBase::PreTranslateMessage(pMsg);
        CZqChildFrame* pActive = GetActiveChildFrame();
        CViewCutPage* pView = pActive != nullptr ? pActive->GetActiveCutPage() : nullptr;
        if (pView != nullptr && pView->m_hWnd != NULL) {
            pActive->ActivateView(pView, TRUE);
            pView->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
    }
    return CDialogBarBase::PreTranslateMessage(pMsg);
}
