#include "tickdesk/info/EmbeddedHtmlView.h"
#include "tickdesk/info/ZqHtmlView.h"
#include "tickdesk/pageviews/PageChartRequests.h"
#include "tickdesk/pageviews/TableBaseWnd.h"

CWnd* MakeEmbeddedHtmlView(CWnd* pParent, UINT nId, LPCSTR lpszPage)
{
    if (pParent == nullptr || pParent->GetSafeHwnd() == NULL)
        return nullptr;
    auto* view = new CZqHtmlView;  // deletes itself with its window
    if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, nId))
        return nullptr;
    // Owned: it opens its own page and leaves the home address of the browser pages alone.
    view->m_pOwner = pParent;
    view->m_strStartUrl = lpszPage != nullptr ? lpszPage : "";
    view->OnInitialUpdate();
    return view;
}

void InstallEmbeddedHtmlViews()
{
    SetTableHtmlViewMaker(MakeEmbeddedHtmlView);
    SetSmallHtmlViewMaker(MakeEmbeddedHtmlView);
}
