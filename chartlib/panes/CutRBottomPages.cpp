// Pages, modes, the stock, and the mouse, key and command entries of the bottom pane.
#include <algorithm>
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutRBottom.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/quotepanels/DrawRFundFlow.h"
#include "chartlib/quotepanels/DrawRHKBrokerQueue.h"
#include "chartlib/quotepanels/DrawRPriceVolume.h"
#include "chartlib/quotepanels/DrawRStockTitle.h"
#include "chartlib/quotepanels/DrawRTickDetail.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/MajorIndex.h"
#include "shared/market/StockEntry.h"

namespace {
constexpr int kCommandChineseNames = 30198;
constexpr int kCommandEnglishNames = 30199;
constexpr int kCommandBrokerCodes = 30200;
constexpr uint32_t kHostStyleNoMode = 0x2000000;
// The display settings' cursor of the right-hand title band.
constexpr int kTitleCursorSlot = 16;

// A window that shows a stock dialog of the right-hand tool bar; the shell sets it.
HWND s_stockDialog = NULL;

bool SameRecord(const StockEntry& a, const StockEntry& b)
{
    // The 52 stored bytes: key, name, pinyin, previous close and average volume.
    return a.key == b.key && std::memcmp(a.name, b.name, sizeof(a.name)) == 0 &&
           std::memcmp(a.pinyin, b.pinyin, sizeof(a.pinyin)) == 0 && a.previousClose == b.previousClose &&
           a.averageVolume == b.averageVolume;
}
}  // namespace

void SetRightStockDialog(HWND dialog) { s_stockDialog = dialog; }

void CCutRBottom::AfterPageSwitch()
{
    NotifyHost(page, kHtmlShowEnable, nullptr);
    if (auto* active = dynamic_cast<CCutBase*>(activePageObject)) {
        active->DetachFromHost(nullptr, 1);
        active->AttachHost(host, 1);
    } else if (activePageObject != nullptr && host != nullptr) {
        host->Unregister(activePageObject);
        host->Register(activePageObject);
    }
    Relayout();
}

int CCutRBottom::SelectPage(int id)
{
    if (id == page)
        return 0;
    page = id;
    activePageObject = nullptr;
    switch (id) {
    case 40001: case 40010: GetDetailTable(); break;
    case 40002: GetPriceTable(); break;
    case 40003: GetTrendPane(); break;
    case 40004: activePageObject = GetIndexTrendPane(); break;
    case 40007:
        if (htmlWindow == NULL)
            NotifyHost(kRightPageHtml, kHtmlCreate, nullptr);
        break;
    case 40008: activePageObject = GetCostPane(); break;
    case 40013: GetHKBidAskTable(); break;
    case 40014: GetHKBuyCodeTable(); break;
    case 40015: GetHKSellCodeTable(); break;
    case 40016: GetHKBuyNameTable(); break;
    case 40017: GetHKSellNameTable(); break;
    case 40018: GetHKRelatedTable(); break;
    case 40019: GetHKStaticTable(); break;
    case 40020: GetHKValueTable(); break;
    case 40022: GetHKStaticTableB(); break;
    case 40023: GetHKValueTableB(); break;
    case 40024: GetRangeTable(); break;
    case 40025: GetFuturesDetailTable(); break;
    case 40026: FindFuturesMain(stock->key.type); break;
    case 40027: GetForexTable(); break;
    case 40028: GetFuturesStatTable(); break;
    case 40041: activePageObject = GetDealerCostPane(); break;
    case 40044:
        secondTable = GetDetailTableB(0);
        detailModeB = 2;
        break;
    case 40045: GetFundFlowFigure(); break;
    case 40046: activePageObject = GetUnlockCostPane(); break;
    case 40047: GetPositionGauge(); break;
    default: break;
    }
    switch (id) {
    case 40000: case 40001: case 40002: case 40003: case 40004: case 40010: case 40013: case 40014: case 40015:
    case 40016: case 40017: case 40019: case 40020: case 40022: case 40023: case 40024: case 40025: case 40031:
    case 40033: case 40034: case 40044:
        SendPageRequests();
        break;
    default: break;
    }
    AfterPageSwitch();
    return 0;
}

void CCutRBottom::SetMode(int value)
{
    if (host != nullptr && (host->IsEmbeddedView() != 0 || host->TestFlag(kHostStyleNoMode) != 0))
        return;
    mode = value;
    if (page == -1) {
        switch (value) {
        case 3: case 15: page = kRightPageTicks; break;
        case 4: page = kRightPageTrend; break;
        case 18: page = kRightPageTenLevel; break;
        case 19: page = kRightPageTenLevelB; break;
        default: break;
        }
    }
    if (TestStyle(kRightQuotesOnly) != 0)
        return;
    if (value == 3 || value == 15 || value == 17 || value == 4) {
        if (HWND window = host != nullptr ? host->GetWindowHandle() : NULL)
            ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(kRightPageTicks, 0), 0);
    }
    if ((value == 3 || value == 15 || value == 17) && page != kRightPageTicks)
        SelectPage(kRightPageTicks);
}

