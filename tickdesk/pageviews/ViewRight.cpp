/*
 * Shows one panel window at a time, or the pane group when no panel has the chosen id, beside a
 * column of tabs. SelectPanel, reached from the page commands, a loaded layout and a chart
 * opening, sets the tab, m_currentPanel, the visible panel and the group's bottom page together; a
 * tab click does the same without making windows. The room beside the column comes from
 * GetPanelRect, which measures the strip where it stands, so LayoutStrip has to move the strip
 * before anything is placed by it. The view owns the windows in m_panels and reaches panel classes
 * it does not know through an installed maker and call table.
 */
#include "tickdesk/pageviews/ViewRight.h"
#include "shared/market/SeamRegistry.h"
#include <algorithm>
#include "chartlib/panes/CutRBottom.h"
#include "chartlib/panes/CutRMainManager.h"
#include "chartlib/panes/RightPageNotice.h"
#include "chartlib/settings/MainDataObject.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/Archive.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/PageKeyCommands.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "shared/market/MarketTables.h"
#include "tickdesk/pageviews/TabItem.h"
#include "tickdesk/pageviews/ViewQuote.h"
#include "tickdesk/reports/GridRightPlacing.h"

IMPLEMENT_DYNCREATE(CViewRight, CViewCutPage)

BEGIN_MESSAGE_MAP(CViewRight, CViewCutPage)
    ON_WM_MOUSEWHEEL()
    ON_COMMAND_RANGE(40000, 40040, OnBottomPageCommand)
END_MESSAGE_MAP()

namespace {
// Null until a maker is set; the view then falls back on MakeOwnPanel, which can make the rights
// panel alone.
RightPanelMaker g_panelMaker = nullptr;
RightPanelCalls g_panelCalls;
RightCostRecalc g_costRecalc = nullptr;
constexpr DWORD kStripStyle = 0x56000000;  // child, visible, clipping siblings and children
// One notch of the wheel, as Windows reports it in zDelta.
constexpr int kWheelStep = 120;
// Added to the wheel flags when the turn is routed on instead of going to a selected panel.
constexpr UINT kWheelOutsideFlags = 0xF000;

bool IsSmallPanel(int id) { return id == kPanelFinance || id == kPanelRights || id == kPanelValue; }

// An index: market 0x1000-0x1FFF with a second nibble and category 0 or 14.
bool IsIndexStock(const StockEntry* stock) { return IsIndexMarketType(stock->key.type); }

// Windows gives the same number for the same text throughout a session, so one registration kept
// in the static is enough.
UINT ParentMessage()
{
    static const UINT message = ::RegisterWindowMessageA("VEL_PARENT_MSG");
    return message;
}

// The order matters: release needs a live window, DestroyWindow a live object, and the delete
// comes last. It is the one delete of a panel, so a panel must not free itself when its window
// goes. CGridRightPlacing is served directly and skips the release call.
void DestroyPanel(CWnd* window)
{
    if (window == nullptr)
        return;
    if (g_panelCalls.release != nullptr && dynamic_cast<CGridRightPlacing*>(window) == nullptr)
        g_panelCalls.release(window);
    if (window->GetSafeHwnd() != NULL)
        window->DestroyWindow();
    delete window;
}
}  // namespace

ZQ_SEAM(RightPanelMaker);
void SetRightPanelMaker(RightPanelMaker maker) { ZQ_SEAM_SET(RightPanelMaker, maker); g_panelMaker = maker; }
ZQ_SEAM(RightPanelCalls);
// The table is copied, so the caller's may go afterwards; a member left null means that step is
// skipped.
void SetRightPanelCalls(const RightPanelCalls& calls) { ZQ_SEAM_SET(RightPanelCalls, calls); g_panelCalls = calls; }
ZQ_SEAM(RightCostRecalc);
void SetRightCostRecalc(RightCostRecalc recalc) { ZQ_SEAM_SET(RightCostRecalc, recalc); g_costRecalc = recalc; }

CViewRight::CViewRight() { SetPaneKind(kRightPaneKind); }

// After OnDestroy the map is already empty and this does nothing; it matters for a view that goes
// without that message.
CViewRight::~CViewRight() { DeletePanels(); }

