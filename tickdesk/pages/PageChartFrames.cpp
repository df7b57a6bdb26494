// The page frames as the chart commands and the page settings reach them: the chart frame's
// page, the page of a stock's frame, command pages by name, and the frame of a named page
// that must close before the page is deleted.
#include <memory>
#include "platform/classlib/WinThread.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/PageChartFrames.h"
#include "tickdesk/pages/HistoryDayPages.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/pages/PagesByName.h"
#include "tickdesk/pages/ZqDoc.h"
#include "tickdesk/pageviews/CutPageCommandTarget.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

constexpr int kChartPageType = -1;
constexpr int kSaveAndClose = 4;

CZqChildFrame* FrameOf(ChartCommandPage* pPage)
{
    auto* pTarget = dynamic_cast<CutPageCommandTarget*>(pPage);
    if (pTarget == nullptr || pTarget->GetPage() == nullptr)
        return nullptr;
    CFrameWnd* pFrame = pTarget->GetPage()->GetChildFrame();
    return pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CZqChildFrame)) ? static_cast<CZqChildFrame*>(pFrame)
                                                                              : nullptr;
}

class PageChartFrames : public ChartCommandFrames, public PageFrameDirectory {
public:
    ChartCommandPage* FindChartFramePage(ChartCommandPage&) override
    {
        CZqChildFrame* pFrame = FindPageFrame(kChartPageType, FALSE);
        if (pFrame == nullptr)
            pFrame = FindPageFrame(kChartPageType, TRUE);
        if (pFrame == nullptr || pFrame == GetActiveChildFrame())
            return nullptr;
        return PageOf(pFrame, m_found);
    }
    ChartCommandPage* ActiveFramePageOf(ChartCommandPage& from) override
    {
        CZqChildFrame* pFrame = FrameOf(&from);
        CViewCutPage* pActive = pFrame != nullptr ? pFrame->GetActiveCutPage() : nullptr;
        auto* pSelf = dynamic_cast<CutPageCommandTarget*>(&from);
        if (pActive == nullptr || !pActive->IsWindow() || (pSelf != nullptr && pSelf->GetPage() == pActive))
            return nullptr;
        m_active = std::make_unique<CutPageCommandTarget>(pActive);
        return m_active.get();
    }
    ChartCommandPage* FindPageForStock(const StockKey& stock, UINT command) override
    {
        CZqChildFrame* pFrame = FindPageFrameForStock(&stock, static_cast<int>(command), kChartPageType, FALSE);
        return pFrame != nullptr ? PageOf(pFrame, m_stock) : nullptr;
    }
    BOOL OpenPageByName(ChartCommandPage& from, LPCSTR name, const StockKey* stock) override
    {
        return ::OpenPageByName(FrameOf(&from), name, stock) != nullptr;
    }
    // A command page made on demand is the current page stored under the command's name
    // without a dialog: the page file first, then its definition.
    void SavePageFile(ChartCommandPage& from, LPCSTR name) override
    {
        CZqChildFrame* pFrame = FrameOf(&from);
        auto* pTarget = dynamic_cast<CutPageCommandTarget*>(&from);
        CViewCutPage* pPage = pTarget != nullptr ? pTarget->GetPage() : nullptr;
        CDocument* pDoc = pPage != nullptr ? pPage->GetDocument() : nullptr;
        if (pFrame == nullptr || pDoc == nullptr || !pDoc->IsKindOf(RUNTIME_CLASS(CZqDoc)) || !IsPlainPageName(name))
            return;
        PageDefinition definition;
        definition.name = name;
        definition.pageId = pFrame->m_nPageType;
        const CString path = definition.GetFilePath(".qte");
        ::CreateDirectoryA(GetFolderPath(kFolderSelfDir), NULL);  // a first page makes the pages' folder
        // Written as it stands: the rule of which pages are saved on close is not asked here.
        if (path.IsEmpty() || !pDoc->OnSaveDocument(path))
            return;
        CPageSettings().WritePageDefinition(definition, 1);
    }
    void ChooseStock(ChartCommandPage* target) override
    {
        CZqChildFrame* pFrame = target != nullptr ? FrameOf(target) : nullptr;
        if (pFrame == nullptr)
            pFrame = GetActiveChildFrame();
        if (pFrame != nullptr && pFrame->IsWindow())
            pFrame->SendMessage(WM_COMMAND, kCmdChooseStock, 0);
    }
    void ShowMessage(LPCSTR text) override
    {
        CWnd* pMain = AfxGetMainWnd();
        ::MessageBoxA(pMain != nullptr ? pMain->GetSafeHwnd() : NULL, text, "提示", MB_OK | MB_ICONWARNING);
    }

    ChartCommandPage* MainCutPageOf(ChartCommandPage& from) override
    {
        CZqChildFrame* pFrame = FrameOf(&from);
        CViewCutPage* pMain = pFrame != nullptr ? pFrame->GetMainCutPage() : nullptr;
        if (pMain == nullptr || !pMain->IsWindow())
            return nullptr;
        m_main = std::make_unique<CutPageCommandTarget>(pMain);
        return m_main.get();
    }

    const PageDefinition* GetActivePageDefinition() override
    {
        CZqChildFrame* pFrame = GetActiveChildFrame();
        return pFrame != nullptr ? &pFrame->GetPageDefinition() : nullptr;
    }
    BOOL IsPageOpen(LPCSTR pageName) override { return FindPageFrameByName(pageName) != nullptr; }
    int SaveAndClosePage(LPCSTR pageName) override
    {
        CZqChildFrame* pFrame = FindPageFrameByName(pageName);
        if (pFrame == nullptr)
            return 1;
        if (!CanCloseChildFrame())
            return 0;
        const PageDefinition definition = pFrame->GetPageDefinition();
        if (!definition.name.IsEmpty() && definition.notOverwritable == 0)
            CPageSettings().WritePageDefinition(definition, 1);
        CViewCutPage* pPage = pFrame->GetActiveCutPage();
        CDocument* pDoc = pPage != nullptr ? pPage->GetDocument() : nullptr;
        if (pDoc != nullptr && pDoc->IsKindOf(RUNTIME_CLASS(CZqDoc)))
            static_cast<CZqDoc*>(pDoc)->SavePage(&definition, kSaveAndClose);
        return 1;
    }

private:
    ChartCommandPage* PageOf(CZqChildFrame* pFrame, std::unique_ptr<CutPageCommandTarget>& slot)
    {
        CViewCutPage* pPage = pFrame->GetActiveCutPage();
        if (pPage == nullptr || !pPage->IsWindow())
            return nullptr;
        slot = std::make_unique<CutPageCommandTarget>(pPage);
        return slot.get();
    }

    std::unique_ptr<CutPageCommandTarget> m_found;
    std::unique_ptr<CutPageCommandTarget> m_active;
    std::unique_ptr<CutPageCommandTarget> m_stock;
    std::unique_ptr<CutPageCommandTarget> m_main;
};

PageChartFrames g_frames;

}  // namespace

void InstallPageChartFrames()
{
    SetChartCommandFrames(&g_frames);
    SetPageFrameDirectory(&g_frames);
    InstallHistoryDaySetter();  // the history window's minute trend
}