void CCutRBottom::PutStockToTables(StockEntry* record)
{
    if (auto* table = dynamic_cast<CDrawRTable*>(mainTable))
        table->SetStocks(record, 1, host);
    if (secondTable != nullptr)
        secondTable->SetStocks(record, 1, host);
    if (priceTable != nullptr)
        priceTable->SetStock(record, 1, host);
    if (trendPane != nullptr)
        trendPane->SetStock(record);
    if (fundFlowFigure != nullptr)
        fundFlowFigure->SetStock(static_cast<const StockEntry*>(record));
    const MarketType group = MarketGroupOf(record->key.type);
    if (group == kGroupHongKong) {
        CDrawRTable* tables[] = {hkStaticTable,  hkRelatedTable, hkBuyNameTable, hkSellNameTable,
                                 hkBuyCodeTable, hkSellCodeTable, hkBidAskTable, hkQuoteTable,
                                 hkQuoteTableB,  hkStaticTableB, hkValueTableB, hkValueTable};
        for (CDrawRTable* table : tables)
            if (table != nullptr)
                table->SetStocks(record, 1, host);
    }
    if (group == kGroupFutures || group == kGroupOuter) {
        if (rangeTable != nullptr)
            rangeTable->SetStocks(record, 1, host);
        if (futuresStatTable != nullptr)
            futuresStatTable->SetStocks(record, 1, host);
    }
    if (priceTable != nullptr)
        priceTable->ClearLevels();
}

int CCutRBottom::SetStock(StockEntry* record)
{
    if (record == nullptr)
        return 0;
    CPublicData* data = GetPublicData();
    data->m_researchStockCode = record->key.GetCode();
    data->m_researchStockName = record->GetName();
    data->m_researchStockMarket = record->key.type;
    if (s_stockDialog != NULL && ::IsWindow(s_stockDialog))
        ::InvalidateRect(s_stockDialog, nullptr, TRUE);
    CCutBase* current = host != nullptr ? host->GetActivePane() : nullptr;
    const bool currentQuotesOnly = current != nullptr && current->TestStyle(kRightQuotesOnly) != 0;
    if (stock != nullptr && SameRecord(*stock, *record) && !currentQuotesOnly)
        return 0;
    SetStockRecord(record);
    Relayout();
    if (page == kRightPageIndex && indexTrendPane != nullptr) {
        const int kind = (record->key.type & 0xFFF0) == 0x1100 ? 17 : 26;
        if (StockEntry* index = FindIndexByKind(kind))
            indexTrendPane->SetStock(index);
    }
    PutStockToTables(stock);
    NotifyHost(page, kHtmlShowEnable, nullptr);
    if ((Standalone() || page == kRightPageTitle) && titleTable != nullptr)
        titleTable->SetStocks(stock, 1, host);
    return 0;
}

int CCutRBottom::AttachHost(CZqView* pHost, int withSelf)
{
    if (CCutBase::AttachHost(pHost, withSelf) == 0)
        return 0;
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        auto* child = static_cast<CZqBase*>(children.GetAt(i));
        child->SetHost(pHost);
        pHost->Register(child);
    }
    return 1;
}

CZqBase* CCutRBottom::DetachFromHost(CZqBase* obj, int withSelf)
{
    if (host != nullptr && obj == nullptr)
        for (INT_PTR i = 0; i < children.GetSize(); ++i)
            host->Unregister(static_cast<CZqBase*>(children.GetAt(i)));
    return CCutBase::DetachFromHost(obj, withSelf);
}

// --- mouse and keys

int CCutRBottom::OnMouseWheel(UINT flags, short delta, int x, int y)
{
    CZqBase* target = nullptr;
    switch (page) {
    case 40001: case 40010: case 40025: target = secondTable; break;
    case 40002: target = priceTable; break;
    case 40008: target = costPane; break;
    case 40020: target = hkValueTable; break;
    case 40023: target = hkValueTableB; break;
    case 40024: target = rangeTable; break;
    case 40041: target = dealerCostPane; break;
    default: break;
    }
    return target != nullptr ? target->OnMouseWheel(flags, delta, x, y) : 0;
}

CZqBase* CCutRBottom::BrokerTableOf(int id) const
{
    switch (id) {
    case 40014: return hkBuyCodeTable;
    case 40015: return hkSellCodeTable;
    case 40016: return hkBuyNameTable;
    case 40017: return hkSellNameTable;
    default: return nullptr;
    }
}