// Null both without a strip and when the strip is of another class, so callers test the result
// each time.
CTabRight* CViewRight::GetRightTab() const
{
    return dynamic_cast<CTabRight*>(const_cast<CViewRight*>(this)->GetCoolTab());
}

CWnd* CViewRight::FindPanelWindow(int id)
{
    const auto it = m_panels.find(id);
    return it != m_panels.end() ? it->second : nullptr;
}

// Takes ownership, even on refusal: a different window for a taken id is deleted here, so the
// caller's pointer is dead after a 0. The same pointer offered again also gives 0 but stays
// registered, which CreatePanelById relies on.
int CViewRight::AddPanelWindow(int id, CWnd* window)
{
    if (window == nullptr)
        return 0;
    if (m_panels.count(id) != 0) {
        if (m_panels[id] != window)
            DestroyPanel(window);
        return 0;
    }
    m_panels[id] = window;
    return 1;
}

void CViewRight::DeletePanels()
{
    std::map<int, CWnd*> panels;
    // Emptied before the windows go, so a message handled during their destruction finds no
    // half-destroyed panel by id.
    panels.swap(m_panels);
    for (auto& [id, window] : panels)
        DestroyPanel(window);
}

void CViewRight::CreatePanels()
{
    for (int id : {kPanelValue, kPanelRights, kPanelFinance}) {
        if (FindPanelWindow(id) != nullptr)
            continue;
        CWnd* made = g_panelMaker != nullptr ? g_panelMaker(this, id) : MakeOwnPanel(id);
        // The handle is looked at after AddPanelWindow has accepted the window, since a refused
        // one is already deleted.
        if (made != nullptr && AddPanelWindow(id, made) != 0 && made->GetSafeHwnd() != NULL)
            made->ShowWindow(SW_HIDE);
    }
}

// The result is the window, not the success of the tab: an id without a window of its own, such as
// 40000, can still get a tab and return null. 40031 and 40033 return before the tab step and get
// neither.
CWnd* CViewRight::CreatePanelById(int id, int position)
{
    if (id == -1)
        return nullptr;
    CWnd* made = nullptr;
    if (IsSmallPanel(id)) {
        made = FindPanelWindow(id);
        if (made == nullptr)
            made = g_panelMaker != nullptr ? g_panelMaker(this, id) : MakeOwnPanel(id);
        // A panel found above is offered again and answered with 0; the second lookup then gives
        // the registered window in that case and after a refused duplicate alike.
        if (made != nullptr && AddPanelWindow(id, made) == 0)
            made = FindPanelWindow(id);
    } else if (id == 40031 || id == 40033) {
        return nullptr;
    }
    if (CTabRight* strip = GetRightTab(); strip != nullptr && !GetRightPanelCaption(id, true).IsEmpty()) {
        // The item count tells whether a tab was really added; a tab already there must not set
        // off another layout.
        const int before = strip->GetItemCount();
        strip->AddPanelTab(id, position);
        if (strip->GetItemCount() != before)
            OnPanelTabsChanged();
    }
    return made;
}

int CViewRight::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CViewCutPage::OnCreate(lpcs) == -1)
        return -1;
    // The strip is a child window, so it has to wait until the base has finished with the view's
    // own.
    ShowTabStrip(16, nullptr);
    return 0;
}

void CViewRight::OnDestroy()
{
    // Panels go while the view's window still exists, so release and DestroyWindow work on live
    // children; the destructor would be too late for that.
    DeletePanels();
    CViewCutPage::OnDestroy();
}

void CViewRight::OnInitialUpdate()
{
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    // SetCreateManager(false) must come before this point to have an effect; the group is then
    // left to InitRightManager.
    if (m_createManager)
        CreateRightManager(0);
    if (!ReadRightIeOnly())
        return;
    // Without a pane group the web-only option changes nothing, neither the current panel nor the
    // style flag.
    if (auto* manager = dynamic_cast<CCutRMainManager*>(GetRightGroup())) {
        manager->SwitchBottomPage(kPanelWeb);
        m_currentPanel = kPanelWeb;
        SetFlag(kRightWebOnlyStyle, TRUE);
    }
}

void CViewRight::InitRightManager(int kind)
{
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    if (kind != 0)
        CreateRightManager(kind);
}

