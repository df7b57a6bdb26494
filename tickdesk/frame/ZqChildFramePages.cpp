// The page frame's side of its pages: activating one, forgetting one that goes away, the
// settings commands they send and the road of a request to the frame of another page type.
#include <algorithm>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/MainDataObject.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/ViewCutPage.h"

void CZqChildFrame::ActivateFramePage(CViewCutPage* pPage)
{
    if (pPage == nullptr || !pPage->IsWindow() || !::IsChild(m_hWnd, pPage->GetSafeHwnd()))
        return;
    if (GetActiveView() != pPage)
        SetActiveView(pPage, FALSE);
}

void CZqChildFrame::ForgetFramePage(CViewCutPage* pPage)
{
    if (pPage == nullptr)
        return;
    m_pageList.erase(std::remove(m_pageList.begin(), m_pageList.end(), pPage), m_pageList.end());
    if (m_pMainCutPage == pPage)
        m_pMainCutPage = nullptr;
    if (m_pFallbackView == pPage)
        m_pFallbackView = nullptr;
    if (m_pFocusView == pPage) {
        m_pFocusView = nullptr;
        m_hFocusView = NULL;
    }
    if (GetActiveView() == pPage)
        SetActiveViewQuiet(nullptr);
}

void CZqChildFrame::ReplaceMainFramePage(CViewCutPage* pPage)
{
    if (pPage == nullptr)
        return;
    m_pMainCutPage = pPage;
    if (std::find(m_pageList.begin(), m_pageList.end(), pPage) == m_pageList.end())
        m_pageList.push_back(pPage);
}

void CZqChildFrame::RunSettingsCommand(int nCommand) { SendMessage(WM_COMMAND, static_cast<WPARAM>(nCommand), 0); }

MainDataObject* CZqChildFrame::GetFrameDataObject()
{
    if (!m_pDataObject)
        m_pDataObject = std::make_unique<MainDataObject>();
    return m_pDataObject.get();
}
