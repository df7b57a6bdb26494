#include "tickdesk/frame/FrameReplayPage.h"
#include <algorithm>
#include "chartlib/objects/CutBase.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/tools/ReplayDlg.h"

int FrameReplayPage::GetChartKind() { return GetFrameDragServices().GetChartKind(m_pPage); }

std::vector<CZqBase*> FrameReplayPage::GetChartObjects()
{
    std::vector<CZqBase*> objects;
    CCutBase* pPane = m_pPage != nullptr ? m_pPage->GetActivePane() : nullptr;
    if (pPane == nullptr)
        return objects;
    for (const CPtrArray* list : {&pPane->children, &pPane->figures}) {
        for (INT_PTR i = 0; i < list->GetSize(); ++i) {
            auto* object = static_cast<CZqBase*>(list->GetAt(i));
            if (object != nullptr && std::find(objects.begin(), objects.end(), object) == objects.end())
                objects.push_back(object);
        }
    }
    return objects;
}

bool RunReplayDialog(CWnd* pParent, CViewCutPage* pPage)
{
    FrameReplayPage page(pPage);
    const int kind = page.GetChartKind();
    if (pPage == nullptr || kind < 3 || kind > 9)
        return false;
    CReplayDlg dialog(&page, pParent);
    dialog.DoModal();
    return true;
}
