// The table window's layout (grid, strip, bars, splitter, the HTML half), the splitter drag,
// its painting and its HTML view.
#include <algorithm>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/PaintDC.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/reports/GridTableReport.h"

namespace {
constexpr COLORREF kBarRowColour = RGB(247, 243, 233);
constexpr COLORREF kPromptColour = RGB(255, 0, 0);
constexpr int16_t kBackgroundColourId = 4;  // "背景"
// A char array rather than a pointer, so that sizeof less the final null gives the byte count the
// ANSI text calls need.
constexpr char kPromptText[] = "鼠标单击加载报价...";

// Moves without repainting, because LayoutChildren invalidates the window once at its end, and
// shows without activating, so a layout does not take the focus. Children not yet created are
// skipped.
void Place(CWnd& wnd, const CRect& rect, bool show = true)
{
    if (wnd.GetSafeHwnd() == NULL)
        return;
    wnd.MoveWindow(&rect, FALSE);
    wnd.ShowWindow(show ? SW_SHOWNA : SW_HIDE);
}
}  // namespace

void CTableBaseWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A size of 0 by 0 keeps the last layout.
    if (cx == 0 && cy == 0)
        return;
    LayoutChildren(cx, cy);
}

// Returns 0 when there is no strip to show: tabs switched off, no strip window or an empty bar
// rectangle. LayoutChildren hides the strip and the horizontal bar on 0, and the splitter drag
// takes its smallest width from this height.
int CTableBaseWnd::StripHeight()
{
    if (!m_bTabsShown || m_strip.GetSafeHwnd() == NULL)
        return 0;
    CRect bar;
    if (!m_strip.CalcBarRect(bar) && !HidesScrollBars())
        return 0;
    if (bar.IsRectEmpty())
        return HidesScrollBars() ? 0 : 0;
    return bar.Height();
}

void CTableBaseWnd::LayoutChildren(int cx, int cy)
{
    if (m_hWnd == NULL)
        return;
    CRect client(0, 0, cx, cy);
    // The report keeps the left half: a width of 801 gives it 0 to 400 and the HTML view 400 to
    // 801. UsesHtmlReport is FALSE while m_bHtmlShown is set, so this placing and the full-size
    // one below exclude each other.
    if (UsesHtmlReport()) {
        const int half = cx / 2;
        if (m_pHtmlView != nullptr)
            Place(*m_pHtmlView, CRect(half, 0, cx, cy));
        client.right = half;
    }
    const bool hides = HidesScrollBars() != FALSE;
    const int stripH = StripHeight();
    const bool horzShown = !hides && m_horzBar.GetSafeHwnd() != NULL;
    // Limited to the client width for this layout alone; m_nHorzBarWidth keeps the chosen width,
    // which returns when the window grows again.
    const int a = horzShown ? std::min(m_nHorzBarWidth, client.Width()) : 0;
    const int right = client.right;
    const int bottom = client.bottom;
    // An empty rectangle means no splitter to the hit tests and to painting, so the old one is
    // cleared before a branch sets it anew.
    m_splitter.SetRectEmpty();
    CRect strip;
    CRect horz;
    if (m_pGrid != nullptr) {
        int e = 0;
        if (!hides) {
            e = m_vertBar.GetCellSize();
            if (e <= 0)
                e = ::GetSystemMetrics(SM_CXVSCROLL);
        }
        CRect grid;
        CRect vert;
        // With the tabs on top the horizontal bar gets zero width, which hides it below, and the
        // splitter sits at the right end of the strip's row.
        if (m_bTabsOnTop) {
            grid.SetRect(client.left, stripH, right - e, bottom);
            vert.SetRect(right - e, stripH, right, bottom);
            horz.SetRect(right, 0, right, stripH);
            if (horzShown)
                m_splitter.SetRect(right - kTableSplitterWidth, 0, right, stripH);
            strip.SetRect(client.left, 0, right - (horzShown ? kTableSplitterWidth : 0), stripH);
        } else {
            // For 800 by 600 with a strip height of 20, a bar width of 120 and a vertical bar of
            // 17, the grid is 0,0 to 783,580, the horizontal bar runs from 680 to 800, the
            // splitter from 675 to 680 and the strip from 0 to 675. The splitter starts one pixel
            // above the strip, at 579.
            grid.SetRect(client.left, 0, right - e, bottom - stripH);
            vert.SetRect(right - e, 0, right, bottom - stripH);
            horz.SetRect(right - a, bottom - stripH, right, bottom);
            if (horzShown)
                m_splitter.SetRect(horz.left - kTableSplitterWidth, bottom - stripH - 1, horz.left, bottom);
            strip.SetRect(client.left, bottom - stripH, horz.left - (horzShown ? kTableSplitterWidth : 0), bottom);
        }
        // The HTML view also takes the width of the hidden vertical bar. The grid is still sized
        // while hidden, so it fits when it is shown again.
        if (m_bHtmlShown && m_pHtmlView != nullptr) {
            CRect html = grid;
            html.right += e;
            Place(*m_pHtmlView, html);
            Place(*m_pGrid, grid, false);
        } else {
            Place(*m_pGrid, grid);
        }
        Place(m_vertBar, vert, !hides && !m_bHtmlShown);
    } else {
        horz.SetRect(right - a, bottom - stripH, right, bottom);
        if (horzShown && stripH > 0)
            m_splitter.SetRect(horz.left - kTableSplitterWidth, bottom - stripH - 1, horz.left, bottom);
        strip.SetRect(client.left, bottom - stripH, horz.left - (horzShown ? kTableSplitterWidth : 0), bottom);
        Place(m_vertBar, CRect(), false);
    }
    // In a client 100 wide the bar takes all 100 and the splitter would push the strip's right
    // edge to -5; the strip becomes zero wide instead.
    if (strip.right < strip.left)
        strip.right = strip.left;
    Place(m_horzBar, horz, horzShown && horz.Width() > 0 && stripH > 0);
    Place(m_strip, strip, stripH > 0);
    Invalidate(FALSE);
}

