#include "tickdesk/info/EmbeddedHtmlView.h"
#include "tickdesk/info/ZqHtmlView.h"
#include "tickdesk/pageviews/PageChartRequests.h"
#include "tickdesk/pageviews/TableBaseWnd.h"

namespace {

// The report window deletes its HTML view itself after destroying it.
class CTableHtmlView : public CZqHtmlView {
protected:
    void PostNcDestroy() override {}
};

CWnd* MakeView(CZqHtmlView* view, CWnd* pParent, UINT nId, LPCSTR lpszPage)
{
    if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, nId))
        return nullptr;
    // Owned: it opens its own page and leaves the home address of the browser pages alone.
    view->m_pOwner = pParent;
    view->m_strStartUrl = lpszPage != nullptr ? lpszPage : "";
    view->OnInitialUpdate();
    return view;
}

CWnd* MakeTableHtmlView(CWnd* pParent, UINT nId, LPCSTR lpszPage)
{
    if (pParent == nullptr || pParent->GetSafeHwnd() == NULL)
        return nullptr;
    auto* view = new CTableHtmlView;
    CWnd* made = MakeView(view, pParent, nId, lpszPage);
    if (made == nullptr)
        delete view;
    return made;
}

}  // namespace

CWnd* MakeEmbeddedHtmlView(CWnd* pParent, UINT nId, LPCSTR lpszPage)
{
    if (pParent == nullptr || pParent->GetSafeHwnd() == NULL)
        return nullptr;
    return MakeView(new CZqHtmlView, pParent, nId, lpszPage);  // the view deletes itself with its window
}

void InstallEmbeddedHtmlViews()
{
    SetTableHtmlViewMaker(MakeTableHtmlView);
    SetSmallHtmlViewMaker(MakeEmbeddedHtmlView);
}