// A group already there is returned as it is, whatever its kind, so the kind counts on the first
// call alone. Null when no stock can be found, and callers must expect that.
CCutBase* CViewRight::CreateRightManager(int kind)
{
    if (CCutBase* group = GetRightGroup())
        return group;
    // The stored request's stock, else the default one; the group takes the page's stock
    // when one is shown. Without any stock there is no group.
    const StockEntry* stock = FindStockOrDefault(&GetOpenRequest()->stock, false);
    if (stock == nullptr)
        stock = FindStockOrDefault(nullptr, true);
    if (stock == nullptr)
        return nullptr;
    // Kind 0 stands for the default: OnInitialUpdate passes 0 and gets a group of kind 3, while
    // InitRightManager passes its nonzero kind through.
    auto* manager = new CCutRMainManager(kind != 0 ? kind : 3, stock, this);
    // Pane numbers count the pairs first, so the pair count comes off to get the slot among the
    // single panes.
    singlePanes[kPaneRightGroup - kPanePairCount] = manager;
    manager->AttachHost(this, 1);
    activePane = manager;
    return manager;
}

// Both arguments are ignored. A second call returns the strip already there, so repeated calls
// never make two; null means its window could not be made.
CVelCoolTab* CViewRight::ShowTabStrip(int, CVelCoolTab*)
{
    if (CTabRight* strip = GetRightTab())
        return strip;
    auto* strip = new CTabRight;
    if (!strip->Create(this, kStripStyle, static_cast<UINT>(-1))) {
        delete strip;
        return nullptr;
    }
    strip->SetOwner(this);
    SetCoolTab(strip);
    return strip;
}

CWnd* CViewRight::MakeOwnPanel(int id)
{
    if (id != kPanelRights)
        return nullptr;
    auto* grid = new CGridRightPlacing;
    // DestroyPanel deletes the object after its window; with auto-delete left on, the grid would
    // be freed twice.
    grid->SetAutoDelete(false);
    // Made with no size; LayoutStrip gives it its place before ShowOnlyPanel shows it.
    if (!grid->Create(CRect(0, 0, 0, 0), this, static_cast<UINT>(id))) {
        delete grid;
        return nullptr;
    }
    grid->SetColumns(nullptr);
    return grid;
}

CRect CViewRight::GetPanelRect()
{
    CRect area;
    GetClientRect(&area);
    // A hidden strip takes no room, so the panels then get the whole client area.
    if (CTabRight* strip = GetRightTab(); strip != nullptr && strip->GetSafeHwnd() != NULL && strip->IsWindowVisible()) {
        CRect column;
        strip->GetWindowRect(&column);
        ScreenToClient(&column);
        if (!column.IsRectEmpty()) {
            // The side is judged by the strip's left edge. In a client 300 wide, a strip at
            // 280-300 sets the right edge to 280, and one at 0-20 sets the left edge to 20. A
            // strip over the full width moves the left edge to 300 and leaves an empty area.
            if (column.left > area.left)
                area.right = std::min(area.right, column.left);
            else
                area.left = std::max(area.left, column.right);
        }
    }
    return area;
}

void CViewRight::LayoutStrip()
{
    CTabRight* strip = GetRightTab();
    if (m_hWnd == NULL || strip == nullptr || strip->GetSafeHwnd() == NULL)
        return;
    CRect client;
    GetClientRect(&client);
    CRect column;
    // Never wider than the client, and 0 when the strip has no column to show; the strip's left
    // edge therefore cannot fall below 0.
    const int width = strip->CalcColumnRect(column) ? std::min(column.Width(), client.Width()) : 0;
    strip->MoveWindow(client.right - width, client.top, width, client.Height());
    // Read after the strip has moved, as it measures the strip's real position; read earlier, the
    // panels would be placed by the old column.
    const CRect area = GetPanelRect();
    for (auto& [id, window] : m_panels) {
        if (window->GetSafeHwnd() == NULL)
            continue;
        window->MoveWindow(area.left, area.top, area.Width(), area.Height(), TRUE);
        if (auto* rights = dynamic_cast<CGridRightPlacing*>(window))
            rights->FitColumnToWidth();
    }
}

