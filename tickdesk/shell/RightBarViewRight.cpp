#include "tickdesk/shell/RightBarViewRight.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/ViewRight.h"
#include "tickdesk/shell/RightColumnRequests.h"

RightBarViewRight::RightBarViewRight(CWnd* pBar, UINT nID)
{
    auto* pView = new CViewRight;
    if (!pView->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pBar, nID)) {
        // A window that never came leaves no destruction behind to free the object.
        if (pView->GetSafeHwnd() == NULL)
            delete pView;
        return;
    }
    m_pView = pView;
    m_hView = pView->GetSafeHwnd();
    m_pView->OnInitialUpdate();
    m_pView->CreatePanels();
    // The bar is no view of its page frame: the frames' answers reach it through the list.
    JoinRightColumnAnswers(m_pView);
}

RightBarViewRight::~RightBarViewRight()
{
    LeaveRightColumnAnswers(m_pView);
    if (CViewRight* pView = GetView())
        pView->DestroyWindow();
    m_pView = nullptr;
}

// The view while its window lives: it deletes itself when that goes.
CViewRight* RightBarViewRight::GetView()
{
    if (m_pView == nullptr || m_hView == NULL || !::IsWindow(m_hView) ||
        CWnd::FromHandlePermanent(m_hView) != m_pView)
        return nullptr;
    return m_pView;
}

CWnd* RightBarViewRight::GetWindow() { return GetView(); }

bool RightBarViewRight::GetShownStock(StockKey& key)
{
    CViewRight* pView = GetView();
    const StockEntry* pStock = pView != nullptr ? pView->GetCurrentStock(0) : nullptr;
    if (pStock == nullptr)
        return false;
    key = pStock->key;
    return true;
}

void RightBarViewRight::OnPageShown(int nIndexFlag, int nPageKind, MarketType word)
{
    CViewRight* pView = GetView();
    CTabRight* pStrip = pView != nullptr ? pView->GetRightTab() : nullptr;
    if (pStrip == nullptr)
        return;
    pStrip->SetStock(nIndexFlag != 0 ? TRUE : FALSE, nPageKind, word);
    int id = pView->GetCurrentPanel();
    if (pStrip->FindPanelTab(id) < 0)
        id = pStrip->GetPanelId(0);
    // The panel shows the view's stock again: a new page asks for its figures anew.
    if (id != -1)
        pView->SelectPanel(id);
}

CViewCutPage* RightBarViewRight::GetPage() { return GetView(); }

void RightBarViewRight::ShowPageStock(const StockEntry* pStock)
{
    if (CViewRight* pView = GetView(); pView != nullptr && pStock != nullptr)
        pView->ShowStock(pStock, 1, 0, nullptr);
}

RightBarView* MakeRightBarViewRight(CWnd* pBar, UINT nID)
{
    if (pBar == nullptr || pBar->GetSafeHwnd() == NULL)
        return nullptr;
    return new RightBarViewRight(pBar, nID);
}

void InstallRightBarView() { SetRightBarViewMaker(&MakeRightBarViewRight); }
