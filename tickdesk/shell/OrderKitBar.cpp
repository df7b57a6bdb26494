#include "tickdesk/shell/OrderKitBar.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/WinThread.h"
#include "tickdesk/info/DlgToolBarInfoXiaDan.h"
#include "tickdesk/frame/WatchRequests.h"
#include "tickdesk/shell/DockBars.h"
#include "tickdesk/shell/MainFrame.h"

IMPLEMENT_DYNAMIC(COrderKitBar, CDlgToolBarBase)

BEGIN_MESSAGE_MAP(COrderKitBar, CDlgToolBarBase)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

constexpr UINT kOrderBarWindowId = 0xE910;

CDlgToolBarBase* MakeOrderKitBar(UINT nBarId, DWORD dwStyle, CWnd* pFrame, CObject*)
{
    auto* bar = new COrderKitBar;
    const CSize client = bar->GetFrameClientSize(pFrame);
    if (client.cy > 0)
        bar->m_nHeight = bar->m_nSavedHeight = client.cy * 3 / 8;
    if (!bar->Create(pFrame, kDockBarTemplate, dwStyle, static_cast<UINT>(-1))) {
        delete bar;
        return nullptr;
    }
    (void)nBarId;
    return bar;
}

}  // namespace

COrderKitBar::COrderKitBar()
{
    const CSize size = COrderKitBar::GetDefaultSize();
    m_nWidth = m_nSavedWidth = size.cx;
    m_nHeight = m_nSavedHeight = size.cy;
}

COrderKitBar::~COrderKitBar() { DestroyContent(); }

CSize COrderKitBar::GetDefaultSize() { return CSize(200, 254); }

int COrderKitBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CDialogBarBase::OnCreate(lpcs) == -1)
        return -1;
    auto* bar = new CDlgToolBarInfoXiaDan;
    if (!bar->CreateBar(this, CRect(0, 0, 0, 0), kOrderBarWindowId)) {
        delete bar;
        return -1;
    }
    m_pOrderBar = bar;
    LayoutContent();
    return 0;
}

void COrderKitBar::LayoutContent()
{
    if (m_hWnd == NULL || m_pOrderBar == nullptr || m_pOrderBar->m_hWnd == NULL)
        return;
    CRect rc;
    GetClientRect(&rc);
    const CRect inside = GetEdgeRect(rc, 0, kEdgeContent);
    m_pOrderBar->MoveWindow(&inside);
}

void COrderKitBar::DestroyContent()
{
    if (m_pOrderBar == nullptr)
        return;
    if (m_pOrderBar->m_hWnd != NULL)
        m_pOrderBar->DestroyWindow();
    delete m_pOrderBar;
    m_pOrderBar = nullptr;
}

std::vector<StockEntry*> GetOrderBarStocks(CMapWordToPtr* pBarMap)
{
    auto* bar = dynamic_cast<COrderKitBar*>(pBarMap != nullptr ? LookupControlBar(pBarMap, kBarOrderKit) : nullptr);
    CDlgToolBarInfoXiaDan* order = bar != nullptr ? bar->GetOrderBar() : nullptr;
    if (order == nullptr || !::IsWindow(bar->GetSafeHwnd()) || !bar->IsWindowVisible() ||
        !::IsWindow(order->GetSafeHwnd()))
        return {};
    std::vector<StockEntry*> stocks = order->GetListA();
    stocks.insert(stocks.end(), order->GetListB().begin(), order->GetListB().end());
    return stocks;
}

void InstallOrderBarServices()
{
    SetDockBarMaker(kBarOrderKit, MakeOrderKitBar);
    // The push registrations watch what the main frame's order bar shows.
    SetOrderBarStockSource([] {
        auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        return frame != nullptr ? GetOrderBarStocks(&frame->GetBarMap()) : std::vector<StockEntry*>{};
    });
}

CDlgToolBarInfoXiaDan* OpenOrderBar(CMapWordToPtr* pBarMap, CWnd* pFrame)
{
    auto* bar = dynamic_cast<COrderKitBar*>(GetOrCreateDockBar(pBarMap, pFrame, pFrame, kBarOrderKit));
    if (bar == nullptr)
        return nullptr;
    if (!bar->IsBarOpen())
        bar->ShowBar(5);
    bar->ShowWindow(SW_SHOW);
    if (auto* frame = dynamic_cast<CFrameWnd*>(pFrame))
        frame->RecalcLayout(TRUE);
    return bar->GetOrderBar();
}
