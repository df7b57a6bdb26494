#include "tickdesk/pages/PageTemplates.h"
#include "platform/classlib/MapWordToPtr.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/StockKey.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/ZqDocManager.h"
#include "tickdesk/pages/ZqMultiDocTemplate.h"

namespace {

CMapWordToPtr& PageTemplateMap()
{
    static CMapWordToPtr map;
    return map;
}

CZqDocManager* PageDocManager()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || pApp->m_pDocManager == nullptr ||
        !pApp->m_pDocManager->IsKindOf(RUNTIME_CLASS(CZqDocManager)))
        return nullptr;
    return static_cast<CZqDocManager*>(pApp->m_pDocManager);
}

// The content kind of the active page's page view; 0 while pane hosts report none.
int ActiveContentKind() { return 0; }

}  // namespace

void** RegisterPageTemplate(int nPageType, CDocTemplate* pTemplate)
{
    if (pTemplate == nullptr)
        return nullptr;
    if (pTemplate->IsKindOf(RUNTIME_CLASS(CZqMultiDocTemplate)))
        static_cast<CZqMultiDocTemplate*>(pTemplate)->m_nPageType = nPageType;
    void*& slot = PageTemplateMap()[static_cast<WORD>(nPageType & 0xFFFF)];
    slot = pTemplate;
    return &slot;
}

CDocTemplate* FindPageTemplate(int nPageType)
{
    void* p = nullptr;
    if (!PageTemplateMap().Lookup(static_cast<WORD>(nPageType & 0xFFFF), p))
        return nullptr;
    return static_cast<CDocTemplate*>(p);
}

void ClearPageTemplates() { PageTemplateMap().RemoveAll(); }

CZqChildFrame* FindPageFrame(int nPageType, BOOL bActivate, int nShowCmd, const void* pShowRecord, int)
{
    try {
        CZqDocManager* pManager = PageDocManager();
        if (pManager == nullptr)
            return nullptr;
        CZqChildFrame* pFrame = pManager->FindPageFrame(nPageType, bActivate, nShowCmd, pShowRecord);
        return pFrame != nullptr && pFrame->IsWindow() ? pFrame : nullptr;
    } catch (...) {
        return nullptr;
    }
}

int ChoosePageTypeForStock(const StockKey* pStock, int nCommand, int nPageType, int nActiveContentKind)
{
    if (pStock == nullptr)
        return nPageType;
    if (nCommand != 30223 && nActiveContentKind != 0 && nActiveContentKind != 96 && nActiveContentKind != 130 &&
        nActiveContentKind != 272)
        return nPageType;
    const MarketType market = static_cast<MarketType>(pStock->type & 0xFFF0);
    return market == 0x1100 || market == 0x1200 ? 30112 : nPageType;
}

CZqChildFrame* FindPageFrameForStock(const StockKey* pStock, int nCommand, int nPageType, BOOL bActivate,
                                     int nShowCmd, const void* pShowRecord, int nExtra)
{
    const int type = ChoosePageTypeForStock(pStock, nCommand, nPageType, ActiveContentKind());
    return FindPageFrame(type, bActivate, nShowCmd, pShowRecord, nExtra);
}