int CCutRBottom::OnLButtonDown(UINT flags, int x, int y, int extra)
{
    if (titleTable != nullptr && titleTable->IsVisible() != 0 && titleTable->OnClick(page, x, y) != 0)
        return 1;
    if (page >= 40012 && page <= 40019)
        if (CZqBase* table = PageTableOf(page))
            if (table->OnLButtonDown(static_cast<UINT>(page), x, y, extra) != 0)
                return 1;
    if (mainTable != nullptr && mainTable->OnLButtonDown(flags, x, y, extra) != 0)
        return 1;
    if (secondTable != nullptr && secondTable->OnLButtonDown(flags, x, y, extra) != 0)
        return 1;
    return 0;
}

int CCutRBottom::OnLButtonUp(UINT, int x, int y, int extra)
{
    if (CZqBase* table = BrokerTableOf(page))
        return table->OnLButtonUp(static_cast<UINT>(page), x, y, extra);
    return 0;
}

int CCutRBottom::OnMouseMove(UINT flags, int x, int y, int extra)
{
    if (mainTable != nullptr && mainTable->OnMouseMove(flags, x, y, extra) != 0)
        return 1;
    return secondTable != nullptr && secondTable->OnMouseMove(flags, x, y, extra) != 0 ? 1 : 0;
}

int CCutRBottom::OnRButtonUp(UINT flags, int x, int y, int a, int b)
{
    return mainTable != nullptr && mainTable->OnRButtonUp(flags, x, y, a, b) != 0 ? 1 : 0;
}

int CCutRBottom::HoverTest(UINT, int x, int y)
{
    if (titleTable == nullptr)
        return 0;
    CRect band(titleTable->bounds);
    band.left -= 10;
    if (!band.PtInRect(CPoint(x, y)))
        return 0;
    if (HCURSOR cursor = GetPublicData()->m_cursors[kTitleCursorSlot])
        ::SetCursor(cursor);
    return 1;
}

int CCutRBottom::FlipMaximised(int id)
{
    if (host != nullptr && host->TestPageFlags(kRightQuotesOnly) != 0)
        return 0;
    maximisedPages.SetPageMaximised(id, !maximisedPages.IsPageMaximised(id, nullptr));
    Relayout();
    return 0;
}

int CCutRBottom::OnLButtonDblClk(UINT flags, int x, int y, int extra)
{
    if (mainTable != nullptr && mainTable->IsVisible() != 0 && CRect(mainTable->bounds).PtInRect(CPoint(x, y))) {
        if (mainTable == stockInfoTable || mainTable == bondInfoTable || mainTable == fundInfoTable)
            return 1;
        if (mainTable->OnLButtonDblClk(flags, x, y, extra) != 0)
            return 1;
    }
    const bool detailPage = page == 40001 || page == 40010 || page == 40025;
    if (detailPage && secondTable != nullptr && secondTable->OnLButtonDblClk(flags, x, y, extra) != 0)
        return 1;
    if (detailPage || page == 40002 || page == 40004 || (page >= 40030 && page <= 40035) ||
        (page == 40003 && (host == nullptr || host->IsDisplayMode2() == 0)))
        return FlipMaximised(page);
    return 0;
}

int CCutRBottom::OnKeyMessage(UINT a, UINT b, UINT c)
{
    CZqDrawObj* target = nullptr;
    switch (page) {
    case 40001: case 40010: case 40025: target = secondTable; break;
    case 40002: target = GetPriceTable(); break;
    case 40003: target = GetTrendPane(); break;
    case 40004: target = GetIndexTrendPane(); break;
    default: break;
    }
    return target != nullptr ? target->OnKeyDown(a, b, c, host) : 0;
}

// --- commands

void CCutRBottom::SwitchTo(int id, bool)
{
    page = id;
    SendPageRequests();
    AfterPageSwitch();
}

int CCutRBottom::OnCommand(UINT command, LPARAM)
{
    if (command == kCommandChineseNames || command == kCommandEnglishNames) {
        brokerNameLanguage = command == kCommandChineseNames ? 1 : 2;
        if (page == kRightPageBuyCodes || page == kRightPageSellCodes) {
            const bool buy = page == kRightPageBuyCodes;
            CDrawRHKBrokerQueue* names = buy ? GetHKBuyNameTable() : GetHKSellNameTable();
            CDrawRHKBrokerQueue* codes = buy ? hkBuyCodeTable : hkSellCodeTable;
            if (names != nullptr && codes != nullptr)
                names->CopyFrom(codes);
            SwitchTo(buy ? kRightPageBuyNames : kRightPageSellNames, true);
        }
        return 1;
    }
    if (command == kCommandBrokerCodes) {
        if (page == kRightPageBuyNames || page == kRightPageSellNames) {
            const bool buy = page == kRightPageBuyNames;
            CDrawRHKBrokerQueue* codes = buy ? GetHKBuyCodeTable() : GetHKSellCodeTable();
            CDrawRHKBrokerQueue* names = buy ? hkBuyNameTable : hkSellNameTable;
            if (names != nullptr && codes != nullptr)
                codes->CopyFrom(names);
            SwitchTo(buy ? kRightPageBuyCodes : kRightPageSellCodes, true);
        }
        return 1;
    }
    return 0;
}
