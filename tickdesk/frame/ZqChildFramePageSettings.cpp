// What the main frame hands to the active page frame: the page-settings lock, the caption,
// logging in and connecting again, the page queries.
#include "shared/market/CommDataManager.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/ViewCutPage.h"

void CZqChildFrame::TogglePageSettingsMode()
{
    const bool wasOpen = m_pageDefinition.settingsOpen != 0;
    m_pageDefinition.settingsOpen = wasOpen ? 0 : 1;
    m_pageDefinition.settingsEditable = m_pageDefinition.settingsEditable != 0 ? 0 : 1;
    ShowFrameMessage(wasOpen ? "关闭页面设置！" : "打开页面设置！");
}

void CZqChildFrame::ShowFrameMessage(LPCSTR lpszText) { ::MessageBoxA(m_hWnd, lpszText, "", MB_OK); }

void CZqChildFrame::Relogin() { ConnectToServers(); }

void CZqChildFrame::ReconnectAll()
{
    // Every link is dropped; the channels' reconnect timers bring them back.
    GetCommDataManager().Reconnect(kAllChannels);
}

void CZqChildFrame::QueryActivePage(WPARAM, LPARAM, LRESULT* pOut, WPARAM, LPARAM, WPARAM, LPARAM)
{
    // No page content answers these queries yet.
    if (pOut != nullptr)
        *pOut = 0;
}

void CZqChildFrame::PassToPageSink(WPARAM a, LPARAM b, WPARAM c, LPARAM d)
{
    if (CViewCutPage* pPage = GetActiveCutPage(); pPage != nullptr && pPage->IsWindow())
        pPage->ForwardToPane(a, b, c, d);
}

int CZqChildFrame::LoadPageDefinitionForKind(PageDefinition& definition) const
{
    const CString name = GetSystemPageName(m_nPageType);
    const CPageSettings settings;
    settings.ReadPageDefinition(name, definition);
    definition.name = name;
    definition.pageId = m_nPageType;
    return 1;
}
