/*
 * Works out the rectangle the main frame's bars leave free and remembers the bottom bar's state
 * word. Everything is asked through g_pBars, a pointer that is set from outside and not owned
 * here; while it is null the area function leaves its output alone. The area starts as the window
 * rectangle in screen coordinates and shrinks step by step: member bars first, then the bottom
 * bar, then the side window and the tree, whose right edges replace the left edge instead of
 * adding to it.
 */
#include "tickdesk/frame/MainFrameArea.h"
#include "shared/market/SeamRegistry.h"
#include <initializer_list>
#include "platform/classlib/Rect.h"
#include "platform/classlib/Wnd.h"

namespace {

MainFrameBars* g_pBars = nullptr;
uint32_t g_savedBottomBarState = 0;

bool IsShown(CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->GetSafeHwnd() != NULL && ::IsWindowVisible(pWnd->GetSafeHwnd());
}

CRect WindowRect(CWnd* pWnd)
{
    CRect rect;
    pWnd->GetWindowRect(&rect);
    return rect;
}

// The side a docked bar lies on, in the order left, right, bottom, top.
DWORD SideOf(DWORD style)
{
    // The first match wins, so a style with both the left and the top bit counts as left; a style
    // with no side bit counts as top.
    for (DWORD side : {kDockLeft, kDockRight, kDockBottom, kDockTop})
        if ((style & side) != 0)
            return side;
    return kDockTop;
}

// The bar's outer edge on its side.
int OuterEdge(const CRect& bar, DWORD side)
{
    switch (side) {
    case kDockLeft:
        return bar.left;
    case kDockRight:
        return bar.right;
    case kDockBottom:
        return bar.bottom;
    default:
        return bar.top;
    }
}

void TakeOut(CRect& area, const CRect& bar, DWORD side, int border)
{
    // The frame border is already off the left and right of the area, so a side bar takes its
    // width less that border. With a border of 4 and a bar 100 wide, the left edge goes 4 + 96 =
    // 100. No border came off the top or bottom, so the full height goes there.
    switch (side) {
    case kDockLeft:
        area.left += bar.Width() - border;
        break;
    case kDockRight:
        area.right -= bar.Width() - border;
        break;
    case kDockBottom:
        area.bottom -= bar.Height();
        break;
    default:
        area.top += bar.Height();
        break;
    }
}

}  // namespace

ZQ_SEAM(MainFrameBars);
void SetMainFrameBars(MainFrameBars* pBars) { ZQ_SEAM_SET(MainFrameBars, pBars); g_pBars = pBars; }
MainFrameBars* GetMainFrameBars() { return g_pBars; }

void GetMainFrameFreeArea(RECT* pRect)
{
    CWnd* pMain = g_pBars != nullptr ? g_pBars->GetMainFrame() : nullptr;
    if (pRect == nullptr || pMain == nullptr || pMain->GetSafeHwnd() == NULL)
        return;
    const int border = ::GetSystemMetrics(SM_CXFRAME);
    CRect area = WindowRect(pMain);
    area.left += border;
    area.right -= border;
    // SideOf never returns 0, so when the first bar is hidden or floating the second one is always
    // taken out, and the empty firstRect is not compared.
    DWORD firstSide = 0;
    CRect firstRect;
    CWnd* pFirst = g_pBars->GetMemberBar(0);
    if (IsShown(pFirst) && !g_pBars->IsFloating(pFirst)) {
        firstSide = SideOf(g_pBars->GetBarStyle(pFirst));
        firstRect = WindowRect(pFirst);
        TakeOut(area, firstRect, firstSide, border);
    }
    CWnd* pSecond = g_pBars->GetMemberBar(1);
    if (IsShown(pSecond) && !g_pBars->IsFloating(pSecond)) {
        const DWORD side = SideOf(g_pBars->GetBarStyle(pSecond));
        const CRect rect = WindowRect(pSecond);
        // A bar in the first bar's dock row is out already; the border is taken once a side.
        if (side != firstSide || OuterEdge(rect, side) != OuterEdge(firstRect, side))
            TakeOut(area, rect, side, side == firstSide ? 0 : border);
    }
    CWnd* pBottom = g_pBars->GetBar(kBottomBarId, false);
    // The product is cut to a whole number: a frame height of 5 adds 7 to the bar's height.
    if (IsShown(pBottom))
        area.bottom -= WindowRect(pBottom).Height() + static_cast<int>(1.5 * ::GetSystemMetrics(SM_CYFRAME));
    CWnd* pSide = g_pBars->GetSideWindow();
    if (IsShown(pSide))
        area.left = WindowRect(pSide).right;
    CWnd* pTree = g_pBars->GetBar(kInfoTreeBarId, false);
    if (IsShown(pTree))
        area.left = WindowRect(pTree).right;
    *pRect = area;
}

int SaveBottomBarState()
{
    CWnd* pMain = g_pBars != nullptr ? g_pBars->GetMainFrame() : nullptr;
    if (pMain == nullptr)
        return 0;
    CWnd* pBottom = g_pBars->GetBar(kBottomBarId, true);
    // If the bar cannot be had, the previously saved word stays and the result is still 1.
    if (pBottom != nullptr)
        g_savedBottomBarState = g_pBars->GetBarState(pBottom);
    return 1;
}

uint32_t GetSavedBottomBarState() { return g_savedBottomBarState; }
