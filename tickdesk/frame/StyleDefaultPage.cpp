#include "tickdesk/frame/StyleDefaultPage.h"
#include "shared/market/SeamRegistry.h"
#include "shared/market/PageStyleSettings.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockKeyEntry.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace {

std::unique_ptr<StyleDefaultPageServices>& Services()
{
    static std::unique_ptr<StyleDefaultPageServices> services = std::make_unique<StyleDefaultPageServices>();
    return services;
}

// The frame-drawing state of a page style's switch.
constexpr int kStyleSwitchDrawingState = 5;

}  // namespace

bool StyleDefaultPageServices::ReadPageStyle(PageStyleRecord& record)
{
    PageStyleInfo style;
    style.defaultStock = record.defaultStock;
    if (ReadCurrentPageStyle(style) == 0)
        return false;
    record.styleName = style.name;
    record.colorTemplate = style.colorTemplate;
    record.hotKeyTemplate = style.hotKeyTemplate;
    record.defaultPage = style.defaultPage;
    record.defaultStock = style.defaultStock;
    return true;
}

StyleDefaultPageServices& GetStyleDefaultPageServices() { return *Services(); }

ZQ_SEAM(StyleDefaultPageServices);
std::unique_ptr<StyleDefaultPageServices> ReplaceStyleDefaultPageServices(std::unique_ptr<StyleDefaultPageServices> services)
{
    ZQ_SEAM_SET(StyleDefaultPageServices, services);
    std::unique_ptr<StyleDefaultPageServices> previous = std::move(Services());
    Services() = services ? std::move(services) : std::make_unique<StyleDefaultPageServices>();
    return previous;
}

CZqChildFrame* CZqChildFrame::OpenStyleDefaultPage()
{
    const StockEntry* pCurrent = nullptr;
    if (CZqBaseView* pView = GetFrameActiveView())
        if (const StockEntry* pShown = pView->GetCurrentStock(0))
            pCurrent = FindStockOrDefaultEntry(&pShown->key);
    StyleDefaultPageServices& services = GetStyleDefaultPageServices();
    services.SetFrameDrawingState(kStyleSwitchDrawingState);
    services.CloseOtherFrames(this);
    CZqChildFrame* pShownFrame = nullptr;
    PageStyleRecord style;
    if (services.ReadPageStyle(style)) {
        const StockKey* pStock = pCurrent != nullptr ? &pCurrent->key : &style.defaultStock;
        const CString page = ResolvePageForStock(style.defaultPage, pStock);
        pShownFrame = services.OpenPageByName(page, pStock);
        if (pShownFrame != nullptr)
            services.CloseOtherFrames(pShownFrame);
    }
    services.ApplyHotKeyTemplate(CString());
    return pShownFrame;
}
