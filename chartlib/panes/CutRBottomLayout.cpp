// Choosing the quote tables, the bands of the pane and the placing of each page.
#include <algorithm>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/PositionGauge.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutRBottom.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/RightCostSources.h"
#include "chartlib/quotepanels/DrawRFundFlow.h"
#include "chartlib/quotepanels/DrawRHKBrokerQueue.h"
#include "chartlib/quotepanels/DrawRPriceVolume.h"
#include "chartlib/quotepanels/DrawRStockTitle.h"
#include "chartlib/quotepanels/DrawRTickDetail.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"

namespace {
// Pixels left free under a page object: an area ending at 499 gives an object ending at 496.
constexpr int kPageBottomGap = 3;
constexpr int kFundFlowGap = 20;
constexpr int kHostAreaBand = 20;

// Family and category are tested apart: 0x4501 has family 0x4500 and category 1 and passes; 0x4502
// fails on the category, 0x5101 on the family.
bool IsCategoryOneFuture(MarketType word)
{
    const MarketType family = word & 0xFFF0;
    return (family == 0x4500 || family == 0x4400) && (word & 0xF) == 1;
}

// An area with no height or width collapses to its bottom or right edge.
void Collapse(CRect& area)
{
    // The bottom edge stays and the top moves to it, so a top of 500 over a bottom of 499 gives an
    // empty rectangle at 499 instead of a negative height.
    if (area.bottom <= area.top)
        area.top = area.bottom;
    if (area.right <= area.left)
        area.left = area.right;
}

// The table's own height: its rows at the label font's line height.
int DesiredHeight(CZqBase* object)
{
    // Null, or an object that is not a CDrawRTable, has a height of 0, so the caller gives it no
    // room.
    auto* table = dynamic_cast<CDrawRTable*>(object);
    if (table == nullptr)
        return 0;
    RECT desired{};
    table->GetDesiredRect(&desired);
    return std::max(0, static_cast<int>(desired.bottom - desired.top));
}

// Accepts null, so the layout can pass on whatever a getter returned.
void Place(CZqBase* object, const CRect& rect, CZqView* host)
{
    if (object != nullptr)
        object->SetBounds(&rect, host);
}
}  // namespace

// Serves both the futures and the outer group. Either getter can refuse in an embedded pane, so
// the result may be null.
CZqBase* CCutRBottom::FindFuturesMain(MarketType word)
{
    return IsCategoryOneFuture(word) ? static_cast<CZqBase*>(GetIndexFuturesTable())
                                     : static_cast<CZqBase*>(GetFuturesTable());
}

// Sets mainTable and secondTable from page, mode and the stock's market word, creating tables as
// needed. The order of the tests is the priority: mode comes before market. Layout runs this
// first, because everything it places depends on these two pointers.
void CCutRBottom::ChooseQuoteTables()
{
    if (stock == nullptr)
        return;
    // These pages show no quotes, so both pointers are cleared and no table is created.
    if (page == kRightPageTitle || page == kRightPageHtml) {
        mainTable = nullptr;
        secondTable = nullptr;
        return;
    }
    const MarketType word = stock->key.type;
    const MarketType group = MarketGroupOf(word);
    const int category = word & 0xF;
    // An index in mode 18 falls through to the market tests and gets its usual tables. Mode 19
    // makes no such exception.
    if (mode == 18 && !IsIndexMarketType(word)) {
        mainTable = GetTenLevelTable();
        secondTable = GetDetailTableB(1);
        detailModeB = 1;
    } else if (mode == 19) {
        mainTable = GetTenLevelTableB();
        secondTable = GetDetailTableB(0);
        detailModeB = 2;
    } else if (group == kGroupFutures) {
        mainTable = static_cast<CZqDrawObj*>(FindFuturesMain(word));
        // The word 0x5900 is tested on its family, before the outer and later groups, so it gets
        // the metals table whichever of those it would also match.
        secondTable = GetFuturesDetailTable();
    } else if ((word & 0xFFF0) == 0x5900) {
        mainTable = GetMetalsTable();
        secondTable = GetDetailTable();
    } else if (group == kGroupOuter) {
        mainTable = static_cast<CZqDrawObj*>(FindFuturesMain(word));
        secondTable = GetDetailTable();
    } else if (group == kGroupQuotes6) {
        mainTable = GetStockInfoTable();
        secondTable = GetDetailTable();
    } else if (group == kGroupQuotes7) {
        mainTable = GetIndexQuoteTable();
        secondTable = GetOuterDetailTable();
    } else if (group == kGroupForex) {
        mainTable = GetForexTable();
        secondTable = GetOuterDetailTable();
    } else if (group == kGroupHongKong) {
        // The category picks which of the two quote tables is wanted, yet each getter creates only
        // on its own page. On another page the main table can be null, which Layout allows for.
        if (GetPublicData()->TestStyleFlags(0x84) != 0 && host != nullptr && host->TestFlag(kRightHostStyleBit2) != 0)
            mainTable = category == 3 ? GetHKQuoteTableB() : GetHKQuoteTable();
        else
            mainTable = GetHKInfoTable();
        secondTable = GetDetailTable();
    } else if (group == kGroupShSz) {
        // The category digit is checked before the index test: a word ending in 3 gets the bond
        // table and one ending in 4 or 8 the fund table, without ever reaching IsIndexMarketType.
        if (category == 3)
            mainTable = GetBondInfoTable();
        else if (category == 4 || category == 8)
            mainTable = GetFundInfoTable();
        else if (IsIndexMarketType(word))
            mainTable = GetIndexInfoTable();
        else
            mainTable = GetStockInfoTable();
        // Family 0x1200 shares the B table, in variant 1; the other words of this group use the
        // plain detail table.
        secondTable = (word & 0xFFF0) == 0x1200 ? GetDetailTableB(1) : GetDetailTable();
    }
    // Runs last so that it replaces the detail table chosen above for any market; the main table
    // stays as chosen.
    if (page == kRightPageTicksB) {
        secondTable = GetDetailTableB(0);
        detailModeB = 2;
    }
}

