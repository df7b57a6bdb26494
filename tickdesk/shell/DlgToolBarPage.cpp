/*
 * Hosts a page-tab strip that is made on first request and not together with the bar's window.
 * GetTabStrip creates and places it, LayoutContent refits it, and DestroyContent takes it down and
 * clears the pointer.
 */
#include "tickdesk/shell/DlgToolBarPage.h"
#include "tickdesk/pageviews/VelCoolTab.h"

IMPLEMENT_DYNAMIC(CDlgToolBarPage, CDlgToolBarBase)

BEGIN_MESSAGE_MAP(CDlgToolBarPage, CDlgToolBarBase)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
constexpr uint32_t kPageStripStyle = 0x80000;
}

CDlgToolBarPage::CDlgToolBarPage()
{
    m_nWidth = m_nSavedWidth = 20;
    m_nHeight = m_nSavedHeight = 20;
}

CDlgToolBarPage::~CDlgToolBarPage() { DestroyContent(); }

BOOL CDlgToolBarPage::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }

CVelCoolTab* CDlgToolBarPage::GetTabStrip()
{
    // Without a bar window nothing is made and null is returned, so a later call can still
    // succeed.
    if (m_pTabStrip == nullptr && m_hWnd != NULL) {
        m_pTabStrip = CVelCoolTab::CreateVelCoolTab(this, kPageStripStyle);
        LayoutContent();
    }
    return m_pTabStrip;
}

void CDlgToolBarPage::LayoutContent()
{
    if (m_hWnd == NULL || m_pTabStrip == nullptr || m_pTabStrip->m_hWnd == NULL)
        return;
    CRect rc;
    GetClientRect(&rc);
    CRect content = GetEdgeRect(rc, 0, kEdgeContent);
    // The strip gets 5 pixels more height than the content: 3 to 17 becomes 1 to 20.
    content.top -= 2;
    content.bottom += 3;
    m_pTabStrip->MoveWindow(&content);
}

void CDlgToolBarPage::DestroyContent()
{
    if (m_pTabStrip == nullptr)
        return;
    CVelCoolTab* pStrip = m_pTabStrip;
    // Cleared before the window goes, so a layout during the destruction finds no strip.
    m_pTabStrip = nullptr;
    if (pStrip->m_hWnd != NULL)
        pStrip->DestroyWindow();
    delete pStrip;
}
