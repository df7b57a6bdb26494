#include "tickdesk/shell/OrderKitBar.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/Rect.h"
#include "tickdesk/info/DlgToolBarInfoXiaDan.h"
#include "tickdesk/shell/DockBars.h"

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

void InstallOrderBarServices() { SetDockBarMaker(kBarOrderKit, MakeOrderKitBar); }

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
