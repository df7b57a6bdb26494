#include "tickdesk/pages/PageCommandServices.h"
#include <memory>
#include "platform/classlib/View.h"
#include "tickdesk/frame/FrameCommandServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/PagesByName.h"
#include "tickdesk/pages/ZqDoc.h"
#include "tickdesk/pageviews/PageDefinition.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

class PagesCommandServices : public FrameCommandServices {
public:
    void NewPage() override { SavePageFile("", nullptr); }
    CZqChildFrame* OpenPageWithDialog(LPCSTR lpszName, BOOL bActivate) override
    {
        return ::OpenPageWithDialog(lpszName, bActivate);
    }
    int RunNewPageDialog(int nMode, LPCSTR lpszTitle, PageDefinition* pDefinition) override
    {
        if (pDefinition == nullptr)
            return IDCANCEL;
        PageDefinition chosen = *pDefinition;
        const int answer = ::RunNewPageDialog(nMode, lpszTitle, pDefinition->name, &chosen);
        if (answer == IDOK)
            *pDefinition = chosen;
        return answer;
    }
    int SavePageDocument(CView* pView, const PageDefinition* pDefinition, int nMode) override
    {
        auto* pDoc = pView != nullptr ? dynamic_cast<CZqDoc*>(pView->GetDocument()) : nullptr;
        if (pDoc == nullptr)
            return -1;
        return pDoc->SavePage(pDefinition, nMode) ? 1 : 0;
    }
    void SetViewFlags(CViewCutPage* pPage, DWORD bits) override
    {
        if (pPage != nullptr)
            pPage->SetFlag(bits, TRUE);
    }
};

}  // namespace

void InstallPageCommandServices() { ReplaceFrameCommandServices(std::make_unique<PagesCommandServices>()); }
