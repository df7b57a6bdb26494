/*
 * Writes a flag into a stock's ex-rights records and tells a page's chart panes that their data
 * changed. SetExRightRecordsInUse and ReapplyExRights reach the panes through NotifyPagePanes,
 * with different codes, and then repaint the page if it has a window.
 */
#include "tickdesk/pageviews/ExRightRecordsInUse.h"
#include <algorithm>
#include <vector>
#include "chartlib/objects/CutBase.h"
#include "platform/classlib/RegisteredMessage.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

UINT CompileUpdateMessage()
{
    static const UINT id = AfxRegisterWindowMessage("Compile Update Data");
    return id;
}

void RepaintPage(CViewCutPage* pPage)
{
    if (pPage->GetSafeHwnd() != NULL)
        pPage->Invalidate(FALSE);
}

}  // namespace

void NotifyPagePanes(CViewCutPage* pPage, int code, LPARAM param)
{
    if (pPage == nullptr)
        return;
    std::vector<CCutBase*> panes;
    // The active pane may also be one of the K-line panes, so duplicates are dropped, and the list
    // is complete before the first pane reacts.
    for (CCutBase* pane : {pPage->GetActivePane(), pPage->OwnPane(kPaneKLine), pPage->SharedPane(kPaneKLine)}) {
        if (pane != nullptr && std::find(panes.begin(), panes.end(), pane) == panes.end())
            panes.push_back(pane);
    }
    for (CCutBase* pane : panes)
        pane->OnNotify(pPage, code, param);
}

void ReapplyExRights(CViewCutPage* pPage)
{
    if (pPage == nullptr)
        return;
    NotifyPagePanes(pPage, static_cast<int>(CompileUpdateMessage()), 0);
    RepaintPage(pPage);
}

int SetExRightRecordsInUse(CViewCutPage* pPage, const StockEntry* pStock, uint8_t flag)
{
    if (pPage == nullptr)
        return 3;
    int result = 0;
    ExRightList* list = pStock != nullptr ? FindExRightList(&pStock->key) : nullptr;
    if (pStock == nullptr) {
        result = -1;
    } else if (list == nullptr || list->empty()) {
        result = -2;
    } else {
        for (ExRightItem& item : *list)
            item.kind = flag;
        // The flags are set before this call, so the panes can read the new ones. The code is one
        // below the message id ReapplyExRights uses, and the parameter is the list's address
        // instead of 0.
        NotifyPagePanes(pPage, static_cast<int>(CompileUpdateMessage()) - 1, reinterpret_cast<LPARAM>(list));
    }
    RepaintPage(pPage);
    return result;
}
