#include "tickdesk/pageviews/ViewRight.h"
#include "chartlib/panes/CutRMainManager.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "shared/market/MarketTables.h"
#include "tickdesk/pageviews/TabItem.h"
#include "tickdesk/reports/GridRightPlacing.h"

IMPLEMENT_DYNCREATE(CViewRight, CViewCutPage)

BEGIN_MESSAGE_MAP(CViewRight, CViewCutPage)
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {
RightPanelMaker g_panelMaker = nullptr;
constexpr DWORD kStripStyle = 0x56000000;  // child, visible, clipping siblings and children
constexpr int kWheelStep = 120;
constexpr UINT kWheelOutsideFlags = 0xF000;

bool IsSmallPanel(int id) { return id == kPanelFinance || id == kPanelRights || id == kPanelValue; }

// An index: market 0x1000-0x1FFF with a second nibble and category 0 or 14.
bool IsIndexStock(const StockEntry* stock)
{
    const MarketType m = stock->key.type;
    return (m & 0xF000) == 0x1000 && (m & 0x0F00) != 0 && ((m & 0xF) == 0 || (m & 0xF) == 0xE);
}

void DestroyPanel(CWnd* window)
{
    if (window == nullptr)
        return;
    if (window->GetSafeHwnd() != NULL)
        window->DestroyWindow();
    delete window;
}
}  // namespace

void SetRightPanelMaker(RightPanelMaker maker) { g_panelMaker = maker; }

CViewRight::CViewRight() { SetPaneKind(kRightPaneKind); }

CViewRight::~CViewRight() { DeletePanels(); }

CTabRight* CViewRight::GetRightTab() const
{
    return dynamic_cast<CTabRight*>(const_cast<CViewRight*>(this)->GetCoolTab());
}

CWnd* CViewRight::FindPanelWindow(int id)
{
    const auto it = m_panels.find(id);
    return it != m_panels.end() ? it->second : nullptr;
}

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
    panels.swap(m_panels);
    for (auto& [id, window] : panels)
        DestroyPanel(window);
}

CWnd* CViewRight::CreatePanelById(int id, int position)
{
    if (id == -1)
        return nullptr;
    CWnd* made = nullptr;
    if (IsSmallPanel(id)) {
        made = FindPanelWindow(id);
        if (made == nullptr)
            made = g_panelMaker != nullptr ? g_panelMaker(this, id) : MakeOwnPanel(id);
        if (made != nullptr && AddPanelWindow(id, made) == 0)
            made = FindPanelWindow(id);
    } else if (id == 40031 || id == 40033) {
        return nullptr;
    }
    if (CTabRight* strip = GetRightTab(); strip != nullptr && !GetRightPanelCaption(id, true).IsEmpty())
        strip->AddPanelTab(id, position);
    return made;
}

int CViewRight::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CViewCutPage::OnCreate(lpcs) == -1)
        return -1;
    ShowTabStrip(16, nullptr);
    return 0;
}

void CViewRight::OnDestroy()
{
    DeletePanels();
    CViewCutPage::OnDestroy();
}

void CViewRight::OnInitialUpdate() { SetScrollSizes(MM_TEXT, CSize(0, 0)); }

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
    grid->SetAutoDelete(false);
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
    if (CTabRight* strip = GetRightTab(); strip != nullptr && strip->GetSafeHwnd() != NULL && strip->IsWindowVisible()) {
        CRect bar;
        strip->GetWindowRect(&bar);
        ScreenToClient(&bar);
        if (bar.left > area.left)
            area.right = bar.left;
        else
            area.left = bar.right;
    }
    return area;
}

void CViewRight::ShowOnlyPanel(int id)
{
    for (auto& [panelId, window] : m_panels) {
        if (window->GetSafeHwnd() == NULL)
            continue;
        if (panelId != id) {
            window->ShowWindow(SW_HIDE);
            continue;
        }
        // The panel shows the page's stock.
        if (auto* rights = dynamic_cast<CGridRightPlacing*>(window)) {
            const CRect area = GetPanelRect();
            rights->MoveWindow(area.left, area.top, area.Width(), area.Height(), FALSE);
            rights->FillRights(GetCurrentStock(0));
        }
        window->ShowWindow(SW_SHOWNORMAL);
    }
}

void CViewRight::SelectPanel(int id)
{
    m_currentPanel = id;
    CTabRight* strip = GetRightTab();
    if (strip != nullptr)
        if (const int index = strip->FindPanelTab(id); index >= 0)
            strip->SetCurSel(index);
    if (IsSmallPanel(id) && FindPanelWindow(id) == nullptr && strip != nullptr)
        CreatePanelById(id, -1);
    ShowOnlyPanel(id);
    if (auto* manager = dynamic_cast<CCutRMainManager*>(GetActivePane()))
        manager->SwitchBottomPage(id);
    if (m_hWnd != NULL)
        Invalidate(TRUE);
}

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

CWnd* CViewRight::SelectedPanelWindow()
{
    CTabRight* strip = GetRightTab();
    CWnd* panel = strip != nullptr ? FindPanelWindow(strip->GetPanelId(strip->GetCurSel())) : nullptr;
    return panel != nullptr && panel->GetSafeHwnd() != NULL ? panel : nullptr;
}

int CViewRight::KeyDownDefault(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if ((nChar == VK_ADD || nChar == VK_SUBTRACT) && GetParent() != nullptr)
        GetParent()->SendMessage(WM_KEYDOWN, nChar, 0);
    if (nChar >= VK_F1 && nChar <= VK_F24)
        return CViewCutPage::KeyDownDefault(nChar, nRepCnt, nFlags);
    CTabRight* strip = GetRightTab();
    if (strip == nullptr)
        return 0;
    const int count = strip->GetItemCount();
    if ((nChar == VK_ADD || nChar == VK_SUBTRACT) && count > 0) {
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
        if (CWnd* panel = SelectedPanelWindow())
            return static_cast<int>(panel->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags)));
        if (CCutBase* pane = GetActivePane())
            return pane->OnKeyDown(nChar, nRepCnt, nFlags, this);
    }
    return 0;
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
        const int steps = zDelta / kWheelStep;
        for (int i = 0; i < (steps < 0 ? -steps : steps); ++i)
            panel->SendMessage(WM_KEYDOWN, steps > 0 ? VK_UP : VK_DOWN, 0);
        return TRUE;
    }
    return RouteMouseWheel(nFlags | kWheelOutsideFlags, zDelta, point) != 0;
}

int CViewRight::ShowStock(const StockEntry* pStock, int, int, const std::vector<StockKey>*)
{
    if (IsTableMode() || pStock == nullptr || IsIndexStock(pStock))
        return 0;
    CCutBase* pane = GetActivePane();
    if (pane == nullptr)
        return 0;
    SetPaneStock(0, const_cast<StockEntry*>(pStock));
    pane->RequestData();
    Invalidate(FALSE);
    return 0;
}
