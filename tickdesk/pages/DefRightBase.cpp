/*
 * Runs a pane window around one owned grid. OnCreate asks the virtual CreateGrid for it and
 * AdoptGrid stores it; ShowStock tries again when there is none, and DeleteGrid frees it from
 * OnDestroy or the destructor. When the pane is shown, FollowView first places it beside the tab
 * strip and then loads the view's current stock. Key presses and double clicks go up to the
 * parent, while keys the grid reports through the registered message go to the active page.
 */
#include "tickdesk/pages/DefRightBase.h"
#include <climits>
#include "platform/classlib/PaintDC.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pageviews/ViewRight.h"

IMPLEMENT_DYNAMIC(CDefRightBase, CWnd)

BEGIN_MESSAGE_MAP(CDefRightBase, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SHOWWINDOW()
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgParent), OnParentMessage)
END_MESSAGE_MAP()

namespace {
constexpr UINT kArrowFirst = VK_LEFT;
constexpr UINT kArrowLast = VK_DOWN;

// The part of the right-hand view beside its tab strip.
CRect PanelArea(CViewRight* view)
{
    CRect area;
    view->GetClientRect(&area);
    CTabRight* strip = view->GetRightTab();
    if (strip != nullptr && strip->GetSafeHwnd() != NULL && strip->IsWindowVisible()) {
        CRect bar;
        strip->GetWindowRect(&bar);
        view->ScreenToClient(&bar);
        // The strip's left edge tells which side it is on. In a view 300 wide, a strip from 280 to
        // 300 leaves the pane 0 to 280, and a strip from 0 to 20 leaves it 20 to 300.
        if (bar.left > area.left)
            area.right = bar.left;
        else
            area.left = bar.right;
    }
    return area;
}
}  // namespace

CDefRightBase::CDefRightBase() = default;

// A virtual call made here would reach no override, so a derived pane with its own DeleteGrid has
// to call it from its own destructor.
CDefRightBase::~CDefRightBase() { CDefRightBase::DeleteGrid(); }

BOOL CDefRightBase::Create(CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
}

void CDefRightBase::DeleteGrid()
{
    CZqGridTable* grid = m_grid;
    // Cleared before the window goes, so that a message or a nested DeleteGrid during
    // DestroyWindow finds no grid and cannot free it twice.
    m_grid = nullptr;
    if (grid == nullptr)
        return;
    if (grid->GetSafeHwnd() != NULL)
        grid->DestroyWindow();
    delete grid;
}

CZqGridTable* CDefRightBase::AdoptGrid(CZqGridTable* grid)
{
    // CreateGrid may return the grid already held; without the second test DeleteGrid would free
    // the very grid about to be stored.
    if (grid != nullptr && grid != m_grid) {
        DeleteGrid();
        m_grid = grid;
    }
    return m_grid;
}

void CDefRightBase::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // The tab strip steps its tabs with + and -.
    if ((key == VK_ADD || key == VK_SUBTRACT) && GetParent() != nullptr)
        GetParent()->SendMessage(WM_KEYDOWN, key, 0);
    if ((key == VK_UP || key == VK_DOWN) && m_grid != nullptr && m_grid->GetSafeHwnd() != NULL &&
        m_grid->IsWindowVisible()) {
        RECT range;
        m_grid->GetVisibleNonFixedCellRange(&range, nullptr);
        int row = 0;
        // The step goes one row past the visible range: with rows 5 to 20 in view, Down goes to 21
        // and Up to 4. Up stops at 0, and INT_MAX is kept as it is because adding 1 would
        // overflow.
        if (key == VK_DOWN)
            row = range.bottom == INT_MAX ? range.bottom : range.bottom + 1;
        else
            row = range.top > 0 ? range.top - 1 : 0;
        m_grid->SetFocusCell(row, range.left);
        m_grid->SetSelectedRange(nullptr, row, row, TRUE, 0);
        // A line even when the row past the view is the last one, so it comes fully in.
        m_grid->SendMessage(WM_VSCROLL, key == VK_DOWN ? SB_LINEDOWN : SB_LINEUP, 0);
        m_grid->Invalidate(FALSE);
        return;
    }
    // The parent has already been sent these two keys above, so they skip the default handling.
    if (key == VK_ADD || key == VK_SUBTRACT)
        return;
    CWnd::OnKeyDown(key, repeat, flags);
}

