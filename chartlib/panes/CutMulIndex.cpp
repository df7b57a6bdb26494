/*
 * Shows up to six indices of one category as small minute charts in a fixed grid. Slot k stands in
 * row k / 3 and column k % 3, and the figure flags, the divider links and Layout all rest on that
 * numbering. The slots are added first, then come the figures and the stock entries, and
 * SetUpFigures runs last, over both. A pane made by the default constructor has slots but no
 * figures until Serialize loads it.
 */
#include "chartlib/panes/CutMulIndex.h"
#include <algorithm>
#include "chartlib/objects/DrawHDivider.h"
#include "chartlib/objects/DrawTMajorIndexTrend.h"
#include "chartlib/objects/DrawVDivider.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/objects/ZqView.h"
#include "platform/classlib/Archive.h"
#include "shared/market/MarketTables.h"

IMPLEMENT_DYNCREATE(CCutMulIndex, CCutBase)

namespace {
constexpr int32_t kRowDivider = 0x10000;
constexpr int32_t kFirstColumnDivider = 0x11000;
constexpr int32_t kSecondColumnDivider = 0x11001;
constexpr int kDividerSize = 5;
constexpr uint32_t kSecondRowFlags = 0x80000;
constexpr uint32_t kPainterOff = 0x40040;
constexpr uint32_t kPainterOn = 0x20000;
constexpr int kSkippedIndices = 3;
}  // namespace

CCutMulIndex::CCutMulIndex()
{
    SetName("[大盘-分类指数走势]");
    AddSlots(kIndexCount);
}

CCutMulIndex::CCutMulIndex(const RECT& rect, const StockEntry* security, CZqView* pHost) : CSeveralIndexBase(rect)
{
    SetName("[大盘-分类指数走势]");
    AddSlots(kIndexCount);
    BuildFigures(pHost);
    ChooseStocks(security);
    ready = 1;
    SetUpFigures();
}

// The figures start with empty rectangles and get their places from Layout. The host may be null,
// as when loading from an archive.
void CCutMulIndex::BuildFigures(CZqView* pHost)
{
    host = pHost;
    const RECT none{0, 0, 0, 0};
    for (int k = 0; k < kIndexCount; ++k) {
        // Slots 0 to 2, the upper row, get no extra flags; slots 3 to 5 get the second row's.
        auto* figure = new CDrawTMajorIndexTrend(none, pHost, k < 3 ? 0 : kSecondRowFlags);
        if (FigurePainterPort* painter = figure->GetPainter())
            painter->SetFlags((painter->GetFlags() & ~kPainterOff) | kPainterOn);
        slots[static_cast<size_t>(k)].price = figure;
        AddSlotFigures(slots[static_cast<size_t>(k)]);
    }
    // The first slot's figure starts as the active one, and the pane takes its zoom step from it.
    activeFigure = slots.front().price;
    zoomLevel = slots.front().price->minuteZoomIndex;
    auto* rows = new CDrawHDivider(none, this, pHost);
    rows->SetDataWords(2, 2);
    // Links each upper figure with the one below it: 0 with 3, 1 with 4, 2 with 5.
    for (int k = 0; k < 3; ++k) {
        rows->AddLinkedA(slots[static_cast<size_t>(k)].price);
        rows->AddLinkedB(slots[static_cast<size_t>(k + 3)].price);
    }
    rows->id = kRowDivider;
    AddDivider(rows);
    // Each column divider runs through both rows, so it links two pairs: the first 0 with 1 and 3
    // with 4, the second 1 with 2 and 4 with 5.
    for (int c = 0; c < 2; ++c) {
        auto* column = new CDrawVDivider(none, this, pHost);
        for (int row = 0; row < 2; ++row) {
            column->AddLinkedA(slots[static_cast<size_t>(row * 3 + c)].price);
            column->AddLinkedB(slots[static_cast<size_t>(row * 3 + c + 1)].price);
        }
        column->id = c == 0 ? kFirstColumnDivider : kSecondColumnDivider;
        AddDivider(column);
    }
    for (INT_PTR i = 0; i < dividers.GetSize(); ++i)
        static_cast<CZqBase*>(dividers.GetAt(i))->SetHost(pHost);
}