void CCutRBottom::HideOtherQuoteTables(CZqBase* keep)
{
    // The fields are read directly so that hiding never creates a table. The title and the detail
    // tables are not listed; ShowPageObjects deals with them. A null keep hides every table
    // listed.
    CZqBase* candidates[] = {stockInfoTable, bondInfoTable, fundInfoTable, futuresTable, indexFuturesTable,
                             tenLevelTable,  tenLevelTableB, metalsTable, indexQuoteTable, indexInfoTable,
                             hkQuoteTable,   hkQuoteTableB, hkInfoTable, forexTable};
    for (CZqBase* table : candidates)
        if (table != nullptr && table != keep)
            table->SetVisible(false, host);
}

int CCutRBottom::SetBounds(const RECT* rect, CZqView* pHost)
{
    const int result = CCutBase::SetBounds(rect, pHost);
    // A new rectangle reaches the tables only through Layout, so moving the pane lays out its
    // current page again.
    if (rect != nullptr)
        Layout(rect, pHost != nullptr ? pHost : host, 0);
    return result;
}

void CCutRBottom::Relayout()
{
    // A copy, because Layout assigns to bounds while it reads the rectangle passed in.
    const CRect whole = bounds;
    Layout(&whole, host, 0);
}

// Stacks title, main table and page object from top to bottom, then lets ShowPageObjects decide
// what is visible. Returns 0 when no page is chosen or the rectangle is null, else 1.
int CCutRBottom::Layout(const RECT* rect, CZqView* pHost, int)
{
    if (page == -1 || rect == nullptr)
        return 0;
    CZqView* view = pHost != nullptr ? pHost : host;
    bounds = *rect;
    const CRect whole(*rect);
    ChooseQuoteTables();
    if (page == kRightPageTitle) {
        if (CDrawRStockTitle* title = GetTitleTable()) {
            Place(title, whole, view);
            ShowPageObjects(nullptr, title, view, page, whole);
        }
        return 1;
    }
    // The security may have changed since the last layout, so the previous main table is hidden
    // before the new one is placed.
    HideOtherQuoteTables(mainTable);

    const bool standalone = Standalone();
    // Quotes only: the main table fills the pane and the page area collapses, whatever the
    // page's own bit says.
    const bool quotesOnly = view != nullptr && view->TestPageFlags(kRightQuotesOnly) != 0;
    // The position gauge takes the detail page's place and its bit.
    const int bitPage = page == kRightPageGauge ? kRightPageTicks : page;
    const bool maximisedPage = !quotesOnly && maximisedPages.IsPageMaximised(bitPage, nullptr);
    // Starts as an empty strip at the top edge. If no title is shown it stays empty, and pages
    // that start at toggle.bottom then begin at the top of the pane.
    CRect toggle(whole.left, whole.top, whole.right, whole.top);
    CRect area;
    CZqBase* shownMain = mainTable;
    if (!standalone) {
        if (mainTable != nullptr)
            Place(mainTable, whole, view);
        area = whole;
        area.DeflateRect(1, 1);
        // The table is offered the whole pane and its actual bottom is read back. In a pane from 0
        // to 400 a table ending at 150 starts the area at 150; one ending at 900 is capped at 400,
        // and Collapse then empties the area.
        if (mainTable != nullptr)
            area.top = std::max<int>(area.top, std::min<int>(whole.bottom, mainTable->bounds.bottom));
    } else {
        int top = whole.top;
        if (mode != 19) {
            if (CDrawRStockTitle* title = GetTitleTable()) {
                // The table may round its own height to its rows.
                Place(title, CRect(whole.left, whole.top, whole.right, std::min<int>(whole.bottom, whole.top + DesiredHeight(title))), view);
                toggle = CRect(whole.left, whole.top, whole.right, std::min<int>(whole.bottom, title->bounds.bottom));
                top = toggle.bottom;
            }
        } else if (titleTable != nullptr) {
            // Uses the field, not the getter, so mode 19 does not create a title just to hide it.
            titleTable->SetVisible(false, view);
        }
        if (mainTable != nullptr && !maximisedPage) {
            Place(mainTable, CRect(whole.left, top, whole.right, std::min<int>(whole.bottom, top + DesiredHeight(mainTable))), view);
            // With a pane bottom of 500 the table now ends at 500, so top becomes 500 and the area
            // runs from 500 to 499. Collapse turns that into an empty area at 499.
            if (quotesOnly)
                mainTable->bounds.bottom = whole.bottom;
            top = std::min<int>(whole.bottom, mainTable->bounds.bottom);
        }
        area = CRect(whole.left, top, whole.right, whole.bottom - 1);
    }
    // The page takes over the main table's room. Clearing shownMain is what hides the table, as
    // ShowPageObjects keeps only what it is given.
    if (maximisedPage) {
        shownMain = nullptr;
        area.top = toggle.bottom + 1;
    }
    Collapse(area);

    CRect object(area.left, area.top, area.right, area.bottom - kPageBottomGap);
    Collapse(object);
    CZqBase* pageObject = nullptr;
    switch (page) {
    // These pages have no object of their own; the quotes alone are shown.
    case 40000: case 40026: case 40027: case 40029: case 40039:
        break;
    case 40001: case 40042: case 40043: case 40044:
        // Chosen by ChooseQuoteTables above. If it is null nothing is placed, and the quotes stay
        // visible.
        pageObject = secondTable;
        break;
    case 40047:
        pageObject = GetPositionGauge();
        break;
    case 40002: pageObject = GetPriceTable(); break;
    case 40003: pageObject = GetTrendPane(); break;
    case 40004: pageObject = GetIndexTrendPane(); break;
    case 40005: break;
    case 40007:
        shownMain = nullptr;
        // The window belongs to the host and may have been destroyed meanwhile, so the handle is
        // checked before use. It is only moved here; creating and showing it goes through notices.
        if (htmlWindow != NULL && ::IsWindow(htmlWindow) && ::IsWindowVisible(htmlWindow)) {
            const CRect under(whole.left, toggle.bottom, whole.right, whole.bottom);
            ::MoveWindow(htmlWindow, under.left, under.top, under.Width(), under.Height(), TRUE);
            if (view != nullptr)
                view->RedrawHost();
        }
        break;
    case 40008: case 40041: {
        shownMain = nullptr;
        CZqDrawObj* cost = page == kRightPageCost ? GetCostPane() : GetDealerCostPane();
        // The cost pages cover the main table: they start right under the title, or at the top
        // edge when embedded, instead of at the area computed above.
        object = CRect(whole.left, standalone ? toggle.bottom : whole.top, whole.right, whole.bottom - kPageBottomGap);
        Collapse(object);
        pageObject = cost;
        StoreCostSource(page, cost);
        break;
    }
    case 40010:
        object.top = standalone ? toggle.bottom : whole.top + 1;
        shownMain = nullptr;
        Collapse(object);
        pageObject = secondTable;
        break;
    case 40012: case 40013: case 40014: case 40015: case 40016: case 40017: case 40018: case 40019:
    case 40020: case 40021: case 40022: case 40023: case 40024: case 40025: case 40028: {
        // PageTableOf never creates, so a getter must have made the table earlier; with null,
        // PlaceTablePage shows the quotes alone.
        CZqBase* table = page == kRightPageFuturesTicks ? secondTable : PageTableOf(page);
        // The area was collapsed before this, so taking off 10 can turn it inside out again; hence
        // the second Collapse.
        if (page == kRightPageRange && GetPublicData()->TestStyleFlags(4) != 0)
            area.bottom -= 10;
        Collapse(area);
        PlaceTablePage(table, view, page, area, whole, false);
        // PlaceTablePage has already called ShowPageObjects. Going on to the end would send the
        // host its notices twice.
        return 1;
    }
    case 40030: case 40031: case 40032: case 40034: case 40035:
        // Windows of the host: nothing is placed here, and ShowPageObjects passes the rectangle
        // on. Page 40033 gets the whole pane, the others only the area under the quotes.
        ShowPageObjects(shownMain, nullptr, view, page, area);
        return 1;
    case 40033:
        ShowPageObjects(shownMain, nullptr, view, page, whole);
        return 1;
    case 40045:
        pageObject = GetFundFlowFigure();
        // With no main table above it, the figure starts 20 pixels below the title; otherwise it
        // begins directly under the table.
        if (standalone && shownMain == nullptr) {
            object.top = toggle.bottom + kFundFlowGap;
            Collapse(object);
        }
        break;
    case 40046: pageObject = GetUnlockCostPane(); break;
    default: break;
    }
    // Placed before it is shown, so the object becomes visible at its new position. The host area
    // page gets the full area, without the bottom gap.
    if (pageObject != nullptr)
        Place(pageObject, object, view);
    ShowPageObjects(shownMain, pageObject, view, page, page == kRightPageHostArea ? area : object);
    return 1;
}

