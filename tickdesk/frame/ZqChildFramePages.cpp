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

// The panels' commands of the frame's service (the codes the quote panels send).
constexpr int kOrderCommand = 3344;
constexpr int kStockTitleCommand = 30068;
constexpr int kMultiStockPageCommand = 30066;

// The frames' data object: the active stock list is the active page's, its report table's
// rows or else the stock it shows.
class FrameDataObject final : public MainDataObject {
public:
    explicit FrameDataObject(CZqChildFrame* pFrame) : m_pFrame(pFrame) {}

    // The panels' commands go to the frame's service commands: a quote table's order (3344),
    // the stock title's buttons (30068) and an index trend's multi-stock page (30066). Other
    // codes are no panel's and stay here.
    int OnAppCommand(int code, void* parameter) override
    {
        if (code != kOrderCommand && code != kStockTitleCommand && code != kMultiStockPageCommand)
            return 0;
        if (m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == NULL)
            return 0;
        return m_pFrame->OnDataServiceCommand(code, parameter);
    }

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

private:
    CZqChildFrame* m_pFrame;  // the frame owns this object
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
        m_pDataObject = std::make_unique<FrameDataObject>(this);
    return m_pDataObject.get();
}