// All slots are blanked first, so any that are not filled, on an early return or a short list, do
// not keep an index from the previous choice.
void CCutMulIndex::ChooseStocks(const StockEntry* security)
{
    const StockEntry empty;
    for (IndexSlot& slot : slots)
        slot.entry.CopyFrom(&empty);
    if (security == nullptr)
        return;
    SetStockRecord(security);
    const MarketInfo* market = GetMarketInfo(security->key.type);
    if (market == nullptr)
        return;
    // The start comes from the category table: outside the market's list it takes no stock.
    const int first = GetCategoryFirstIndex(security->key.type);
    const int count = market->GetStockCount();
    // With a first index of 10 the search starts at 13, so a list of 13 entries or fewer gives
    // none.
    if (first < 0 || first + kSkippedIndices >= count)
        return;
    size_t k = 0;
    // k moves only when an entry is taken, so skipped entries leave no gaps among the slots.
    for (int i = first + kSkippedIndices; i < count && k < slots.size(); ++i) {
        const StockEntry* entry = market->GetStock(i);
        // The null test must come first, as the others read the entry. The code is compared
        // without regard to case.
        if (entry == nullptr || entry->GetName().IsEmpty() || entry->GetCode().CompareNoCase("2D01") == 0)
            continue;
        slots[k++].entry.CopyFrom(entry);
    }
}

// The entries follow the base class's data in slot order with no count stored, so changing the
// number of slots changes the archive's layout. On loading, figures are built only if there are
// none, and SetUpFigures waits until the entries are read.
void CCutMulIndex::Serialize(CArchive& ar)
{
    CCutBase::Serialize(ar);
    if (ar.IsLoading()) {
        if (slots.front().price == nullptr)
            BuildFigures(nullptr);
        for (IndexSlot& slot : slots)
            slot.entry.Serialize(ar);
        ready = 1;
        SetUpFigures();
        return;
    }
    for (IndexSlot& slot : slots)
        slot.entry.Serialize(ar);
}

// Does nothing, yet still answers 1, without a rectangle or before the figures are built.
int CCutMulIndex::Layout(const RECT* rect, CZqView* pHost, int keepProportions)
{
    if (rect == nullptr || slots.front().price == nullptr)
        return 1;
    CZqView* h = pHost != nullptr ? pHost : host;
    const CRect r(*rect);
    const int W = r.Width(), H = r.Height();
    int widths[2] = {W / 3, W / 3};
    int rowHeight = H / 2;
    // The old places are copied before any SetBounds call, since the proportions are worked out
    // from them.
    const CRect first = slots[0].price->bounds, second = slots[1].price->bounds, third = slots[2].price->bounds,
                lower = slots[3].price->bounds;
    if (keepProportions != 0 && !first.IsRectEmpty()) {
        const int oldWidth = third.right - first.left, oldHeight = lower.bottom - first.top;
        if (oldWidth > 0) {
            // The division is done in double, because an integer one would give 0. An old width of
            // 200 out of 600 gives 300 of a new width of 900.
            widths[0] = static_cast<int>(static_cast<double>(first.Width()) / oldWidth * W);
            widths[1] = static_cast<int>(static_cast<double>(second.Width()) / oldWidth * W);
        }
        if (oldHeight > 0)
            rowHeight = static_cast<int>(static_cast<double>(first.Height()) / oldHeight * H);
    }
    const int columnLeft[3] = {r.left, r.left + widths[0], r.left + widths[0] + widths[1]};
    // The last column takes the remainder less 2 pixels: a width of 602 gives 200 and 200, then
    // 400 to 600.
    const int columnRight[3] = {columnLeft[1], columnLeft[2], r.right - 2};
    const int rowTop[2] = {r.top, r.top + rowHeight};
    const int rowBottom[2] = {r.top + rowHeight, r.bottom};
    for (int k = 0; k < kIndexCount; ++k) {
        const int row = k / 3, column = k % 3;
        const RECT place{columnLeft[column], rowTop[row], columnRight[column], rowBottom[row]};
        slots[static_cast<size_t>(k)].price->SetBounds(&place, h);
    }
    // Read back after SetBounds, so the dividers follow the edges the figures now have.
    const CRect firstNow = slots[0].price->bounds, secondNow = slots[1].price->bounds;
    if (CZqBase* bar = FindChildById(kRowDivider)) {
        // Starts at the upper row's bottom edge and reaches 5 pixels down; the column dividers
        // likewise reach right from their column's edge.
        const RECT place{r.left, firstNow.bottom, r.right, firstNow.bottom + kDividerSize};
        bar->SetBounds(&place, h);
    }
    if (CZqBase* bar = FindChildById(kFirstColumnDivider)) {
        const RECT place{firstNow.right, r.top, firstNow.right + kDividerSize, r.bottom};
        bar->SetBounds(&place, h);
    }
    if (CZqBase* bar = FindChildById(kSecondColumnDivider)) {
        const RECT place{secondNow.right, r.top, secondNow.right + kDividerSize, r.bottom};
        bar->SetBounds(&place, h);
    }
    bounds = r;
    Repaint(h);
    return 1;
}

// Both pane kinds get the same maker, so nothing in this class depends on which of them was
// opened.
void InstallMulIndexPanes()
{
    SetPaneMaker(kPaneMulIndex1, MakeSeveralIndexPane<CCutMulIndex>);
    SetPaneMaker(kPaneMulIndex2, MakeSeveralIndexPane<CCutMulIndex>);
}