// A plain lookup of what already exists. A new table page needs an entry here as well as a case in
// Layout.
CZqBase* CCutRBottom::PageTableOf(int id) const
{
    switch (id) {
    case 40012: return hkQuoteTable;
    case 40013: return hkBidAskTable;
    case 40014: return hkBuyCodeTable;
    case 40015: return hkSellCodeTable;
    case 40016: return hkBuyNameTable;
    case 40017: return hkSellNameTable;
    case 40018: return hkRelatedTable;
    case 40019: return hkStaticTable;
    case 40020: return hkValueTable;
    case 40021: return hkQuoteTableB;
    case 40022: return hkStaticTableB;
    case 40023: return hkValueTableB;
    case 40024: return rangeTable;
    case 40028: return futuresStatTable;
    default: return nullptr;
    }
}

void CCutRBottom::PlaceTablePage(CZqBase* table, CZqView* pHost, int id, RECT& area, const RECT& whole, bool stretch)
{
    CZqBase* shownMain = mainTable;
    // A table with this style, or a maximised page, takes the second branch: it starts at the top
    // of the pane and the quotes are hidden.
    if (table != nullptr && table->TestStyle(kRightQuotesOnly) == 0 && !maximisedPages.IsPageMaximised(id, nullptr)) {
        Place(table, CRect(area.left, area.top, area.right, area.top + DesiredHeight(table)), pHost);
        const int ownBottom = table->bounds.bottom;
        // Changes the caller's area. With an area bottom of 390 and a pane bottom of 400, a table
        // ending at 395 moves it to 395 and one ending at 600 to 400. One ending at 300 leaves it
        // at 390 unless stretch is set.
        if (stretch || ownBottom > area.bottom)
            area.bottom = std::min<int>(ownBottom, whole.bottom);
    } else if (table != nullptr) {
        shownMain = nullptr;
        Place(table, CRect(area.left, whole.top, area.right, area.bottom), pHost);
    }
    ShowPageObjects(shownMain, table, pHost, id, area);
    if (pHost != nullptr)
        pHost->RedrawObject(this);
}