void CViewRight::OnPanelTabsChanged()
{
    if (m_hWnd == NULL)
        return;
    // The main pane stands beside the column, as the panels do.
    RelayoutAll();
    Invalidate(TRUE);
}

void CViewRight::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    LayoutStrip();
}

// An id without a window hides all the panels, which is how a page of the pane group comes into
// view. The stock is filled in before the panel is shown.
void CViewRight::ShowOnlyPanel(int id, bool tellStock)
{
    LayoutStrip();
    for (auto& [panelId, window] : m_panels) {
        if (window->GetSafeHwnd() == NULL)
            continue;
        if (panelId != id) {
            window->ShowWindow(SW_HIDE);
            continue;
        }
        if (tellStock)
            ShowPanelStock(window, panelId);
        window->ShowWindow(SW_SHOWNORMAL);
    }
}

void CViewRight::ShowPanelStock(CWnd* window, int id)
{
    const StockEntry* stock = GetCurrentStock(0);
    if (auto* rights = dynamic_cast<CGridRightPlacing*>(window))
        rights->FillRights(stock);
    else if (g_panelCalls.showStock != nullptr)
        g_panelCalls.showStock(window, id, stock);
}

void CViewRight::SelectPanel(int id)
{
    m_currentPanel = id;
    CTabRight* strip = GetRightTab();
    if (strip != nullptr)
        if (const int index = strip->FindPanelTab(id); index >= 0)
            strip->SetCurSel(index);
    // A pane the maker makes shows the page's stock by itself on creation.
    bool made = false;
    // A small panel's window is made at its first selection, and only when there is a strip to
    // carry its tab. The view's own rights grid comes without a stock, so made stays false for it
    // and ShowOnlyPanel fills it.
    if (IsSmallPanel(id) && FindPanelWindow(id) == nullptr && strip != nullptr)
        made = CreatePanelById(id, -1) != nullptr && g_panelMaker != nullptr;
    ShowOnlyPanel(id, !made);
    if (auto* manager = dynamic_cast<CCutRMainManager*>(GetActivePane()))
        manager->SwitchBottomPage(id);
    if (m_hWnd != NULL)
        Invalidate(TRUE);
}

// For the cost id the answer is the id itself, whether or not a tab was found to select; other ids
// give -1. The panels are not switched here.
int CViewRight::AcceptBottomCommand(int id)
{
    if (id != kPanelCost)
        return -1;
    if (CTabRight* strip = GetRightTab())
        if (const int index = strip->FindPanelTab(kPanelCost); index >= 0)
            strip->SetCurSel(index);
    return kPanelCost;
}

int CViewRight::OnTabItemClick(WPARAM nIndex, const TabNotify* pNotify)
{
    if (pNotify != nullptr) {
        // Notices with these four codes end here; a null notice or another code, such as the -1
        // KeyDownDefault sends, selects the tab.
        const int32_t code = pNotify->code;
        if (code == -6 || code == -5 || code == -3 || code == -2)
            return 0;
    }
    CTabRight* strip = GetRightTab();
    if (strip == nullptr)
        return 0;
    const int id = strip->GetPanelId(static_cast<int>(nIndex));
    if (id == -1)
        return 0;
    // No window is made on this path, unlike in SelectPanel: a tab whose panel was not created
    // beforehand just hides the others.
    ShowOnlyPanel(id);
    if (auto* manager = dynamic_cast<CCutRMainManager*>(GetActivePane()))
        manager->SwitchBottomPage(id);
    m_currentPanel = id;
    if (m_hWnd != NULL)
        Invalidate(TRUE);
    return 0;
}

int CViewRight::OnTabItemRightClick(WPARAM nIndex, const TabNotify* pNotify)
{
    if (pNotify != nullptr && pNotify->code != static_cast<int32_t>(nIndex))
        OnTabItemClick(nIndex, pNotify);
    return 0;
}

// Goes by the strip's selected tab and not by m_currentPanel; null when that tab belongs to a page
// of the pane group.
CWnd* CViewRight::SelectedPanelWindow()
{
    CTabRight* strip = GetRightTab();
    CWnd* panel = strip != nullptr ? FindPanelWindow(strip->GetPanelId(strip->GetCurSel())) : nullptr;
    return panel != nullptr && panel->GetSafeHwnd() != NULL ? panel : nullptr;
}