void CDefRightBase::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (CWnd* parent = GetParent()) {
        // A mouse message carries the receiver's client coordinates: for a pane at (50, 20) in its
        // parent, a click at (3, 4) is passed on as (53, 24).
        CPoint at = point;
        ClientToScreen(&at);
        parent->ScreenToClient(&at);
        parent->SendMessage(WM_LBUTTONDBLCLK, flags, MAKELPARAM(at.x, at.y));
    }
    CWnd::OnLButtonDblClk(flags, point);
}

int CDefRightBase::OnRightPageKind(int pageKind, const StockEntry* stock)
{
    if (pageKind < kFirstRightPageKind || pageKind > kLastRightPageKind || stock == nullptr)
        return 0;
    return ShowStock(stock);
}

int CDefRightBase::ShowStock(const StockEntry* stock)
{
    // Stored before the grid is made, and also when null, so GetPaneStock already gives the new
    // stock while CreateGrid runs. Only the pointer is kept, not a copy of the entry.
    m_stock = stock;
    if (m_grid == nullptr)
        AdoptGrid(CreateGrid());
    return m_grid != nullptr ? 1 : 0;
}

CZqGridTable* CDefRightBase::CreateGrid() { return nullptr; }

LRESULT CDefRightBase::OnGridMessage(WPARAM sender, LPARAM record)
{
    // Only the pane's own grid; the pointer is compared, never followed.
    if (record == 0 || m_grid == nullptr || sender != reinterpret_cast<WPARAM>(m_grid))
        return 0;
    const UINT key = static_cast<UINT>(reinterpret_cast<const MSG*>(record)->wParam);
    // The four arrow keys have consecutive codes, so one range test covers them; they are answered
    // with 0 and not sent to the page.
    if (key >= kArrowFirst && key <= kArrowLast)
        return 0;
    CZqChildFrame* frame = GetActiveChildFrame();
    CWnd* page = frame != nullptr ? frame->GetActiveCutPage() : nullptr;
    if (page != nullptr && page->GetSafeHwnd() != NULL)
        page->SendMessage(WM_KEYDOWN, key, 0);
    return 1;
}

void CDefRightBase::LayoutGrid(const CRect& rect)
{
    if (m_grid == nullptr || m_grid->GetSafeHwnd() == NULL)
        return;
    // The height shrinks by the same gap as the top moves down, so the bottom edges still meet: a
    // pane 200 high has its grid from 2 to 200.
    m_grid->MoveWindow(rect.left, rect.top + kRightGridTopGap, rect.Width(), rect.Height() - kRightGridTopGap, TRUE);
}

void CDefRightBase::DrawPane(CDC*, const CRect&) {}

int CDefRightBase::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // Done after the base call, when the pane's window exists to be the grid's parent. A null grid
    // does not fail the creation.
    AdoptGrid(CreateGrid());
    return 0;
}

void CDefRightBase::OnDestroy()
{
    DeleteGrid();
    CWnd::OnDestroy();
}

void CDefRightBase::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    CRect client;
    GetClientRect(&client);
    LayoutGrid(client);
}

void CDefRightBase::OnPaint()
{
    // Needed even when DrawPane draws nothing: it validates the update region, without which
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawPane(&dc, client);
}

// Claims the background is erased without painting it, so where the grid does not cover the pane
// only DrawPane draws.
BOOL CDefRightBase::OnEraseBkgnd(CDC*) { return TRUE; }

bool CDefRightBase::FollowView()
{
    auto* view = dynamic_cast<CViewRight*>(GetParent());
    if (view == nullptr || m_hWnd == NULL)
        return false;
    const CRect area = PanelArea(view);
    // Moved before the stock is shown: a change of size sends WM_SIZE, and OnSize then lays out
    // the grid before ShowStock fills it.
    MoveWindow(area.left, area.top, area.Width(), area.Height(), FALSE);
    ShowStock(view->GetCurrentStock(0));
    return true;
}

void CDefRightBase::OnShowWindow(BOOL show, UINT status)
{
    CWnd::OnShowWindow(show, status);
    // Shown again under its tab: the page's stock may have moved on meanwhile.
    if (show)
        FollowView();
}

LRESULT CDefRightBase::OnParentMessage(WPARAM wParam, LPARAM lParam)
{
    // The record is an address: only from a sender of this process.
    if (!AcceptRegisteredMessage(m_hWnd, GetRegisteredMessageId(kMsgParent), wParam, lParam))
        return 0;
    return OnGridMessage(wParam, lParam);
}