void CCutRBottom::NotifyHost(int id, int action, const RECT* area)
{
    if (host == nullptr)
        return;
    // The notice lives on the stack and is valid only during the call, so the host must copy what
    // it wants to keep.
    PageNotice notice;
    notice.action = action;
    notice.area = const_cast<RECT*>(area);
    notice.stock = stock;
    notice.window = htmlWindow;
    host->ChartCommand(id, reinterpret_cast<LPARAM>(&notice));
    // The host answers a create by writing the new window into the notice. For other actions the
    // stored handle is left alone.
    if (id == kRightPageHtml && action == kHtmlCreate)
        htmlWindow = notice.window;
}

void CCutRBottom::ShowHostArea(int show, const RECT& area)
{
    if (host == nullptr)
        return;
    PageNotice notice;
    notice.action = show;
    notice.area = const_cast<RECT*>(&area);
    notice.stock = stock;
    host->ChartCommand(kRightPageHostArea, reinterpret_cast<LPARAM>(&notice));
}

void CCutRBottom::StoreCostSource(int id, CZqDrawObj* pane)
{
    MainDataObject* data = GetMainDataObject(host);
    if (data == nullptr || pane == nullptr)
        return;
    // Slot 0 belongs to the cost page and slot 1 to the other. Both panes are asked with the same
    // id, kRightPageCost; without data object or pane the slot keeps its value.
    SetRightCostSource(data, id == kRightPageCost ? 0 : 1, pane->LookupItem(kRightPageCost, 0));
}