int CViewRight::KeyDownDefault(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The parent gets plus and minus as well, and the key still goes on to change the tab below.
    if ((nChar == VK_ADD || nChar == VK_SUBTRACT) && GetParent() != nullptr)
        GetParent()->SendMessage(WM_KEYDOWN, nChar, 0);
    if (nChar >= VK_F1 && nChar <= VK_F24)
        return CViewCutPage::KeyDownDefault(nChar, nRepCnt, nFlags);
    CTabRight* strip = GetRightTab();
    if (strip == nullptr)
        return 0;
    const int count = strip->GetItemCount();
    if ((nChar == VK_ADD || nChar == VK_SUBTRACT) && count > 0) {
        // Runs round at both ends: with three tabs, plus on index 2 gives 3 and so 0, minus on
        // index 0 gives -1 and so 2.
        int index = strip->GetCurSel() + (nChar == VK_ADD ? 1 : -1);
        if (index < 0 || index >= count)
            index = nChar == VK_ADD ? 0 : count - 1;
        strip->SetCurSel(index);
        // The strip's own notice, so the selection runs as a click would.
        const TabNotify notice{-1, strip};
        SendInProcess(m_hWnd, GetRegisteredMessageId(kMsgTabChangeActive), static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(&notice));
        return 1;
    }
    if (nChar == VK_UP || nChar == VK_DOWN) {
        // Repeat count in the low word and flags in the high word, as WM_KEYDOWN carries them.
        if (CWnd* panel = SelectedPanelWindow())
            return static_cast<int>(panel->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags)));
        if (CCutBase* pane = GetActivePane())
            return pane->OnKeyDown(nChar, nRepCnt, nFlags, this);
    }
    return OwnBoxKey(nChar, nRepCnt, nFlags);
}

// Works only for a special page with an active pane and a child frame. 1 means a stock was shown
// and announced; an index or an unknown code gives 0 and leaves the page as it was.
int CViewRight::OwnBoxKey(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CCutBase* pane = GetActivePane();
    if (TestFlag(kZqFlagSpecialPage) == 0 || pane == nullptr || GetChildFrame() == nullptr)
        return 0;
    const StockEntry* stock = nullptr;
    switch (nChar) {
    case VK_RETURN: {
        const DragStockInfo& wizard = KeyboardWizardRecord();
        const CString text = KeyboardWizardText();
        // One or two characters are left to the base class: "60" goes there, while "600000" is
        // looked up as a stock here.
        if (text.GetLength() == 1 || text.GetLength() == 2)
            return CViewCutPage::KeyDownDefault(nChar, nRepCnt, nFlags);
        // The wizard's chosen key first: a code listed in two markets is the one picked.
        if (wizard.key.type != 0)
            stock = FindStock(&wizard.key, false);
        // Pinyin before name, and each search runs only while nothing has been found.
        if (stock == nullptr && !text.IsEmpty())
            stock = FindStockByCode(text, 0, kSearchPinyin | kSearchNoFallback, false);
        if (stock == nullptr && !text.IsEmpty())
            stock = FindStockByCode(text, 0, kSearchName | kSearchNoFallback, false);
        break;
    }
    case VK_ESCAPE:
        return static_cast<int16_t>(OnKeyEscape());
    case VK_PRIOR:
    case VK_NEXT:
        stock = NextPagingStock(pane->GetStockRecord(), nChar == VK_NEXT ? 1 : 0);
        break;
    default:
        return 0;
    }
    if (stock == nullptr || IsIndexStock(stock))
        return 0;
    ShowInMainPane(stock);
    SyncLinkedPages(kRightStockAnnounce, stock);
    return 1;
}

