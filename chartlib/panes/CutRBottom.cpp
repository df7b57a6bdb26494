/*
 * Makes, caches, registers and frees the objects shown in the right-hand bottom pane, and answers
 * questions about whichever page is current. A getter builds its object on first need, hands it to
 * Adopt and keeps the pointer in a field, so the fields are mere shortcuts into ownObjects, the
 * list that deletion works from. Page, mode, host and the stock decide which getters may create; a
 * getter can therefore return null, and callers must allow for it. Layout picks among these
 * objects, while updates, drawing and release walk ownObjects. ReleaseData empties the list and
 * clears the shortcuts together, since either one alone would leave dangling pointers.
 */
#include "chartlib/panes/CutRBottom.h"
#include <algorithm>
#include "chartlib/objects/PositionGauge.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/RightPaneFactory.h"
#include "chartlib/quotepanels/DrawRFiveLevelQuote.h"
#include "chartlib/quotepanels/DrawRForexInfo.h"
#include "chartlib/quotepanels/DrawRFundFlow.h"
#include "chartlib/quotepanels/DrawRFuturesInfo.h"
#include "chartlib/quotepanels/DrawRFuturesPosition.h"
#include "chartlib/quotepanels/DrawRHKBrokerQueue.h"
#include "chartlib/quotepanels/DrawRHKBuySell.h"
#include "chartlib/quotepanels/DrawRHKRelated.h"
#include "chartlib/quotepanels/DrawRHKStaticData.h"
#include "chartlib/quotepanels/DrawRHKStaticList.h"
#include "chartlib/quotepanels/DrawRHKStockInfo.h"
#include "chartlib/quotepanels/DrawRHKTextQuote.h"
#include "chartlib/quotepanels/DrawRIndexInfo.h"
#include "chartlib/quotepanels/DrawRIndexQuote.h"
#include "chartlib/quotepanels/DrawRPriceStats.h"
#include "chartlib/quotepanels/DrawRPriceVolume.h"
#include "chartlib/quotepanels/DrawRStockBSTen.h"
#include "chartlib/quotepanels/DrawRStockInfo.h"
#include "chartlib/quotepanels/DrawRStockTitle.h"
#include "chartlib/quotepanels/DrawRTickDetail.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Archive.h"
#include "shared/market/MajorIndex.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"

IMPLEMENT_DYNCREATE(CCutRBottom, CCutBase)

