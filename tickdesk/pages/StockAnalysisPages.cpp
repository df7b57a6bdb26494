#include "tickdesk/pages/StockAnalysisPages.h"
#include <memory>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketType.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/pages/PagesByName.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/ViewBlockPage.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {
constexpr int kChartPageType = -1;            // the technical-analysis page
constexpr UINT kMinuteChartCommand = 30223;   // "分时走势图"
constexpr char kMinuteChartPage[] = "分时走势图";
constexpr WPARAM kDragBlockStock = 0x1005;
constexpr uint32_t kChartFirstStyle = 0x2;    // display style bit 1: charts open where the stock shows

CZqChildFrame* AsFrame(CWnd* wnd)
{
    return wnd != nullptr && wnd->IsKindOf(RUNTIME_CLASS(CZqChildFrame)) ? static_cast<CZqChildFrame*>(wnd) : nullptr;
}

// The frame's active page shows the stock with the table's stocks to step through.
int ShowInFrame(CZqChildFrame* frame, const StockEntry* stock, CZqGridTable* table)
{
    CViewCutPage* page = frame != nullptr ? frame->GetActiveCutPage() : nullptr;
    if (page == nullptr)
        return 0;
    std::vector<StockKey> keys;
    if (table != nullptr) {
        std::vector<const StockEntry*> list;
        table->CollectStocks(list);
        for (const StockEntry* entry : list)
            keys.push_back(entry->key);
    }
    // The page shows the stock (with its data asked for) and steps through the table's stocks.
    page->ShowStock(stock, 1, 0, keys.empty() ? nullptr : &keys);
    frame->ActivateFramePage(page);
    return 1;
}

bool HasPageDefinition(LPCSTR name)
{
    const CPageSettings settings;
    PageDefinition definition;
    return settings.ReadPageDefinition(name, definition) == 1;
}
}  // namespace

CWnd* StockAnalysisPages::FindPageFrame(int pageType, BOOL activate)
{
    return ::FindPageFrame(pageType, activate);
}

CWnd* StockAnalysisPages::GetFrameActiveView(CWnd* frame)
{
    CZqChildFrame* childFrame = AsFrame(frame);
    return childFrame != nullptr ? childFrame->GetFrameActiveView() : nullptr;
}

const StockEntry* StockAnalysisPages::GetPageStock(CWnd* page)
{
    if (page == nullptr || !page->IsKindOf(RUNTIME_CLASS(CViewCutPage)))
        return nullptr;
    const StockKey* key = static_cast<CViewCutPage*>(page)->GetLastShownStock();
    return key != nullptr ? FindStock(key, false) : nullptr;
}

int StockAnalysisPages::OpenStockAnalysisPage(const StockEntry* stock, CZqGridTable* table, CWnd* ownerPage,
                                              int flags)
{
    if (stock == nullptr)
        return 0;
    const bool fromF5 = flags == kDoubleClickFromF5;
    if ((stock->key.type & 0xFFF0) == 0x1400 && !fromF5) {
        if (CZqChildFrame* active = GetActiveChildFrame()) {
            DragStockInfo drag;
            drag.SetCode(&stock->key);
            SendInProcess(active->m_hWnd, GetRegisteredMessageId(kMsgCompileDragData), kDragBlockStock,
                          reinterpret_cast<LPARAM>(&drag));
        }
    }
    const bool chartFirst = (GetPublicData()->m_displayFlags[0] & kChartFirstStyle) != 0;
    if (ownerPage != nullptr && !fromF5 && chartFirst) {
        // A table inside a host page: the page shows the minute chart itself.
        ownerPage->SendMessage(WM_COMMAND, kMinuteChartCommand, 0);
        return 1;
    }
    if (chartFirst)
        return ShowInFrame(FindPageFrameForStock(&stock->key, 0, kChartPageType, TRUE), stock, table);
    CZqChildFrame* frame = nullptr;
    if (!IsIndexMarketType(stock->key.type) && HasPageDefinition(kMinuteChartPage))
        frame = OpenPageByName(GetActiveChildFrame(), kMinuteChartPage, &stock->key);
    if (frame == nullptr)
        frame = ::FindPageFrame(kChartPageType, TRUE);
    return ShowInFrame(frame, stock, table);
}

int StockAnalysisPages::NotifyBlockPage(CWnd* ownerPage, const StockEntry* stock, int flag)
{
    auto* page = dynamic_cast<CViewBlockPage*>(ownerPage);
    if (page == nullptr)
        return 0;
    page->ShowStockInBlockPages(stock, flag);
    return 1;
}

void InstallStockAnalysisPages()
{
    ReplaceGridPageServices(std::make_unique<StockAnalysisPages>());
}
