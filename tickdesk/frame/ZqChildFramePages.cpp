// The page frame's side of its pages: activating one, forgetting one that goes away, the
// settings commands they send and the road of a request to the frame of another page type.
#include <algorithm>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/MainDataObject.h"
#include "platform/classlib/PtrArray.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/MainCommandServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// The frames' data object: the active stock list is the active page's, its report table's
// rows or else the stock it shows.
class FrameDataObject final : public MainDataObject {
public:
    bool GetActiveStocks(CPtrArray& out) override
    {
        CZqChildFrame* pFrame = GetActiveChildFrame();
        CViewCutPage* pPage = pFrame != nullptr ? pFrame->GetActiveCutPage() : nullptr;
        if (pPage == nullptr)
            return false;
        if (CTableBaseWnd* pTable = pPage->GetTableWnd(); pTable != nullptr && pTable->GetSafeHwnd() != NULL) {
            std::vector<const StockEntry*> rows;
            pTable->CollectStocks(rows, 0);
            for (const StockEntry* pStock : rows)
                out.Add(const_cast<StockEntry*>(pStock));
            return !rows.empty();
        }
        StockEntry* pStock = GetMainCommandServices().GetPageStock(pPage);
        if (pStock == nullptr)
            return false;
        out.Add(pStock);
        return true;
    }
};

}  // namespace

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
        m_pDataObject = std::make_unique<FrameDataObject>();
    return m_pDataObject.get();
}