namespace {
// The added style repeats the bit given to the constructor and adds 0x4000000: 0x4000 becomes
// 0x4004000 here, and 0x84000 becomes 0x4084000 for the index pane.
constexpr uint32_t kTrendKindStyle = 0x4000;
constexpr uint32_t kTrendAddedStyle = 0x4004000;
constexpr uint32_t kIndexTrendKindStyle = 0x84000;
constexpr uint32_t kIndexTrendAddedStyle = 0x4084000;
constexpr uint32_t kPriceTableStyle = 0x2000;

bool InList(int id, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The setup every table shares: the host, its rows (with the kind's argument), the stock.
template <typename T, typename... RowArgs>
T* SetUp(T* table, CZqView* host, const StockEntry* stock, RowArgs... rowArgs)
{
    // Host first, then rows, then stock, so that the rows already exist when the stock arrives.
    // Deduced argument types pass through unchanged, which is why callers spell out int16_t{0}
    // instead of a plain 0.
    table->SetHost(host);
    table->BuildRows(host, rowArgs...);
    table->SetStocks(stock, 1, host);
    return table;
}
}  // namespace

CCutRBottom::CCutRBottom()
{
    // The getters read stock->key without a null test, so even a pane without a security needs an
    // empty record.
    stock = new StockEntry;
}

// Only the host and the record are set here; no table is made. Page stays -1, and Layout does
// nothing until a page has been chosen.
CCutRBottom::CCutRBottom(const RECT& rect, const StockEntry* stockRecord, CZqView* pHost) : CCutBase(rect)
{
    host = pHost;
    if (stockRecord == nullptr) {
        WriteErrorLog("DrawBaseLib", "CutRBottom", 263, "出错了");
        stock = new StockEntry;
    } else {
        SetStockRecord(stockRecord);
    }
    SetName("[个股-右小图基本信息]");
}

// After ReleaseData this finds ownObjects empty and deletes nothing twice. The children list still
// holds bare pointers to the deleted objects, so it is emptied before the base destructor runs.
CCutRBottom::~CCutRBottom()
{
    // A pane deleted without ReleaseData still frees what it made.
    ReleaseOwnObjects();
    children.RemoveAll();
}

// Frees the owned objects last made first; the host keeps no registration of an object that
// goes, nor of a trend pane's children, which the page view would otherwise paint after them.
void CCutRBottom::ReleaseOwnObjects()
{
    for (auto it = ownObjects.rbegin(); it != ownObjects.rend(); ++it) {
        CZqBase* object = *it;
        if (host != nullptr) {
            // Only panes have children of their own. Those children were registered with the host
            // by AdoptTrendPane and are not in ownObjects, so they must be unregistered here,
            // while the pane that lists them still exists.
            if (auto* pane = dynamic_cast<CCutBase*>(object)) {
                pane->DetachFromHost(nullptr, 1);
                for (INT_PTR i = 0; i < pane->children.GetSize(); ++i)
                    host->Unregister(static_cast<CZqBase*>(pane->children.GetAt(i)));
            }
            host->Unregister(object);
        }
        // The object is released and deleted only after the host has dropped it, so the host never
        // holds a registration for freed memory.
        object->ReleaseData();
        delete object;
    }
    // linkedObjects points at panes deleted by the loop above, so both lists are cleared together.
    ownObjects.clear();
    linkedObjects.clear();
}

void CCutRBottom::Serialize(CArchive&) {}

// Takes the pane back to its state before any object was made. Each cached pointer must be nulled,
// because a getter returns a non-null field without checking that its object still exists. A new
// object field needs a line here too.
void CCutRBottom::ReleaseData()
{
    ReleaseOwnObjects();
    children.RemoveAll();
    titleTable = nullptr;
    stockInfoTable = bondInfoTable = fundInfoTable = futuresTable = indexFuturesTable = nullptr;
    tenLevelTable = tenLevelTableB = metalsTable = indexQuoteTable = indexInfoTable = nullptr;
    mainTable = nullptr;
    detailTable = detailTableB = futuresDetailTable = outerDetailTable = secondTable = nullptr;
    priceTable = nullptr;
    trendPane = indexTrendPane = nullptr;
    costPane = dealerCostPane = unlockCostPane = nullptr;
    hkStaticTable = hkRelatedTable = hkBidAskTable = hkQuoteTable = hkQuoteTableB = nullptr;
    hkBuyNameTable = hkSellNameTable = hkBuyCodeTable = hkSellCodeTable = nullptr;
    hkStaticTableB = hkValueTableB = hkInfoTable = hkValueTable = nullptr;
    rangeTable = forexTable = futuresStatTable = nullptr;
    fundFlowFigure = nullptr;
    positionGauge = nullptr;
    activePageObject = nullptr;
    // Sent before htmlWindow is cleared, because NotifyHost copies that handle into the notice and
    // the host needs it to know which window is meant.
    if (host != nullptr)
        NotifyHost(kRightPageHtml, kHtmlDestroy, nullptr);
    htmlWindow = NULL;
    CCutBase::ReleaseData();
}

// The whole chain of tests is the condition of the ?: operator. Kinds 0, 2 to 11, 22, 23 and 26
// give 1000; kinds 1 and 12, for example, give 1.
int CCutRBottom::GetPriceScaleFactor(int kind)
{
    return kind == 0 || (kind >= 2 && kind <= 11) || kind == 22 || kind == 23 || kind == 26 ? 1000 : 1;
}

// A pane without a host counts as standalone, so Guarded never refuses anything for it.
bool CCutRBottom::Embedded() const { return host != nullptr && host->IsEmbeddedView() != 0; }

// True when an embedded pane may not create an object on the current page. The list names the
// pages that allow creation. The getters test it only while their field is null, so a table made
// earlier is still returned on other pages.
bool CCutRBottom::Guarded(std::initializer_list<int> pages) const
{
    return Embedded() && !InList(page, pages);
}

// Takes ownership of a new object and returns it, so a getter can store the result directly. Pass
// an object once only: a second entry in ownObjects would be deleted twice. Null passes straight
// through, which lets the cost panes hand over a failed creation.
template <typename T>
T* CCutRBottom::Adopt(T* object)
{
    if (object == nullptr)
        return nullptr;
    object->SetOwner(this);
    children.Add(object);
    object->SetHost(host);
    ownObjects.push_back(object);
    // Without a host nothing is registered, and Draw then paints the object itself.
    if (host != nullptr)
        host->Register(object);
    object->SetVisible(true, nullptr);
    return object;
}

// The trend panes' figures are children and answer takers of this pane too.
void CCutRBottom::AdoptTrendPane(CCutStockTrend* pane)
{
    // The pane goes into ownObjects, but its children go only into this pane's children list;
    // ReleaseOwnObjects therefore never deletes them one by one. The loop covers the children that
    // exist at this moment, so the pane must be fully constructed before the call.
    Adopt(pane);
    linkedObjects.push_back(pane);
    for (INT_PTR i = 0; i < pane->children.GetSize(); ++i) {
        auto* child = static_cast<CZqBase*>(pane->children.GetAt(i));
        children.Add(child);
        if (host != nullptr)
            host->Register(child);
    }
}

CDrawRStockTitle* CCutRBottom::GetTitleTable()
{
    if (titleTable != nullptr)
        return titleTable;
    return titleTable = Adopt(SetUp(new CDrawRStockTitle(this), host, stock));
}

CDrawRTable* CCutRBottom::GetStockInfoTable()
{
    // Embedded in another view, the table is created only while one of these five pages is
    // current; a standalone pane creates it on any page.
    if (stockInfoTable == nullptr && !Guarded({40000, 40012, 40021, 40026, 40027}))
        stockInfoTable = Adopt(SetUp(new CDrawRStockInfo(this, kStockInfoStock), host, stock));
    return stockInfoTable;
}

CDrawRTable* CCutRBottom::GetBondInfoTable()
{
    if (bondInfoTable == nullptr && !Guarded({40000}))
        bondInfoTable = Adopt(SetUp(new CDrawRStockInfo(this, kStockInfoBond), host, stock));
    return bondInfoTable;
}

CDrawRTable* CCutRBottom::GetFundInfoTable()
{
    if (fundInfoTable == nullptr && !Guarded({40000}))
        fundInfoTable = Adopt(SetUp(new CDrawRStockInfo(this, kStockInfoFund), host, stock));
    return fundInfoTable;
}

CDrawRTable* CCutRBottom::GetFuturesTable()
{
    if (futuresTable != nullptr || Guarded({40000, 40026}))
        return futuresTable;
    // Set up without a stock: no depth rows.
    return futuresTable = Adopt(SetUp(new CDrawRFuturesInfo(RECT{}), host, stock, nullptr));
}

CDrawRTable* CCutRBottom::GetIndexFuturesTable()
{
    if (indexFuturesTable != nullptr || Guarded({40000, 40026}))
        return indexFuturesTable;
    // Differs from GetFuturesTable only in the last row argument: the stock is passed instead of
    // null, which gives this table its depth rows.
    return indexFuturesTable = Adopt(SetUp(new CDrawRFuturesInfo(RECT{}), host, stock, stock));
}

CDrawRTable* CCutRBottom::GetTenLevelTable()
{
    if (tenLevelTable == nullptr)
        tenLevelTable = Adopt(SetUp(new CDrawRStockBSTen(RECT{}, 0), host, stock));
    return tenLevelTable;
}

CDrawRTable* CCutRBottom::GetTenLevelTableB()
{
    if (tenLevelTableB == nullptr)
        tenLevelTableB = Adopt(SetUp(new CDrawRStockBSTen(RECT{}, 1), host, stock));
    return tenLevelTableB;
}

CDrawRTable* CCutRBottom::GetMetalsTable()
{
    if (metalsTable != nullptr)
        return metalsTable;
    return metalsTable = Adopt(SetUp(new CDrawRFiveLevelQuote(RECT{}), host, stock, stock));
}

CDrawRTable* CCutRBottom::GetIndexQuoteTable()
{
    if (indexQuoteTable != nullptr)
        return indexQuoteTable;
    return indexQuoteTable = Adopt(SetUp(new CDrawRIndexQuote(RECT{}), host, stock, stock));
}

CDrawRTable* CCutRBottom::GetIndexInfoTable()
{
    if (indexInfoTable != nullptr || Guarded({40000}))
        return indexInfoTable;
    return indexInfoTable = Adopt(SetUp(new CDrawRIndexInfo(this), host, stock));
}

// Shared construction of the tick lists. The variant selects the list kind and is set before the
// stock. The caller stores the result, as several fields hold tables made here.
CDrawRTickDetail* CCutRBottom::MakeDetail(int variant)
{
    auto* table = new CDrawRTickDetail(this);
    table->SetHost(host);
    table->SetListKind(host, variant);
    table->SetStocks(stock, 1, host);
    table->SetName("[个股-右小图明]");
    return Adopt(table);
}

CDrawRTickDetail* CCutRBottom::GetDetailTable()
{
    if (detailTable != nullptr || Guarded({40010, 40025}))
        return detailTable;
    // The group is checked only at creation. Once the table exists it is returned for a stock of
    // any group, while a first call for another group gives null and makes nothing.
    const MarketType group = MarketGroupOf(stock->key.type);
    if (group != kGroupShSz && group != kGroupHongKong && group != kGroupOuter && group != kGroupQuotes7)
        return nullptr;
    return detailTable = MakeDetail(0);
}

// One table serves all variants: a later call with another variant switches the kind of the
// existing list. Whoever calls last decides what it shows, so a caller must pass the variant it
// needs each time.
CDrawRTickDetail* CCutRBottom::GetDetailTableB(int variant)
{
    if (detailTableB == nullptr)
        detailTableB = MakeDetail(variant);
    else
        detailTableB->SetListKind(host, variant);
    return detailTableB;
}

CDrawRTickDetail* CCutRBottom::GetFuturesDetailTable()
{
    // Exactly 0x5100 gives variant 3; 0x5101 or any other word gives 2. The variant is worked out
    // on each call and applied to an existing table as well, since the stock may have changed
    // since it was made.
    const int variant = stock->key.type == 0x5100 ? 3 : 2;
    if (futuresDetailTable == nullptr) {
        if (Guarded({40025}))
            return nullptr;
        return futuresDetailTable = MakeDetail(variant);
    }
    futuresDetailTable->SetListKind(host, variant);
    return futuresDetailTable;
}

CDrawRTickDetail* CCutRBottom::GetOuterDetailTable()
{
    if (outerDetailTable == nullptr && !Guarded({40010}))
        outerDetailTable = MakeDetail(4);
    return outerDetailTable;
}

CDrawRPriceVolume* CCutRBottom::GetPriceTable()
{
    if (priceTable != nullptr)
        return priceTable;
    // This chart has no rows to build and takes its stock through SetStock, so it bypasses SetUp.
    // Its style is added before Adopt makes it known to the host.
    auto* chart = new CDrawRPriceVolume(RECT{}, 60, 30, 30, 40);
    chart->AddStyle(kPriceTableStyle);
    chart->SetHost(host);
    chart->SetStock(stock, 1, host);
    chart->SetName("[个股-右小图价]");
    return priceTable = Adopt(chart);
}

CCutStockTrend* CCutRBottom::GetTrendPane()
{
    if (trendPane != nullptr)
        return trendPane;
    auto* pane = new CCutStockTrend(this, RECT{}, host, kTrendKindStyle, stock);
    pane->AddStyle(kTrendAddedStyle);
    pane->SetName("[商品-右小图势]");
    // Name and styles are in place before the pane and its figures are registered with the host;
    // the field is filled last, once adoption is complete.
    AdoptTrendPane(pane);
    return trendPane = pane;
}

namespace {
// The market's leading index: Shanghai's for Shanghai words, else Shenzhen's.
StockEntry* LeadingIndexOf(const StockEntry* stock)
{
    // Masking with 0xFFF0 drops the category digit: 0x1101 becomes 0x1100 and picks kind 17, while
    // 0x1201 becomes 0x1200 and picks 26. A null stock also picks 26.
    const int kind = stock != nullptr && (stock->key.type & 0xFFF0) == 0x1100 ? 17 : 26;
    return FindIndexByKind(kind);
}
}  // namespace

CCutStockTrend* CCutRBottom::GetIndexTrendPane()
{
    if (indexTrendPane != nullptr)
        return indexTrendPane;
    StockEntry* index = LeadingIndexOf(stock);
    // If the index is not found, the pane is made with the pane's own stock, so it never starts
    // without a record. The index is looked up only when the pane is created.
    auto* pane = new CCutStockTrend(this, RECT{}, host, kIndexTrendKindStyle, index != nullptr ? index : stock);
    pane->AddStyle(kIndexTrendAddedStyle);
    pane->SetName("[个股-右小图指]");
    AdoptTrendPane(pane);
    return indexTrendPane = pane;
}

// The three cost getters differ in the kind (0, 1 or 2) and the page id given to MakeCostPane. If
// that returns null the field stays null, and the next call tries again.
CZqDrawObj* CCutRBottom::GetCostPane()
{
    if (costPane == nullptr)
        costPane = Adopt(MakeCostPane(0, kRightPageCost, host));
    return costPane;
}

CZqDrawObj* CCutRBottom::GetDealerCostPane()
{
    if (dealerCostPane == nullptr)
        dealerCostPane = Adopt(MakeCostPane(1, kRightPageDealerCost, host));
    return dealerCostPane;
}

CZqDrawObj* CCutRBottom::GetUnlockCostPane()
{
    if (unlockCostPane == nullptr)
        unlockCostPane = Adopt(MakeCostPane(2, kRightPageUnlockCost, host));
    return unlockCostPane;
}

CDrawRTable* CCutRBottom::GetHKStaticTable()
{
    if (hkStaticTable == nullptr)
        hkStaticTable = Adopt(SetUp(new CDrawRHKStaticData(RECT{}, 1), host, stock));
    return hkStaticTable;
}

CDrawRTable* CCutRBottom::GetHKStaticTableB()
{
    if (hkStaticTableB == nullptr)
        hkStaticTableB = Adopt(SetUp(new CDrawRHKStaticData(RECT{}, 0), host, stock));
    return hkStaticTableB;
}

CDrawRTable* CCutRBottom::GetHKRelatedTable()
{
    if (hkRelatedTable != nullptr)
        return hkRelatedTable;
    return hkRelatedTable = Adopt(SetUp(new CDrawRHKRelated(RECT{}), host, stock, 3));
}

// The four queue tables combine two choices: the constructor argument is 1 for buy and 0 for sell,
// and the row argument is 0 for codes and 1 for names.
CDrawRHKBrokerQueue* CCutRBottom::GetHKBuyCodeTable()
{
    if (hkBuyCodeTable == nullptr)
        hkBuyCodeTable = Adopt(SetUp(new CDrawRHKBrokerQueue(RECT{}, 1), host, stock, int16_t{0}));
    return hkBuyCodeTable;
}

CDrawRHKBrokerQueue* CCutRBottom::GetHKSellCodeTable()
{
    if (hkSellCodeTable == nullptr)
        hkSellCodeTable = Adopt(SetUp(new CDrawRHKBrokerQueue(RECT{}, 0), host, stock, int16_t{0}));
    return hkSellCodeTable;
}

CDrawRHKBrokerQueue* CCutRBottom::GetHKBuyNameTable()
{
    if (hkBuyNameTable == nullptr)
        hkBuyNameTable = Adopt(SetUp(new CDrawRHKBrokerQueue(RECT{}, 1), host, stock, int16_t{1}));
    return hkBuyNameTable;
}

CDrawRHKBrokerQueue* CCutRBottom::GetHKSellNameTable()
{
    if (hkSellNameTable == nullptr)
        hkSellNameTable = Adopt(SetUp(new CDrawRHKBrokerQueue(RECT{}, 0), host, stock, int16_t{1}));
    return hkSellNameTable;
}

CDrawRTable* CCutRBottom::GetHKBidAskTable()
{
    if (hkBidAskTable == nullptr)
        hkBidAskTable = Adopt(SetUp(new CDrawRHKBuySell(RECT{}), host, stock));
    return hkBidAskTable;
}

CDrawRTable* CCutRBottom::GetHKQuoteTable()
{
    // Created only while its own page is current. Elsewhere the result is null until that page has
    // been visited, and the main table chosen from it is then null as well.
    if (hkQuoteTable == nullptr && page == kRightPageHKQuote)
        hkQuoteTable = Adopt(SetUp(new CDrawRHKTextQuote(RECT{}, 1), host, stock));
    return hkQuoteTable;
}

CDrawRTable* CCutRBottom::GetHKQuoteTableB()
{
    if (hkQuoteTableB == nullptr && page == kRightPageHKQuoteB)
        hkQuoteTableB = Adopt(SetUp(new CDrawRHKTextQuote(RECT{}, 0), host, stock));
    return hkQuoteTableB;
}

CDrawRTable* CCutRBottom::GetHKValueTable()
{
    if (hkValueTable == nullptr)
        hkValueTable = Adopt(SetUp(new CDrawRHKStaticList(RECT{}), host, stock, 1));
    return hkValueTable;
}

CDrawRTable* CCutRBottom::GetHKValueTableB()
{
    if (hkValueTableB == nullptr)
        hkValueTableB = Adopt(SetUp(new CDrawRHKStaticList(RECT{}), host, stock, 0));
    return hkValueTableB;
}

CDrawRTable* CCutRBottom::GetHKInfoTable()
{
    if (hkInfoTable != nullptr)
        return hkInfoTable;
    // The first two tests are the ones with which ChooseQuoteTables prefers the Hong Kong quote
    // tables. Under them this table is created only for the trend page; an existing one was
    // already returned above.
    if (GetPublicData()->TestStyleFlags(0x84) != 0 && host != nullptr && host->TestFlag(kRightHostStyleBit2) != 0 &&
        page != kRightPageTrend)
        return nullptr;
    return hkInfoTable = Adopt(SetUp(new CDrawRHKStockInfo(RECT{}), host, stock));
}

CDrawRTable* CCutRBottom::GetRangeTable()
{
    if (rangeTable == nullptr)
        rangeTable = Adopt(SetUp(new CDrawRPriceStats(RECT{}), host, stock));
    return rangeTable;
}

CDrawRTable* CCutRBottom::GetForexTable()
{
    if (forexTable != nullptr || Guarded({40027}))
        return forexTable;
    return forexTable = Adopt(SetUp(new CDrawRForexInfo(this), host, stock, int16_t{0}));
}

CDrawRTable* CCutRBottom::GetFuturesStatTable()
{
    if (futuresStatTable == nullptr)
        futuresStatTable = Adopt(SetUp(new CDrawRFuturesPosition(RECT{}), host, stock));
    return futuresStatTable;
}

CDrawRFundFlow* CCutRBottom::GetFundFlowFigure()
{
    if (fundFlowFigure != nullptr)
        return fundFlowFigure;
    auto* figure = new CDrawRFundFlow(RECT{});
    figure->SetHost(host);
    figure->SetStock(stock);
    return fundFlowFigure = Adopt(figure);
}

CPositionGauge* CCutRBottom::GetPositionGauge()
{
    // The gauge is constructed without host or stock; Adopt supplies the host.
    if (positionGauge == nullptr)
        positionGauge = Adopt(new CPositionGauge(CRect(), 0));
    return positionGauge;
}

int CCutRBottom::OnUpdate(void* pNewData, CZqView* pView)
{
    // By index: an object may not add or drop objects while it takes an answer, but a copy
    // of the list would reach one that was released.
    for (size_t i = ownObjects.size(); i-- > 0;) {
        // The list may shrink during an answer. With five objects, if number 4 cuts the list to
        // two, indexes 3 and 2 are skipped and the loop goes on at 1. Objects added meanwhile get
        // no answer this time.
        if (i >= ownObjects.size())
            continue;
        ownObjects[i]->OnUpdate(pNewData, pView);
    }
    return 0;
}

void CCutRBottom::Draw(CDC* pDC, const CRect& clip)
{
    if (pDC == nullptr)
        return;
    // The page view paints what its host registered (every object made with a host); this
    // pane paints only the rest, so nothing is drawn twice.
    for (CZqBase* object : ownObjects) {
        // Owned objects that are not drawable are skipped. The rest are painted in creation order,
        // so a later object covers an earlier one where they overlap.
        auto* drawn = dynamic_cast<CZqDrawObj*>(object);
        if (drawn == nullptr || drawn->IsVisible() == 0 || (host != nullptr && host->IsRegistered(drawn)))
            continue;
        CRect overlap;
        // The intersection serves only as a test; the object receives the full clip rectangle.
        if (overlap.IntersectRect(&drawn->bounds, &clip))
            drawn->Draw(pDC, clip);
    }
}

CString CCutRBottom::GetName() const { return CString("[个股-右小图基本信息]"); }

CString CCutRBottom::GetNameAt(POINT point) const
{
    const bool maximisedPage = maximisedPages.IsPageMaximised(page, host);
    // The main table is tested first and by position. It is left out where the page covers it: on
    // a maximised page and on the cost page.
    if (mainTable != nullptr && mainTable->IsVisible() != 0 && !maximisedPage && page != kRightPageCost &&
        CRect(mainTable->bounds).PtInRect(point))
        return mainTable->GetName();
    CZqBase* object = nullptr;
    // From here the point no longer matters: the current page's object gives the name wherever the
    // point lies. A page not listed, or one whose object was not made, falls back to the pane's
    // own name.
    switch (page) {
    case 40001: case 40025: object = secondTable; break;
    case 40002: object = priceTable; break;
    case 40003: object = trendPane; break;
    case 40004: object = indexTrendPane; break;
    case 40008: object = costPane; break;
    case 40041: object = dealerCostPane; break;
    default: break;
    }
    if (object != nullptr)
        return object->GetName();
    return GetName();
}

void* CCutRBottom::GetPageObject(int id)
{
    // The cast to CZqBase* comes before the conversion to void*, so the caller must cast back to
    // CZqBase* and to no other type. Asking may create the index pane.
    if (page == kRightPageIndex && id == kRightPageIndex)
        return static_cast<CZqBase*>(GetIndexTrendPane());
    if (page == kRightPageCost || page == kRightPageDealerCost) {
        // Reads the fields, not the getters, so a query never creates a cost pane; it gets null
        // until the page has been laid out.
        CZqDrawObj* pane = page == kRightPageCost ? costPane : dealerCostPane;
        return pane != nullptr ? pane->LookupItem(static_cast<WPARAM>(id), 0) : nullptr;
    }
    return nullptr;
}

StockEntry* CCutRBottom::GetStockRecord() const
{
    // An active page object with its own security takes precedence over the pane's stock.
    return activePageObject != nullptr ? activePageObject->GetStockRecord() : stock;
}

int CCutRBottom::GetMenuId(UINT a, int b, int c)
{
    return activePageObject != nullptr ? activePageObject->GetMenuId(a, b, c) : -1;
}

void* CCutRBottom::GetSourceObject() const
{
    // Each trend pane answers only while its page is current; a pane left over from an earlier
    // page is ignored.
    if (page == kRightPageTrend && trendPane != nullptr)
        return trendPane->GetSourceObject();
    if (page == kRightPageIndex && indexTrendPane != nullptr)
        return indexTrendPane->GetSourceObject();
    return nullptr;
}

void* CCutRBottom::LookupItem(WPARAM a, LPARAM b)
{
    // Answers for the unlock cost page only; the other two cost panes are queried through
    // GetPageObject.
    if (page == kRightPageUnlockCost && unlockCostPane != nullptr)
        return unlockCostPane->LookupItem(a, b);
    return nullptr;
}