BOOL CViewRight::OnMouseWheel(UINT nFlags, short zDelta, CPoint point)
{
    CPoint client = point;
    ScreenToClient(&client);
    if (CWnd* panel = SelectedPanelWindow()) {
        CRect rect;
        panel->GetWindowRect(&rect);
        if (!rect.PtInRect(point))
            return RouteMouseWheel(nFlags | kWheelOutsideFlags, zDelta, point) != 0;
        // Whole notches only: 240 sends two VK_UP, -120 one VK_DOWN. A turn of 60 sends nothing,
        // yet counts as handled, and the rest is not carried over.
        const int steps = zDelta / kWheelStep;
        for (int i = 0; i < (steps < 0 ? -steps : steps); ++i)
            panel->SendMessage(WM_KEYDOWN, steps > 0 ? VK_UP : VK_DOWN, 0);
        return TRUE;
    }
    return RouteMouseWheel(nFlags | kWheelOutsideFlags, zDelta, point) != 0;
}

CCutRMainManager* CViewRight::FindRightManager() const
{
    if (auto* group = dynamic_cast<CCutRMainManager*>(GetRightGroup()))
        return group;
    for (POSITION pos = m_objects.GetHeadPosition(); pos != NULL;)
        if (auto* manager = dynamic_cast<CCutRMainManager*>(static_cast<CObject*>(m_objects.GetNext(pos))))
            return manager;
    return nullptr;
}

void CViewRight::RequestPanels(uint8_t sequence)
{
    if (CCutRMainManager* manager = FindRightManager())
        manager->SendPanelRequests(sequence);
}

// The answer is 0 in every case, so it does not tell whether the stock was shown. Table mode, a
// null stock and an index are passed over.
int CViewRight::ShowStock(const StockEntry* pStock, int, int, const std::vector<StockKey>*)
{
    if (IsTableMode() || pStock == nullptr || IsIndexStock(pStock))
        return 0;
    ShowInMainPane(pStock);
    return 0;
}

int CViewRight::HandleStockCommand(int nCode, const StockEntry* pStock)
{
    return CViewQuote::StockCommandOf(this, nCode, pStock);
}

void CViewRight::ShowInMainPane(const StockEntry* stock)
{
    CCutBase* pane = GetActivePane();
    if (pane == nullptr)
        return;
    // The page and the pane both take the stock before the data request, which would otherwise go
    // out for the previous one. Without an active pane not even the page's stock changes.
    SetPaneStock(0, const_cast<StockEntry*>(stock));
    pane->SetStock(const_cast<StockEntry*>(stock));
    pane->RequestData();
    if (m_hWnd != NULL)
        Invalidate(FALSE);
}

int CViewRight::ChartCommand(int command, LPARAM param)
{
    // For these ids param must be null or the address of a PageNotice; it is cast unchecked.
    if (command >= kPanelFinance && command <= kRightPageWindow35)
        return PanelRequest(command, reinterpret_cast<const PageNotice*>(param));
    // The recalculation does not use up the command: the base class still gets it afterwards.
    if (command == kPanelCost && g_costRecalc != nullptr)
        g_costRecalc();
    return CViewCutPage::ChartCommand(command, param);
}

int CViewRight::PanelRequest(int id, const PageNotice* notice)
{
    CWnd* panel = FindPanelWindow(id);
    if (panel == nullptr || panel->GetSafeHwnd() == NULL)
        return 0;
    // A null notice means hide. The panel is disabled too, so it takes no mouse or keyboard input
    // until a later notice shows it again.
    if (notice == nullptr) {
        if (panel->IsWindowVisible()) {
            panel->ShowWindow(SW_HIDE);
            panel->EnableWindow(FALSE);
        }
        return 1;
    }
    if (!panel->IsWindowVisible()) {
        panel->ShowWindow(SW_SHOWNORMAL);
        panel->EnableWindow(TRUE);
    }
    // The notice is this process's own record: it goes to the panel inside the process only.
    if (notice->action == id)
        return static_cast<int>(SendInProcess(panel->m_hWnd, ParentMessage(), static_cast<WPARAM>(id),
                                              reinterpret_cast<LPARAM>(notice)));
    // A notice does one thing: a message to the panel, a move, or a refresh, tried in that order.
    // One with an area therefore does not refresh the stock.
    if (notice->area != nullptr) {
        CRect rect(*static_cast<const RECT*>(notice->area));
        RectToDevice(rect);
        // The conversion can turn an axis over, and an unsorted rectangle would give a negative
        // width or height.
        rect.NormalizeRect();
        panel->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
        return 1;
    }
    if (auto* rights = dynamic_cast<CGridRightPlacing*>(panel))
        rights->FillRights(notice->stock);
    else if (g_panelCalls.refresh != nullptr)
        g_panelCalls.refresh(panel, notice->stock);
    return 1;
}