// The one place that settles visibility: each owned object is either kept or hidden, so nothing
// from the previous page stays behind. It then tells the host which of its windows belong to the
// page. Every layout ends here, so the notices are repeated when the pane is merely resized.
void CCutRBottom::ShowPageObjects(CZqBase* shownMain, CZqBase* pageObject, CZqView* pHost, int id, const RECT& area)
{
    CZqView* view = pHost != nullptr ? pHost : host;
    const bool keepTitle = Standalone() && mode != 19;
    for (CZqBase* object : ownObjects) {
        // A null argument matches no object, since Adopt never stores null; passing null for the
        // main table therefore hides it.
        const bool keep = object == pageObject || object == shownMain || object == activePageObject ||
                          (keepTitle && object == titleTable);
        object->SetVisible(keep, view);
    }
    if (view == nullptr)
        return;
    if (id == kRightPageTicks) {
        PageNotice notice;
        notice.action = kFloatingDetailCommand;
        notice.area = const_cast<RECT*>(&area);
        notice.stock = stock;
        view->ChartCommand(kFloatingDetailCommand, reinterpret_cast<LPARAM>(&notice));
    }
    if (id == kRightPageFundFlow) {
        // The dispatcher takes both packets and frees them.
        if (CDrawRFundFlow* figure = GetFundFlowFigure()) {
            // Both packets carry one sequence number and go out in one batch. They are asked for
            // the view's current stock, and for the pane's own only when the view has none.
            const uint8_t sequence = AdvanceRequestSequence(1);
            const StockEntry* current = view->GetCurrentStock();
            if (current == nullptr)
                current = stock;
            DispatchArgs batch(sequence, kDispatchAtOnce);
            int16_t length = 0;
            // A null packet is left out, and if both are null nothing is dispatched.
            if (uint8_t* packet = figure->BuildRequest(current, sequence, &length, 0))
                batch.AddPacket(packet, length);
            if (uint8_t* packet = figure->BuildRequest(current, sequence, &length, 1))
                batch.AddPacket(packet, length);
            if (!batch.packets.empty())
                DispatchDataRequests(batch);
        }
    }
    if (id == kRightPageHostArea) {
        // Not a true rectangle: top carries the upper edge of the area and bottom the constant 20,
        // while left and right stay 0.
        const CRect band(0, area.top, 0, kHostAreaBand);
        // The host area is switched on for its own page and off for the others, except the fund
        // flow page, which sends neither.
        ShowHostArea(1, band);
    } else if (id != kRightPageFundFlow) {
        ShowHostArea(0, area);
    }
    NotifyHost(kRightPageHtml, id == kRightPageHtml ? kHtmlShow : kHtmlHide, nullptr);
    // Goes through the whole range of host windows: the one matching the page gets a notice with
    // its rectangle, each other one a zero parameter. The ids must stay consecutive for this loop
    // to reach them all.
    for (int window = kRightPageQuote29; window <= kRightPageWindow35; ++window) {
        if (window == id) {
            PageNotice notice;
            notice.action = window;
            notice.area = const_cast<RECT*>(&area);
            notice.stock = stock;
            view->ChartCommand(window, reinterpret_cast<LPARAM>(&notice));
        } else {
            view->ChartCommand(window, 0);
        }
    }
}