// --- splitter drag

void CTableBaseWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_pGrid == nullptr) {
        if (TableTabManager manager = GetTableTabManager()) {
            CStringArray lines;
            // The manager edits a copy, so leaving the dialog without OK keeps m_tabLines as they
            // were.
            lines.Copy(m_tabLines);
            if (manager(this, lines) && m_pParentPage != nullptr) {
                ChartOpenRequest* pCurrent = m_pParentPage->GetOpenRequest();
                // LoadTabs takes a changeable request, so it gets a copy of the page's, or a
                // default one when the page has none.
                ChartOpenRequest request = pCurrent != nullptr ? *pCurrent : ChartOpenRequest();
                LoadTabs(&request, 2, "", &lines, m_pParentPage->GetSavedState());
                RecalcLayout();
            }
        }
        return;
    }
    if (!m_splitter.IsRectEmpty() && m_splitter.PtInRect(point)) {
        // The capture keeps the moves and the button release coming here when the mouse leaves the
        // narrow splitter.
        m_nDragging = 1;
        m_dragOrigin = point;
        ::SetCapture(m_hWnd);
        return;
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CTableBaseWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The capture is released just when a drag began here, so a capture taken elsewhere is left
    // alone.
    if (m_nDragging != 0) {
        m_nDragging = 0;
        ::ReleaseCapture();
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CTableBaseWnd::OnRButtonUp(UINT nFlags, CPoint point) { CWnd::OnRButtonUp(nFlags, point); }

void CTableBaseWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_nDragging == 0) {
        CWnd::OnMouseMove(nFlags, point);
        return;
    }
    CRect client;
    GetClientRect(&client);
    // The bar lies right of the splitter, so moving left widens it: from 500 to 480, a width of
    // 120 becomes 140. The origin then follows the mouse, making each move a step from the last
    // one.
    int width = m_nHorzBarWidth + (m_dragOrigin.x - point.x);
    width = std::min(width, client.Width() - 50);
    // Applied last, so the lower limit wins in a narrow window: with a client of 80 and a strip of
    // 20, 140 is cut to 30 and then raised to 40.
    width = std::max(width, 2 * StripHeight());
    m_nHorzBarWidth = width;
    m_dragOrigin = point;
    LayoutChildren(client.Width(), client.Height());
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

BOOL CTableBaseWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // The message carries no position, so the cursor is asked for it. Returning TRUE keeps the
    // base class from setting another cursor over the splitter.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    if (!m_splitter.IsRectEmpty() && m_splitter.PtInRect(point)) {
        ::SetCursor(::LoadCursor(NULL, IDC_SIZEWE));
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CTableBaseWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (IsGridValid(nullptr)) {
        // Repeat count and flags are packed back into the low and high words of lParam, as
        // WM_KEYDOWN carries them.
        m_pGrid->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

// --- painting

void CTableBaseWnd::OnPaint()
{
    CPaintDC dc(this);
    PaintContent(&dc);
}

void CTableBaseWnd::PaintContent(CDC* pDC)
{
    const HDC hdc = pDC->GetSafeHdc();
    CRect client;
    GetClientRect(&client);
    if (!m_splitter.IsRectEmpty()) {
        ::FillRect(hdc, &m_splitter, ::GetSysColorBrush(COLOR_BTNFACE));
        CRect frame = m_splitter;
        pDC->Draw3dRect(&frame, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_3DSHADOW));
        frame.DeflateRect(1, 1);
        pDC->Draw3dRect(&frame, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
    }
    if (m_horzBar.GetSafeHwnd() != NULL && m_horzBar.IsWindowVisible()) {
        CRect bar;
        m_horzBar.GetWindowRect(&bar);
        ScreenToClient(&bar);
        CRect row(bar.left, bar.top, client.right, client.bottom);
        pDC->FillSolidRect(&row, kBarRowColour);
    }
    // The rest is the background and the prompt of a window without a grid.
    if (m_pGrid != nullptr)
        return;
    CRect area = client;
    if (!m_splitter.IsRectEmpty())
        area.bottom = std::min(area.bottom, m_splitter.top);
    pDC->FillSolidRect(&area, FindColorOr(kBackgroundColourId, RGB(0, 0, 0)));
    const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(hdc, kPromptColour);
    HGDIOBJ oldFont = NULL;
    // Without the shared font the prompt uses whatever font the DC holds. Font, colour and mode
    // are put back at the end because the DC belongs to the caller.
    if (FontItem* pFont = GetPublicData()->GetFontMemberAt(kFontRowQuotePageTab); pFont != nullptr && pFont->font)
        oldFont = ::SelectObject(hdc, pFont->font->GetSafeHandle());
    SIZE size{};
    ::GetTextExtentPoint32A(hdc, kPromptText, static_cast<int>(sizeof kPromptText - 1), &size);
    ::TextOutA(hdc, client.left + (client.Width() - size.cx) / 2, client.top + 18, kPromptText,
               static_cast<int>(sizeof kPromptText - 1));
    if (oldFont != NULL)
        ::SelectObject(hdc, oldFont);
    ::SetTextColor(hdc, oldColour);
    ::SetBkMode(hdc, oldMode);
}

// --- the HTML view

void CTableBaseWnd::ShowHtmlPage(ReportTabItem* pItem, BOOL bShow)
{
    // Showing one side also disables the other, so hidden windows take no input. m_bHtmlShown is
    // not set here although LayoutChildren goes by it, so a caller must keep the flag in step with
    // bShow.
    if (bShow) {
        CWnd* pView = CreateHtmlView(pItem != nullptr ? static_cast<LPCSTR>(pItem->htmlPath) : "");
        if (pView != nullptr && pView->GetSafeHwnd() != NULL) {
            pView->ShowWindow(SW_SHOW);
            pView->EnableWindow(TRUE);
        }
        if (m_vertBar.GetSafeHwnd() != NULL) {
            m_vertBar.ShowWindow(SW_HIDE);
            m_vertBar.EnableWindow(FALSE);
        }
        if (IsGridValid(nullptr)) {
            m_pGrid->ShowWindow(SW_HIDE);
            m_pGrid->EnableWindow(FALSE);
        }
    } else {
        if (m_pHtmlView != nullptr) {
            if (m_pHtmlView->GetSafeHwnd() != NULL) {
                m_pHtmlView->ShowWindow(SW_HIDE);
                m_pHtmlView->EnableWindow(FALSE);
                m_pHtmlView->DestroyWindow();
            }
            // The view's class must not delete itself when its window is destroyed, and the maker
            // has to create it with new. Clearing the pointer lets the next show build a new view.
            delete m_pHtmlView;
            m_pHtmlView = nullptr;
        }
        if (m_vertBar.GetSafeHwnd() != NULL) {
            m_vertBar.ShowWindow(SW_SHOW);
            m_vertBar.EnableWindow(TRUE);
        }
        if (IsGridValid(nullptr)) {
            m_pGrid->ShowWindow(SW_SHOW);
            m_pGrid->EnableWindow(TRUE);
        }
    }
    RecalcLayout();
}

CWnd* CTableBaseWnd::CreateHtmlView(LPCSTR lpszPath)
{
    // An existing view is returned as it is and lpszPath is ignored; another path needs
    // ShowHtmlPage with FALSE first.
    if (m_pHtmlView != nullptr)
        return m_pHtmlView;
    TableHtmlViewMaker maker = GetTableHtmlViewMaker();
    if (maker == nullptr || m_hWnd == NULL)
        return nullptr;
    // The view opens the path by its own local rules: no fetch, no share path, no program.
    m_pHtmlView = maker(this, kTableHtmlViewId, lpszPath != nullptr ? lpszPath : "");
    return m_pHtmlView;
}

BOOL CTableBaseWnd::UsesHtmlReport() const
{
    // Just an unpaged report grid can share the window with HTML. A view that exists settles the
    // question before the setting is read; a missing setting counts as off.
    if (m_bHtmlShown || m_pGrid == nullptr || m_pGrid->IsPagedLayout() ||
        dynamic_cast<CGridTableReport*>(m_pGrid) == nullptr)
        return FALSE;
    if (m_pHtmlView != nullptr)
        return TRUE;
    return ReadProfileInt("选项", "报价是否使用超文本", 0, GetFolderPath(kFolderSetting) + "FilterMenu.cfg") != 0;
}
