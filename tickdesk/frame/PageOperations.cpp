#include "tickdesk/frame/PageOperations.h"
#include "tickdesk/pageviews/MultiChartOpen.h"
#include "tickdesk/pageviews/ViewCutPage.h"

void PageOperations::CollectRequests(CViewCutPage* pPage, uint8_t sequence, std::vector<void*>& owners,
                                     std::vector<uint8_t*>& packets, std::vector<int>& lengths)
{
    if (pPage == nullptr || !pPage->IsWindow())
        return;
    pPage->CollectRequests(sequence, owners, packets, lengths);
    pPage->CollectChildRequests(sequence, owners, packets, lengths);
}

void PageOperations::CollectSideRequests(CViewCutPage*, uint8_t, std::vector<void*>&, std::vector<uint8_t*>&,
                                         std::vector<int>&)
{
}

bool PageOperations::GetOpenRequest(CViewCutPage* pPage, ChartOpenRequest* pOut)
{
    if (pPage == nullptr || pOut == nullptr)
        return false;
    *pOut = *pPage->GetOpenRequest();
    return true;
}

void PageOperations::SetOpenRequest(CViewCutPage* pPage, const ChartOpenRequest& request)
{
    if (pPage != nullptr)
        pPage->SetOpenRequest(request);
}
void PageOperations::FocusNotice(CViewCutPage* pPage, int nCode)
{
    if (pPage != nullptr && pPage->IsWindow())
        pPage->OnFocusChanged(nCode);
}
void PageOperations::MultiChartCommand(CViewCutPage* pPage, int, int nCommand)
{
    if (pPage != nullptr && pPage->IsWindow())
        OpenMultiChartPage(pPage, nCommand);
}
void PageOperations::ShowFundamentals(CViewCutPage*, int) {}
void PageOperations::ChangeSecurity(CViewCutPage*, StockEntry*) {}
void PageOperations::RefreshPage(CViewCutPage* pPage, int, const StockKey*, int) { RefreshPaneHost(pPage); }

void PageOperations::RefreshPaneHost(CViewCutPage* pPage)
{
    if (pPage != nullptr && pPage->IsWindow())
        pPage->Refresh();
}

void* PageOperations::GetAttachedObject(CViewCutPage*) { return nullptr; }
CWnd* PageOperations::GetHelpTarget(CViewCutPage*) { return nullptr; }

namespace {

std::unique_ptr<PageOperations>& Current()
{
    static std::unique_ptr<PageOperations> operations = std::make_unique<PageOperations>();
    return operations;
}

}  // namespace

PageOperations& GetPageOperations() { return *Current(); }

std::unique_ptr<PageOperations> ReplacePageOperations(std::unique_ptr<PageOperations> operations)
{
    if (!operations)
        operations = std::make_unique<PageOperations>();
    Current().swap(operations);
    return operations;
}