void CViewRight::Relayout(int left, int top, int right, int bottom, int flags)
{
    if (left == 0 && top == 0 && right == 0 && bottom == 0 && m_hWnd != NULL) {
        // The whole view: the column first, the main pane in the room beside it.
        RecalcTabLayout();
        const CRect area = GetPanelRect();
        if (!area.IsRectEmpty()) {
            left = area.left;
            top = area.top;
            right = area.right;
            bottom = area.bottom;
        }
    }
    CViewCutPage::Relayout(left, top, right, bottom, flags);
    if (CTabRight* strip = GetRightTab(); strip != nullptr && strip->GetSafeHwnd() != NULL)
        strip->Invalidate(TRUE);
}

void CViewRight::RecalcTabLayout()
{
    CViewCutPage::RecalcTabLayout();
    // Comes after the base class, so the column's place down the edge is the one that stays.
    LayoutStrip();
}

void CViewRight::GetDrawRect(CRect& rect)
{
    rect = GetPanelRect();
    AddBarsHeight(rect);
}

void CViewRight::BroadcastStockToUnits(int nKind, int* pCounter)
{
    if (CCutBase* pane = GetActivePane())
        pane->OnNotify(this, nKind, reinterpret_cast<LPARAM>(pCounter));
}

int CViewRight::FollowMasterPage(int nKind, const StockEntry* pStock, BOOL bNoShow, CWnd* pWindow)
{
    // A page that is not special answers 1 and does not follow.
    if (IsSpecialPage() == 0)
        return 1;
    return CViewCutPage::FollowMasterPage(nKind, pStock, bNoShow, pWindow);
}

ChartOpenRequest* CViewRight::GetStockRequest()
{
    auto* manager = dynamic_cast<CCutRMainManager*>(GetActivePane());
    CCutRBottom* bottom = manager != nullptr ? manager->GetRBottom() : nullptr;
    if (const StockEntry* stock = bottom != nullptr ? bottom->GetStockRecord() : nullptr) {
        ChartOpenRequest* request = GetOpenRequest();
        // Changes the page's own open request: the bottom pane's stock is written into it before
        // it is returned.
        request->stock = stock->key;
        return request;
    }
    // A right-hand owner is asked the same way, so its bottom pane's stock counts first; the test
    // against this stops a page that owns itself from recursing.
    if (auto* owner = dynamic_cast<CViewRight*>(ownerPage); owner != nullptr && owner != this)
        return owner->GetStockRequest();
    if (ownerPage != nullptr && ownerPage != this)
        return ownerPage->GetCurrentRequest();
    return GetCurrentRequest();
}

void CViewRight::SerializeTableView(CArchive& ar)
{
    CViewCutPage::SerializeTableView(ar);
    if (ar.IsStoring()) {
        // Stored as 32 bits after the base class's data; loading must read in the same order and
        // width.
        ar << static_cast<int32_t>(m_currentPanel);
        return;
    }
    int32_t id = kPanelQuote;
    ar >> id;
    SelectPanel(id);
}

int CViewRight::OpenChart(const ChartOpenRequest& request, int resolveStock, int notify, int keepPanel, int forceTrend)
{
    CViewCutPage::OpenChart(request, resolveStock, notify, keepPanel, forceTrend);
    CTabRight* strip = GetRightTab();
    if (strip == nullptr)
        return 0;
    if (keepPanel == 0) {
        // The low word is the panel id: a sub-type of 0x19C40 gives 0x9C40, which is 40000. The
        // tab is added before SelectPanel, which can select only a tab that exists.
        const int id = static_cast<int>(request.subType & 0xFFFF);
        CreatePanelById(id, -1);
        m_currentPanel = id;
        SelectPanel(id);
    }
    ClearFlag(kZqFlagHasTab, FALSE);
    // Once hidden, the strip no longer takes room in GetPanelRect.
    if (strip->GetSafeHwnd() != NULL)
        strip->ShowWindow(SW_HIDE);
    return 0;
}
